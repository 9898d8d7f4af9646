#pragma once
// Where this build's source tree and assets are. The values live in one generated source file,
// so no compile flag carries a machine path and every other file compiles the same anywhere.
namespace engine::build {
const char* SourceDir();
const char* AssetsDir();
// The build's own copy of bundled assets (fonts).
const char* BuildAssetsDir();
}  // namespace engine::build

#pragma once
// Text resources by name, read from the assets folder once and shared.
#include <optional>
#include <string>

#include "platform/engine/async_operation.h"

namespace engine {

class Resources {
public:
    // The text of assets/<name>, trying the name as given and then with .txt, .json, .csv,
    // .xml and .bytes; empty (and logged) when there is none.
    static std::string LoadText(const std::string& name);
    static std::optional<std::string> TryLoadText(const std::string& name);

    // Drops the cached texts (the next load reads the file again). Takes a frame: the operation
    // completes at the start of the next frame (at once when no Runtime runs). Counted.
    static AsyncOperation UnloadUnusedAssets();
    static int unloadCount();
    static void ResetForTests();
};

}  // namespace engine

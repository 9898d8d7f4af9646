#pragma once
// The game's stored values read as untrusted: a value of another type, or outside its range,
// counts as absent (and is logged), so the default applies.
#include <string>

namespace GamePrefs {

int ReadInt(const std::string& key, int fallback, int minimum);
float ReadFloat(const std::string& key, float fallback, float minimum, float maximum);
std::string ReadString(const std::string& key, const std::string& fallback);

}  // namespace GamePrefs

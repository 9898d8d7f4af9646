/*
 * Reads stored values and falls back to the caller's default when one is missing, of another type
 * or out of range. A missing key is silent; the other two cases log a warning through Unusable.
 */
#include "game/game_prefs.h"

#include <climits>
#include <cmath>

#include "core/log.h"
#include "platform/engine/player_prefs.h"

using engine::PlayerPrefs;
using Quinterra::Log;

namespace GamePrefs {
namespace {

void Unusable(const std::string& key, const char* why) {
    Log::Show("Stored " + key + " " + why + "; the default is used", Log::LogType::WARNING);
}

}  // namespace

int ReadInt(const std::string& key, int fallback, int minimum) {
    if (!PlayerPrefs::HasKey(key)) return fallback;
    // Two different defaults tell a stored value from one of another type.
    const int low = PlayerPrefs::GetInt(key, INT_MIN), high = PlayerPrefs::GetInt(key, INT_MAX);
    // A stored text makes GetInt hand back both defaults, which differ; a real number comes back
    // the same twice.
    if (low != high) {
        Unusable(key, "is not a whole number");
        return fallback;
    }
    // The minimum itself is accepted: with minimum 0, a stored 0 stays and -4 gives the fallback.
    if (low < minimum) {
        Unusable(key, "is out of range");
        return fallback;
    }
    return low;
}

float ReadFloat(const std::string& key, float fallback, float minimum, float maximum) {
    if (!PlayerPrefs::HasKey(key)) return fallback;
    const float value = PlayerPrefs::GetFloat(key, NAN);
    // Must precede the range test, since comparisons with NaN are false and would let it through.
    if (std::isnan(value)) {
        Unusable(key, "is not a number");
        return fallback;
    }
    if (value < minimum || value > maximum) {
        Unusable(key, "is out of range");
        return fallback;
    }
    return value;
}

std::string ReadString(const std::string& key, const std::string& fallback) {
    if (!PlayerPrefs::HasKey(key)) return fallback;
    const std::string a = PlayerPrefs::GetString(key, "a"), b = PlayerPrefs::GetString(key, "b");
    if (a != b) {
        Unusable(key, "is not a text");
        return fallback;
    }
    return a;
}

}  // namespace GamePrefs

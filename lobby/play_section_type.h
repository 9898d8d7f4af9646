#pragma once
// The four sections of the play page, in page order, and the kind of a versus mode.
#include <cstdint>

namespace Quinterra {

enum class PlaySectionType : std::int32_t { Events = 0, Tournaments = 1, OneVsOne = 2, Training = 3 };

// The type's name, as scripts find a section by it.
constexpr const char* PlaySectionTypeName(PlaySectionType type) {
    switch (type) {
        case PlaySectionType::Events: return "Events";
        case PlaySectionType::Tournaments: return "Tournaments";
        case PlaySectionType::OneVsOne: return "OneVsOne";
        case PlaySectionType::Training: return "Training";
    }
    return "";
}

// Real money or the practice currency.
enum class MatchModeType : std::int32_t { r = 0, f = 1 };

}  // namespace Quinterra

#pragma once
// The tutorial step stored once the onboarding is done; the manager, the preferences and the
// call groups all compare with it.
namespace Quinterra {

inline constexpr const char* ONBOARDING_DONE = "DONE";

}  // namespace Quinterra

#pragma once
// What the openers of two account screens set on them, so features that open them need not
// know their classes: the birth-date popup's action after a date is accepted, and the
// registration view's side-menu flag.
#include <functional>

namespace Quinterra {

class BirthDateEntry {
public:
    virtual ~BirthDateEntry() = default;
    // Set by the opener right after opening; run once after a date is accepted, then cleared.
    std::function<void()> ConfirmSuccessful;
};

class RegisterEntry {
public:
    virtual ~RegisterEntry() = default;
    bool AccesedFromSideMenu = false;
};

}  // namespace Quinterra

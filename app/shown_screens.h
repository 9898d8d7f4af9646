#pragma once
// The platform UI's shown view and popup, as orvel reports and pictures them: each call gives
// those shown since the previous call ("view LAYOUT_PLAY", "popup ALERT", and "shell" when the
// layout shell comes into sight).
#include <string>
#include <vector>

namespace Quinterra::App {

class ShownScreens {
public:
    // "view NAME" / "popup NAME" for each that changed, "shell" when it became visible; nothing
    // without a UI root.
    std::vector<std::string> Changes();

private:
    std::string m_view;
    std::string m_popup;
    bool m_shell = false;
};

}  // namespace Quinterra::App

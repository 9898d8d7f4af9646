#pragma once
// The platform UI's shown view and popup, as orvel reports and pictures them: each call gives
// the names of those shown since the previous call ("LAYOUT_PLAY", "ALERT").
#include <string>
#include <vector>

namespace Quinterra::App {

class ShownScreens {
public:
    // "view NAME" / "popup NAME" for each that changed; nothing without a UI root.
    std::vector<std::string> Changes();

private:
    std::string m_view;
    std::string m_popup;
};

}  // namespace Quinterra::App

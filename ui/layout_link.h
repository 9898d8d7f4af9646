#pragma once
// What the views manager asks of the layout shell: showing it, the page of the highlighted
// bottom-bar item, and the safe-area banners of its background. The shell gives one to the UI
// root (`UIManager::layoutLink`); without one the views open and close alone and no page is
// highlighted.
#include <cstdint>
#include <limits>

#include "platform/uikit/color.h"

namespace Quinterra {

class LayoutLink {
public:
    // GetItemShown when no bottom-bar item is highlighted.
    static constexpr int NONE_SHOWN = std::numeric_limits<std::int32_t>::min();

    virtual ~LayoutLink() = default;
    // Every layout item shown.
    virtual void ShowAll() = 0;
    // The page (0 to 3) of the first highlighted bottom-bar item, or NONE_SHOWN.
    virtual int GetItemShown() const = 0;
    virtual void OnSafeAreaShowTop() = 0;
    virtual void OnSafeAreaShowAll() = 0;
    virtual void OnSafeAreaHideBottom() = 0;
    virtual void ActivateExtendTopNavigationBar(bool activate, uikit::Color color) = 0;
    virtual void ActivateExtendBottomNavigationBar(bool activate, uikit::Color color) = 0;
    // The banners' colour unless a view sets another.
    virtual uikit::Color defaultColor() const = 0;
};

}  // namespace Quinterra

#pragma once
// The popup manager of the UI root, in the least form the platform calls so far: it keeps the
// current popup and its type; opening does nothing under the no-network screen. The pools, the
// history and the popups themselves come with the UI framework.
#include <optional>

#include "core/platform_ui.h"

namespace Quinterra {

class PopsManager : public PopupOpener {
public:
    using PopupOpener::Type;

    struct Popup {
        Type type = Type::NONE;
    };

    void OpenPopup(Type type, bool isNew) override;
    std::optional<Type> currentType() const override;

    // The popup shown now.
    std::optional<Popup> current;
    // The no-network screen covers the UI: popups do not open.
    bool noNetworkScreenShown = false;
};

}  // namespace Quinterra

#pragma once
// The popup manager of the UI root, in the form the platform manager calls so far: open a popup
// by type, then hand it its arguments. The pools, the history and the popups themselves come
// with the UI framework.
#include "core/platform_ui.h"

namespace Quinterra {

class PopsManager : public PopupOpener {
public:
    using PopupOpener::Type;
};

}  // namespace Quinterra

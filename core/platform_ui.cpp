/*
 * Implements the one PopupOpener call that is not virtual, from three that derived classes supply.
 */
#include "core/platform_ui.h"

#include <string>

#include "core/log.h"

namespace Quinterra {

bool PopupOpener::OpenAndPopulate(Type type, std::vector<std::any> args) {
    OpenPopup(type, true);
    // Goes by what is current, not by OpenPopup's result; an empty optional differs from every
    // type, so no popup at all also counts as not opened.
    if (currentType() != type) {
        Log::Show("PopsManager: popup " + std::to_string(static_cast<int>(type)) +
                      " did not open; its data is not handed on",
                  Log::LogType::WARNING);
        return false;
    }
    Populate(std::move(args));
    return true;
}

}  // namespace Quinterra

#include "ui/pops_manager.h"

namespace Quinterra {

void PopsManager::OpenPopup(Type type, bool) {
    if (noNetworkScreenShown) return;
    current = Popup{type};
}

std::optional<PopsManager::Type> PopsManager::currentType() const {
    if (!current) return std::nullopt;
    return current->type;
}

}  // namespace Quinterra

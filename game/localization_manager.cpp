#include "game/localization_manager.h"

namespace {
engine::Ref<LocalizationManager>& Instance() {
    static engine::Ref<LocalizationManager> instance;
    return instance;
}
}  // namespace

LocalizationManager* LocalizationManager::instance() { return Instance().Get(); }

std::string LocalizationManager::Suffix() {
    LocalizationManager* manager = instance();
    return manager ? manager->localizationSufix : std::string("en");
}

void LocalizationManager::Awake() {
    if (!Instance()) Instance() = this;
}

void LocalizationManager::OnDestroy() {
    if (Instance().Get() == this) Instance() = nullptr;
}

#include "ui/view.h"

#include <array>
#include <typeinfo>

#include "core/error_manager.h"
#include "core/error_translator.h"
#include "core/events_manager.h"
#include "core/full_localized_error.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "ui/layout_link.h"
#include "ui/ui_manager.h"
#include "ui/views_manager.h"

namespace Quinterra {
namespace {

constexpr std::array<const char*, 44> kViewNames{
    "NONE",          "SIMPLE_LOGIN",       "LOGIN",
    "REGISTER",      "VERSUS",             "MATCHING",
    "MATCH_RESULT",  "HISTORY",            "RANKING",
    "MY_PROFILE",    "LEGAL",              "HELP",
    "PERSONAL_INFORMATION", "TRANSACTIONS", "DEPOSITS",
    "SIMPLE_REPLAY_PORTRAIT", "SIMPLE_REPLAY_LANDSCAPE", "REPLAY_PORTRAIT",
    "REPLAY_LANDSCAPE", "ADDMONEY",        "PROMO",
    "PAYPAL",        "WITHDRAW",           "TOURNAMENT",
    "RESULT_TOURNAMENT", "GAMES",          "CREDITCARD",
    "WITHDRAWCREDITCARD", "NO_NETWORK",    "VIDEOPLAYER",
    "WALLET",        "RULES_AND_REWARDS",  "CHALLENGE",
    "OTHER_PROFILE", "SOCIAL",             "UPDATE_NICKNAME_PHOTO",
    "BRACKET_RESULTS_VIEW", "BRACKET_VIEW", "LOGIN_GOOGLE",
    "LOGIN_MANUALLY", "LAYOUT_GAMES",      "LAYOUT_PLAY",
    "LAYOUT_WALLET", "LAYOUT_LEAGUE",
};

void LogBadArg(const char* who, std::size_t index, const char* what) {
    Log::Show(std::string(who) + ": populate item " + std::to_string(index) + " " + what, Log::LogType::WARNING);
}

}  // namespace

std::string ArgText(const PopulateArgs& args, std::size_t index, const char* who) {
    if (index >= args.size()) {
        LogBadArg(who, index, "is missing");
        return {};
    }
    const std::any& item = args[index];
    if (const auto* text = std::any_cast<std::string>(&item)) return *text;
    if (const auto* text = std::any_cast<const char*>(&item)) return *text ? *text : "";
    LogBadArg(who, index, "is not a text");
    return {};
}

bool ArgBool(const PopulateArgs& args, std::size_t index, bool fallback, const char* who) {
    if (index >= args.size()) return fallback;
    if (const auto* flag = std::any_cast<bool>(&args[index])) return *flag;
    LogBadArg(who, index, "is not a flag");
    return fallback;
}

std::string ViewTypeName(ViewsManagerType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < kViewNames.size() ? kViewNames[index] : std::string();
}

std::string CurrentPlayerLanguage() {
    ORVELManager* manager = ORVELManager::Instance();
    LocalizationManager* localization = manager ? manager->localizationManager() : nullptr;
    return localization ? localization->GetPlayerLanguageCode() : std::string();
}

std::string PlatformRefs::Localized(std::string_view key, bool toUpper) const {
    return localizationManager ? localizationManager->GetLocalizedText(key, toUpper) : std::string(key);
}

bool PlatformRefs::TakeRefs(const std::string& who) {
    orvelManager = ORVELManager::Instance();
    if (!orvelManager) {
        Log::Show(who + ": no platform manager", Log::LogType::ERROR);
        return false;
    }
    uiManager = orvelManager->uIManager<UIManager>();
    viewsManager = uiManager ? uiManager->viewManager() : nullptr;
    popupsManager = uiManager ? uiManager->popsManager() : nullptr;
    localizationManager = orvelManager->localizationManager();
    dataManager = orvelManager->dataManager.get();
    errorManger = orvelManager->errorManager.get();
    return true;
}

void PlatformRefs::DropRefs() { *this = PlatformRefs(); }

void View::Init() {
    if (orvelManager) {
        playerLanguage = CurrentPlayerLanguage();
        return;
    }
    if (!TakeRefs("View " + ViewTypeName(type))) return;
    m_unsubscribe.Add(EventsManager::OnUnSubscribe, engine::Delegate<void()>::From<&View::UnSuscribe>(this));
    playerLanguage = CurrentPlayerLanguage();
    ApplyDefaultBanners();
}

void View::UnSuscribe() {
    m_unsubscribe.Clear();
    playerLanguage.clear();
    DropRefs();
}

void View::ApplyDefaultBanners() {
    LayoutLink* layout = uiManager ? uiManager->layoutLink : nullptr;
    if (!layout) return;
    SetExtendTopNavigationBar(true, layout->defaultColor());
    SetExtendBottomNavigationBar(false, layout->defaultColor());
}

void View::SetExtendTopNavigationBar(bool enabled, uikit::Color color) {
    if (LayoutLink* layout = uiManager ? uiManager->layoutLink : nullptr)
        layout->ActivateExtendTopNavigationBar(enabled, color);
}

void View::SetExtendBottomNavigationBar(bool enabled, uikit::Color color) {
    if (LayoutLink* layout = uiManager ? uiManager->layoutLink : nullptr)
        layout->ActivateExtendBottomNavigationBar(enabled, color);
}

void View::AnalyzeShow() {
    if (ViewEvent) ViewEvent->Trigger(ViewTypeName(type), true);
}

void View::AnalyzeHide() {
    if (ViewEvent) ViewEvent->Trigger(ViewTypeName(type), false);
}

void View::CanvelView() {
    ResetPopulateInfo();
    if (viewsManager) viewsManager->AcceptError();
}

bool View::IsUpdateAppRequiredError(const FullLocalizedError& error) const {
    const ErrorTranslator* translator = errorManger ? errorManger->errorTranslator : nullptr;
    return translator && translator->GetErrorCode(error.ExtraInfo) == "400";
}

Validator* View::validator() const {
    ORVELManager* manager = ORVELManager::Instance();
    return manager ? manager->validator.get() : nullptr;
}

}  // namespace Quinterra

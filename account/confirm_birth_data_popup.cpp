/*
 * Fills three dropdowns, checks the chosen date and, once accepted, puts it in the player record
 * while the server save is still unanswered. Init resets the popup in order: old listeners off,
 * new ones on, error hidden, lists refilled. The OK button leads to UpdateBirthDateInfo, which
 * either shows an error and stays, or stores the date, closes and runs ConfirmSuccessful. The
 * close button and a drop clear that action, so it runs only after an accepted date.
 */
#include "account/confirm_birth_data_popup.h"

#include <charconv>

#include "analytics/analytics_connector.h"
#include "core/log.h"
#include "core/onboarding_step.h"
#include "core/orvel_manager.h"
#include "data/data_manager.h"
#include "platform/base/culture.h"
#include "platform/base/date_time.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "ui/popup_kit.h"
#include "ui/pops_manager.h"

namespace Quinterra {
namespace {

using Action = engine::Delegate<void()>;

// Counts from one bound to the other, both included, in either direction: Numbers(1, 3) gives 1,
// 2, 3 and Numbers(3, 1) gives 3, 2, 1. Equal bounds give one entry, since the end is tested after
// the push.
std::vector<std::string> Numbers(int from, int to) {
    std::vector<std::string> texts;
    const int step = from <= to ? 1 : -1;
    for (int n = from;; n += step) {
        texts.push_back(std::to_string(n));
        if (n == to) break;
    }
    return texts;
}

uikit::Dropdown* AddDropdown(const char* name, engine::Transform* panel, float left, float right) {
    uikit::RectTransform* rect = uikit::Band(name, panel, {left, 0.42f}, {right, 0.58f}, 12);
    rect->gameObject()->AddComponent<uikit::Image>()->SetColor(uikit::DefaultTheme().buttonFace);
    auto* dropdown = rect->gameObject()->AddComponent<uikit::Dropdown>();
    uikit::Text* caption = uikit::AddLabel(uikit::Stretch("Label", rect), uikit::TextStyle::Button);
    // With raycasts off for the caption, a press on the text reaches the image on the dropdown's
    // own object.
    caption->SetRaycastTarget(false);
    dropdown->SetCaptionText(caption);
    return dropdown;
}

}  // namespace

bool ConfirmBirthDataPopup::IsBisiesto(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

int ConfirmBirthDataPopup::GetAge(int refYear, int refMonth, int refDay, int year, int month, int day) {
    int age = refYear - year;
    const int birthdayDay = month == 2 && day == 29 && !IsBisiesto(refYear) ? 28 : day;
    // The year difference is one too many until the birthday is reached: born 16 June 2006, 15
    // June 2024 gives 18, then 15 < 16 takes it down to 17.
    if (refMonth < month || (refMonth == month && refDay < birthdayDay)) --age;
    return age;
}

// Existence is checked before age, so 31 April of this year is reported as impossible and not as
// under age. Today comes in as arguments, which keeps the result independent of the clock.
std::string ConfirmBirthDataPopup::CheckDate(int day, int month, int year, int todayYear, int todayMonth,
                                             int todayDay) {
    static constexpr std::pair<int, int> kImpossible[] = {{31, 4}, {30, 2}, {31, 2}, {31, 6}, {31, 9}, {31, 11}};
    for (const auto& [d, m] : kImpossible)
        if (day == d && month == m) return "#PERSONALINFORMATION_ERROR3";
    if (day == 29 && month == 2 && !IsBisiesto(year)) return "#PERSONALINFORMATION_ERROR3";
    // A date later than today needs no case of its own: its age comes out negative, below
    // ADULT_AGE.
    if (GetAge(todayYear, todayMonth, todayDay, year, month, day) < ADULT_AGE) return "#UNDER_AGE";
    return {};
}

void ConfirmBirthDataPopup::Awake() {
    // A drop by the popup manager (ForceClose, the exit reset) never runs the opener's action.
    m_dropped.Add(OnDropped, [this] { ConfirmSuccessful = nullptr; });
}

void ConfirmBirthDataPopup::Init() {
    PopUp::Init();
    Localize();
    // Clearing first keeps a repeated Init from registering the handlers again, which would run
    // UpdateBirthDateInfo twice for one press.
    ClearListeners();
    AddListeners();
    PopupKit::SetText(m_birthDateErrorText, "");
    if (m_birthDateErrorText) m_birthDateErrorText->gameObject()->SetActive(false);
    LoadDropDowns();
}

void ConfirmBirthDataPopup::Localize() {
    PopupKit::SetText(m_okLabel, Localized("#WALLET_PAYPAL_NEXT", true));
    PopupKit::SetText(m_title, Localized("#BIRTH_DATE", true));
    PopupKit::SetText(m_terms, Localized("#POP_REGISTER_TERMS"));
}

void ConfirmBirthDataPopup::AddListeners() {
    for (const engine::Ref<uikit::Dropdown>* dropdown : {&m_dayBirthDate, &m_monthBirthDate, &m_yearBirthDate})
        if (*dropdown)
            (*dropdown)->onValueChanged.AddListener(
                engine::Delegate<void(int)>::From<&ConfirmBirthDataPopup::DropdownValueChanged>(this));
    if (m_okButton) m_okButton->onClick.AddListener(Action::From<&ConfirmBirthDataPopup::UpdateBirthDateInfo>(this));
    if (closeButton) closeButton->onClick.AddListener(Action::From<&ConfirmBirthDataPopup::GoBack>(this));
    if (m_goTermsButton) m_goTermsButton->onClick.AddListener(Action::From<&ConfirmBirthDataPopup::GoTerms>(this));
}

void ConfirmBirthDataPopup::ClearListeners() {
    for (const engine::Ref<uikit::Dropdown>* dropdown : {&m_dayBirthDate, &m_monthBirthDate, &m_yearBirthDate})
        if (*dropdown) (*dropdown)->onValueChanged.RemoveAllListeners();
    if (m_okButton) m_okButton->onClick.RemoveAllListeners();
    if (closeButton) closeButton->onClick.RemoveAllListeners();
    if (m_goTermsButton) m_goTermsButton->onClick.RemoveAllListeners();
}

void ConfirmBirthDataPopup::LoadDropDowns() {
    const base::DateTime today = base::DateTime::Today();
    if (m_dayBirthDate) {
        m_dayBirthDate->ClearOptions();
        m_dayBirthDate->AddOptions(Numbers(1, 31));
        // Positions start at 0 and the list at 1, so the 31st is position 30. Setting it without
        // notifying keeps DropdownValueChanged out of the setup.
        m_dayBirthDate->SetValueWithoutNotify(today.Day() - 1);
    }
    if (m_monthBirthDate) {
        m_monthBirthDate->ClearOptions();
        m_monthBirthDate->AddOptions(Numbers(1, 12));
        m_monthBirthDate->SetValueWithoutNotify(today.Month() - 1);
    }
    if (m_yearBirthDate) {
        // The selected position stays where it was (the template's at first).
        const int kept = m_yearBirthDate->value();
        m_yearBirthDate->ClearOptions();
        // Newest year first: position 0 is this year and position 24 is 24 years back.
        m_yearBirthDate->AddOptions(Numbers(today.Year(), OLDEST_YEAR));
        m_yearBirthDate->SetValueWithoutNotify(kept);
    }
}

void ConfirmBirthDataPopup::DropdownValueChanged(int) {
    if (m_birthDateErrorText) m_birthDateErrorText->gameObject()->SetActive(false);
}

void ConfirmBirthDataPopup::GoTerms() {
    if (orvelManager) orvelManager->GoToc();
}

// Reads the number from the option's text, not its position, so the same code serves the rising
// day and month lists and the falling year list. A missing or empty dropdown gives 0.
int ConfirmBirthDataPopup::Selected(const engine::Ref<uikit::Dropdown>& dropdown) const {
    if (!dropdown || dropdown->options().empty()) return 0;
    const std::string& text = dropdown->options()[static_cast<std::size_t>(dropdown->value())].text;
    int number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

void ConfirmBirthDataPopup::ShowError(const std::string& key) {
    if (!m_birthDateErrorText) return;
    m_birthDateErrorText->gameObject()->SetActive(true);
    m_birthDateErrorText->SetText(Localized(key));
}

void ConfirmBirthDataPopup::UpdateBirthDateInfo() {
    const int day = Selected(m_dayBirthDate);
    const int month = Selected(m_monthBirthDate);
    const int year = Selected(m_yearBirthDate);
    // The date itself is personal data: never in the log.
    Log::Show("*** -- ***", Log::LogType::MESSAGE);
    const base::DateTime today = base::DateTime::Today();
    const std::string error = CheckDate(day, month, year, today.Year(), today.Month(), today.Day());
    if (!error.empty()) {
        ShowError(error);
        return;
    }
    // The calls below leave this class and could end in the popup's destruction. This reference
    // then turns false, and it is tested before a member is touched again.
    engine::Ref<ConfirmBirthDataPopup> self(this);
    if (orvelManager && orvelManager->analytics && orvelManager->TutorialStep() == ONBOARDING_DONE)
        orvelManager->analytics->SendCustomStringEvent("2_Register_Pre_Deposit");
    const std::string birthDate =
        base::DateTime(year, month, day).ToString(BIRTH_DATE_FORMAT, base::Culture::Invariant());
    if (dataManager) {
        PlayerData& player = dataManager->GetPlayerData();
        // A copy, because the next line overwrites the field. Writing the date before the save is
        // answered lets the action run below find it in the record already.
        const std::string previous = player.birthDate;
        player.birthDate = birthDate;
        DataManager* hub = dataManager;
        // The callback holds copies of both texts and not the popup, which may be gone when the
        // answer comes.
        hub->UpdatePlayerData(true, [hub, previous, birthDate](bool saved) {
            if (saved) return;
            // Only the date goes back, and only while nothing newer replaced it.
            PlayerData& held = hub->GetPlayerData();
            if (held.birthDate != birthDate) return;
            // Starting from the record as it is now keeps changes made to other fields since the
            // save began.
            PlayerData restored = held;
            restored.birthDate = previous;
            hub->SetPlayerData(std::move(restored), true);
        });
    }
    if (!self) return;
    // Calls the manager directly, because this class's own GoBack would clear ConfirmSuccessful
    // before it could run.
    if (popupsManager) popupsManager->GoBack();
    // Only the part before the space is sent: "05/31/2000 00:00:00" becomes "05/31/2000".
    if (orvelManager && orvelManager->analytics)
        orvelManager->analytics->PushProfileProperty("Birthdate", birthDate.substr(0, birthDate.find(' ')));
    // The member is emptied before the call, so the action runs at most once and may set a new one
    // that is not wiped afterwards. A moved-from std::function has an unspecified value, hence the
    // explicit null.
    std::function<void()> success = std::move(ConfirmSuccessful);
    ConfirmSuccessful = nullptr;
    if (success) success();
}

void ConfirmBirthDataPopup::GoBack() {
    ConfirmSuccessful = nullptr;
    if (popupsManager) popupsManager->GoBack();
}

// Creates the controls and fills the references the other methods use; Localize supplies the
// title, terms and OK texts later. The error line spans heights 0.32 to 0.41, between the terms
// button, which ends at 0.3, and the dropdowns, which start at 0.42, so showing it covers neither.
void ConfirmBirthDataPopup::BuildTemplate(engine::GameObject& root) {
    engine::Transform* panel = PopupKit::Frame(root, 0.24f, 0.76f);
    auto* popup = root.AddComponent<ConfirmBirthDataPopup>();
    popup->type = Type::DATE_PICKER;
    popup->m_title = PopupKit::Title(panel);
    popup->m_dayBirthDate = AddDropdown("Day", panel, 0.04f, 0.3f);
    popup->m_monthBirthDate = AddDropdown("Month", panel, 0.34f, 0.6f);
    popup->m_yearBirthDate = AddDropdown("Year", panel, 0.64f, 0.96f);
    popup->m_birthDateErrorText = PopupKit::Body(panel, "Error", {0, 0.32f}, {1, 0.41f});
    popup->m_birthDateErrorText->gameObject()->SetActive(false);
    const uikit::ButtonParts terms = uikit::AddButton(uikit::Band("TermsButton", panel, {0.1f, 0.21f}, {0.9f, 0.3f}, 8), {});
    popup->m_goTermsButton = terms.button;
    popup->m_terms = terms.label;
    const uikit::ButtonParts ok = PopupKit::MainButton(panel, "OkButton");
    popup->m_okButton = ok.button;
    popup->m_okLabel = ok.label;
    popup->closeButton = PopupKit::CloseButton(panel);
}

}  // namespace Quinterra

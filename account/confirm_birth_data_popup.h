#pragma once
// DATE_PICKER: asks for the birth date with three dropdowns, refuses impossible dates and
// players under 18, stores the date in the player record on the server, then runs the action
// its opener left in ConfirmSuccessful. Closing it, or a drop by the popup manager, forgets the
// action.
#include <string>

#include "platform/engine/object.h"
#include "platform/engine/subscriptions.h"
#include "platform/engine/template_registry.h"
#include "ui/entry_screens.h"
#include "ui/pop_up.h"

namespace uikit {
class Dropdown;
class Text;
}  // namespace uikit

namespace Quinterra {

class ConfirmBirthDataPopup : public PopUp, public BirthDateEntry {
public:
    // The one birth-date text everywhere (the invariant culture's date and time).
    static constexpr const char* BIRTH_DATE_FORMAT = "MM/dd/yyyy HH:mm:ss";
    static constexpr int OLDEST_YEAR = 1900;
    static constexpr int ADULT_AGE = 18;

    engine::Ref<uikit::Text> m_okLabel;
    engine::Ref<uikit::Text> m_title;
    engine::Ref<uikit::Text> m_terms;
    engine::Ref<uikit::Button> m_okButton;
    engine::Ref<uikit::Button> m_goTermsButton;
    engine::Ref<uikit::Dropdown> m_dayBirthDate;
    engine::Ref<uikit::Dropdown> m_monthBirthDate;
    engine::Ref<uikit::Dropdown> m_yearBirthDate;
    // Its object is shown only with an error.
    engine::Ref<uikit::Text> m_birthDateErrorText;

    void Awake() override;
    void Init() override;
    void Localize() override;
    void Populate(PopulateArgs) override {}
    void ClearListeners() override;
    void GoBack() override;
    void UpdateBirthDateInfo();

    // A leap year of the Gregorian calendar.
    static bool IsBisiesto(int year);
    // Whole years from `birthday` to `reference`; a 29 February birthday counts from 28
    // February in other years.
    static int GetAge(int refYear, int refMonth, int refDay, int year, int month, int day);
    // The error key for the date, or "" for a date an adult may give on `today`.
    static std::string CheckDate(int day, int month, int year, int todayYear, int todayMonth, int todayDay);

    static void BuildTemplate(engine::GameObject& root);

private:
    void AddListeners();
    void LoadDropDowns();
    void DropdownValueChanged(int);
    void GoTerms();
    void ShowError(const std::string& key);
    int Selected(const engine::Ref<uikit::Dropdown>& dropdown) const;

    engine::Subscriptions m_dropped;
};

inline constexpr engine::TemplateHandle<ConfirmBirthDataPopup> ConfirmBirthDataPopupTemplate{
    "ConfirmBirthDataPopup", &ConfirmBirthDataPopup::BuildTemplate};

}  // namespace Quinterra

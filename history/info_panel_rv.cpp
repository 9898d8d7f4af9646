/*
 * Fills the information rows under a match result and handles the copy button. Build makes the
 * widgets with empty rows, and SetUp then does the rest: it fetches the localization manager,
 * reads the labels, fills the values and connects the button. The order matters, because
 * PopulateInfo joins labels that LocalizeTexts has already stored. SetUp may run again on the same
 * panel for another match.
 */
#include "history/info_panel_rv.h"

#include <cmath>
#include <vector>

#include "account/utils_orvel_dll.h"
#include "core/events_manager.h"
#include "core/localization.h"
#include "core/localization_manager.h"
#include "core/orvel_manager.h"
#include "data/play_records.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"
#include "platform/engine/clipboard.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "platform/uikit/view_kit.h"
#include "ui/converters.h"
#include "ui/currency_symbols.h"

namespace Quinterra {

namespace {

// Keeps empty parts and returns at least one part, even for empty text, so taking element 0 of the
// result is valid. "a--b" split at '-' gives "a", "" and "b".
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void SetLine(const engine::Ref<uikit::Text>& line, const std::string& label, const std::string& value) {
    // Server texts (the bet title, the id) must not open tags of their own.
    if (line) line->SetText("<b>" + uikit::EscapeRichText(label) + "</b> " + uikit::EscapeRichText(value));
}

}  // namespace

std::string InfoPanelRV::DateOf(const std::string& updated) {
    // "2000-02-03T04:05" splits into "2000", "02" and "03T04:05"; cutting the last at 'T' leaves
    // "03", and the result is "03/02/2000". A negative zone offset adds a fourth part, which is
    // ignored. No time zone conversion takes place.
    const std::vector<std::string> pieces = Split(updated, '-');
    if (pieces.size() < 3) return {};
    const std::string day = Split(pieces[2], 'T')[0];
    return day + "/" + pieces[1] + "/" + pieces[0];
}

void InfoPanelRV::SetUp(const MatchEndData& matchEndData, bool /*comeFromGames*/) {
    // Cleared first because PopulateInfo sets title and fee only for a bet of a known type;
    // otherwise a reused panel would show the previous match's values.
    titleValue.clear();
    feeValue.clear();
    dateValue.clear();
    matchIDValue.clear();
    ORVELManager* manager = ORVELManager::Instance();
    localizationManager = manager ? manager->localizationManager() : nullptr;
    LocalizeTexts();
    PopulateInfo(matchEndData);
    AddListeners();
    // Emptied before adding, so repeated calls leave a single subscription.
    m_subscriptions.Clear();
    m_subscriptions.Add(EventsManager::OnUnSubscribe, engine::Delegate<void()>::From<&InfoPanelRV::UnsubscribeAll>(this));
}

void InfoPanelRV::LocalizeTexts() {
    auto text = [this](const char* key) {
        // Without a localization manager the key itself becomes the label.
        return localizationManager ? localizationManager->GetLocalizedText(key, true) : std::string(key);
    };
    titleLocalized = text("#POP_GAME_RESULT_BOTTOM_INFO_TITLE");
    feeLocalized = text("#BET");
    dateLocalized = text("#POP_GAME_RESULT_BOTTOM_INFO_DATE");
    matchIDLocalized = text("#POP_GAME_RESULT_BOTTOM_INFO_MATCHID");
    if (copyLabel) copyLabel->SetText(localizationManager ? localizationManager->GetLocalizedText("#COPY", true) : "#COPY");
}

void InfoPanelRV::PopulateInfo(const MatchEndData& matchEndData) {
    if (matchEndData.bet) {
        const BetDefinition& bet = *matchEndData.bet;
        // Compared in lower case, so "R" and "r" are the same type. With no bet, or with another
        // type, the title and fee rows show only their labels.
        const std::string type = Lower(bet.type);
        if (type == "r") {
            titleValue = Localization::GetText(bet.title);
            const double amount = bet.amount;
            const CurrencySymbols* symbols = localizationManager ? localizationManager->currencySymbols : nullptr;
            // The flag is true only for an amount with a fraction: 2.5 differs from its floor 2
            // and gives true, 5 gives false. The currency symbol follows the number and is left
            // out when no symbol table is available.
            feeValue = Converters::ConvertToKMB(amount, amount != std::floor(amount)) +
                       (symbols ? symbols->GetSymbolRaw(bet.currency) : std::string());
        } else if (type == "f") {
            titleValue = Localization::GetText(bet.title);
            feeValue = base::FormatNumber(bet.amount, "n0") + " ZB";
        }
    }
    matchIDValue = matchEndData.id;
    dateValue = DateOf(matchEndData.updated);
    SetLine(m_title, titleLocalized, titleValue);
    SetLine(m_fee, feeLocalized, feeValue);
    SetLine(m_date, dateLocalized, dateValue);
    SetLine(m_matchID, matchIDLocalized, matchIDValue);
}

void InfoPanelRV::AddListeners() {
    if (!copyMatchIDButton) return;
    const auto copy = engine::Delegate<void()>::From<&InfoPanelRV::CopyMatchToClipboard>(this);
    // Removing before adding keeps one listener however often SetUp runs, so one click copies
    // once.
    copyMatchIDButton->onClick.RemoveListener(copy);
    copyMatchIDButton->onClick.AddListener(copy);
}

void InfoPanelRV::CopyMatchToClipboard() {
    // Copies the bare id, without the label or the escaping that the row's text carries.
    engine::Clipboard::SetSystemCopyBuffer(matchIDValue);
    UtilsOrvelDLL::CopyToClipboard(matchIDValue, localizationManager
                                                     ? localizationManager->GetLocalizedText("#POP_TRANSACTIONS_COPY_TOAST_MSG", false)
                                                     : std::string("#POP_TRANSACTIONS_COPY_TOAST_MSG"));
}

InfoPanelRV* InfoPanelRV::Build(engine::Transform* parent) {
    using uikit::TextStyle;
    // The four rows each take a quarter of the height in the left 76 percent; the copy button
    // takes the lower half of the rest. The button does nothing until SetUp adds its listener.
    uikit::RectTransform* area = uikit::Stretch("InfoPanelRV", parent);
    auto* panel = area->gameObject()->AddComponent<InfoPanelRV>();
    engine::Transform* at = area;
    panel->m_title = uikit::AddLabel(uikit::Band("Title", at, {0, 0.75f}, {0.76f, 1}, 4), TextStyle::Caption);
    panel->m_fee = uikit::AddLabel(uikit::Band("Fee", at, {0, 0.5f}, {0.76f, 0.75f}, 4), TextStyle::Caption);
    panel->m_date = uikit::AddLabel(uikit::Band("Date", at, {0, 0.25f}, {0.76f, 0.5f}, 4), TextStyle::Caption);
    panel->m_matchID = uikit::AddLabel(uikit::Band("MatchId", at, {0, 0}, {0.76f, 0.25f}, 4), TextStyle::Caption);
    const uikit::ButtonParts copy = uikit::AddButton(uikit::Band("CopyButton", at, {0.76f, 0}, {1, 0.5f}, 8), {});
    panel->copyMatchIDButton = copy.button;
    panel->copyLabel = copy.label;
    return panel;
}

}  // namespace Quinterra

#pragma once
// The four facts at the bottom of the match result: title, entry fee, date and match id, with a
// button that copies the id.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/subscriptions.h"

namespace uikit {
class Button;
class Text;
}  // namespace uikit

namespace engine {
class Transform;
}

namespace Quinterra {

class LocalizationManager;
struct MatchEndData;

class InfoPanelRV : public engine::Behaviour {
public:
    engine::Ref<uikit::Button> copyMatchIDButton;
    engine::Ref<uikit::Text> m_title;
    engine::Ref<uikit::Text> m_fee;
    engine::Ref<uikit::Text> m_date;
    engine::Ref<uikit::Text> m_matchID;
    engine::Ref<uikit::Text> copyLabel;

    std::string titleValue, feeValue, dateValue, matchIDValue;
    std::string titleLocalized, feeLocalized, dateLocalized, matchIDLocalized;

    // comeFromGames does not change what the panel shows.
    void SetUp(const MatchEndData& matchEndData, bool comeFromGames);

    // day/month/year cut out of an ISO date-time as written; "" when it has fewer than three
    // "-"-separated parts.
    static std::string DateOf(const std::string& updated);
    // The panel's rows and copy button under `parent`.
    static InfoPanelRV* Build(engine::Transform* parent);

private:
    void LocalizeTexts();
    void PopulateInfo(const MatchEndData& matchEndData);
    void AddListeners();
    void UnsubscribeAll() { m_subscriptions.Clear(); }
    void CopyMatchToClipboard();

    LocalizationManager* localizationManager = nullptr;
    engine::Subscriptions m_subscriptions;
};

}  // namespace Quinterra

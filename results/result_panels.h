#pragma once
// The match result's smaller panels: the players, the medal and prize, the coin celebration, the
// level-up popup and the app-rating marker. Each holds what the result view calls of it; the
// image loads, the medal's light rays, the waves of coins and the popup's animation come later.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/subscriptions.h"
#include "platform/engine/template_registry.h"
#include "platform/uikit/color.h"
#include "ui/pop_up.h"

namespace uikit {
class Button;
class Image;
class Text;
}  // namespace uikit

namespace Quinterra {

struct MatchEndData;
struct Player;
class ResultsView;
namespace SO {
class SO_ColorVariable;
}

// The local player's entry of the match's players, or none.
const Player* LocalPlayerOf(const MatchEndData& match, const std::string& localId);
// Upper case, as the status and type letters are compared.
std::string Upper(std::string text);

class PlayersPanelRV : public engine::Behaviour {
public:
    engine::Ref<uikit::Image> avatarPlayerImage, flagPlayerImage;
    engine::Ref<uikit::Text> namePlayerText, scorePlayerText;
    engine::Ref<uikit::Image> avatarOpponentImage, flagOpponentImage;
    engine::Ref<uikit::Text> nameOpponentPlayer, scoreOpponentPlayer, nowPlayingText;
    engine::Ref<uikit::Button> OpponentButton;
    std::string lookingForOpponentString;
    std::string OpponentId;

    void SetUp(const MatchEndData& match);
    static PlayersPanelRV* Build(engine::Transform* parent, const char* name);

private:
    void Localize();
    void PopulatePlayer(const MatchEndData& match);
    void PopulateOpponent(const MatchEndData& match);
    void UnsubscribeAll() { m_subscriptions.Clear(); }
    engine::Subscriptions m_subscriptions;
};

class MedalPanelRV : public engine::Behaviour {
public:
    // The brand colours of the real-money and the ZB prize; the built-in brand colours without them.
    const SO::SO_ColorVariable* yellowQuinterra = nullptr;
    const SO::SO_ColorVariable* blueQuinterra = nullptr;
    static constexpr uikit::Color kBrandYellow{1, 183 / 255.0f, 0, 1};
    static constexpr uikit::Color kBrandBlue{64 / 255.0f, 195 / 255.0f, 247 / 255.0f, 1};
    engine::Ref<uikit::Image> medalIcon, medalIconBig;
    engine::Ref<engine::GameObject> backGroundPanel;
    engine::Ref<uikit::Text> amountMatchEnded, amountMatchWaiting, amountMatchWaitingText;

    // False when the local player's result is empty in an ended match.
    bool SetUp(const MatchEndData& match);
    void StopAnim();
    bool animating() const { return m_animating; }
    static MedalPanelRV* Build(engine::Transform* parent);

private:
    void UnsubscribeAll() { m_subscriptions.Clear(); }
    bool m_animating = false;
    engine::Subscriptions m_subscriptions;
};

// One flying celebration item.
class AnimItem : public engine::Behaviour {
public:
    void StopAnimate() { m_flying = false; }
    bool flying() const { return m_flying; }

private:
    bool m_flying = true;
};

class AnimPanelRV : public engine::Behaviour {
public:
    // The waves go on while it is true.
    bool Anim = false;

    void SetUp(const MatchEndData& match);
    void StopAnim() { Anim = false; }

private:
    void UnsubscribeAll() { m_subscriptions.Clear(); }
    engine::Subscriptions m_subscriptions;
};

class LevelUpPopUp : public PopUp {
public:
    engine::Ref<uikit::Button> confirmButton;

    void Init() override;
    void Populate(PopulateArgs) override {}
    void Localize() override {}
    void ClearListeners() override;
    void GoBack() override;

    static void BuildTemplate(engine::GameObject& root);

private:
    void UnsucribeAll();
    engine::Subscriptions m_subscriptions;
};

inline constexpr engine::TemplateHandle<LevelUpPopUp> LevelUpPopUpTemplate{"LevelUpPopUp", &LevelUpPopUp::BuildTemplate};

// The app-rating marker: the debug line "RATING", then the stored "RatingShowDate" with the
// date and show true, saved. Written only; nothing reads it back.
void ShowRating();

}  // namespace Quinterra

#pragma once
// STARTER_PACK: shows the gift of the starter-pack milestone the result views stored and leads
// the player to where it is used: the play page's code entry (Rookie), the versus bets (Rising
// Star) or the wallet (Pro). Only the four names below, compared exactly, show anything.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/subscriptions.h"
#include "platform/engine/template_registry.h"
#include "ui/pop_up.h"

namespace uikit {
class ParticleSystem;
class Text;
}  // namespace uikit

namespace Quinterra {

// The analytics event the data hub sends when a milestone is reached, and its one property.
struct StarterPackEvent {
    static constexpr const char* EventName = "StarterPack";
    static constexpr const char* Milestone = "milestone";
};

class StarterPackPopUp : public PopUp {
public:
    static constexpr const char* AMATEUR = "Amateur";
    static constexpr const char* ROOKIE = "Rookie";
    static constexpr const char* RISING_STAR = "Rising Star";
    static constexpr const char* PRO = "Pro";

    // One milestone's screen: a fixed header, the button's key and its labels' keys (all
    // shown upper-cased).
    struct Milestone {
        const char* name;
        const char* header;
        const char* button;
        std::vector<const char*> labels;
    };
    static const std::array<Milestone, 4>& Milestones();

    engine::Ref<uikit::Text> headerTitleText;
    engine::Ref<uikit::Text> textButton;
    engine::Ref<uikit::Button> confirmButton;
    // One part per milestone, in the table's order.
    std::array<engine::Ref<engine::GameObject>, 4> parts;
    engine::Ref<uikit::Text> amateurHasReceived, amateurFreeCredit;
    engine::Ref<uikit::Text> rookieIntroduce, rookieCode, rookieFreeEntry, rookieWin;
    engine::Ref<uikit::Text> risingStarHasReceived, risingStarFreeCredit;
    engine::Ref<uikit::Text> proSpecialPromotion, proDeposit, proQuantity, proAnd, proWin;
    engine::Ref<uikit::ParticleSystem> particles;
    engine::Event<> backEvent;
    bool hideBackButton = false;

    void Init() override;
    void Populate(PopulateArgs) override {}
    void Localize() override {}
    void ClearListeners() override;
    void GoBack() override;
    void StartParticles();
    void StopParticles();

    static void BuildTemplate(engine::GameObject& root);

private:
    void GoToGift();
    void GoToLayout(int page);
    // The labels of the part, in the table's order.
    std::vector<engine::Ref<uikit::Text>> Labels(std::size_t part) const;
    std::string StoredMilestone() const;
    void UnsucribeAll();

    engine::Subscriptions m_subscriptions;
};

// Expands the play page's sections, animates the versus section to its first bet (not in a
// build without payments) and then steps back once more in the popup history.
engine::Routine FocusOneVsOne();

inline constexpr engine::TemplateHandle<StarterPackPopUp> StarterPackPopUpTemplate{"StarterPackPopUp",
                                                                                   &StarterPackPopUp::BuildTemplate};

}  // namespace Quinterra

/*
 * Shows one of four gift screens for the stored milestone and, when the button is pressed, takes
 * the player to where that gift is used. Init compares the stored name with a fixed table; the
 * index of the matching row also picks the part to show and the text fields to fill, so table,
 * parts, Labels and template must keep one order. The template builds the parts hidden, and the
 * button does nothing until Init has wired it. The Rising Star route is finished by a coroutine
 * that works without the popup.
 */
#include "lobby/starter_pack_popup.h"

#include "core/events_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "data/data_manager.h"
#include "data/local_data_manager.h"
#include "lobby/layout_pages.h"
#include "lobby/layout_play_page.h"
#include "platform/engine/game_object.h"
#include "platform/engine/system_info.h"
#include "platform/uikit/animator.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "ui/popup_kit.h"
#include "ui/pops_manager.h"
#include "ui/ui_manager.h"
#include "ui/views_manager.h"

namespace Quinterra {
namespace {

using Action = engine::Delegate<void()>;
constexpr int PLAY_PAGE = 1;
constexpr int WALLET_PAGE = 2;

PopsManager* CurrentPopups() {
    ORVELManager* manager = ORVELManager::Instance();
    UIManager* ui = manager ? manager->uIManager<UIManager>() : nullptr;
    return ui ? ui->popsManager() : nullptr;
}

}  // namespace

const std::array<StarterPackPopUp::Milestone, 4>& StarterPackPopUp::Milestones() {
    // Built on the first call and then shared. Each row's label keys stand in the order in which
    // Labels returns the fields.
    static const std::array<Milestone, 4> table{{
        {AMATEUR, "AMATEUR", "#POPUP_STARTERPACK_AMATEUR_BUTTON",
         {"#POPUP_STARTERPACK_AMATEUR_HAS_RECEIVED", "#POPUP_STARTERPACK_AMATEUR_FREE_CREDIT"}},
        {ROOKIE, "ROOKIE", "#POPUP_STARTERPACK_ROOKIE_BUTTON",
         {"#POPUP_STARTERPACK_ROOKIE_INTRODUCE", "#POPUP_STARTERPACK_ROOKIE_CODE",
          "#POPUP_STARTERPACK_ROOKIE_FREE_ENTRY", "#POPUP_STARTERPACK_ROOKIE_WIN"}},
        {RISING_STAR, "RISING STAR", "#POPUP_STARTERPACK_RISING_BUTTON",
         {"#POPUP_STARTERPACK_RISING_HAS_RECEIVED", "#POPUP_STARTERPACK_RISING_FREE_CREDIT"}},
        {PRO, "PRO", "#POPUP_STARTERPACK_PRO_BUTTON",
         {"#POPUP_STARTERPACK_PRO_SPECIAL_PROMOTION", "#POPUP_STARTERPACK_PRO_DEPOSIT",
          "#POPUP_STARTERPACK_PRO_QUANTITY", "#POPUP_STARTERPACK_PRO_AND", "#POPUP_STARTERPACK_PRO_WIN"}},
    }};
    return table;
}

// The copies refer to the same text objects, so setting a text through them changes the screen.
std::vector<engine::Ref<uikit::Text>> StarterPackPopUp::Labels(std::size_t part) const {
    switch (part) {
        case 0: return {amateurHasReceived, amateurFreeCredit};
        case 1: return {rookieIntroduce, rookieCode, rookieFreeEntry, rookieWin};
        case 2: return {risingStarHasReceived, risingStarFreeCredit};
        default: return {proSpecialPromotion, proDeposit, proQuantity, proAnd, proWin};
    }
}

// Without local data this gives an empty string, which equals no row's name and so is handled like
// an unknown milestone.
std::string StarterPackPopUp::StoredMilestone() const {
    return dataManager && dataManager->localDataManager ? dataManager->localDataManager->GetStarterPackMilestone()
                                                        : std::string();
}

void StarterPackPopUp::Init() {
    PopUp::Init();
    ClearListeners();
    PopupKit::Rewire(confirmButton, Action::From<&StarterPackPopUp::GoToGift>(this));
    m_subscriptions.Clear();
    m_subscriptions.Add(EventsManager::OnUnSubscribe, Action::From<&StarterPackPopUp::UnsucribeAll>(this));
    if (popupsManager && popupsManager->BackGroundFade()) popupsManager->BackGroundFade()->SetActive(true);
    const std::string milestone = StoredMilestone();
    // Blanked before the search: with a name such as "rookie" no row matches, and the header and
    // button must not keep texts from an earlier Init.
    PopupKit::SetText(headerTitleText, "");
    PopupKit::SetText(textButton, "");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Milestone& row = Milestones()[i];
        const bool shown = milestone == row.name;
        if (parts[i]) parts[i]->SetActive(shown);
        if (!shown) continue;
        PopupKit::SetText(headerTitleText, row.header);
        PopupKit::SetText(textButton, Localized(row.button, true));
        const std::vector<engine::Ref<uikit::Text>> labels = Labels(i);
        // Stops at the shorter list, so a key without a field, or the reverse, is passed over.
        for (std::size_t l = 0; l < labels.size() && l < row.labels.size(); ++l)
            PopupKit::SetText(labels[l], Localized(row.labels[l], true));
    }
    engine::Handheld::Vibrate();
}

void StarterPackPopUp::ClearListeners() {
    if (confirmButton) confirmButton->onClick.RemoveAllListeners();
}

void StarterPackPopUp::UnsucribeAll() {
    m_subscriptions.Clear();
    ClearListeners();
}

void StarterPackPopUp::GoBack() {
    // A listener of backEvent may destroy the popup, so self is tested before the member
    // popupsManager is read.
    engine::Ref<StarterPackPopUp> self(this);
    backEvent();
    if (self && popupsManager) popupsManager->GoBack();
}

void StarterPackPopUp::GoToLayout(int page) { GoToLayoutPage(uiManager, viewsManager, page); }

// Acts on the milestone stored at the time of the press, not on the one Init showed.
void StarterPackPopUp::GoToGift() {
    const std::string milestone = StoredMilestone();
    bool known = false;
    for (const Milestone& row : Milestones()) known = known || milestone == row.name;
    // An unknown or missing milestone leaves the popup as it is, dimmed.
    if (!known) return;
    if (popupsManager && popupsManager->BackGroundFade()) popupsManager->BackGroundFade()->SetActive(false);
    // Held in a local, because the branches go on after calls that may close or destroy this
    // popup.
    PopsManager* pops = popupsManager;
    if (milestone == AMATEUR) {
        if (pops) pops->GoBack();
    } else if (milestone == ROOKIE) {
        GoToLayout(PLAY_PAGE);
        ILayoutPlay* page =
            viewsManager ? dynamic_cast<ILayoutPlay*>(viewsManager->GetView(ViewsManagerType::LAYOUT_PLAY)) : nullptr;
        if (page) page->ScrollToBottom();
        // The close must come before the code entry opens; the other way round, the back step
        // would act on the code entry instead of the starter pack.
        if (pops) pops->GoBack();
        if (ILayoutPlayFooter* footer = page ? page->GetFooter() : nullptr) footer->OpenCodeInputPopUp();
    } else if (milestone == RISING_STAR) {
        GoToLayout(PLAY_PAGE);
        // The manager runs the routine, so it goes on after the popup closes. It ends with a back
        // step of its own, which with the one below makes two: the starter pack and the popup
        // under it.
        if (orvelManager) orvelManager->StartCoroutine(FocusOneVsOne());
        if (pops) pops->GoBack();
    } else if (milestone == PRO) {
        GoToLayout(WALLET_PAGE);
        if (pops) pops->GoBack();
    }
}

void StarterPackPopUp::StartParticles() {
    if (!particles) return;
    // Stopped and set back to zero first, so a call during playback starts the effect over.
    particles->Stop();
    particles->SetTime(0);
    particles->Play();
}

void StarterPackPopUp::StopParticles() {
    if (particles) particles->Stop();
}

engine::Routine FocusOneVsOne() {
    ORVELManager* manager = ORVELManager::Instance();
    UIManager* ui = manager ? manager->uIManager<UIManager>() : nullptr;
    ViewsManager* views = ui ? ui->viewManager() : nullptr;
    engine::Ref<View> pageView(views ? views->GetView(ViewsManagerType::LAYOUT_PLAY) : nullptr);
    auto* page = dynamic_cast<ILayoutPlay*>(pageView.Get());
    if (page) {
        page->SetCollapsedSections(false);
        IPlaySection* section = nullptr;
        const PlayBaseModeData* first = nullptr;
        // manager needs no test here: a page was found, and it can only come through the manager.
        if (manager->Settings().GetValue().BuildType != BUILD_TYPE::NoPayments) {
            section = page->GetPlaySection(PlaySectionType::OneVsOne);
            first = section ? section->GetPlayCellRecord(0) : nullptr;
            if (!first) Log::Show("FocusOneVsOne: no versus bet to show", Log::LogType::WARNING);
        }
        // A record implies its section, so section is not null here.
        if (first) {
            engine::Routine animation = section->AnimateTo(first);
            // The routine is a named local, so it lives through the wait. Nothing looked up before
            // the wait is used after it.
            co_await animation;
        }
    }
    // The close re-showed the popup below the starter pack: this closes it.
    if (PopsManager* pops = CurrentPopups()) pops->GoBack();
}

void StarterPackPopUp::BuildTemplate(engine::GameObject& root) {
    engine::Transform* panel = PopupKit::Frame(root, 0.2f, 0.8f);
    auto* popup = root.AddComponent<StarterPackPopUp>();
    popup->type = Type::STARTER_PACK;
    popup->headerTitleText = PopupKit::Title(panel);
    const std::array<const char*, 4> names{"AmateurPart", "RookiePart", "RisingStarPart", "ProPart"};
    // Pointers to the popup's fields, so the loop can store each new label in its field.
    std::array<std::vector<engine::Ref<uikit::Text>*>, 4> labels{{
        {&popup->amateurHasReceived, &popup->amateurFreeCredit},
        {&popup->rookieIntroduce, &popup->rookieCode, &popup->rookieFreeEntry, &popup->rookieWin},
        {&popup->risingStarHasReceived, &popup->risingStarFreeCredit},
        {&popup->proSpecialPromotion, &popup->proDeposit, &popup->proQuantity, &popup->proAnd, &popup->proWin},
    }};
    for (std::size_t i = 0; i < names.size(); ++i) {
        uikit::RectTransform* part = uikit::Band(names[i], panel, {0, 0.24f}, {1, 0.64f});
        popup->parts[i] = part->gameObject();
        const float rows = static_cast<float>(labels[i].size());
        for (std::size_t l = 0; l < labels[i].size(); ++l) {
            // Splits the part evenly from the top down: with four labels, l = 1 gives top 0.75 and
            // bottom 0.5. rows is a float to keep the division from truncating.
            const float top = 1 - static_cast<float>(l) / rows;
            const float bottom = 1 - static_cast<float>(l + 1) / rows;
            uikit::Text* label = uikit::AddLabel(
                uikit::Band("Label" + std::to_string(l), part, {0, bottom}, {1, top}, 24), uikit::TextStyle::Body);
            label->SetRaycastTarget(false);
            *labels[i][l] = label;
        }
        part->gameObject()->SetActive(false);
    }
    popup->particles = uikit::Stretch("Particles", panel)->gameObject()->AddComponent<uikit::ParticleSystem>();
    const uikit::ButtonParts confirm = PopupKit::MainButton(panel, "ConfirmButton");
    popup->confirmButton = confirm.button;
    popup->textButton = confirm.label;
}

}  // namespace Quinterra

#pragma once
// The screen shown after the no-network alert: the shell hidden, an animation and an
// explanation, and a poll of the device's reachability once a frame. Once the device is
// reachable it resumes: back to the registration view it covered, an automatic sign-in again
// with what is stored, or the player signed out.
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/subscriptions.h"
#include "platform/engine/template_registry.h"
#include "ui/view.h"

namespace engine {
class GameObject;
}
namespace uikit {
class Image;
class Text;
}  // namespace uikit

namespace Quinterra {

class SpriteAnimatorManager;

class NoNetworkView : public View {
public:
    engine::Ref<uikit::Text> m_noNetworkTitle;
    engine::Ref<uikit::Text> m_infoMessage;
    engine::Ref<SpriteAnimatorManager> m_animManager;
    engine::Ref<uikit::Image> m_textBlock;

    void Init() override;
    void FastInit() override;
    void Localize() override;
    void ClearListeners() override {}
    void Populate(PopulateArgs) override {}
    // The screen cannot be left by the back action.
    void GoBack() override;
    void Hidden(Type) override {}
    void OnNetworkConnectionOn();
    void OnNetworkConnectionOff();

    bool isThereConnection() const { return m_isThereConnection; }
    bool polling() const { return m_corutine_UntilActiveStatus.isRunning(); }

    static void BuildTemplate(engine::GameObject& root);

    void OnDestroy() override;

protected:
    void UnSuscribe() override;

private:
    void StartPoll();
    void StopPoll();
    engine::Routine CheckUntilActive();
    void OnReachability(bool reachable);
    void Resume();
    void UserLogged();
    void UnsucribeAll();
    void SetPanels(bool active);

    engine::Coroutine m_corutine_UntilActiveStatus;
    bool m_isThereConnection = false;
    engine::Subscriptions m_events;
    engine::Subscriptions m_userLogged;
};

inline constexpr engine::TemplateHandle<NoNetworkView> NoNetworkViewTemplate{"NoNetworkView",
                                                                           &NoNetworkView::BuildTemplate};

}  // namespace Quinterra

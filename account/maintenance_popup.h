#pragma once
// The maintenance notice the platform manager shows instead of the platform while the remote
// configuration says the service is under maintenance: a title, the server's message and an
// accept button that closes it.
#include "platform/engine/component.h"
#include "platform/engine/template_registry.h"

namespace engine {
class GameObject;
}
namespace uikit {
class Button;
class Text;
}  // namespace uikit

namespace Quinterra {

struct ConfigData;

class MaintenancePopup : public engine::Behaviour {
public:
    static constexpr const char* TITLE = "#MAINTENANCE";
    static constexpr const char* ACCEPT = "#ACCEPT";

    // Template data: the labels and the button.
    engine::Ref<uikit::Text> m_title;
    engine::Ref<uikit::Text> m_message;
    engine::Ref<uikit::Text> m_acceptLabel;
    engine::Ref<uikit::Button> m_acceptButton;

    // Without data the notice closes at once. Otherwise it shows the title, the configuration's
    // maintenance message in the player's language (escaped: it is server text in a rich-text
    // label) and the accept button, whose click closes (destroys) the notice.
    void Init(const ConfigData* data);

    // The notice's template: an overlay canvas over the whole screen with the title, the
    // message and the button under it.
    static void BuildTemplate(engine::GameObject& root);

private:
    void OnAccept();
};

inline constexpr engine::TemplateHandle<MaintenancePopup> MaintenancePopupTemplate{"MaintenancePopup",
                                                                             &MaintenancePopup::BuildTemplate};

}  // namespace Quinterra

#pragma once
// The maintenance notice the platform manager shows instead of the platform while the remote
// configuration says the service is under maintenance.
#include <string>

#include "platform/engine/component.h"

namespace Quinterra {

struct ConfigData;

class MaintenancePopup : public engine::Behaviour {
public:
    static constexpr const char* TITLE = "#MAINTENANCE";
    static constexpr const char* ACCEPT = "#ACCEPT";

    // Without data the notice closes at once. Otherwise it shows the title, the configuration's
    // maintenance message in the player's language (escaped: it is server text in a rich-text
    // label) and the accept button.
    void Init(const ConfigData* data);
    // The accept button: closes (destroys) the notice.
    void OnAccept();

    const std::string& title() const { return m_title; }
    const std::string& message() const { return m_message; }
    const std::string& acceptText() const { return m_acceptText; }

private:
    void Close();

    std::string m_title;
    std::string m_message;
    std::string m_acceptText;
};

}  // namespace Quinterra

#pragma once
// The UI root of the platform UI scene, in the form the platform manager calls so far. The
// view, popup, layout and side-menu managers and the start-up choice come with the UI framework.
#include "platform/engine/component.h"
#include "ui/pops_manager.h"

namespace Quinterra {

class UIManager : public engine::Behaviour {
public:
    // Builds the managers, once per UI root.
    virtual void Init() {}
    // Passed on to the open view and the side menus.
    virtual void OnNetworkConnectionTurnedOn() {}
    virtual void OnNetworkConnectionTurnedOff() {}

    // The popup manager; none until the UI framework provides one.
    virtual Quinterra::PopsManager* popsManager() { return nullptr; }
};

}  // namespace Quinterra

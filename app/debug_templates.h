#pragma once
// The developer overlay's scene data: the debug menu's template (environment and onboarding
// lists, the frame-rate toggle, the save button and the connectivity timing panel), the timing
// panel's line, and the overlay itself (controller, labels and debug button) that the game's
// first scene holds.
#include "core/debugger.h"
#include "platform/engine/template_registry.h"
#include "platform/uikit/text.h"

namespace Quinterra::App {

void BuildDebuggerMenu(engine::GameObject& root);
void BuildDebugNetworkLine(engine::GameObject& root);

inline constexpr engine::TemplateHandle<DebuggerMenu> DebuggerMenuTemplate{"DebuggerMenu", &BuildDebuggerMenu};
inline constexpr engine::TemplateHandle<uikit::Text> DebugNetworkLineTemplate{"DebugNetworkLine",
                                                                              &BuildDebugNetworkLine};

// The overlay's object at the scene root: its canvas above every other, the two labels and the
// debug button (a child, so it goes with a copy and is inactive with the controller).
DebuggerController* BuildDebugOverlay();

}  // namespace Quinterra::App

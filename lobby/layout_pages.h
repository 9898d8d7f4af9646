#pragma once
// Leaving a popup for one of the layout shell's home pages (1 the play page, 2 the wallet).

namespace Quinterra {

class UIManager;
class ViewsManager;

// Views force-closed, the platform UI shown, then the go-to and shown events for `page`.
void GoToLayoutPage(UIManager* ui, ViewsManager* views, int page);

}  // namespace Quinterra

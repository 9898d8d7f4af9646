#pragma once
// The UI scene's view and popup databases: the templates the views and popup managers pool, in
// deploy order.
namespace Quinterra {
struct PopsupsDatabase;
struct ViewsDatabase;
}  // namespace Quinterra

namespace Quinterra::App {

const ViewsDatabase& ViewsDatabaseAsset();
const PopsupsDatabase& PopupsDatabaseAsset();

}  // namespace Quinterra::App

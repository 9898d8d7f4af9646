#pragma once
// The UI scene's view and popup databases (the templates the views and popup managers pool, in
// deploy order) and its avatar pictures.
namespace Quinterra {
class AvatarDatabase;
struct PopsupsDatabase;
struct ViewsDatabase;
}  // namespace Quinterra

namespace Quinterra::App {

const ViewsDatabase& ViewsDatabaseAsset();
const PopsupsDatabase& PopupsDatabaseAsset();
// The built-in avatars (entry 0 the default one) and the tournaments' set.
const AvatarDatabase& AvatarDatabaseAsset();
const AvatarDatabase& AvatarTournamentDatabaseAsset();

}  // namespace Quinterra::App

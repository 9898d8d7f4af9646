#pragma once
// The card game's scene: the camera of size 5 over the table, the board with its four columns,
// piles and discard pile as world objects, the screen, pause popup and end panel on a canvas
// over them, the sounds; and the templates of a card and of a bonus popup.
#include "platform/engine/template_registry.h"
#include "platform/uikit/color.h"

class CardView;
class PointsImageAnimationController;

namespace Quinterra::App {

void BuildCardTemplate(engine::GameObject& root);
void BuildPointsPopupTemplate(engine::GameObject& root);

inline constexpr engine::TemplateHandle<CardView> kGameCardTemplate{"GameCard", &BuildCardTemplate};
inline constexpr engine::TemplateHandle<PointsImageAnimationController> kPointsPopupTemplate{
    "GamePointsPopup", &BuildPointsPopupTemplate};

// Builds the game into the scene being loaded. The scene's event system is the live one when
// there is one (the platform's), else one made here.
void BuildGameScene();

// Where things of the scene are, in world units (the screen is 10 high).
namespace GameLayout {
inline constexpr int kColumns = 4;
inline constexpr float kCardWidth = 0.9f, kCardHeight = 1.26f;
inline constexpr float kColumnSpacing = 1.1f;
inline constexpr float kFirstCardY = 1.5f, kLastCardY = -0.6f;  // the place one step beyond the fifth
inline constexpr float kDeckY = -2.75f, kDeckFirstX = -1.7f, kDeckLastX = -0.3f;
inline constexpr float kCurrentX = 1.2f;
float ColumnX(int index);

// Colours the scene chooses for texts, each readable (4.5:1) over what lies under it.
inline constexpr uikit::Color kTopBarColor{0.02f, 0.05f, 0.04f, 0.85f};
inline constexpr uikit::Color kCountingUpColor{0.98f, 0.78f, 0.2f, 1.0f};
inline constexpr uikit::Color kNewBestColor{0.98f, 0.78f, 0.2f, 1.0f};
}  // namespace GameLayout

}  // namespace Quinterra::App

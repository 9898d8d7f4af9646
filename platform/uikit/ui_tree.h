#pragma once
// The flattened draw order of the canvases, shared by the event system and the renderer:
// layers (one per canvas that sorts on its own) from the bottom up, each with its graphics in
// draw order, and the canvas groups and masks above each graphic. The shared tree over every
// canvas is rebuilt only when a UI structure or the engine's hierarchy changed, so hit-testing
// an unchanged screen walks a flat list. For use inside platform/uikit.
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/math_types.h"

namespace uikit {
class Canvas;
class CanvasGroup;
class Graphic;
class RectTransform;
}  // namespace uikit

namespace uikit::detail {

struct UiGroup {
    CanvasGroup* group;
    int parent;  // -1 at the top
};

struct UiClip {
    RectTransform* rect;
    int parent;
};

struct UiNode {
    engine::GameObject* object;
    RectTransform* rect;
    Graphic* graphic;
    int group;  // innermost group above (or on) the object, -1 for none
    int clip;   // innermost mask above the object (not its own), -1 for none
    bool drawn; // false for a mask's hidden graphic
};

// A world-aligned box round a node's rectangle (RectTransform::HitBox).
struct UiBox {
    float xMin, yMin, xMax, yMax;
    bool Holds(engine::Vector2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

struct UiLayer {
    Canvas* canvas;
    int sortingOrder;
    bool raycast;
    std::vector<UiNode> nodes;
    std::vector<UiBox> boxes;  // of the nodes, kept by SharedUiTree only
};

struct UiTree {
    std::vector<UiLayer> layers;  // drawn first to last
    std::vector<UiGroup> groups;  // parents before children
    std::vector<UiClip> clips;
    std::vector<RectTransform*> roots;
};

// Flattens the tree under `root` (every root canvas when null). Inactive objects, disabled
// canvases and their subtrees, and disabled graphics are left out.
void BuildUiTree(const engine::GameObject* root, UiTree& tree);
// Over every root canvas, rebuilt when the UI structure or the hierarchy version changed since
// the last call, with the nodes' hit boxes refreshed when any rectangle moved or resized: hit
// tests scan those boxes, packed together, and look at a node itself only when its box holds
// the point.
const UiTree& SharedUiTree();

struct GroupStates {
    std::vector<float> alpha;
    std::vector<char> interactable;
    std::vector<char> blocksRaycasts;
};
void EvaluateGroups(const UiTree& tree, GroupStates& states);

// Whether a world point lies in the rectangle (min edges inside, max edges outside), by its
// cached matrix.
bool ContainsWorldPoint(const RectTransform& rect, engine::Vector2 world);
bool InsideClips(const UiTree& tree, int clip, engine::Vector2 world);

}  // namespace uikit::detail

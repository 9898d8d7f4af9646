/*
 * Flattens canvases into layers of nodes, with groups and masks kept as lists linked by parent
 * index. Builder walks the hierarchy depth first, which gives the draw order, and Finish then
 * sorts the layers. SharedUiTree keeps one tree for all canvases and compares change counters to
 * decide whether to rebuild it or only refresh its hit boxes. EvaluateGroups and the point tests
 * then work on the finished tree by following the parent indices.
 */
#include "platform/uikit/ui_tree.h"

#include <algorithm>

#include "platform/uikit/canvas.h"
#include "platform/uikit/graphic.h"

namespace uikit::detail {

namespace {

struct Builder {
    UiTree& tree;
    std::vector<int> sequence;  // of each layer, to keep equal sort orders in hierarchy order

    // Returns an index, not a reference, because later layers may make the vector move its
    // contents. A canvas without a GraphicRaycaster still takes raycasts; only a disabled one
    // turns them off. Without a canvas the order is 0.
    int NewLayer(Canvas* canvas) {
        auto* raycaster = canvas ? canvas->GetComponent<GraphicRaycaster>() : nullptr;
        tree.layers.push_back({canvas, canvas ? canvas->renderOrder() : 0, !raycaster || raycaster->enabled(), {}, {}});
        sequence.push_back(static_cast<int>(sequence.size()));
        return static_cast<int>(tree.layers.size()) - 1;
    }

    // Several groups on one object are chained, each the parent of the next, and the last index is
    // returned. A parent is always added before its children, which EvaluateGroups relies on.
    int PushGroups(const engine::GameObject& object, int group) {
        for (CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            tree.groups.push_back({g, group});
            group = static_cast<int>(tree.groups.size()) - 1;
        }
        return group;
    }

    // An object with both kinds of mask adds one clip, since both would cut to the same rectangle.
    int PushClips(const engine::GameObject& object, RectTransform* rect, int clip) {
        if (!rect) return clip;
        auto* rectMask = object.GetComponent<RectMask2D>();
        auto* mask = object.GetComponent<Mask>();
        if ((rectMask && rectMask->enabled()) || (mask && mask->enabled())) {
            tree.clips.push_back({rect, clip});
            clip = static_cast<int>(tree.clips.size()) - 1;
        }
        return clip;
    }

    // Layer, group and clip are passed by value, so what an object changes reaches its own subtree
    // and not its siblings.
    void Visit(const engine::GameObject& object, int layer, int group, int clip, bool start) {
        if (!object.activeSelf()) return;
        if (auto* canvas = object.GetComponent<Canvas>()) {
            if (!canvas->enabled()) return;
            // For the starting object the caller has already made a layer; a second one here would
            // leave the first empty. A nested canvas that does not override sorting draws in its
            // parent's layer.
            if (!start && canvas->overrideSorting()) layer = NewLayer(canvas);
        }
        RectTransform* rect = RectOf(&object);
        group = PushGroups(object, group);
        if (rect) {
            for (Graphic* g : object.GetComponents<Graphic>()) {
                if (!g->enabled()) continue;
                auto* mask = object.GetComponent<Mask>();
                // A mask that hides its graphic still gets a node, marked as not drawn, so it
                // keeps its place in the tree.
                bool hidden = mask && mask->enabled() && !mask->showMaskGraphic();
                tree.layers[static_cast<std::size_t>(layer)].nodes.push_back(
                    {const_cast<engine::GameObject*>(&object), rect, g, group, clip, !hidden});
                // One node per object: only the first enabled graphic counts.
                break;
            }
        }
        // Comes after the object's own node, so a mask cuts its children but not its own graphic.
        // Groups are pushed before the node because they do apply to it.
        clip = PushClips(object, rect, clip);
        for (const auto& child : object.children()) Visit(*child, layer, group, clip, false);
    }

    // Groups and masks of the ancestors of a subtree drawn on its own.
    void Ancestors(const engine::GameObject& root, int& group, int& clip) {
        std::vector<const engine::GameObject*> chain;
        for (auto* g = root.parentObject(); g; g = g->parentObject()) chain.push_back(g);
        // The chain was gathered from the bottom up; walking it backwards adds outer groups and
        // masks first, so parents precede children.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            group = PushGroups(**it, group);
            clip = PushClips(**it, RectOf(*it), clip);
        }
    }

    // Layers with orders 5, 0, 5 end up as second, first, third: the stable sort keeps equal
    // orders in the sequence they were found. It must run last, since it invalidates the layer
    // indices that Visit uses.
    void Finish() {
        std::vector<std::size_t> order(tree.layers.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return tree.layers[a].sortingOrder < tree.layers[b].sortingOrder;
        });
        std::vector<UiLayer> sorted;
        sorted.reserve(order.size());
        for (std::size_t i : order) sorted.push_back(std::move(tree.layers[i]));
        tree.layers = std::move(sorted);
    }
};

}  // namespace

void BuildUiTree(const engine::GameObject* root, UiTree& tree) {
    tree.layers.clear();
    tree.groups.clear();
    tree.clips.clear();
    tree.roots.clear();
    Builder b{tree, {}};
    if (root) {
        // An inactive root leaves the tree empty.
        if (!root->activeInHierarchy()) return;
        int group = -1, clip = -1;
        b.Ancestors(*root, group, clip);
        Canvas* canvas = root->GetComponentInParent<Canvas>();
        int layer = b.NewLayer(canvas);
        if (RectTransform* rect = RectOf(root)) tree.roots.push_back(rect);
        b.Visit(*root, layer, group, clip, true);
    } else {
        for (Canvas* canvas : engine::Object::FindObjectsOfType<Canvas>()) {
            // Nested canvases are skipped here because Visit reaches them through their root
            // canvas; otherwise they would be added twice.
            if (!canvas->enabled() || !canvas->isRootCanvas()) continue;
            int layer = b.NewLayer(canvas);
            if (RectTransform* rect = canvas->rectTransform()) tree.roots.push_back(rect);
            b.Visit(*canvas->gameObject(), layer, -1, -1, true);
        }
    }
    b.Finish();
}

// The returned reference is to one static tree that a later call may rebuild, so nodes and indices
// taken from it should not be kept across calls.
const UiTree& SharedUiTree() {
    static UiTree tree;
    static std::uint64_t builtAt = 0;
    // The draw order also follows plain objects among the canvases, whose moves, reorders and
    // activations no toolkit component hears of: the engine's hierarchy version covers those.
    static std::uint64_t builtAtHierarchy = 0;
    static std::uint64_t boxesAt = 0;
    if (builtAt != UiStructureEpoch() || builtAtHierarchy != engine::Transform::hierarchyVersion()) {
        BuildUiTree(nullptr, tree);
        builtAt = UiStructureEpoch();
        builtAtHierarchy = engine::Transform::hierarchyVersion();
        // Rebuilt layers have no boxes yet, so the remembered geometry epoch is dropped to have
        // them filled in below.
        boxesAt = 0;
    }
    // Runs before the geometry epoch is compared, so that a change it brings in is noticed in this
    // same call.
    for (RectTransform* root : tree.roots) root->RefreshFromPlainAncestors();
    if (boxesAt != UiGeometryEpoch()) {
        for (UiLayer& layer : tree.layers) {
            // Boxes match nodes by index: box i belongs to node i.
            layer.boxes.resize(layer.nodes.size());
            for (std::size_t i = 0; i < layer.nodes.size(); ++i) {
                const RectTransform::HitBox& b = layer.nodes[i].rect->CachedHitBox();
                layer.boxes[i] = {b.xMin, b.yMin, b.xMax, b.yMax};
            }
        }
        // Computing the boxes cleaned matrices, which bumps nothing; read the epoch after.
        boxesAt = UiGeometryEpoch();
    }
    return tree;
}

// One forward pass is enough because a parent's result is ready before its children need it. A
// group at alpha 0.5 inside another at 0.5 gives 0.25, or 0.5 if it ignores parent groups.
void EvaluateGroups(const UiTree& tree, GroupStates& states) {
    const std::size_t n = tree.groups.size();
    states.alpha.resize(n);
    states.interactable.resize(n);
    states.blocksRaycasts.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const UiGroup& g = tree.groups[i];
        const bool inherit = g.parent >= 0 && !g.group->ignoreParentGroups();
        // For a parent of -1 this becomes a huge index; it is read only when inherit is true,
        // which needs a parent of 0 or more.
        const auto p = static_cast<std::size_t>(g.parent);
        states.alpha[i] = g.group->alpha() * (inherit ? states.alpha[p] : 1.0f);
        states.interactable[i] = g.group->interactable() && (!inherit || states.interactable[p]);
        states.blocksRaycasts[i] = g.group->blocksRaycasts() && (!inherit || states.blocksRaycasts[p]);
    }
}

// The box turns most points away cheaply; the rest are taken into the rectangle's own space by
// inverting the 2x2 part of the matrix. With scale 2 and an offset of (10, 0), world (14, 6)
// becomes (4, 6) after the offset and (2, 3) locally.
bool ContainsWorldPoint(const RectTransform& rect, engine::Vector2 world) {
    const RectTransform::HitBox& box = rect.CachedHitBox();
    if (world.x < box.xMin || world.x > box.xMax || world.y < box.yMin || world.y > box.yMax) return false;
    const engine::Matrix4x4& m = rect.CachedWorldMatrix();
    const float a = m(0, 0), b = m(0, 1), c = m(1, 0), d = m(1, 1);
    const float det = a * d - b * c;
    // A rectangle scaled to nothing on an axis has no inverse and holds no point.
    if (det == 0.0f) return false;
    const float x = world.x - m(0, 3), y = world.y - m(1, 3);
    const engine::Vector2 local((d * x - b * y) / det, (a * y - c * x) / det);
    return rect.rect().Contains(local);
}

// Walks from the innermost mask outwards, and the point must lie in all of them. A clip of -1
// means no mask, so the answer is true.
bool InsideClips(const UiTree& tree, int clip, engine::Vector2 world) {
    for (int i = clip; i >= 0; i = tree.clips[static_cast<std::size_t>(i)].parent) {
        if (!ContainsWorldPoint(*tree.clips[static_cast<std::size_t>(i)].rect, world)) return false;
    }
    return true;
}

}  // namespace uikit::detail

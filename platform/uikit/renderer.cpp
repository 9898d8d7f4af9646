/*
 * Paints UI trees and world sprites into a RasterSurface and encodes the result as PNG. The byte
 * and file entry points all go through RenderSurface, which brings canvases and layout up to date,
 * flattens the hierarchy into a UiTree and hands it to a Painter. The Painter maps world positions
 * to picture pixels and goes through the nodes in tree order, giving the surface a clip and an
 * alpha before each one, so later nodes cover earlier ones. It reads cached world matrices, which
 * is why the updates have to come first.
 */
#include "platform/uikit/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/screen.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/layout.h"
#include "platform/uikit/sprite_renderer.h"
#include "platform/uikit/text.h"
#include "platform/uikit/ui_tree.h"

namespace uikit {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// Stands for "no limit" in a clip. It is finite, so widths worked out from it remain ordinary
// numbers.
constexpr float kUnbounded = 1e9f;

// Rectangles that do not meet give a negative size: x 0..10 with 20..30 becomes 20..10, width -10.
// Draw relies on this to skip nodes that are clipped away.
Rect Intersect(const Rect& a, const Rect& b) {
    return Rect::MinMaxRect(std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin()), std::min(a.xMax(), b.xMax()),
                            std::min(a.yMax(), b.yMax()));
}

// Works on its own copy, so the caller can shift the same corners again for the next offset.
Corners Shift(Corners c, Vector2 by) {
    for (Vector2& p : c) p += by;
    return c;
}

// With useGraphicAlpha a shadow fades with its graphic: 0.5 of the effect times 0.5 of the graphic
// gives 0.25. The canvas-group alpha is not included, as the surface applies it to everything
// drawn.
Color EffectColor(const Shadow& effect, float graphicAlpha) {
    Color c = effect.effectColor();
    if (effect.useGraphicAlpha()) c.a *= graphicAlpha;
    return c;
}

// Keeps a reference to the surface, which must outlive it, and the number of picture pixels for
// one screen pixel on each axis.
class Painter {
public:
    Painter(RasterSurface& surface, Vector2 scale) : m_surface(surface), m_scale(scale) {}

    // Group alphas are worked out for the whole tree first, so each node needs just one lookup by
    // its group index.
    void Draw(const detail::UiTree& tree) {
        detail::GroupStates groups;
        detail::EvaluateGroups(tree, groups);
        for (const detail::UiLayer& layer : tree.layers) {
            for (const detail::UiNode& node : layer.nodes) {
                if (!node.drawn) continue;
                // A negative index means the node is in no group and keeps its full alpha.
                const float alpha = node.group >= 0 ? groups.alpha[static_cast<std::size_t>(node.group)] : 1.0f;
                if (alpha <= 0.0f) continue;
                m_clip = ClipOf(tree, node.clip);
                if (m_clip.width <= 0.0f || m_clip.height <= 0.0f) continue;
                // Clip and alpha stay on the surface until changed, so both are set for each node;
                // otherwise one would inherit those of the node before it.
                m_surface.SetClipRect(m_clip);
                m_surface.SetGlobalAlpha(alpha);
                DrawNode(node);
            }
        }
        // Leaves the surface unclipped and opaque for whoever draws on it next.
        m_surface.ResetClipRect();
        m_surface.SetGlobalAlpha(1.0f);
    }

    // World pictures through the main camera, under every canvas.
    void DrawWorld(const engine::GameObject* root) {
        const engine::Camera* camera = engine::Camera::main();
        // Without a main camera there is no view of the world, and only the canvases are drawn.
        if (!camera) return;
        for (const SpriteRenderer* r : WorldRenderers(root)) {
            Corners c = r->ScreenCorners(*camera);
            for (Vector2& p : c) p = {p.x * m_scale.x, p.y * m_scale.y};
            DrawPicture(r->sprite().get(), c, r->color(), {});
        }
    }

private:
    Vector2 Map(Vector3 world) const { return {world.x * m_scale.x, world.y * m_scale.y}; }

    // Transforms all four corners instead of a minimum and a maximum, so rotation and uneven scale
    // survive. The order is bottom left, top left, top right, bottom right, which FillShape's test
    // for an upright shape relies on.
    Corners CornersOf(const RectTransform& rect, const Rect& local) const {
        const engine::Matrix4x4& m = rect.CachedWorldMatrix();
        return {Map(m.MultiplyPoint3x4({local.xMin(), local.yMin(), 0})),
                Map(m.MultiplyPoint3x4({local.xMin(), local.yMax(), 0})),
                Map(m.MultiplyPoint3x4({local.xMax(), local.yMax(), 0})),
                Map(m.MultiplyPoint3x4({local.xMax(), local.yMin(), 0}))};
    }

    // Follows the parent links up to a negative index, narrowing the clip by each mask on the way.
    // A clip is an upright box, so a turned mask counts with the bounds of its corners.
    Rect ClipOf(const detail::UiTree& tree, int clip) const {
        Rect r = Rect::MinMaxRect(-kUnbounded, -kUnbounded, kUnbounded, kUnbounded);
        for (int i = clip; i >= 0; i = tree.clips[static_cast<std::size_t>(i)].parent) {
            const RectTransform& mask = *tree.clips[static_cast<std::size_t>(i)].rect;
            r = Intersect(r, BoundsOf(CornersOf(mask, mask.rect())));
        }
        return r;
    }

    // The picture length of one local unit along x.
    float UnitScale(const RectTransform& rect) const {
        // The length of the matrix's first column is the scale along x whatever the rotation. A
        // rectangle scaled by 2 in a picture of half the screen's size gives 2 * 0.5 = 1.
        const engine::Matrix4x4& m = rect.CachedWorldMatrix();
        return Vector3(m(0, 0), m(1, 0), m(2, 0)).magnitude() * m_scale.x;
    }

    static std::vector<const Shadow*> Effects(const engine::GameObject& object) {
        std::vector<const Shadow*> out;
        for (const Shadow* s : object.GetComponents<Shadow>()) {
            if (s->enabled()) out.push_back(s);
        }
        return out;
    }

    // Picks the way to draw from the graphic's actual type. Where effects are drawn they come
    // before the graphic itself, so that it covers them.
    void DrawNode(const detail::UiNode& node) {
        const Graphic& graphic = *node.graphic;
        const RectTransform& rect = *node.rect;
        const auto effects = Effects(*node.object);
        const float unit = UnitScale(rect);
        const Color color = graphic.drawColor();
        if (auto* text = dynamic_cast<const Text*>(&graphic)) {
            DrawText(*text, rect, effects, unit);
        } else if (auto* line = dynamic_cast<const UILineRenderer*>(&graphic)) {
            std::vector<Vector2> points;
            for (Vector2 p : line->WorldPoints()) points.push_back(Map(p));
            const float thickness = line->WorldThickness() * m_scale.x;
            for (const Shadow* e : effects) {
                for (Vector2 offset : e->Offsets()) {
                    std::vector<Vector2> moved = points;
                    // Effect offsets are in local units; `unit` turns them into picture pixels, so
                    // a shadow keeps its proportion at any picture size.
                    for (Vector2& p : moved) p += offset * unit;
                    m_surface.DrawLine(moved, thickness, EffectColor(*e, color.a));
                }
            }
            m_surface.DrawLine(points, thickness, color);
        } else if (auto* image = dynamic_cast<const Image*>(&graphic)) {
            const Corners corners = CornersOf(rect, image->DrawRect());
            const ImageFill fill = image->Fill();
            const Sprite* sprite = image->sprite().get();
            for (const Shadow* e : effects) {
                for (Vector2 offset : e->Offsets())
                    DrawPicture(sprite, Shift(corners, offset * unit), EffectColor(*e, color.a), fill);
            }
            DrawPicture(sprite, corners, color, fill);
        } else if (auto* raw = dynamic_cast<const RawImage*>(&graphic)) {
            const Corners corners = CornersOf(rect, rect.rect());
            const Texture* texture = raw->texture().get();
            if (texture && texture->width() > 0 && texture->height() > 0) {
                // The uv rectangle is in fractions of the texture and the surface wants texels: x
                // 0.5 and width 0.5 on a texture 2 wide give texel 1, one wide.
                const Rect uv = raw->uvRect();
                const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
                m_surface.DrawTexture(*texture, Rect(uv.x * w, uv.y * h, uv.width * w, uv.height * h), corners, color);
            } else {
                FillShape(corners, color);
            }
        } else {
            FillShape(CornersOf(rect, rect.rect()), color);
        }
    }

    // An image without a sprite, or whose sprite has no texture, still shows, as a plain shape in
    // its tint.
    void DrawPicture(const Sprite* sprite, const Corners& corners, Color tint, const ImageFill& fill) {
        if (sprite && sprite->texture())
            m_surface.DrawSprite(*sprite, corners, tint, fill);
        else
            FillShape(corners, tint, fill);
    }

    // A plain rectangle that is not turned fills row by row, without the quad's edge tests.
    void FillShape(const Corners& c, Color color, const ImageFill& fill = {}) {
        const bool whole = fill.amount >= 1.0f;
        // Exact comparison is enough, as a missed match only means the general path. The last two
        // tests send mirrored, half-turned and empty shapes there too: after a half turn corner 0
        // lies to the right of corner 3.
        const bool upright = c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y &&
                             c[0].x < c[3].x && c[0].y < c[1].y;
        if (whole && upright)
            m_surface.FillRect(Rect::MinMaxRect(c[0].x, c[0].y, c[3].x, c[1].y), color);
        else
            m_surface.FillQuad(c, color, fill);
    }

    void DrawText(const Text& text, const RectTransform& rect, const std::vector<const Shadow*>& effects, float unit) {
        if (text.text().empty()) return;
        const Rect area = BoundsOf(CornersOf(rect, rect.rect()));
        TextLayout layout;
        if (std::fabs(unit - 1.0f) < 1e-4f) {
            layout = text.Layout();
        } else {
            // Laid out again at the size it shows at, so glyphs are rasterised at that size.
            TextSettings settings = text.Settings();
            // Rounded to a whole size and kept at 1 or more: 25 at 0.5 gives 13, and 1 at 0.2
            // would give 0.
            settings.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(settings.fontSize) * unit)));
            // The wrap width shrinks or grows with the font, so lines break in about the same
            // places as at full size.
            settings.wrapWidth *= unit;
            layout = LayoutText(text.text(), settings);
        }
        const Color tint = text.rendererColor();
        for (LaidGlyph& g : layout.glyphs) g.color = g.color * tint;
        // Cuts above and below only and leaves the sides to the node's own clip. It is set before
        // the effects, so shadows of cut lines are cut as well.
        if (text.verticalOverflow() == VerticalWrapMode::Truncate)
            m_surface.SetClipRect(Intersect(m_clip, Rect::MinMaxRect(-kUnbounded, area.yMin(), kUnbounded, area.yMax())));
        for (const Shadow* e : effects) {
            for (Vector2 offset : e->Offsets()) {
                TextLayout copy = layout;
                // Each glyph takes the effect's colour but passes on its own alpha, so a
                // see-through stretch of rich text casts a fainter shadow.
                for (LaidGlyph& g : copy.glyphs) g.color = EffectColor(*e, g.color.a);
                Rect moved = area;
                moved.x += offset.x * unit;
                moved.y += offset.y * unit;
                m_surface.DrawText(copy, moved, text.alignment());
            }
        }
        m_surface.DrawText(layout, area, text.alignment());
        m_surface.SetClipRect(m_clip);
    }

    RasterSurface& m_surface;
    Vector2 m_scale;
    // The clip of the node being drawn; DrawText narrows the surface's clip and uses this to put
    // it back.
    Rect m_clip;
};

}  // namespace

// A size of zero or less gives an empty surface before any canvas or layout is touched.
RasterSurface RenderSurface(const engine::GameObject* root, int width, int height, Color background) {
    RasterSurface surface(std::max(width, 0), std::max(height, 0), background);
    if (width <= 0 || height <= 0) return surface;
    // The order counts: canvases settle the root sizes, layout places the children within them,
    // and only then is the tree gathered.
    Canvas::ForceUpdateCanvases();
    LayoutRebuilder::RebuildPending();
    detail::UiTree tree;
    detail::BuildUiTree(root, tree);
    // The Painter reads cached matrices, so each root first takes in any move of the plain objects
    // above it.
    for (RectTransform* r : tree.roots) r->RefreshFromPlainAncestors();
    // At least 1, so that a screen without a size cannot cause a division by zero.
    const float screenWidth = static_cast<float>(std::max(engine::Screen::width(), 1));
    const float screenHeight = static_cast<float>(std::max(engine::Screen::height(), 1));
    Painter painter(surface, {static_cast<float>(width) / screenWidth, static_cast<float>(height) / screenHeight});
    // The world goes first, so every canvas lies over it.
    painter.DrawWorld(root);
    painter.Draw(tree);
    return surface;
}

std::vector<std::uint8_t> Render(const engine::GameObject* root, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    return RenderSurface(root, width, height).EncodeToPNG();
}

std::vector<std::uint8_t> Render(const Canvas* canvas, int width, int height) {
    // A null canvas becomes a null root, which draws every canvas and not an empty picture.
    return Render(canvas ? canvas->gameObject() : nullptr, width, height);
}

std::vector<std::uint8_t> RenderScreen(int width, int height) {
    // The cast selects the overload; a bare nullptr would fit both pointer types.
    return Render(static_cast<const engine::GameObject*>(nullptr), width, height);
}

// Returns false with a message for an empty size, before anything is drawn or written. `error` may
// be null when the caller needs only the result.
bool RenderToFile(const engine::GameObject* root, int width, int height, const std::string& path, std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error) *error = "the picture has no size";
        return false;
    }
    return RenderSurface(root, width, height).WritePNG(path, error);
}

}  // namespace uikit

#pragma once
// The deploy containers of the UI shells, and the safe-area anchors the layout background
// places its banners by.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace uikit {
class RectTransform;
}

namespace Quinterra {

class UIUtilities {
public:
    // An empty UI object under `parent` filling it: unit scale, anchors (0, 0) to (1, 1), no
    // offsets, at the origin. Null (and a log line) without a parent.
    static uikit::RectTransform* CreateFullSizeContainer(uikit::RectTransform* parent, std::string name = "Container");
};

// Fits its object's rectangle (when it has one) into the screen's safe area when it wakes and
// whenever the safe area or the resolution changes; the anchors last applied are kept for all.
class SafeArea : public engine::Behaviour {
public:
    // The upper and lower vertical anchors (fractions of the screen height, 0 at the bottom) of
    // the safe area last applied; 1 and 0 without a notch or bar, both 0 before any.
    static float GetTopAnchor();
    static float GetBottomAnchor();

    // Reads the screen's safe area now.
    void Apply();

    void Awake() override;
    void Update() override;

private:
    engine::Rect m_applied{-1, -1, -1, -1};
    engine::Vector2 m_screen;
};

}  // namespace Quinterra

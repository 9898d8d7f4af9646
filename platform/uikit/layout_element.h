#pragma once
// What a component tells layout groups and fitters about the size it wants. -1 means "no
// opinion" for LayoutElement's overrides; graphics report their own sizes (0 when they have
// none).
namespace uikit {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float minWidth() const { return 0.0f; }
    virtual float preferredWidth() const { return 0.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return 0.0f; }
    virtual float preferredHeight() const { return 0.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    // The element with the highest priority on an object decides each value it has an opinion on.
    virtual int layoutPriority() const { return 0; }
};

}  // namespace uikit

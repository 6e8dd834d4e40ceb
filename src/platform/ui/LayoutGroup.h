#pragma once
// Base of the layout groups: places the active children that carry a RectTransform (and do not
// ignore layout) inside this element's rectangle minus the padding. Children are pinned to the
// top-left corner of the group (anchors 0, 1) and positioned from there. The group lays out again
// at the start of a frame whenever a child, its sizes or the group's own rectangle or settings
// changed, and at once on Rebuild().

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/ui/LayoutController.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiStamp.h"

#include <cstdint>
#include <vector>

namespace eng
{

struct RectOffset
{
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    constexpr float Horizontal() const { return left + right; }
    constexpr float Vertical() const { return top + bottom; }
};

// The raw inputs of a layout, as a list of values. It keeps its storage from frame to frame and is
// written through a pointer, since every group writes one every frame.
class LayoutSignature
{
public:
    void Start()
    {
        at = values.data();
        end = at + values.size();
    }
    void Put(std::uint64_t value)
    {
        if (at == end)
        {
            Grow();
        }
        *at++ = value;
    }
    void Put(float value);
    void Put(Vec2 value)
    {
        Put(value.x);
        Put(value.y);
    }
    void Finish() { used = static_cast<std::size_t>(at - values.data()); }
    // Nothing known: differs from any list written.
    void Clear() { used = 0; }
    bool operator==(const LayoutSignature& other) const;

private:
    void Grow();

    std::vector<std::uint64_t> values; // storage; the first `used` are the list
    std::size_t used = 0;
    std::uint64_t* at = nullptr;
    std::uint64_t* end = nullptr;
};

class LayoutGroup : public Component, public ILayoutController
{
public:
    RectOffset padding;
    TextAlignment childAlignment = TextAlignment::TopLeft;

    // Computed sizes of the whole group along an axis (0 horizontal, 1 vertical), padding included.
    virtual float MinSize(int axis) const = 0;
    virtual float PreferredSize(int axis) const = 0;
    virtual float FlexibleSize(int axis) const = 0;

    void RebuildIfDirty() override;
    void Rebuild() override;
    int LayoutPriority() const override { return 1; }
    const Node& LayoutNode() const override { return GetNode(); }

    ~LayoutGroup() override { UiStamp::Bump(); }

protected:
    void OnAttach() override { UiStamp::Bump(); }
    void OnDestroy() override { UiStamp::Bump(); }
    void OnEnable() override;
    void OnDisable() override;

    // Places the children; called with the current children by Rebuild.
    virtual void SetLayout(const std::vector<RectTransform*>& children) = 0;
    // The group's own settings, for change detection.
    virtual void AppendSettings(LayoutSignature& signature) const = 0;

    // The children that take part, in order (a buffer kept by the group, valid until the next call).
    const std::vector<RectTransform*>& LayoutChildren() const;
    // The same children one by one, without collecting them.
    template <typename Visit> void ForEachLayoutChild(Visit&& visit) const
    {
        for (const Child& child : CachedChildren())
        {
            if (TakesPart(child))
            {
                visit(*child.rect);
            }
        }
    }
    int LayoutChildCount() const;
    // The group's own rectangle; layout only runs on nodes that have one.
    RectTransform& Rect() const { return *OwnRect(); }
    float AlignmentOnAxis(int axis) const;
    // Offset from the top-left (x right, y down) of a block of `required` units along an axis.
    float StartOffset(int axis, float required) const;
    // Places a child along an axis at `pos` from the top-left, optionally with a size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

private:
    // Every child node with its RectTransform, looked up again only when the children change
    // (added, removed, moved) or a component the layout reads joins or leaves a node (UiStamp).
    // Whether a child is active and its LayoutElement live is read each time.
    struct Child
    {
        const Node* node = nullptr;
        RectTransform* rect = nullptr;
    };
    const std::vector<Child>& CachedChildren() const;
    RectTransform* OwnRect() const;
    static bool TakesPart(const Child& child)
    {
        if (child.rect == nullptr || !child.node->ActiveInHierarchy())
        {
            return false;
        }
        const LayoutElement* e = child.rect->Linked().element;
        return e == nullptr || !e->IsActiveAndEnabled() || !e->ignoreLayout;
    }
    mutable std::vector<Child> childCache;
    mutable std::uint64_t childrenStamp = 0;
    mutable RectTransform* ownRect = nullptr;
    mutable std::uint64_t ownRectStamp = 0;
    mutable std::vector<RectTransform*> layoutChildren;

    // The raw inputs of the layout, compared each frame to tell whether it must run again.
    void WriteSignature(LayoutSignature& out) const;
    LayoutSignature lastSignature;
    LayoutSignature currentSignature;
};

} // namespace eng

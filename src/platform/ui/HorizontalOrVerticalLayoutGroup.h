#pragma once
// Places the children in one row (horizontal) or one column (vertical), `spacing` apart. Along
// each axis the group either controls the children's sizes (their min / preferred / flexible
// sizes, see LayoutUtility.h) or keeps the sizes they have and only positions them. With
// childForceExpand the children share the leftover space even without flexible sizes.

#include "platform/ui/LayoutGroup.h"

namespace eng
{

class HorizontalOrVerticalLayoutGroup : public LayoutGroup
{
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    float MinSize(int axis) const override { return Totals(axis).min; }
    float PreferredSize(int axis) const override { return Totals(axis).preferred; }
    float FlexibleSize(int axis) const override { return Totals(axis).flexible; }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool isVertical) : vertical(isVertical) {}
    void SetLayout(const std::vector<RectTransform*>& children) override;
    void AppendSettings(LayoutSignature& signature) const override;

private:
    struct Sizes
    {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    Sizes ChildSizes(const RectTransform& child, int axis) const;
    Sizes Totals(int axis) const;
    void SetAlongAxis(const std::vector<RectTransform*>& children, int axis);
    bool MainAxis(int axis) const { return (axis == 1) == vertical; }

    bool vertical;
    std::vector<RectTransform*> orderedChildren; // SetLayout's, kept
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

} // namespace eng

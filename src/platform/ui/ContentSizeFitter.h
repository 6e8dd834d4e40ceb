#pragma once
// Sizes its own element to what its layout group (or LayoutElement) asks for, for example a
// scroll view's content that grows with its rows. Runs before the layout group of the same node.

#include "platform/Node.h"
#include "platform/ui/LayoutController.h"

#include <cstdint>

namespace eng
{

enum class FitMode
{
    Unconstrained,
    MinSize,
    PreferredSize,
};

class ContentSizeFitter : public Component, public ILayoutController
{
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void RebuildIfDirty() override { Rebuild(); }
    void Rebuild() override;
    int LayoutPriority() const override { return 0; }
    const Node& LayoutNode() const override { return GetNode(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The node's RectTransform, looked up again when an interface component joins or leaves a node.
    mutable class RectTransform* ownRect = nullptr;
    mutable std::uint64_t ownRectStamp = 0;
};

} // namespace eng

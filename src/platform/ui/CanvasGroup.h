#pragma once
// Group settings for a subtree: a shared alpha, and switches that make every element below
// ignore the pointer (blocksRaycasts) or stop being interactable (interactable). Groups multiply
// and combine with enclosing groups unless ignoreParentGroups is set.

#include "platform/Node.h"
#include "platform/ui/UiStamp.h"

#include <cstdint>
#include <vector>

namespace eng
{

class CanvasGroup : public Component
{
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Product of the alphas of the active groups on `node` and its ancestors.
    static float GroupAlpha(const Node& node);
    // False when an active group on `node` or an ancestor turns interaction off.
    static bool GroupsAllowInteraction(const Node& node);
    // False when an active group on `node` or an ancestor stops ray casts.
    static bool GroupsBlockRaycasts(const Node& node);

    ~CanvasGroup() override { UiStamp::Bump(); }

protected:
    void OnAttach() override { UiStamp::Bump(); }
    void OnDestroy() override { UiStamp::Bump(); }
};

// The answers of CanvasGroup's walks for one node, asked every frame (a button keeps its look in
// step with the groups above it): the groups on the node and its ancestors are looked up once and
// kept until a group joins or leaves a node or the node's chain of parents changes. Each answer
// reads the groups' current settings, so it is the walk's answer.
class CanvasGroupChain
{
public:
    bool AllowInteraction(const Node& node);
    float Alpha(const Node& node);

private:
    const std::vector<const CanvasGroup*>& Groups(const Node& node);

    AncestorChain ancestors;
    std::uint64_t uiStamp = 0;
    std::vector<const CanvasGroup*> groups; // the first group of each node that has one, upwards
};

} // namespace eng

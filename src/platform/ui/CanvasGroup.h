#pragma once
// Group settings for a subtree: a shared alpha, and switches that make every element below
// ignore the pointer (blocksRaycasts) or stop being interactable (interactable). Groups multiply
// and combine with enclosing groups unless ignoreParentGroups is set.

#include "platform/Node.h"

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
};

} // namespace eng

#include "platform/ui/CanvasGroup.h"

namespace eng
{

namespace
{

// Visits the active groups from `node` upwards until one ignores its parents; stops early when
// `visit` returns false.
template <typename Visit> void ForEachGroup(const Node& node, Visit visit)
{
    for (const Node* n = &node; n != nullptr; n = n->Parent())
    {
        const CanvasGroup* group = n->GetComponent<CanvasGroup>();
        if (group == nullptr || !group->IsActiveAndEnabled())
        {
            continue;
        }
        if (!visit(*group) || group->ignoreParentGroups)
        {
            return;
        }
    }
}

} // namespace

float CanvasGroup::GroupAlpha(const Node& node)
{
    float alpha = 1.0f;
    ForEachGroup(node,
                 [&alpha](const CanvasGroup& g)
                 {
                     alpha *= Clamp01(g.alpha);
                     return true;
                 });
    return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const Node& node)
{
    bool allowed = true;
    ForEachGroup(node,
                 [&allowed](const CanvasGroup& g)
                 {
                     allowed = g.interactable;
                     return allowed;
                 });
    return allowed;
}

bool CanvasGroup::GroupsBlockRaycasts(const Node& node)
{
    bool blocks = true;
    ForEachGroup(node,
                 [&blocks](const CanvasGroup& g)
                 {
                     blocks = g.blocksRaycasts;
                     return blocks;
                 });
    return blocks;
}

} // namespace eng

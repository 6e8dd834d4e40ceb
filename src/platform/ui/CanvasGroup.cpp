/*
 * Combines the group settings met on the way from a node up to its topmost ancestor. The static
 * methods look the groups up on each call, while CanvasGroupChain keeps the list and walks that
 * instead. Both go through VisitGroup, so they stop at the same places and give the same answers.
 */
#include "platform/ui/CanvasGroup.h"

namespace eng
{

namespace
{

// One step of the walks below: false when the walk stops here.
template <typename Visit> bool VisitGroup(const CanvasGroup* group, Visit& visit)
{
    // A missing or inactive group lets the walk go on, so its ignoreParentGroups has no effect
    // either.
    if (group == nullptr || !group->IsActiveAndEnabled())
    {
        return true;
    }
    // The visit comes first, so a group that ignores its parents still applies its own setting.
    return visit(*group) && !group->ignoreParentGroups;
}

// Visits the active groups from `node` upwards until one ignores its parents; stops early when
// `visit` returns false.
template <typename Visit> void ForEachGroup(const Node& node, Visit visit)
{
    for (const Node* n = &node; n != nullptr; n = n->Parent())
    {
        if (!VisitGroup(n->GetComponent<CanvasGroup>(), visit))
        {
            return;
        }
    }
}

// The same visit over groups looked up before.
template <typename Visit> void ForEachGroup(const std::vector<const CanvasGroup*>& groups, Visit visit)
{
    for (const CanvasGroup* group : groups)
    {
        if (!VisitGroup(group, visit))
        {
            return;
        }
    }
}

auto MultiplyAlpha(float& alpha)
{
    return [&alpha](const CanvasGroup& g)
    {
        // Each factor is clamped before multiplying: alphas of 1.5 and 0.5 give 0.5, not 0.75. The
        // captured reference must outlive the walk.
        alpha *= Clamp01(g.alpha);
        return true;
    };
}

auto TakeInteractable(bool& allowed)
{
    return [&allowed](const CanvasGroup& g)
    {
        // Overwriting is enough, because the walk ends at the first false and every earlier group
        // said true.
        allowed = g.interactable;
        return allowed;
    };
}

} // namespace

float CanvasGroup::GroupAlpha(const Node& node)
{
    float alpha = 1.0f;
    ForEachGroup(node, MultiplyAlpha(alpha));
    return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const Node& node)
{
    bool allowed = true;
    ForEachGroup(node, TakeInteractable(allowed));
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

const std::vector<const CanvasGroup*>& CanvasGroupChain::Groups(const Node& node)
{
    const std::uint64_t stamp = UiStamp::Current();
    // Destroying a group bumps the stamp, so the list is rebuilt before a dangling pointer in it
    // could be read.
    if (stamp != uiStamp || !ancestors.Holds(node))
    {
        uiStamp = stamp;
        ancestors.Record(node);
        groups.clear();
        for (const Node* n : ancestors.Nodes())
        {
            if (const CanvasGroup* group = n->GetComponent<CanvasGroup>())
            {
                // Inactive groups are kept as well; VisitGroup checks them on each walk, so
                // switching one on needs no new look-up.
                groups.push_back(group);
            }
        }
    }
    return groups;
}

bool CanvasGroupChain::AllowInteraction(const Node& node)
{
    bool allowed = true;
    ForEachGroup(Groups(node), TakeInteractable(allowed));
    return allowed;
}

float CanvasGroupChain::Alpha(const Node& node)
{
    float alpha = 1.0f;
    ForEachGroup(Groups(node), MultiplyAlpha(alpha));
    return alpha;
}

} // namespace eng

/*
 * Shows a merge burst by reusing an inactive node from the list or, failing that, building one and
 * adding it.
 */
#include "barracks/ParticleManager.h"

#include "platform/Engine.h"

namespace game
{

void ParticleManager::ShowMergeAnimation(float x, float y)
{
    for (eng::Node* burst : mergeAnimatonPrefabList)
    {
        if (burst != nullptr && !burst->ActiveSelf())
        {
            // Placed before it is switched on, keeping its own z.
            burst->SetPosition({x, y, burst->Position().z});
            burst->SetActive(true);
            return;
        }
    }
    // Calling an empty std::function would throw.
    if (!mergeAnimationPrefab)
    {
        return;
    }
    eng::Node& parent = canvasTransform != nullptr ? *canvasTransform : GetEngine().Root();
    eng::Node& burst = mergeAnimationPrefab(parent);
    burst.SetPosition({x, y, burst.Position().z});
    burst.SetActive(true);
    mergeAnimatonPrefabList.push_back(&burst);
}

} // namespace game

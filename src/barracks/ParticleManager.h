#pragma once
// The merge burst shown where two soldiers merge. Bursts are reused once their effect has switched
// itself off; a merge while every burst is still playing makes a new one.

#include "barracks/Prefab.h"
#include "core/Manager.h"
#include "platform/Math.h"

#include <vector>

namespace game
{

class ParticleManager : public Manager<ParticleManager>
{
public:
    Prefab mergeAnimationPrefab;                     // the merge burst template
    eng::Node* canvasTransform = nullptr;            // parent of the bursts
    std::vector<eng::Node*> mergeAnimatonPrefabList; // bursts made so far

    // Shows a burst at (x, y), world position on the canvas.
    void ShowMergeAnimation(float x, float y);
};

} // namespace game

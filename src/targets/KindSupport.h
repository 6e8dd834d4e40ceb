#pragma once
// Small steps the range target kinds share: joining the alive list once, the respawn event and the
// tournament question, each safe without a target manager (a bare scene in a tool or a test).

#include "platform/ParticleSystem.h"
#include "targets/Target.h"
#include "targets/TargetManager.h"

#include <algorithm>

namespace game::kinds
{

inline bool TournamentOn()
{
    const TargetManager* targets = TargetManager::TryGet();
    return targets != nullptr && targets->IsTournamentOn();
}

inline void JoinIfAbsent(Target* target)
{
    TargetManager* manager = TargetManager::TryGet();
    if (manager == nullptr)
    {
        return;
    }
    const auto& alive = manager->targetAliveList;
    if (std::find(alive.begin(), alive.end(), target) == alive.end())
    {
        manager->JoinTargetList(target);
    }
}

inline void LeaveList(Target* target)
{
    if (auto* targets = TargetManager::TryGet())
    {
        targets->LeaveTargetList(target);
    }
}

inline void RaiseRespawn()
{
    if (auto* targets = TargetManager::TryGet())
    {
        targets->RaiseTargetRespawnedEvent();
    }
}

inline void SetShown(eng::Node* node, bool shown)
{
    if (node != nullptr)
    {
        node->SetActive(shown);
    }
}

// Shows an effect and starts its particles from the beginning.
inline void PlayEffect(eng::Node* effect)
{
    if (effect == nullptr)
    {
        return;
    }
    effect->SetActive(true);
    if (auto* particles = effect->GetComponent<eng::ParticleSystem>())
    {
        particles->Play();
    }
}

} // namespace game::kinds

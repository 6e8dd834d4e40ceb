/*
 * Start adopts the child nodes already under the panel as timers and subscribes to level-ups. Each
 * level-up then appends at most one timer. soldierCounter is both the count and the index of the
 * next preset position.
 */
#include "barracks/SoldierTimerPanel.h"

#include "economy/Player.h"
#include "platform/ui/RectTransform.h"

namespace game
{

void SoldierTimerPanel::Start()
{
    soldierTimerTransforms.clear();
    for (const auto& child : GetNode().Children())
    {
        soldierTimerTransforms.push_back(child.get());
    }
    soldierCounter = static_cast<int>(soldierTimerTransforms.size());
    levelUpHandler = Player::Get().onPlayerLevelUpEvent.Subscribe([this] { Instance_playerLevelUpEvent(); });
}

void SoldierTimerPanel::OnDestroy()
{
    // The subscribed lambda holds a raw this, so the subscription has to end with the component.
    levelUpHandler.Reset();
}

void SoldierTimerPanel::Instance_playerLevelUpEvent()
{
    if (soldierCounter < MAX_TIMERS && soldierTimerPrefab)
    {
        eng::Node& timer = soldierTimerPrefab(GetNode());
        const auto index = static_cast<std::size_t>(soldierCounter);
        // Without a preset for this index the timer is still added, just not moved.
        if (auto* rect = eng::RectTransform::Of(timer); rect != nullptr && index < soldierPresetTimerPos.size())
        {
            rect->anchoredPosition = soldierPresetTimerPos[index];
        }
        soldierTimerTransforms.push_back(&timer);
        ++soldierCounter;
        timer.SetActive(false);
    }
    if (soldierCounter >= MAX_TIMERS)
    {
        levelUpHandler.Reset();
    }
}

} // namespace game

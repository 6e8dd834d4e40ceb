/*
 * Answers each shooting event by taking a special target from the pools and placing it at the
 * start point of the environment in use. The start points, paths and parents are separate lists
 * read through the same EnviromentIndex, so their elements must stay in the same order.
 * CreateTapArea builds the element that links a click back to its figure, and the click handler
 * for that element is defined here too.
 */
#include "targets/SpecialTargetManager.h"

#include "audio/AudioManager.h"
#include "barracks/ObjectPoolManager.h"
#include "economy/Player.h"
#include "events/SpecialEventManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "targets/SpecialTarget.h"
#include "targets/SpecialTargetTapArea.h"

namespace game
{

void SpecialTargetTapArea::OnPointerClick(eng::PointerEventData&)
{
    if (target != nullptr)
    {
        target->OnTap();
    }
}

void SpecialTargetManager::Initialize()
{
    if (SpecialEventManager* events = SpecialEventManager::TryGet())
    {
        // The callback captures this manager, so OnDestroy has to drop the subscription before the
        // object goes.
        shootingHandler = events->shootingEvent.Subscribe([this] { Spawn(); });
    }
}

void SpecialTargetManager::OnDestroy()
{
    shootingHandler.Reset();
}

SpecialTarget* SpecialTargetManager::Spawn()
{
    ObjectPoolManager* pools = ObjectPoolManager::TryGet();
    const Player* player = Player::TryGet();
    const int enviroment = player != nullptr ? player->enviromentInUse : 0;
    // Without a player the environment counts as 0. Environments 0 and 1 both give element 0 and
    // environment 2 gives element 1; an index past the list ends the call before any sound plays.
    const std::size_t index = EnviromentIndex(enviroment);
    if (pools == nullptr || index >= spawnPos.size())
    {
        return nullptr;
    }
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->PlayRangeSFX(audio->spTargetSpawnSFX);
    }
    eng::Node* node = pools->SpawnSpecialTarget(spawnPos[index], false);
    return node != nullptr ? node->GetComponent<SpecialTarget>() : nullptr;
}

const SpecialTargetPath* SpecialTargetManager::PathFor(int enviroment) const
{
    const std::size_t index = EnviromentIndex(enviroment);
    return index < specialTargetEndPosList.size() ? &specialTargetEndPosList[index] : nullptr;
}

eng::Node* SpecialTargetManager::RangeParentFor(int enviroment) const
{
    const std::size_t index = EnviromentIndex(enviroment);
    return index < rangeParents.size() ? rangeParents[index] : nullptr;
}

eng::RectTransform* SpecialTargetManager::CreateTapArea(SpecialTarget& target)
{
    if (tapCanvas == nullptr)
    {
        return nullptr;
    }
    eng::Node& node = tapCanvas->GetNode().CreateChild("SpecialTargetTapArea");
    auto& rect = node.AddComponent<eng::RectTransform>();
    // Both anchors sit on the same corner, so sizeDelta is the area's real size, 140 by 200 by
    // default, and not an addition to the canvas size.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {0.0f, 0.0f};
    rect.sizeDelta = minTapAreaSize;
    // Invisible: the figure itself is what the player sees.
    node.AddComponent<eng::Image>().color = eng::Color::Clear();
    node.AddComponent<SpecialTargetTapArea>().target = &target;
    // Starts switched off, so it takes no taps until it is activated.
    node.SetActive(false);
    return &rect;
}

} // namespace game

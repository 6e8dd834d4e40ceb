/*
 * Shows as many of the listed nodes as the player has levels: the rest are hidden at the start and
 * revealed by level-up events. Once the level reaches the list's size nothing is left to reveal,
 * so the subscription is dropped.
 */
#include "targets/Level1Targets.h"

#include "core/DataManager.h"
#include "economy/Player.h"

#include <algorithm>

namespace game
{

namespace
{
int PlayerLevel()
{
    auto* player = Player::TryGet();
    return player != nullptr ? player->PlayerCurrentStats().playerlevel : 1;
}
} // namespace

void Level1Targets::Start()
{
    const DataManager* data = DataManager::TryGet();
    const bool hasSave = data != nullptr && data->currentSaveData.has_value();
    const int count = static_cast<int>(objectsToControl.size());
    const int level = PlayerLevel();
    // Nothing to hide or reveal later, so no subscription is made.
    if (hasSave && level >= count)
    {
        return;
    }
    if (auto* player = Player::TryGet())
    {
        levelUpHandler = player->onPlayerLevelUpEvent.Subscribe([this] { Instance_playerLevelUpEvent(); });
    }
    const int shown = hasSave ? level : 1;
    // At level 3 with five objects, indexes 3 and 4 are hidden. The clamp keeps a negative level
    // from giving a negative index.
    for (int i = std::max(shown, 0); i < count; ++i)
    {
        objectsToControl[static_cast<std::size_t>(i)]->SetActive(false);
    }
}

void Level1Targets::Instance_playerLevelUpEvent()
{
    const int count = static_cast<int>(objectsToControl.size());
    const int level = PlayerLevel();
    // Starting from 0 each time also covers a jump of several levels.
    for (int i = 0; i < level && i < count; ++i)
    {
        objectsToControl[static_cast<std::size_t>(i)]->SetActive(true);
    }
    if (level >= count)
    {
        levelUpHandler.Reset();
    }
}

void Level1Targets::OnDestroy()
{
    levelUpHandler.Reset();
}

} // namespace game

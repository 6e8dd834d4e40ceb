/*
 * Takes one codex row from locked to available to unlocked and keeps the manager's two level lists
 * in step with it. PopulateData sets the starting state from the level, debug mode, the save or
 * the barracks; later soldier unlocks can make the row available, and a tap then unlocks it.
 * SetAvailable and SetUnlocked do the list changes, so the state should change through them and
 * not through the fields. Spawning is handed to TargetManager after a short delay.
 */
#include "targets/TargetUnlocker.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/Soldier.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "economy/Player.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "targets/TargetManager.h"

#include <algorithm>
#include <cctype>

namespace game
{

namespace
{
const eng::Color SUB_TEXT_YELLOW{1.0f, 0.84f, 0.0f, 1.0f};

bool Contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::string UpperCase(std::string text)
{
    for (char& c : text)
    {
        // std::toupper is undefined for negative values other than EOF, which a plain char may
        // hold, hence the cast to unsigned char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

void SetShown(eng::Component* part, bool shown)
{
    if (part != nullptr)
    {
        part->GetNode().SetActive(shown);
    }
}
} // namespace

void TargetUnlocker::PopulateData(int level, const std::string& headerText, const std::string& codexTargetSprite)
{
    if (targetIconIMG != nullptr)
    {
        targetIconIMG->sprite = codexTargetSprite;
    }
    if (targetUnlockTargetHeader != nullptr)
    {
        targetUnlockTargetHeader->text = UpperCase(headerText);
    }
    targetUnlockerPanelIMG = GetNode().GetComponent<eng::Image>();
    // PopulateData may run again, so both handlers are subscribed only while inactive; otherwise
    // one event or tap would be handled twice.
    if (Barracks* barracks = Barracks::TryGet(); barracks != nullptr && !soldierTypeHandler.Active())
    {
        soldierTypeHandler = barracks->onNewSoldierTypeUnlocked.Subscribe(
            [this](Soldier* soldier) { Instance_onNewSoldierTypeUnlocked(soldier); });
    }
    if (button != nullptr)
    {
        button->SetInteractable(false);
        if (!clickHandler.Active())
        {
            clickHandler = button->onClick.Subscribe([this] { UnlockTarget(); });
        }
    }
    // Has to be set before any call to SetAvailable or SetUnlocked, because they write this level
    // into the manager's lists.
    unlockerLevel = level;
    if (lockLevelText != nullptr)
    {
        lockLevelText->text = std::to_string(level);
    }
    if (level == 0)
    {
        SetUnlocked(true);
        SetShown(targetUnlockTargetSub, false);
        return;
    }
    if (unlocked)
    {
        return;
    }
    if (GameManager::Get().debugMode)
    {
        SetUnlocked(true);
        return;
    }
    const DataManager& data = DataManager::Get();
    if (!data.currentSaveData)
    {
        // Without a save the barracks' progress decides: with newSoldierIndex at 5, the row of
        // level 4 becomes available and that of level 8 stays locked.
        if (const Barracks* barracks = Barracks::TryGet();
            barracks != nullptr && barracks->newSoldierIndex >= unlockerLevel)
        {
            SetAvailable(true);
        }
        return;
    }
    // Available is applied before unlocked, so a level found in both lists ends up unlocked. In
    // the opposite order SetAvailable would show the button again.
    if (Contains(data.currentSaveData->topCodexAvailableList, unlockerLevel))
    {
        SetAvailable(true);
    }
    if (Contains(data.currentSaveData->topCodexUnlockedList, unlockerLevel))
    {
        SetUnlocked(true);
    }
}

void TargetUnlocker::Instance_onNewSoldierTypeUnlocked(Soldier* soldier)
{
    // The row opens one soldier level early: a row of level 4 becomes available at SoldierLevel 3,
    // as 3 + 1 >= 4.
    if (!unlocked && soldier != nullptr && soldier->SoldierLevel() + 1 >= unlockerLevel)
    {
        SetAvailable(true);
    }
}

void TargetUnlocker::SetAvailable(bool value)
{
    available = value;
    if (button != nullptr)
    {
        button->SetInteractable(value);
    }
    TargetManager& targets = TargetManager::Get();
    std::vector<int>& list = targets.codexTopPanelAvailableList;
    if (!value)
    {
        std::erase(list, unlockerLevel);
        return;
    }
    SetShown(button, true);
    if (lockIMGGO != nullptr)
    {
        lockIMGGO->SetActive(false);
    }
    ShowLit();
    // The alert is shown only when the level is newly listed, so further soldier unlocks do not
    // repeat it for a row already available.
    if (!Contains(list, unlockerLevel))
    {
        list.push_back(unlockerLevel);
        if (targets.showCodexAlert)
        {
            targets.showCodexAlert();
        }
    }
}

void TargetUnlocker::SetUnlocked(bool value)
{
    // Unlocking twice (a repeated confirmation) must not pay the income bonus twice.
    const bool already = unlocked;
    unlocked = value;
    if (!value || already)
    {
        return;
    }
    SetAvailable(false);
    SetShown(button, false);
    if (lockIMGGO != nullptr)
    {
        lockIMGGO->SetActive(false);
    }
    // Restored rows pass through here as well, so unlocked rows of levels 4 and 8 add 0.2
    // together. The level 0 row is unlocked from the start and adds nothing.
    if (unlockerLevel != 0)
    {
        Player::Get().targetSpawnedIncomeBonus += UNLOCK_INCOME_BONUS;
    }
    if (targetUnlockerPanelIMG != nullptr)
    {
        targetUnlockerPanelIMG->sprite = litPanelSprite;
    }
    ShowLit();
    std::vector<int>& unlockedList = TargetManager::Get().codexTopPanelUnlockedList;
    if (!Contains(unlockedList, unlockerLevel))
    {
        unlockedList.push_back(unlockerLevel);
    }
}

void TargetUnlocker::ShowLit()
{
    if (targetUnlockTargetHeader != nullptr)
    {
        targetUnlockTargetHeader->color = eng::Color::White();
    }
    if (targetUnlockTargetSub != nullptr)
    {
        targetUnlockTargetSub->color = SUB_TEXT_YELLOW;
    }
    if (targetIconIMG != nullptr)
    {
        targetIconIMG->color = eng::Color::White();
    }
}

void TargetUnlocker::UnlockTarget()
{
    if (unlocked || !available)
    {
        return;
    }
    // Level 8 gives target 2, as each target spans four levels.
    const int index = unlockerLevel / LEVELS_PER_TARGET;
    auto confirmed = [this, index]
    {
        SetUnlocked(true);
        // On the manager: the codex row may be closed (inactive) before the half second is over.
        TargetManager::Get().StartRoutine(SpawnRoutine(index));
    };
    if (showNewTargetPopUp)
    {
        showNewTargetPopUp(index, confirmed);
    }
    else
    {
        confirmed();
    }
    AudioManager& audio = AudioManager::Get();
    audio.PlaySFX(audio.buttonSFX);
}

// Static and given only the index, so nothing here refers to the row during the wait. The target
// appears in whichever environment is in use when the delay ends.
eng::Routine TargetUnlocker::SpawnRoutine(int index)
{
    co_await eng::WaitSeconds(SPAWN_DELAY);
    TargetManager::Get().SpawnTargetPrefab(index);
}

void TargetUnlocker::OnDestroy()
{
    soldierTypeHandler.Reset();
    clickHandler.Reset();
}

} // namespace game

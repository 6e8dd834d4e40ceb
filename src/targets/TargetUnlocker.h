#pragma once
// One row of the codex's target list: locked until the soldier type of its level is reached, then
// available, and unlocked by the player's tap, which brings the next target onto the range and
// raises the income factor by a tenth.

#include "platform/Event.h"
#include "platform/Node.h"
#include "platform/Routine.h"

#include <functional>
#include <string>

namespace eng
{
class Button;
class Image;
class Text;
} // namespace eng

namespace game
{

class Soldier;

class TargetUnlocker : public eng::Component
{
public:
    static constexpr float UNLOCK_INCOME_BONUS = 0.1f;
    static constexpr int LEVELS_PER_TARGET = 4;
    static constexpr float SPAWN_DELAY = 0.5f;

    std::string litPanelSprite;
    std::string unlitPanelSprite;
    eng::Node* lockIMGGO = nullptr;
    eng::Button* button = nullptr;
    eng::Text* lockLevelText = nullptr;
    eng::Text* targetUnlockTargetHeader = nullptr;
    eng::Text* targetUnlockTargetSub = nullptr;
    eng::Image* targetIconIMG = nullptr;
    eng::Image* targetUnlockerPanelIMG = nullptr;
    bool available = false;
    int unlockerLevel = 0;
    bool unlocked = false;

    // The new-target pop-up: shows target `index` and calls `confirmed` when the player agrees.
    // Until the pop-up exists the unlock is confirmed at once and the target follows half a
    // second later, as the pop-up would do.
    std::function<void(int index, std::function<void()> confirmed)> showNewTargetPopUp;

    void PopulateData(int level, const std::string& headerText, const std::string& codexTargetSprite);
    bool Available() const { return available; }
    void SetAvailable(bool value);
    bool Unlocked() const { return unlocked; }
    void SetUnlocked(bool value);
    void Instance_onNewSoldierTypeUnlocked(Soldier* soldier);
    // The unlock button's tap.
    void UnlockTarget();

protected:
    void OnDestroy() override;

private:
    static eng::Routine SpawnRoutine(int index);
    void ShowLit();
    eng::Subscription soldierTypeHandler;
    eng::Subscription clickHandler;
};

} // namespace game

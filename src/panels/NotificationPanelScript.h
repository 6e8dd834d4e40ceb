#pragma once
// The game's pop-up service, reached as GameManager::notification. Pop-ups that must not overlap
// wait in a first-in first-out queue and are shown one at a time, each holding the queue until the
// player dismisses it (whoever shows an entry sets `clicked` then). Banners and confirmations are
// shown at once.

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

#include <deque>
#include <functional>

namespace eng
{
class Button;
class Image;
class RawImage;
class RectTransform;
class Text;
} // namespace eng

namespace game
{

class DeletePanel;
class DoubleFireRatePanel;
class FreeSoldierUpgradePanel;
class LevelUpPanel;
class NewSoldierPanel;
class Soldier;
class SpecialTargetPanel;

class NotificationPanelScript : public eng::Component
{
public:
    // Where the no-slot banner waits off screen, and the height it slides up to.
    static constexpr eng::Vec2 NO_SLOT_PARKED_POSITION{0.0f, -2000.0f};
    static constexpr float NO_SLOT_SHOWN_Y = 200.0f;

    using Noti = std::function<void()>;

    eng::Image* noSlotBannerIMG = nullptr;
    DeletePanel* deletePanel = nullptr;
    SpecialTargetPanel* specialTargetPanel = nullptr; // the reward pop-up of a special target
    LevelUpPanel* levelUpPanel = nullptr;
    NewSoldierPanel* newSoldierPanel = nullptr;
    eng::Node* uiParticleGO = nullptr; // the level-up pop-up's sparkle, shown while it is up
    // The 3D view of the new-soldier pop-up: its camera draws the model standing at
    // `newSoldierPosForCamera` into the panel's render texture while the pop-up is up.
    eng::Node* renderTextureCamera = nullptr;
    eng::Node* newSoldierPosForCamera = nullptr;
    eng::Node* newSoldierBackground = nullptr;
    eng::Node* newCustomerTitle = nullptr;  // shown when the new soldier is revealed
    eng::Node* freeSoldierCanvas = nullptr; // the canvas of the 3D pop-ups
    // Where the pop-up's display copy of the figure stands, in front of the pop-up's own camera.
    eng::Vec3 specialTargetDisplayPosition;
    DoubleFireRatePanel* doubleFireRatePanel = nullptr;
    // The free upgrade offer: its camera draws the upgraded soldier standing at
    // `soldierPosForCamera` into the offer's render texture.
    FreeSoldierUpgradePanel* freeSoldierPanel = nullptr;
    eng::Node* freeUpgradeCamera = nullptr;
    eng::Node* soldierPosForCamera = nullptr;
    // The new-target pop-up: the target's display model stands at `showTargetPos` in front of its
    // own camera.
    eng::Node* targetUnlockPanel = nullptr;
    eng::Button* targetUnlockedOkButton = nullptr;
    eng::Text* headerText = nullptr;
    eng::Node* showTargetPos = nullptr;
    eng::Node* targetViewCamera = nullptr;
    // Dismissing the new-soldier pop-up of these soldier level indices asks for a store review.
    static constexpr int REVIEW_SOLDIER_LEVELS[] = {6, 11, 14};

    std::deque<Noti> queue;       // entries waiting, the head being the one on screen
    bool clicked = false;         // the entry on screen was dismissed
    bool tutorialLevelUp = false; // a level-up pop-up was closed while the tutorial was on
    eng::RectTransform* noSlotBannerRect = nullptr;
    eng::Color colorReset{1.0f, 1.0f, 1.0f, 1.0f};

    // Start-up step.
    void Initialize();

    // Queues an entry; the first one starts the queue routine.
    void StartQueue(Noti entry);
    bool QueueRunning() const { return queueRunning; }

    // The "no free slot" banner: slides up, waits, fades out and parks again.
    void ShowNoSlot();
    // Queues the level-up pop-up; its gold is paid when it shows. Either callback may be empty.
    void ShowPlayerLevelUp(int playerLevel, float goldAmt, bool newShootingBooth, bool newMergeSlot,
                           std::function<void()> adsButtonCallBack, std::function<void()> nextButtonCallBack);
    // Queues the celebration of a new soldier type; `okFunction` (may be empty) runs on its OK.
    void ShowNewSoldierPopUp(std::function<void()> okFunction, Soldier* soldier);
    // Queues the free upgrade offer for a soldier of `level` just bought: `okFunction` runs when the
    // player keeps it, `adsFunction` when the upgraded one is claimed after an advertisement.
    void ShowSoldierUpgrade(std::function<void()> okFunction, int level, std::function<void()> adsFunction);
    // The new-target pop-up (at once): shows target `level`; its OK runs `callBack`, which unlocks
    // it. Without the pop-up the callback runs at once.
    void ShowNewTargetUnlocked(int level, std::function<void()> callBack);
    // The fire-rate boost banner (at once).
    void ShowDoubleFireRate();
    // The delete confirmation for a soldier dropped on the trash can.
    void ShowDelete(Soldier* soldier);
    // Queues the reward pop-up of a special target brought down; `callback` runs when it is
    // dismissed. Without the pop-up the callback runs at once.
    void ShowSpecialTargetDestroy(float gold, std::function<void()> callback, eng::Vec3 targetPosition);

private:
    eng::Routine QueueRoutine(Noti entry);
    // The figure's display copy in the special-target pop-up, and its return to the pool.
    void ShowNewSoldier(int level, const std::function<void()>& okFunction);
    void RevealNewSoldier(eng::Node* model);
    void DismissNewSoldier(int level, eng::Node* model);
    void SetNewSoldierViewShown(bool shown);
    void QueueReviewRequest();
    void ShowUpgradeOffer(int level, const std::function<void()>& okFunction, const std::function<void()>& adsFunction);
    void EndUpgradeOffer(int level, eng::Node* model);
    void CloseNewTargetUnlocked();
    eng::Node* ShowSpecialTargetCopy();
    void HideSpecialTargetCopy(eng::Node* copy);

    eng::Sequence bannerSequence;
    bool queueRunning = false;
    eng::Node* targetPreview = nullptr;
    std::function<void()> targetUnlockCallBack;
    eng::Subscription targetOkListener;
};

} // namespace game

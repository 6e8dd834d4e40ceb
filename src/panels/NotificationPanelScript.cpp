/*
 * Shows pop-ups and banners, either in turn or at once. Queued requests become closures passed to
 * StartQueue; QueueRoutine runs the head, then checks each frame until clicked is true, which
 * whatever closes the entry has to set. The closures carry the level, the spawned model and the
 * caller's callbacks through to the close, where the model goes back to its pool before the
 * caller's action runs. The target pop-up, the banners and the delete question bypass the queue
 * and do not set clicked. Initialize finds the rectangle that ShowNoSlot needs.
 */
#include "panels/NotificationPanelScript.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierAnimation.h"
#include "barracks/SpinControl.h"
#include "core/DeletePanel.h"
#include "core/GameManager.h"
#include "core/Util.h"
#include "economy/Player.h"
#include "panels/DoubleFireRatePanel.h"
#include "panels/FreeSoldierUpgradePanel.h"
#include "panels/LevelUpPanel.h"
#include "panels/NewSoldierPanel.h"
#include "panels/SpecialTargetPanel.h"
#include "panels/UnitPanel.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "services/ReviewManager.h"
#include "targets/SpecialTarget.h"
#include "targets/SpecialTargetAnimation.h"
#include "targets/TargetManager.h"

#include <algorithm>

namespace game
{

void NotificationPanelScript::Initialize()
{
    if (noSlotBannerIMG != nullptr)
    {
        noSlotBannerRect = eng::RectTransform::Of(noSlotBannerIMG->GetNode());
    }
    if (levelUpPanel != nullptr)
    {
        levelUpPanel->Initialize();
    }
}

void NotificationPanelScript::ShowPlayerLevelUp(int playerLevel, float goldAmt, bool newShootingBooth,
                                                bool newMergeSlot, std::function<void()> adsButtonCallBack,
                                                std::function<void()> nextButtonCallBack)
{
    StartQueue(
        [this, playerLevel, goldAmt, newShootingBooth, newMergeSlot, ads = std::move(adsButtonCallBack),
         next = std::move(nextButtonCallBack)]
        {
            if (levelUpPanel == nullptr)
            {
                // Without the panel the gold is still the player's.
                if (Player* player = Player::TryGet())
                {
                    player->SetPlayerCurrency(player->PlayerCurrency() + goldAmt);
                }
                clicked = true;
                return;
            }
            if (uiParticleGO != nullptr)
            {
                uiParticleGO->SetActive(true);
            }
            // Either button ends the showing and releases the queue, then runs the caller's action.
            auto wrap = [this](const std::function<void()>& callback)
            {
                return [this, callback]
                {
                    if (uiParticleGO != nullptr)
                    {
                        uiParticleGO->SetActive(false);
                    }
                    clicked = true;
                    if (callback)
                    {
                        callback();
                    }
                    if (Barracks::IsTutorialOn())
                    {
                        tutorialLevelUp = true;
                    }
                };
            };
            levelUpPanel->GetNode().SetActive(true);
            levelUpPanel->PopulateData(playerLevel, goldAmt, newShootingBooth, newMergeSlot, wrap(ads), wrap(next));
            if (AudioManager* audio = AudioManager::TryGet())
            {
                audio->PlaySFX(audio->levelUpSFX);
            }
        });
}

// An idle queue starts a routine with this entry; a running one takes it at the back. For example,
// A starts the routine, B arrives while A is on screen and waits, and B shows once A has set
// clicked and been removed.
void NotificationPanelScript::StartQueue(Noti entry)
{
    if (!queueRunning)
    {
        StartRoutine(QueueRoutine(std::move(entry)));
    }
    else
    {
        queue.push_back(std::move(entry));
    }
}

// Shows entries until none are left, then ends; the next StartQueue begins a new routine. The
// entry is taken by value so that it lives in the coroutine and not in the caller's frame.
eng::Routine NotificationPanelScript::QueueRoutine(Noti entry)
{
    queueRunning = true;
    queue.push_back(std::move(entry));
    while (!queue.empty())
    {
        // The head stays queued while it is on screen, so requests made meanwhile wait behind it.
        clicked = false;
        // The flag is cleared before the entry runs because an entry without its panel sets it at
        // once; clearing it afterwards would lose that and hold the queue for ever. An entry may
        // also queue others while it runs: adding to the end of a deque leaves the running head
        // where it is.
        if (queue.front())
        {
            queue.front()();
        }
        while (!clicked)
        {
            co_await eng::WaitFrame();
        }
        // Removing the head destroys the closure and its captures, so callbacks needed later must
        // hold their own copies.
        queue.pop_front();
    }
    queueRunning = false;
}

void NotificationPanelScript::ShowNewSoldierPopUp(std::function<void()> okFunction, Soldier* soldier)
{
    if (soldier == nullptr)
    {
        return;
    }
    // The soldier may be merged or deleted before its turn comes: only its level is kept.
    const int level = soldier->soldierLevel;
    StartQueue([this, level, ok = std::move(okFunction)] { ShowNewSoldier(level, ok); });
}

// Takes a model from the pool, keeps it hidden, reads its two names and starts the panel. The
// panel calls back twice, first to RevealNewSoldier when the pictures meet, then to
// DismissNewSoldier on OK. Without a model the panel still runs, with empty names.
void NotificationPanelScript::ShowNewSoldier(int level, const std::function<void()>& okFunction)
{
    ObjectPoolManager* pools = ObjectPoolManager::TryGet();
    eng::Node* model = pools != nullptr ? pools->Spawn3DSoldier(level) : nullptr;
    if (newSoldierPanel == nullptr)
    {
        // With no panel to close it, the entry finishes here: the model goes back, clicked is set
        // and okFunction runs at once.
        DismissNewSoldier(level, model);
        if (okFunction)
        {
            okFunction();
        }
        return;
    }
    if (newCustomerTitle != nullptr)
    {
        newCustomerTitle->SetActive(false);
    }
    SetNewSoldierViewShown(true);
    std::string soldierName;
    std::string gunName;
    if (model != nullptr)
    {
        // Hidden while the pictures slide; RevealNewSoldier switches it on again.
        model->SetActive(false);
        model->localRotation = eng::Quat::Euler({0.0f, -45.0f, 0.0f});
        if (auto* gun = model->GetComponentInChildren<SoldierAnimation>(true))
        {
            soldierName = gun->soldierName;
            gunName = gun->gunName;
        }
        if (newSoldierPanel->spinControl != nullptr)
        {
            newSoldierPanel->spinControl->objectControlling = model;
        }
    }
    std::string below;
    // A new level 5 takes soldierSprites[4]. Level 0 has nothing below it and leaves the name
    // empty, as does a level past the end of the list.
    if (pools != nullptr && level >= 1 && static_cast<std::size_t>(level - 1) < pools->soldierSprites.size())
    {
        below = pools->soldierSprites[static_cast<std::size_t>(level - 1)];
    }
    newSoldierPanel->GetNode().SetActive(true);
    newSoldierPanel->PopulateData(
        soldierName, gunName,
        [this, level, model, okFunction]
        {
            DismissNewSoldier(level, model);
            if (okFunction)
            {
                okFunction();
            }
        },
        below, [this, model] { RevealNewSoldier(model); });
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->PlaySFX(audio->newSoldierSFX);
    }
}

// The title shows even without a model. The model is placed under the camera's node before its
// local position is zeroed, so it stands exactly on that spot; its turn of -45 degrees was set in
// ShowNewSoldier.
void NotificationPanelScript::RevealNewSoldier(eng::Node* model)
{
    if (newCustomerTitle != nullptr)
    {
        newCustomerTitle->SetActive(true);
    }
    if (model == nullptr)
    {
        return;
    }
    if (newSoldierPosForCamera != nullptr)
    {
        model->SetParent(*newSoldierPosForCamera);
    }
    model->localPosition = eng::Vec3::Zero();
    model->SetActive(true);
    if (auto* animator = model->GetComponentInChildren<eng::Animator>())
    {
        // The new soldier raises its gun, then fires a few shots into the air.
        animator->SetTrigger("Aimming");
        StartRoutine(Util::WaitTime(
            nullptr,
            [animator]
            {
                animator->ResetTrigger("Aimming");
                animator->SetTrigger("Shooting");
            },
            0.1f));
    }
}

// Ends the celebration and releases the queue, with or without a panel. Both callers run
// okFunction after it, which puts a review request ahead of anything okFunction queues.
void NotificationPanelScript::DismissNewSoldier(int level, eng::Node* model)
{
    if (model != nullptr && ObjectPoolManager::TryGet() != nullptr)
    {
        ObjectPoolManager::TryGet()->Pool3DSoldier(level, *model);
    }
    if (newSoldierPanel != nullptr)
    {
        if (newSoldierPanel->spinControl != nullptr)
        {
            // The model is back in the pool and may be handed out again, so the spin control must
            // let go of it.
            newSoldierPanel->spinControl->objectControlling = nullptr;
        }
        newSoldierPanel->GetNode().SetActive(false);
    }
    SetNewSoldierViewShown(false);
    clicked = true;
    // Levels 6, 11 and 14 queue the request; level 7, for example, does not. The current entry is
    // still the head, so the request waits behind it and those already queued.
    if (std::find(std::begin(REVIEW_SOLDIER_LEVELS), std::end(REVIEW_SOLDIER_LEVELS), level) !=
        std::end(REVIEW_SOLDIER_LEVELS))
    {
        QueueReviewRequest();
    }
}

void NotificationPanelScript::QueueReviewRequest()
{
    // The review manager marks the entry handled however its flow ends, failures included, so
    // the pop-ups behind the request still show; without the service the entry ends at once.
    StartQueue(
        [this]
        {
            if (ReviewManager* review = ReviewManager::TryGet())
            {
                review->AskForReview();
            }
            else
            {
                clicked = true;
            }
        });
}

void NotificationPanelScript::ShowSoldierUpgrade(std::function<void()> okFunction, int level,
                                                 std::function<void()> adsFunction)
{
    StartQueue([this, level, ok = std::move(okFunction), ads = std::move(adsFunction)]
               { ShowUpgradeOffer(level, ok, ads); });
}

// Shows the soldier one level above the one bought: for level 3 it spawns level 4, and
// EndUpgradeOffer has to return it with the same level + 1. The panel gets two closing callbacks,
// and both call EndUpgradeOffer before the caller's function.
void NotificationPanelScript::ShowUpgradeOffer(int level, const std::function<void()>& okFunction,
                                               const std::function<void()>& adsFunction)
{
    if (freeSoldierPanel == nullptr)
    {
        // Without the offer the soldier stays as bought.
        clicked = true;
        if (okFunction)
        {
            okFunction();
        }
        return;
    }
    // The upgraded soldier turns slowly in the offer's 3D view.
    ObjectPoolManager* pools = ObjectPoolManager::TryGet();
    eng::Node* model = pools != nullptr ? pools->Spawn3DSoldier(level + 1) : nullptr;
    if (model != nullptr)
    {
        if (soldierPosForCamera != nullptr)
        {
            model->SetParent(*soldierPosForCamera);
        }
        model->localPosition = eng::Vec3::Zero();
        model->localRotation = eng::Quat::Euler({0.0f, 150.0f, 0.0f});
        model->SetActive(true);
        if (auto* animator = model->GetComponentInChildren<eng::Animator>())
        {
            animator->SetTrigger("Aimming"); // it poses with its gun raised
        }
        // One turn runs from 150 to 510 degrees, 360 in 9 seconds or 40 per second. Start and end
        // face the same way, so FastBeyond360 is needed for the full turn, and the incremental
        // loop goes on from there without a jump.
        eng::DOLocalRotate(*model, {0.0f, 510.0f, 0.0f}, 9.0f, eng::RotateMode::FastBeyond360)
            .SetEase(eng::Ease::Linear)
            .SetLoops(-1, eng::LoopType::Incremental)
            .SetLink(model);
    }
    // This offer and the new-soldier pop-up share the background and the canvas, so the other
    // panel is hidden before those are switched on.
    if (newSoldierPanel != nullptr)
    {
        newSoldierPanel->GetNode().SetActive(false);
    }
    for (eng::Node* part : {newSoldierBackground, freeUpgradeCamera, freeSoldierCanvas})
    {
        if (part != nullptr)
        {
            part->SetActive(true);
        }
    }
    eng::Node& panel = freeSoldierPanel->GetNode();
    panel.SetActive(true);
    panel.localScale = eng::Vec3::Zero();
    if (eng::RectTransform* rect = eng::RectTransform::Of(panel))
    {
        eng::DOScale(*rect, 1.0f, 0.2f).SetEase(eng::Ease::OutBack).SetLink(&panel);
    }
    freeSoldierPanel->PopulateData(
        [this, level, model, adsFunction]
        {
            EndUpgradeOffer(level, model);
            if (adsFunction)
            {
                adsFunction();
            }
        },
        [this, level, model, okFunction]
        {
            EndUpgradeOffer(level, model);
            if (okFunction)
            {
                okFunction();
            }
        },
        nullptr);
}

void NotificationPanelScript::EndUpgradeOffer(int level, eng::Node* model)
{
    if (model != nullptr)
    {
        // The turn loops without end, so it is stopped before the model goes back; otherwise a
        // reused model could still be turning.
        GetEngine().tweens.KillTweensOf(model);
        if (ObjectPoolManager* pools = ObjectPoolManager::TryGet())
        {
            pools->Pool3DSoldier(level + 1, *model);
        }
    }
    for (eng::Node* part : {newSoldierBackground, freeUpgradeCamera, freeSoldierCanvas})
    {
        if (part != nullptr)
        {
            part->SetActive(false);
        }
    }
    if (freeSoldierPanel != nullptr)
    {
        freeSoldierPanel->GetNode().SetActive(false);
    }
    clicked = true;
}

// Shows a target with its model and header, outside the queue. The callback is stored until OK,
// when CloseNewTargetUnlocked runs it; without the panel or its button there is no OK to press, so
// it runs here.
void NotificationPanelScript::ShowNewTargetUnlocked(int level, std::function<void()> callBack)
{
    if (targetUnlockPanel == nullptr || targetUnlockedOkButton == nullptr)
    {
        if (callBack)
        {
            callBack();
        }
        return;
    }
    if (targetUnlockPanel->ActiveSelf())
    {
        // One target at a time: the pop-up on screen answers first.
        return;
    }
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->FadeBGMVolume(0.0f, 0.5f);
        audio->PlaySFX(audio->newSoldierSFX);
    }
    targetUnlockPanel->SetActive(true);
    if (targetViewCamera != nullptr)
    {
        targetViewCamera->SetActive(true);
    }
    const TargetManager* targets = TargetManager::TryGet();
    const Player* player = Player::TryGet();
    // Only 2 selects the second environment's models; 0, used when there is no player, and every
    // other value take the first's.
    const int enviroment = player != nullptr ? player->enviromentInUse : 0;
    if (targets != nullptr && showTargetPos != nullptr)
    {
        targetPreview = enviroment == 2 ? targets->SpawnEnvTwoTargetPanel(level, *showTargetPos)
                                        : targets->SpawnEnvOneTargetPanel(level, *showTargetPos);
        if (targetPreview != nullptr)
        {
            targetPreview->localPosition = eng::Vec3::Zero();
            eng::DOLocalRotate(*targetPreview, {0.0f, 360.0f, 0.0f}, 6.0f, eng::RotateMode::FastBeyond360)
                .SetEase(eng::Ease::Linear)
                .SetLoops(-1, eng::LoopType::Incremental)
                .SetLink(targetPreview);
        }
    }
    if (headerText != nullptr && targets != nullptr)
    {
        // A level past the end gives an empty header: with 5 headers, level 4 is the last that has
        // one. A negative level becomes a huge index and ends the same way.
        const auto k = static_cast<std::size_t>(level);
        headerText->text = k < targets->unlockerHeaders.size() ? targets->unlockerHeaders[k] : std::string();
    }
    targetUnlockCallBack = std::move(callBack);
    targetOkListener = targetUnlockedOkButton->onClick.Subscribe([this] { CloseNewTargetUnlocked(); });
}

// Hides the pop-up and destroys its model before the callback runs, so the callback finds the
// panel inactive and the stored callback empty.
void NotificationPanelScript::CloseNewTargetUnlocked()
{
    // Runs once per showing: the listener goes first, so a second tap finds nothing to do.
    targetOkListener.Reset();
    if (targetUnlockPanel != nullptr)
    {
        targetUnlockPanel->SetActive(false);
    }
    if (targetViewCamera != nullptr)
    {
        targetViewCamera->SetActive(false);
    }
    if (targetPreview != nullptr)
    {
        targetPreview->Destroy();
        targetPreview = nullptr;
    }
    // The callback unlocks the target, pays its bonus and brings it onto the range half a second
    // later; the codex then closes with nothing more waiting.
    auto callBack = std::move(targetUnlockCallBack);
    targetUnlockCallBack = nullptr;
    if (callBack)
    {
        callBack();
    }
    if (GameManager* gm = GameManager::TryGet(); gm != nullptr && gm->unitPanel != nullptr)
    {
        gm->unitPanel->OnCodexClosed();
    }
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->FadeBGMVolume(audio->bgmMaxVol, 0.5f);
        audio->PlaySFX(audio->buttonSFX);
    }
}

void NotificationPanelScript::ShowDoubleFireRate()
{
    // The work is posted to the engine's dispatcher, and the panel and audio are looked up when it
    // runs, not when it is asked for.
    GetEngine().dispatcher.Post(
        [this]
        {
            if (doubleFireRatePanel != nullptr)
            {
                doubleFireRatePanel->GetNode().SetActive(true);
                doubleFireRatePanel->DoAnimation();
            }
            if (AudioManager* audio = AudioManager::TryGet())
            {
                audio->PlaySFX(audio->adBoostSFX);
            }
        });
}

// The upgrade offer switches the same background and canvas but its own camera, so the two views
// rely on the queue to keep them apart.
void NotificationPanelScript::SetNewSoldierViewShown(bool shown)
{
    for (eng::Node* part : {newSoldierBackground, renderTextureCamera, freeSoldierCanvas})
    {
        if (part != nullptr)
        {
            part->SetActive(shown);
        }
    }
}

void NotificationPanelScript::ShowNoSlot()
{
    if (noSlotBannerRect == nullptr || noSlotBannerIMG == nullptr)
    {
        return;
    }
    // A banner still on its way ends first, so a new request starts from the parked position.
    if (bannerSequence.IsActive())
    {
        bannerSequence.Complete();
    }
    eng::RectTransform* rect = noSlotBannerRect;
    eng::Image* image = noSlotBannerIMG;
    const eng::Color reset = colorReset;
    // The banner rises in 0.5 seconds, holds for 0.5 through the fade's delay, then fades in 0.5:
    // 1.5 seconds in all.
    bannerSequence = GetEngine().tweens.NewSequence();
    bannerSequence.Append(eng::DOAnchorPosY(*rect, NO_SLOT_SHOWN_Y, 0.5f).SetEase(eng::Ease::OutBack))
        .Append(eng::DOFade(*image, 0.0f, 0.5f).SetDelay(0.5f))
        .AppendCallback(
            [rect, image, reset]
            {
                // The fade leaves the image transparent at its raised height, so both position and
                // colour are put back; without the colour the next banner would rise unseen.
                rect->anchoredPosition = NO_SLOT_PARKED_POSITION;
                image->color = reset;
            })
        .SetLink(&rect->GetNode());
}

// The panel is tested here, before queuing, and the entry relies on it still being set when its
// turn comes. The closing callback returns the copy, runs the caller's callback and sets clicked
// last.
void NotificationPanelScript::ShowSpecialTargetDestroy(float gold, std::function<void()> callback,
                                                       eng::Vec3 targetPosition)
{
    if (specialTargetPanel == nullptr)
    {
        if (callback)
        {
            callback();
        }
        return;
    }
    StartQueue(
        [this, gold, callback = std::move(callback), targetPosition]
        {
            eng::Node* copy = ShowSpecialTargetCopy();
            specialTargetPanel->DoJob(
                gold,
                [this, callback, copy]
                {
                    HideSpecialTargetCopy(copy);
                    if (callback)
                    {
                        callback();
                    }
                    clicked = true;
                },
                targetPosition);
        });
}

// The result is null when there is no pool; the 3D view is shown all the same, and
// HideSpecialTargetCopy accepts null.
eng::Node* NotificationPanelScript::ShowSpecialTargetCopy()
{
    ObjectPoolManager* pools = ObjectPoolManager::TryGet();
    eng::Node* copy = pools != nullptr ? pools->SpawnSpecialTarget(specialTargetDisplayPosition, true) : nullptr;
    if (auto* figure = copy != nullptr ? copy->GetComponent<SpecialTarget>() : nullptr)
    {
        // The copy only poses: it never starts a death of its own.
        if (figure->specialTargetAnimation != nullptr)
        {
            figure->specialTargetAnimation->onWinnerSpecialTargetDeath = nullptr;
        }
        figure->TriggerAnim("TargetIdle");
    }
    if (specialTargetPanel->specialTarget3DView != nullptr)
    {
        specialTargetPanel->specialTarget3DView->SetActive(true);
    }
    return copy;
}

void NotificationPanelScript::HideSpecialTargetCopy(eng::Node* copy)
{
    if (specialTargetPanel->specialTarget3DView != nullptr)
    {
        specialTargetPanel->specialTarget3DView->SetActive(false);
    }
    // Still the pop-up's copy (a tournament start may have sent every figure back meanwhile).
    auto* figure = copy != nullptr ? copy->GetComponent<SpecialTarget>() : nullptr;
    // The figure is returned only while it is still active and marked as a UI figure; otherwise
    // one that had already gone back could be pooled twice.
    if (figure != nullptr && figure->isUI && copy->ActiveSelf() && ObjectPoolManager::TryGet() != nullptr)
    {
        ObjectPoolManager::TryGet()->PoolSpecialTarget(*copy);
    }
}

// Asks at once, without the queue, and does nothing for a null soldier or without the panel.
void NotificationPanelScript::ShowDelete(Soldier* soldier)
{
    if (deletePanel == nullptr || soldier == nullptr)
    {
        return;
    }
    deletePanel->GetNode().SetActive(true);
    deletePanel->DoDelete(soldier);
}

} // namespace game

#include "panels/NotificationPanelScript.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "core/DeletePanel.h"
#include "economy/Player.h"
#include "panels/LevelUpPanel.h"
#include "panels/SpecialTargetPanel.h"
#include "barracks/ObjectPoolManager.h"
#include "targets/SpecialTarget.h"
#include "targets/SpecialTargetAnimation.h"
#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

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

eng::Routine NotificationPanelScript::QueueRoutine(Noti entry)
{
    queueRunning = true;
    queue.push_back(std::move(entry));
    while (!queue.empty())
    {
        // The head stays queued while it is on screen, so requests made meanwhile wait behind it.
        clicked = false;
        if (queue.front())
        {
            queue.front()();
        }
        while (!clicked)
        {
            co_await eng::WaitFrame();
        }
        queue.pop_front();
    }
    queueRunning = false;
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
    bannerSequence = GetEngine().tweens.NewSequence();
    bannerSequence.Append(eng::DOAnchorPosY(*rect, NO_SLOT_SHOWN_Y, 0.5f).SetEase(eng::Ease::OutBack))
        .Append(eng::DOFade(*image, 0.0f, 0.5f).SetDelay(0.5f))
        .AppendCallback(
            [rect, image, reset]
            {
                rect->anchoredPosition = NO_SLOT_PARKED_POSITION;
                image->color = reset;
            })
        .SetLink(&rect->GetNode());
}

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
    if (figure != nullptr && figure->isUI && copy->ActiveSelf() && ObjectPoolManager::TryGet() != nullptr)
    {
        ObjectPoolManager::TryGet()->PoolSpecialTarget(*copy);
    }
}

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

// The tournament and gallery guides, each run once per save.
//
// The tournament guide comes with the first level-up to level 5: once that level-up's panel has
// been dismissed the finger points at the tournament button (a stand-in over the real one), then,
// inside the ladder, at its play button; the ladder cannot be left until play is pressed. The
// gallery guide comes with the sixth soldier type: the finger points at the gallery button, whose
// press opens the gallery and ends the whole tutorial. When both come with one merge the gallery
// pointer shows first and the tournament pointer once the gallery is closed again.
//
// Both pointers wait their turn in the tutorial's task queue and then until nothing covers the
// game (no pop-up up or waiting, no tournament round on), so neither ever hides a pop-up's button.

#include "barracks/Barracks.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierStand.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "economy/Player.h"
#include "economy/TopPanel.h"
#include "events/DailyTournamentPanel.h"
#include "events/SpecialEventManager.h"
#include "panels/LevelUpPanel.h"
#include "panels/NotificationPanelScript.h"
#include "panels/UnitPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "shop/GalleryPanel.h"
#include "tutorial/TutorialManager.h"

namespace game
{

namespace
{
void SetShown(eng::Node* node, bool shown)
{
    if (node != nullptr)
    {
        node->SetActive(shown);
    }
}

eng::Node* NodeOf(eng::Button* button)
{
    return button != nullptr ? &button->GetNode() : nullptr;
}

// Lays `dummy` over `real` as the screen shows it, whatever canvas each is drawn on and however
// the screen is shaped. The dummy is anchored at the centre of a layer that covers its canvas.
void LayOver(eng::Node* dummy, const eng::Node* real)
{
    auto* to = dummy != nullptr ? eng::RectTransform::Of(*dummy) : nullptr;
    const auto* from = real != nullptr ? eng::RectTransform::Of(*real) : nullptr;
    const auto* layer =
        to != nullptr && dummy->Parent() != nullptr ? eng::RectTransform::Of(*dummy->Parent()) : nullptr;
    const eng::Canvas* fromCanvas = from != nullptr ? from->GetCanvas() : nullptr;
    const eng::Canvas* toCanvas = to != nullptr ? to->GetCanvas() : nullptr;
    eng::Vec2 centre;
    if (layer == nullptr || fromCanvas == nullptr || toCanvas == nullptr ||
        !layer->ScreenToLocal(from->ScreenCenter(), centre))
    {
        return;
    }
    to->anchorMin = to->anchorMax = {0.5f, 0.5f};
    to->pivot = {0.5f, 0.5f};
    to->anchoredPosition = centre;
    to->sizeDelta = from->Size() * (fromCanvas->ScaleFactor() / toCanvas->ScaleFactor());
}
} // namespace

// ---- at load ----

void TutorialManager::InstallSideGuides()
{
    if (!tutorialRuns || !tutorialData.isTutorialOn)
    {
        return;
    }
    GameManager& gm = GameManager::Get();
    const DataManager* data = DataManager::TryGet();
    const PlayerSaveData* saved = data != nullptr && data->currentSaveData ? &*data->currentSaveData : nullptr;

    if (!tutorialData.tournamentTute)
    {
        if (dummyTournamentButton != nullptr)
        {
            dummyTournamentClick = dummyTournamentButton->onClick.Subscribe([this] { DoTournamentTute(); });
        }
        if (Player* player = Player::TryGet())
        {
            guideLevelUpHandler = player->onPlayerLevelUpEvent.Subscribe([this] { Instance_guidePlayerLevelUp(); });
        }
    }
    else
    {
        playerLevelUp = false;
        SetShown(NodeOf(dummyTournamentButton), false);
        SetShown(dummyGlow, false);
    }

    if (!tutorialData.galleryTute)
    {
        if (gm.galleryPanel != nullptr && gm.galleryPanel->exitButton != nullptr)
        {
            galleryExitClick = gm.galleryPanel->exitButton->onClick.Subscribe([this] { Instance_galleryExit(); });
        }
        if (dummyGalleryButton != nullptr)
        {
            dummyGalleryClick = dummyGalleryButton->onClick.Subscribe([this] { DoGalleryTute(); });
        }
        if (Barracks* barracks = Barracks::TryGet())
        {
            guideNewTypeHandler = barracks->onNewSoldierTypeUnlocked.Subscribe(
                [this](Soldier* soldier) { Instance_guideNewSoldierType(soldier); });
        }
    }

    if (saved == nullptr)
    {
        return;
    }
    // Pointers due at once, read from the save itself: the grid restores its soldier types later.
    // Both due: the gallery first, as when both come with one merge.
    if (!tutorialData.galleryTute && saved->newSoldierIndex > GALLERY_GUIDE_AFTER_LEVEL + 1)
    {
        StopSuggestPath();
        thereIsTutorialRunning = true;
        QueueGuidePointer(Guide::Gallery);
    }
    if (!tutorialData.tournamentTute && saved->playerCurrentStats.playerlevel == TOURNAMENT_GUIDE_LEVEL)
    {
        thereIsTutorialRunning = true;
        QueueGuidePointer(Guide::Tournament);
    }
}

// ---- the triggers ----

void TutorialManager::Instance_guidePlayerLevelUp()
{
    StopSuggestPath();
    const Player* player = Player::TryGet();
    if (player == nullptr || player->PlayerCurrentStats().playerlevel < TOURNAMENT_GUIDE_LEVEL ||
        tournamentGuideQueued || tutorialData.tournamentTute)
    {
        return;
    }
    playerLevelUp = true;
    const NotificationPanelScript* popUps = GameManager::Get().notification;
    LevelUpPanel* panel = popUps != nullptr ? popUps->levelUpPanel : nullptr;
    if (panel == nullptr)
    {
        // No panel to wait for.
        Instance_levelUpShowingClosed(player->PlayerCurrentStats().playerlevel);
        return;
    }
    // Once, however many level-ups come before their panels are dismissed; it runs when a showing
    // of the guide's level or above has ended, never on a press that leaves the panel up.
    if (!levelUpClosedHook.Active())
    {
        levelUpClosedHook =
            panel->onShowingClosed.Subscribe([this](int level) { Instance_levelUpShowingClosed(level); });
    }
}

void TutorialManager::Instance_levelUpShowingClosed(int level)
{
    if (level < TOURNAMENT_GUIDE_LEVEL || !playerLevelUp)
    {
        return;
    }
    levelUpClosedHook.Reset();
    // A sixth soldier type that came while this panel was pending: its pointer goes first.
    if (newSoldierUnlocked && !tutorialData.galleryTute && !galleryGuideQueued)
    {
        QueueGuidePointer(Guide::Gallery);
    }
    QueueGuidePointer(Guide::Tournament);
    playerLevelUp = false;
    newSoldierUnlocked = false;
}

void TutorialManager::Instance_guideNewSoldierType(Soldier* soldier)
{
    if (soldier == nullptr || soldier->soldierLevel <= GALLERY_GUIDE_AFTER_LEVEL || tutorialData.galleryTute ||
        galleryGuideQueued)
    {
        return;
    }
    newSoldierUnlocked = true;
    StartRoutine(GalleryGuideTrigger());
}

eng::Routine TutorialManager::GalleryGuideTrigger()
{
    // The merge that brought the type may bring a level-up a moment later.
    co_await eng::WaitSeconds(GALLERY_GUIDE_DELAY);
    // Taken already (a level-up panel's close queued it, or an earlier type did), or it waits for
    // the pending level-up panel, whose close queues it ahead of the tournament pointer.
    if (!newSoldierUnlocked || galleryGuideQueued || tutorialData.galleryTute || playerLevelUp)
    {
        co_return;
    }
    QueueGuidePointer(Guide::Gallery);
}

// ---- the pointers ----

void TutorialManager::QueueGuidePointer(Guide guide)
{
    if (guide == Guide::Gallery)
    {
        galleryGuideQueued = true;
        newSoldierUnlocked = false;
    }
    else
    {
        tournamentGuideQueued = true;
        playerLevelUp = false;
    }
    EnqueueTutorialTask([this, guide] { StartRoutine(PointerWhenFree(guide)); });
}

eng::Routine TutorialManager::PointerWhenFree(Guide guide)
{
    // Never finished within the task's own run: the queue sees it start first.
    co_await eng::WaitFrame();
    co_await eng::WaitUntil([this] { return GuidesMayShow(); });
    const bool done = guide == Guide::Gallery ? tutorialData.galleryTute : tutorialData.tournamentTute;
    if (done)
    {
        finishTute = true;
        co_return;
    }
    if (guide == Guide::Gallery)
    {
        ShowGalleryPointer();
    }
    else
    {
        ShowTournamentPointer();
    }
}

bool TutorialManager::GuidesMayShow() const
{
    const GameManager& gm = GameManager::Get();
    const NotificationPanelScript* popUps = gm.notification;
    const SpecialEventManager* events = SpecialEventManager::TryGet();
    return gm.gameStarted && (popUps == nullptr || !popUps->QueueRunning()) &&
           (events == nullptr || !events->isTournamentOn);
}

void TutorialManager::ShowTournamentPointer()
{
    thereIsTutorialRunning = true;
    guideLevelUpHandler.Reset(); // the guide comes once
    playerLevelUp = false;
    const TopPanel* top = GameManager::Get().topPanel;
    LayOver(NodeOf(dummyTournamentButton), tournamentButton);
    LayOver(dummyGlow, top != nullptr ? top->buttonGlowFX : nullptr);
    SetShown(tutorialPanelGO, true);
    SetShown(top != nullptr ? top->buttonGlowFX : nullptr, false);
    SetShown(tournamentButton, false);
    SetShown(dummyGlow, true);
    SetShown(NodeOf(dummyTournamentButton), true);
    if (dummyTournamentButton != nullptr)
    {
        Point(dummyTournamentButton->GetNode(), false);
    }
    SuggestPathAgain();
}

void TutorialManager::DoTournamentTute()
{
    guideLevelUpHandler.Reset();
    playerLevelUp = false;
    playButton = tournamentPanel != nullptr ? tournamentPanel->playButton : nullptr;
    eng::Button* exit = tournamentPanel != nullptr ? tournamentPanel->exitButton : nullptr;
    if (playButton != nullptr && playButton->GetNode().ActiveSelf())
    {
        // The ladder is left by playing.
        if (exit != nullptr)
        {
            exit->SetInteractable(false);
        }
        playClick = playButton->onClick.Subscribe([this] { FinishTournamentTute(); });
    }
    else if (exit != nullptr)
    {
        // Nothing to play now (a saved wait between rounds): the guide ends when the ladder is left,
        // rather than holding a ladder that cannot be left.
        ladderExitClick = exit->onClick.Subscribe([this] { FinishTournamentTute(); });
    }
    else
    {
        FinishTournamentTute();
    }
    if (tournamentTuteFinger != nullptr && playClick.Active())
    {
        tournamentTuteFinger->SetActive(true);
        if (auto* rect = eng::RectTransform::Of(*tournamentTuteFinger))
        {
            tournamentFingerTween.Kill();
            tournamentFingerTween = eng::DOAnchorPos(*rect, {0.0f, -TOURNAMENT_FINGER_BOB}, POINT_SECONDS)
                                        .SetRelative()
                                        .SetLoops(-1, eng::LoopType::Yoyo);
        }
    }
    HideFinger();
    SetShown(NodeOf(dummyTournamentButton), false);
    SetShown(dummyGlow, false);
    SetShown(tutorialPanelGO, false);
    TopPanel* top = GameManager::Get().topPanel;
    SetShown(tournamentButton, true);
    SetShown(top != nullptr ? top->buttonGlowFX : nullptr, true);
    if (top != nullptr)
    {
        top->OpenTournamentPanel();
    }
}

void TutorialManager::FinishTournamentTute()
{
    if (tournamentPanel != nullptr && tournamentPanel->exitButton != nullptr)
    {
        tournamentPanel->exitButton->SetInteractable(true);
    }
    tournamentFingerTween.Kill();
    SetShown(tournamentTuteFinger, false);
    tutorialData.tournamentTute = true;
    thereIsTutorialRunning = false;
    finishTute = true;
    playClick.Reset();
    ladderExitClick.Reset();
}

void TutorialManager::ShowGalleryPointer()
{
    StopSuggestPath();
    LayOver(NodeOf(dummyGalleryButton), galleryButton);
    SetShown(galleryButton, false);
    SetShown(NodeOf(dummyGalleryButton), true);
    SetShown(tutorialPanelGO, true);
    if (dummyGalleryButton != nullptr)
    {
        Point(dummyGalleryButton->GetNode(), true);
    }
    thereIsTutorialRunning = true;
}

void TutorialManager::DoGalleryTute()
{
    guideNewTypeHandler.Reset();
    tutorialData.galleryTute = true;
    HideFinger();
    SetShown(tutorialPanelGO, false);
    SetShown(NodeOf(dummyGalleryButton), false);
    SetShown(galleryButton, true);
    galleryExitArmed = true;
    if (UnitPanel* unitPanel = GameManager::Get().unitPanel)
    {
        unitPanel->OnClickGalleryButton();
    }
    // The whole tutorial ends here: the next start runs without it.
    tutorialData.isTutorialOn = false;
    thereIsTutorialRunning = false;
    SuggestPathAgain();
}

void TutorialManager::Instance_galleryExit()
{
    // Only the gallery the guide opened ends the guide's task.
    if (!galleryExitArmed)
    {
        return;
    }
    galleryExitArmed = false;
    finishTute = true;
    galleryExitClick.Reset();
}

} // namespace game

/*
 * Keeps the range's list of spots and reacts to events from the player, the barracks and the game
 * manager. Initialize comes first, since it counts the spots and subscribes the handlers. From
 * then on each soldier sent or returned moves soldierTrainingCounter, and its comparison with
 * soldierSpotCounter sets the bonus in Player that SoldierSpot::PayoutGold multiplies in. The same
 * events restart or cancel one delayed hint that points a low-level player to a free spot.
 * Tournament handlers return bullets in flight, hide the timers and hold the hint back until the
 * end handler restores both.
 */
#include "barracks/SoldierStand.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/ExplodingProjectile.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierTimer.h"
#include "core/Const.h"
#include "core/GameManager.h"
#include "economy/Player.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game
{

void SoldierStand::Initialize()
{
    // A list that is already filled is kept as it is, so child spots are not added a second time.
    if (soldierSpots.empty())
    {
        // The designer's spots are the stand's children, in order.
        for (const auto& child : GetNode().Children())
        {
            if (auto* spot = child->GetComponent<SoldierSpot>())
            {
                soldierSpots.push_back(spot);
            }
        }
    }
    // This counter has to match the list size: it decides when the range counts as full and gives
    // the next spot its index.
    soldierSpotCounter = static_cast<int>(soldierSpots.size());
    for (SoldierSpot* spot : soldierSpots)
    {
        if (spot->soldierTimerImage != nullptr)
        {
            // The timer needs its way back to the spot, and it stays hidden until StartTraining
            // shows it.
            spot->soldierTimerImage->spot = spot;
            spot->soldierTimerImage->Show(false);
        }
        spot->SwapToCorrectEnviroment();
    }
    Subscribe();
}

void SoldierStand::Subscribe()
{
    levelUpHandler = Player::Get().onPlayerLevelUpEvent.Subscribe([this] { Instance_playerLevelUpEvent(); });
    // This is a single slot, not an event: assigning replaces what was there, and no subscription
    // object clears it. OnDestroy therefore empties it by hand, or the lambda would keep a dead
    // stand.
    Player::Get().hooks.startTrainingSoldiersAiming = [this] { StartTrainingSoldiersAiming(); };
    sentHandler = Barracks::Get().onSoldierSentToTraining.Subscribe([this](Soldier* soldier)
                                                                    { Instance_onSoldierSentToTraining(soldier); });
    backHandler = Barracks::Get().onSoldierBackFromTraining.Subscribe([this](Soldier* soldier)
                                                                      { Instance_onSoldierBackFromTraining(soldier); });
    enviromentHandler = GameManager::Get().onEnviromentChangeEvent.Subscribe(
        [this](int enviroment) { Instance_onEnviromentChangeEvent(enviroment); });
}

void SoldierStand::OnDestroy()
{
    // At shutdown the player may already be gone, hence TryGet.
    if (auto* player = Player::TryGet())
    {
        player->hooks.startTrainingSoldiersAiming = nullptr;
    }
    levelUpHandler.Reset();
    sentHandler.Reset();
    backHandler.Reset();
    enviromentHandler.Reset();
    UnwireLevelUpButtons();
}

SoldierSpot* SoldierStand::SetSoldierToEmptyStand() const
{
    for (SoldierSpot* spot : soldierSpots)
    {
        // Goes by isTaken, which SetItemInPlace sets and clears, rather than by the soldier
        // pointer.
        if (!spot->isTaken)
        {
            return spot;
        }
    }
    return nullptr;
}

int SoldierStand::SpotIndexOf(const SoldierSpot* spot) const
{
    for (std::size_t k = 0; k < soldierSpots.size(); ++k)
    {
        if (soldierSpots[k] == spot)
        {
            return static_cast<int>(k);
        }
    }
    // A null or foreign spot gives -1, which SpotAt turns back into null, so the two can be
    // chained.
    return -1;
}

SoldierSpot* SoldierStand::SpotAt(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= soldierSpots.size())
    {
        return nullptr;
    }
    return soldierSpots[static_cast<std::size_t>(index)];
}

// Uses the same income multipliers as SoldierSpot::PayoutGold, but without rounding, and with the
// fire rate passed in instead of read from the player. A missing barracks or player counts as a
// factor of 1.
float SoldierStand::TrainingIncomeRate(float fireRateMultiplier) const
{
    const Barracks* barracks = Barracks::TryGet();
    const Player* player = Player::TryGet();
    const float income = barracks != nullptr ? barracks->incomeMultiplyer : 1.0f;
    const float time = barracks != nullptr ? barracks->timeMultiplyer : 1.0f;
    float factors = income * time * fireRateMultiplier;
    if (player != nullptr)
    {
        factors *= player->adBoostedIncomeMultiplyer * player->soldierStandIncomeBonus *
                   player->targetSpawnedIncomeBonus * player->vipIncomeMultiplier;
    }
    float rate = 0.0f;
    for (const SoldierSpot* spot : soldierSpots)
    {
        const Soldier* soldier = spot->soldier;
        // An interval of zero would divide by zero, so such a soldier adds nothing.
        if (soldier != nullptr && soldier->goldTimeInterval > 0.0f)
        {
            // A soldier earning 10 gold every 4 seconds with factors of 2 adds 2.5 * 2 = 5 gold
            // per second.
            rate += soldier->goldEarnedInterval / soldier->goldTimeInterval * factors;
        }
    }
    return rate;
}

void SoldierStand::StartTrainingSoldiersAiming()
{
    for (SoldierSpot* spot : soldierSpots)
    {
        if (spot->soldier != nullptr && !spot->soldier->isWalking)
        {
            spot->soldier->TriggerAimming();
        }
    }
}

// ---- the filled-range bonus ----

void SoldierStand::Instance_onSoldierSentToTraining(Soldier*)
{
    // The player has just done what the hint asks for, so a waiting or visible one goes; while
    // spots remain free, a new wait begins below.
    StopSuggestPath();
    ++soldierTrainingCounter;
    if (soldierTrainingCounter < soldierSpotCounter)
    {
        ScheduleSuggestion();
        return;
    }
    const int needed = GameManager::Get().counterToGetFullShootingRangeBuff;
    // Filling every spot is not enough, as the count must also exceed the needed number. With
    // needed at 3, four soldiers on four spots get the bonus, but three on three do not.
    if (soldierTrainingCounter > needed)
    {
        Player::Get().soldierStandIncomeBonus = Const::FULL_SHOOTING_RANGE_MULTIPLIER;
        ShowBonusIcon(true);
        AudioManager& audio = AudioManager::Get();
        audio.PlaySFX(audio.fullRangeSFX);
    }
}

void SoldierStand::Instance_onSoldierBackFromTraining(Soldier*)
{
    if (Barracks::IsNormalBoardState())
    {
        ScheduleSuggestion();
    }
    --soldierTrainingCounter;
    // One departure is enough to end the bonus: four of four becomes three of four.
    if (soldierTrainingCounter < soldierSpotCounter)
    {
        Player::Get().soldierStandIncomeBonus = Const::NOT_FULL_SHOOTING_RANGE_MULTIPLIER;
        ShowBonusIcon(false);
    }
}

void SoldierStand::ApplyNewSpotBonus()
{
    // A new spot arrives empty, so a full range stops being full: four soldiers on four spots
    // become four on five.
    if (soldierTrainingCounter < soldierSpotCounter)
    {
        Player::Get().soldierStandIncomeBonus = Const::NOT_FULL_SHOOTING_RANGE_MULTIPLIER;
    }
}

void SoldierStand::ShowBonusIcon(bool shown)
{
    if (bonusIncomeIMG != nullptr)
    {
        bonusIncomeIMG->SetActive(shown);
    }
}

// ---- spot growth ----

void SoldierStand::Instance_playerLevelUpEvent()
{
    // At the cap there is nothing left to add, so the stand stops listening for level-ups.
    if (soldierSpotCounter >= MAX_SPOTS)
    {
        levelUpHandler.Reset();
        return;
    }
    const Player* player = Player::TryGet();
    if (Barracks::IsNormalBoardState() && player != nullptr &&
        player->PlayerCurrentStats().playerlevel <= SUGGEST_MAX_LEVEL)
    {
        StopSuggestPath();
        // The hint's delay starts when one of the level-up buttons is pressed, not at the level-up
        // itself.
        WireLevelUpButtons();
    }
    // Listeners run before the spot is created, so they still see the old list and counter. The
    // event is raised even when there is no prefab to build a spot from.
    onNewSoldierSpotAdded.Raise();
    if (!soldierSpotPrefab)
    {
        return;
    }
    auto* spot = soldierSpotPrefab(GetNode()).GetComponent<SoldierSpot>();
    if (spot == nullptr)
    {
        return;
    }
    soldierSpots.push_back(spot);
    SoldierTimer* timer = AddTimer();
    // Taken before the counter rises, so it is the new spot's own index: with four spots, the
    // fifth gets index 4. Preset lists too short for it leave the prefab's values in place.
    const auto index = static_cast<std::size_t>(soldierSpotCounter);
    if (index < presetSoldierStandPos.size())
    {
        spot->GetNode().localPosition = presetSoldierStandPos[index];
    }
    if (index < presetIncomeTextOffset.size())
    {
        spot->incomeTextOffset = presetIncomeTextOffset[index];
    }
    if (timer != nullptr)
    {
        if (auto* rect = eng::RectTransform::Of(timer->GetNode());
            rect != nullptr && index < presetSoldierTimerPos.size())
        {
            rect->anchoredPosition = presetSoldierTimerPos[index];
        }
        timer->spot = spot;
        timer->Show(false);
    }
    // Spot and timer now point at each other. The timer may be null, which SoldierSpot checks for
    // before it starts or speeds up a bar.
    spot->soldierTimerImage = timer;
    ++soldierSpotCounter;
    spot->SwapToCorrectEnviroment();
    // Must follow the counter's increment: with four soldiers and the old count of four, the
    // comparison would fail and the bonus would stay.
    ApplyNewSpotBonus();
}

SoldierTimer* SoldierStand::AddTimer()
{
    // Without a prefab or a panel the spot simply gets no timer.
    if (!soldierTimerPrefab || soldierTimerPanelTransform == nullptr)
    {
        return nullptr;
    }
    auto* timer = soldierTimerPrefab(*soldierTimerPanelTransform).GetComponent<SoldierTimer>();
    if (timer != nullptr)
    {
        soldierTimerTransforms.push_back(timer);
    }
    return timer;
}

void SoldierStand::WireLevelUpButtons()
{
    // Several level-ups may pass before a button is pressed; the buttons are hooked only once.
    if (adsButtonHandler.Active() || nextButtonHandler.Active())
    {
        return;
    }
    if (levelUpAdsButton != nullptr)
    {
        adsButtonHandler = levelUpAdsButton->onClick.Subscribe([this] { DelaySuggestPath(); });
    }
    if (levelUpNextButton != nullptr)
    {
        nextButtonHandler = levelUpNextButton->onClick.Subscribe([this] { DelaySuggestPath(); });
    }
}

void SoldierStand::UnwireLevelUpButtons()
{
    adsButtonHandler.Reset();
    nextButtonHandler.Reset();
}

// ---- the suggestion ----

void SoldierStand::DelaySuggestPath()
{
    ScheduleSuggestion();
    // Either press unhooks both buttons, so later presses start no hint until a level-up wires
    // them again.
    UnwireLevelUpButtons();
}

void SoldierStand::ScheduleSuggestion()
{
    SuggestPath();
}

void SoldierStand::SuggestPath()
{
    // This returns before StopSuggestPath, so outside the normal board state a hint already
    // waiting is left alone.
    if (!Barracks::IsNormalBoardState())
    {
        return;
    }
    // Drops the earlier wait, so at most one runs and the delay counts from the latest call.
    StopSuggestPath();
    const Player* player = Player::TryGet();
    // The limit is inclusive: level 4 still gets the hint, level 5 does not.
    if (Barracks::ThereIsTutorialRunning() || player == nullptr ||
        player->PlayerCurrentStats().playerlevel > SUGGEST_MAX_LEVEL)
    {
        return;
    }
    suggestTutorialRoutine = StartRoutine(SuggestRoutine());
}

eng::Routine SoldierStand::SuggestRoutine()
{
    co_await eng::WaitSeconds(SUGGEST_DELAY);
    // The wait is over, so the handle is cleared before StopSuggestPath could try to stop a
    // finished routine.
    suggestTutorialRoutine = {};
    // Spot and soldier are picked after the delay, so they reflect the board as it is now.
    SoldierSpot* spot = SetSoldierToEmptyStand();
    Soldier* best = nullptr;
    for (Soldier* soldier : Barracks::Get().soldierList)
    {
        // The strict comparison keeps the first of equals: among idle levels 2, 5 and 5, the first
        // 5 is chosen.
        if (!soldier->isTraining && (best == nullptr || soldier->soldierLevel > best->soldierLevel))
        {
            best = soldier;
        }
    }
    // No hint appears when the range is full, no soldier is idle or no hint function is set.
    if (spot == nullptr || best == nullptr || !shootingRangeEncouragement)
    {
        co_return;
    }
    // The spot's timer sits under the spot on the screen: the finger points there.
    eng::Vec2 point;
    if (spot->soldierTimerImage != nullptr)
    {
        if (auto* rect = eng::RectTransform::Of(spot->soldierTimerImage->GetNode()))
        {
            point = rect->ScreenCenter();
        }
    }
    shootingRangeEncouragement(point, best->GetNode().Position(), best);
}

void SoldierStand::StopSuggestPath()
{
    if (suggestTutorialRoutine.Valid())
    {
        StopRoutine(suggestTutorialRoutine);
        suggestTutorialRoutine = {};
    }
    // Called even with no routine waiting, because the hint can be on screen after its routine has
    // ended.
    if (stopShootingRangeEncouragement)
    {
        stopShootingRangeEncouragement();
    }
}

// ---- environment and tournament ----

void SoldierStand::Instance_onEnviromentChangeEvent(int enviroment)
{
    for (SoldierSpot* spot : soldierSpots)
    {
        spot->SwapToCorrectEnviroment(enviroment);
    }
}

void SoldierStand::Instance_startShootingTournamentEvent()
{
    // SoldierSpot::Payout reads this flag and drops its label and sound while it is set.
    tournamentRunning = true;
    ReturnBulletsInFlight();
    if (soldierTimerPanelTransform != nullptr)
    {
        // Hides the bars only; the payout routines belong to the spots.
        soldierTimerPanelTransform->SetActive(false);
    }
    StopSuggestPath();
}

void SoldierStand::Instance_preEndShootingTournamentEvent(bool cleared, float gold)
{
    // Clears the tournament's own bullets. The running flag stays set until the end handler, so
    // payouts in between remain silent.
    ReturnBulletsInFlight();
    for (SoldierSpot* spot : soldierSpots)
    {
        spot->Instance_preEndShootingTournamentEvent(cleared, gold);
    }
}

void SoldierStand::Instance_endShootingTournamentEvent()
{
    tournamentRunning = false;
    if (soldierTimerPanelTransform != nullptr)
    {
        soldierTimerPanelTransform->SetActive(true);
    }
    // The start handler cancelled the hint, so it begins again here with its full delay.
    ScheduleSuggestion();
}

// No bullet crosses into or out of a tournament.
void SoldierStand::ReturnBulletsInFlight()
{
    ExplodingProjectile::ReturnEveryBulletInFlight(ObjectPoolManager::Get());
}

} // namespace game

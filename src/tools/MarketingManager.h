#pragma once
// The staging tool of the promotional footage, in a scene of its own (`--marketing`). Keys play
// three scripted shots: Q and W have soldiers run onto their spots and fire at the test target
// until its first hit drops the shot's prop onto it and they turn round to celebrate; E has one
// soldier work through a row of round targets; R stops everything. While a marketing manager
// exists the soldiers' firing elsewhere behaves for the camera: no animation speed from the time
// multiplier, no automatic posture when turning to a target, no tournament damage or grenade flag,
// and projectiles do no damage (see Util::MarketingCaptureMode).

#include "barracks/Prefab.h"
#include "core/Manager.h"
#include "platform/Ease.h"
#include "platform/Math.h"
#include "platform/Routine.h"

#include <vector>

namespace eng
{
class Animator;
class Node;
} // namespace eng

namespace game
{

class MarketingRoundTarget;
class Soldier;
class Target;
class TargetCheck;
class TurnOffMarketingAnimator;

class MarketingManager : public Manager<MarketingManager>
{
public:
    static constexpr float BEHIND_SPOT = 2.0f;     // units behind its spot a staged model starts
    static constexpr float RUN_IN_DURATION = 1.0f; // seconds onto the spot
    static constexpr float VIDEO_ONE_DROP_HEIGHT = 1.85f;
    static constexpr float VIDEO_TWO_DROP_HEIGHT = 1.72f;
    static constexpr float CELEBRATION_TURN_DURATION = 0.5f;
    // Shot one stages indices [0, 5) (the first 3 standing), shot two [5, end) (the first 5 standing).
    static constexpr int VIDEO_ONE_FIRST = 0;
    static constexpr int VIDEO_ONE_STANDING = 3;
    static constexpr int VIDEO_TWO_FIRST = 5;
    static constexpr int VIDEO_TWO_STANDING = 5;

    MarketingManager() { ReceiveUpdates(); }

    Target* testCube = nullptr;
    eng::Node* videoOneTarget = nullptr; // the props that drop when the test target is hit
    eng::Node* videoTwoTarget = nullptr;
    eng::Node* videoOneSpots = nullptr; // spot groups shown per shot
    eng::Node* videoTwoSpots = nullptr;
    eng::Node* videoThreeSpot = nullptr;
    std::vector<Soldier*> soldierList;            // the records of the staged models
    std::vector<eng::Node*> soldierSpotTransform; // the spot of each, same index
    std::vector<Prefab> soldierAnimationList;     // the model of each, same index
    bool isVideo3 = false;
    bool videoOne = false;
    bool videoTwo = false;
    Prefab soldier9Animation; // shot three's single soldier: its model, record and spot
    Soldier* soldier_9 = nullptr;
    eng::Node* soldier9Spot = nullptr;
    eng::Node* videoThreeTarget = nullptr;
    std::vector<MarketingRoundTarget*> marketingRoundTargetList; // in the order they are shot
    float swapTargetTime = 0.6f;                                 // seconds before the next round target
    std::vector<TurnOffMarketingAnimator*> turnOffAnimatorList;  // shown again when shot three starts
    float modelDownSpeed = 6.0f;                                 // units per second
    eng::Ease ease = eng::Ease::OutBounce;
    eng::Vec3 videoOneTargetPos; // the props' start positions, read at start
    eng::Vec3 videoTwoTargetPos;
    std::vector<eng::Node*> spawnedSoldier; // every model created so far (hidden, never destroyed)
    int counter = 0;                        // shot three's current round target
    TargetCheck* targetCheck = nullptr;
    eng::Node* soldierAnimation9 = nullptr;
    eng::Animator* soldierAnimator9 = nullptr;
    eng::Node* modelParent = nullptr; // where the models are created; the manager's parent if none

    void VideoOne();
    void VideoTwo();
    void VideoThree();
    void StopAll();
    // The test target's first hit: the current shot's prop drops onto it.
    void MoveTarget();
    // A round target fell: the shooter lowers its gun, then turns to the next one.
    void SwapTarget();

protected:
    void Start() override;
    void Update() override;

private:
    void ShowOnly(std::vector<eng::Node*> shown);
    void KillDrops();
    void HideSpawned();
    eng::Node& CreateModel(const Prefab& model, Soldier& soldier, eng::Node& spot);
    void StageSoldier(int index, bool crawling);
    void Celebrate();
    void StopSwap();
    eng::Routine SwapRoutine();
    void StartFiring(Soldier& soldier, bool crawling);
    void StopFiring(const Soldier& soldier);
    void KeepFiring();

    // The staged soldiers on their spots with a target: the game's firing clip plays once a payout
    // and returns to the aim, so for the camera the manager starts it again each time it ends.
    struct FiringSoldier
    {
        Soldier* soldier;
        bool crawling;
    };
    std::vector<FiringSoldier> firing;

    // A drop that has not arrived: a kill puts its prop back where it started.
    bool videoOneDropping = false;
    bool videoTwoDropping = false;
    eng::RoutineHandle swapRoutine;
};

} // namespace game

/*
 * Builds the daily tournament's screens and target groups as node trees and links them to the
 * game's managers. BuildTournamentScene loads the designer values, queues a target prefab per
 * rank, then builds the round panel, the reward panel and the ladder. These builders return
 * references to the components they add, and the cross links between panels are set once all three
 * exist. The game manager, event manager, top panel and barracks are looked up at build time and
 * may be absent, in which case their links are skipped. Initialize runs after the linking, and the
 * round and reward panels are switched off last.
 */
#include "content/TournamentScene.h"

#include "barracks/Barracks.h"
#include "content/EmbeddedData.h"
#include "content/SceneKit.h"
#include "core/GameContext.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "economy/AwayHomePanel.h"
#include "economy/TopPanel.h"
#include "events/DailyTournamentPanel.h"
#include "events/SpecialEventManager.h"
#include "events/TournamentMergePanel.h"
#include "events/TournamentRank.h"
#include "events/TournamentRewardPanel.h"
#include "platform/Animator.h"
#include "platform/AnimatorController.h"
#include "platform/ModelRenderer.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "targets/TournamentTarget.h"

#include <memory>
#include <string>

namespace content
{

namespace
{

using kit::Label;
using kit::Picture;
using kit::PushButton;
using kit::Rect;
using kit::Stretch;

// Layout on the 1080 × 1920 canvas. The round and reward panels take the grid's place at the
// bottom; at rest they wait just off the right edge, where the grid sends them back.
constexpr float ROUND_WIDTH = 1040.0f;
constexpr float ROUND_HEIGHT = 1060.0f;
// Measured from the bottom centre of the canvas: half of 1080 is 540, and 1060 minus half of
// ROUND_WIDTH (520) is also 540, so the resting panel's left edge lies exactly on the canvas's
// right edge. Widening the panel means raising this value by half the increase.
constexpr float ROUND_REST_X = 1060.0f;
constexpr float ROW_WIDTH = 900.0f;
constexpr float ROW_HEIGHT = 190.0f;
// A row height of 190 plus a gap of 22. From FIRST_ROW_Y the centres run 440, 228, 16, -196, -408,
// so the fifth row ends at -503, inside the 1100-high spawn point. A sixth, centred on -620, would
// run into the play button's area.
constexpr float ROW_STEP = 212.0f;
constexpr float FIRST_ROW_Y = 440.0f;
// Over the grid, under the top panel; the ladder over the top panel, under the pop-ups.
constexpr int ROUND_SORTING_ORDER = 50;
// Canvas orders are compared across the scene files: the unit panel uses 10, the round 50, the
// ladder 200 and the tutorial overlay 400, so the overlay still covers the ladder.
constexpr int LADDER_SORTING_ORDER = 200;
const eng::Color GOLD_TEXT{1.0f, 0.86f, 0.25f, 1.0f};
const eng::Color DIM{0.0f, 0.0f, 0.0f, 0.6f};

// Returns the label by reference so that callers can keep its address in a panel's field or leave
// it as plain decoration. Labels made with empty text are placeholders to be filled in later.
eng::Text& Outlined(eng::Node& parent, const std::string& name, const std::string& text, eng::Vec2 size,
                    eng::Vec2 position, float fontSize, eng::Color colour = eng::Color::White())
{
    eng::Text& label = Label(parent, name, text, size, position, fontSize);
    label.color = colour;
    label.outlineWidth = 3.0f;
    label.outlineColor = eng::Color{0.10f, 0.07f, 0.02f, 1.0f};
    return label;
}

// A ladder row: background, badge with its lock, name, prize headers and amount, cleared mark.
eng::Node& BuildRankRow(eng::Node& parent, const std::string& name)
{
    eng::Node& row = parent.CreateChild(name);
    Rect(row, {ROW_WIDTH, ROW_HEIGHT}, {0.0f, 0.0f});
    auto& rank = row.AddComponent<game::TournamentRank>();
    rank.unlockedSprite = "codex/row/lit";
    rank.clearedSprite = "codex/row/dim";
    // The lit background is the starting look; both sprite names stay on the component so that it
    // can change the picture later.
    rank.bgIMG = &Picture(row, rank.unlockedSprite, false);

    eng::Node& badge = row.CreateChild("RankBadge");
    Rect(badge, {150.0f, 150.0f}, {-350.0f, 0.0f});
    rank.rankIMG = &Picture(badge, "rank/1", false);
    eng::Node& lock = badge.CreateChild("Locked");
    Rect(lock, {80.0f, 80.0f}, {45.0f, -45.0f});
    Picture(lock, "lock", false);
    rank.lockedGO = &lock;

    rank.rankText = &Outlined(row, "RankName", "", {330.0f, 80.0f}, {-80.0f, 0.0f}, 50.0f);
    rank.grandPrizeHeaderText =
        &Outlined(row, "GrandPrizeHeader", "GRAND PRIZE", {300.0f, 44.0f}, {250.0f, 55.0f}, 32.0f);
    rank.rewardText = &Outlined(row, "RewardText", "", {300.0f, 64.0f}, {250.0f, 0.0f}, 48.0f, GOLD_TEXT);
    rank.rewardHeaderText = &Outlined(row, "RewardHeader", "for clearing", {300.0f, 36.0f}, {250.0f, -52.0f}, 28.0f);

    // Shares its centre and width with the prize amount, so it covers that column when shown. It
    // has to start hidden or a new row would look cleared.
    eng::Node& done = row.CreateChild("Completed");
    Rect(done, {300.0f, 110.0f}, {250.0f, 0.0f});
    Picture(done, "vip/banner_2", false);
    Outlined(done, "CompletedText", "CLEARED", {300.0f, 110.0f}, {0.0f, 0.0f}, 44.0f);
    done.SetActive(false);
    rank.completedGO = &done;
    return row;
}

// Rows stack down from the top of their parent, one per rank, in the order they are made.
eng::Node& LadderRow(eng::Node& spawnPoint)
{
    // Counted before the new row is added, so the first row gets index 0 and y 440, the second
    // index 1 and y 228. Any other child put under the spawn point would push the rows down by a
    // step.
    const float index = static_cast<float>(spawnPoint.Children().size());
    eng::Node& row = BuildRankRow(spawnPoint, "TournamentRank");
    eng::RectTransform::Of(row)->anchoredPosition = {0.0f, FIRST_ROW_Y - ROW_STEP * index};
    return row;
}

// The panel component sits on the canvas node while all visuals hang under the child `shown`.
// Hiding that child therefore leaves the component's own node active, and the same child is what
// the top panel is later given to open.
game::DailyTournamentPanel& BuildLadder(eng::Node& root, const game::TournamentValues& values)
{
    eng::Node& canvas = root.CreateChild("DailyTournamentCanvas");
    canvas.AddComponent<eng::CanvasScaler>().matchWidthOrHeight = 0.5f;
    canvas.AddComponent<eng::Canvas>().sortingOrder = LADDER_SORTING_ORDER;
    auto& ladder = canvas.AddComponent<game::DailyTournamentPanel>();
    ladder.rankNames = values.rankNames;
    ladder.rankSprites = values.rankSprites;

    eng::Node& shown = canvas.CreateChild("DailyTournament");
    Stretch(shown);
    Picture(shown, "", true).color = DIM; // dims the game and catches its taps
    ladder.dailyTournamentCanvas = &shown;

    eng::Node& frame = shown.CreateChild("DailyTournamentPanel");
    // The tutorial scene hangs its ladder finger under this rect's node at y -535, between the
    // rows and the play button, so moving either of them means moving the finger too.
    ladder.panelRect = &Rect(frame, {980.0f, 1600.0f}, {0.0f, -40.0f});
    Picture(frame, "panel", true);
    Outlined(frame, "Title", "DAILY TOURNAMENT", {800.0f, 90.0f}, {0.0f, 720.0f}, 64.0f, GOLD_TEXT);
    Outlined(frame, "ResetHeader", "New ladder in", {400.0f, 50.0f}, {-120.0f, 630.0f}, 36.0f);
    ladder.timerText = &Outlined(frame, "TimerText", "", {260.0f, 50.0f}, {180.0f, 630.0f}, 40.0f);
    ladder.exitButton = &PushButton(frame, "ExitButton", "button/close", "", {110.0f, 110.0f}, {420.0f, 730.0f});

    eng::Node& rows = frame.CreateChild("RankSpawnPoint");
    Rect(rows, {ROW_WIDTH, 1100.0f}, {0.0f, 40.0f});
    ladder.rankSpawnPoint = &rows;
    // Rows are made when the panel calls this, not here. LadderRow places a row by counting the
    // children of the parent it is handed, so that parent should be rankSpawnPoint.
    ladder.tournamentRankPrefab = [](eng::Node& parent) -> eng::Node& { return LadderRow(parent); };

    ladder.playButton = &PushButton(frame, "PlayButton", "button/buy-lit", "PLAY", {460.0f, 150.0f}, {0.0f, -680.0f});
    // Occupies the same spot as the play button, so the two must not be visible together. The wait
    // block starts hidden, which leaves the play button as the initial state.
    eng::Node& wait = frame.CreateChild("DailyTimeGO");
    Rect(wait, {700.0f, 150.0f}, {0.0f, -680.0f});
    Outlined(wait, "WaitHeader", "Next round in", {700.0f, 50.0f}, {0.0f, 35.0f}, 36.0f);
    ladder.dailyTimerText = &Outlined(wait, "DailyTimerText", "", {400.0f, 70.0f}, {0.0f, -30.0f}, 56.0f, GOLD_TEXT);
    wait.SetActive(false);
    return ladder;
}

// Common base of the round and reward panels. Anchor and pivot are both at the bottom centre, so y
// 0 rests the panel on the bottom edge and changing x alone slides it in and out.
eng::Node& RoundPanelNode(eng::Node& canvas, const std::string& name)
{
    eng::Node& panel = canvas.CreateChild(name);
    Rect(panel, {ROUND_WIDTH, ROUND_HEIGHT}, {ROUND_REST_X, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f});
    Picture(panel, "panel", true); // covers the grid and takes its taps
    return panel;
}

// Starts inactive, so whoever activates the node decides when it plays. Over a one-second loop the
// rate adds 60 particles to the opening burst of 40, about 100 in total. As a child of the panel
// it travels with it.
eng::Node& Confetti(eng::Node& parent)
{
    eng::Node& node = parent.CreateChild("ConfettiParticle");
    Rect(node, {10.0f, 10.0f}, {0.0f, 380.0f});
    auto& system = node.AddComponent<eng::ParticleSystem>();
    system.main.loop = true;
    system.main.duration = 1.0f;
    system.main.startLifetime = 1.4f;
    system.main.startSpeed = 700.0f;
    system.main.startSpeedSpread = 0.5f;
    system.main.startSize = 22.0f;
    system.main.startSizeSpread = 0.4f;
    system.main.startColor = {1.0f, 0.8f, 0.3f, 1.0f};
    system.colorOverLifetime = {true, {0.4f, 0.8f, 1.0f, 0.0f}};
    system.emission.rateOverTime = 60.0f;
    system.emission.bursts = {{0.0f, 40}};
    system.shapeAngle = 60.0f;
    node.SetActive(false);
    return node;
}

// Leaves tournamentPanel and rewardPanel unset, because neither exists yet; BuildTournamentScene
// fills them in before Initialize. `events` may be null.
game::TournamentMergePanel& BuildRoundPanel(eng::Node& canvas, game::SpecialEventManager* events)
{
    eng::Node& panel = RoundPanelNode(canvas, "TournamentMergePanel");
    auto& round = panel.AddComponent<game::TournamentMergePanel>();
    round.myRect = eng::RectTransform::Of(panel);

    eng::Node& rankRow = BuildRankRow(panel, "TournamentMergeRank");
    eng::RectTransform::Of(rankRow)->anchoredPosition = {0.0f, 400.0f};
    round.tournamentRank = rankRow.GetComponent<game::TournamentRank>();
    round.tournamentTimerText =
        &Outlined(panel, "TournamentTimerText", "READY", {700.0f, 130.0f}, {0.0f, 230.0f}, 110.0f);

    eng::Node& counter = panel.CreateChild("TournamentCounter");
    round.tournamentCounterRect = &Rect(counter, {820.0f, 140.0f}, {0.0f, 90.0f});
    round.tournamentCounterText =
        &Outlined(counter, "TournamentCounterText", "", {400.0f, 70.0f}, {0.0f, 35.0f}, 56.0f);
    eng::Node& bar = counter.CreateChild("TournamentFill");
    Rect(bar, {800.0f, 40.0f}, {0.0f, -30.0f});
    Picture(bar, "timer/background", false);
    eng::Node& fill = bar.CreateChild("TournamentFillCounter");
    // On a stretched rect the size delta is added to the parent's size: 800 by 40 becomes 790 by
    // 30, which leaves a margin of 5 around the fill.
    Stretch(fill).sizeDelta = {-10.0f, -10.0f};
    auto& fillImage = Picture(fill, "timer/fill", false);
    // The fill amount has an effect only on a filled image, so the type has to be set along with
    // it. Zero starts the bar empty.
    fillImage.type = eng::ImageType::Filled;
    fillImage.fillMethod = eng::FillMethod::Horizontal;
    fillImage.fillAmount = 0.0f;
    round.tournamentFillCounter = &fillImage;

    round.askToTapText =
        &Outlined(panel, "AskToTapText", "TAP AS FAST AS YOU CAN!", {900.0f, 60.0f}, {0.0f, -30.0f}, 44.0f, GOLD_TEXT);
    auto& shoot = PushButton(panel, "TournamentShootButton", "button/buy-lit", "", {560.0f, 300.0f}, {0.0f, -260.0f});
    Outlined(shoot.GetNode(), "ShootText", "SHOOT!", {560.0f, 300.0f}, {0.0f, 0.0f}, 96.0f);
    shoot.GetNode().SetActive(false); // shown while the shooting is open
    // The shoot button goes to the event manager and not to the round panel. With no event manager
    // it is still built but stays hidden.
    if (events != nullptr)
    {
        events->tournamentShootButton = &shoot;
    }

    // The banners wait above the panel's top edge and come down over the rank row.
    eng::Node& winner = panel.CreateChild("WinnerBanner");
    // Anchored and pivoted at the top centre: y 200 lifts the 200-high banner until its bottom
    // edge just touches the panel's top. A y of 0 would bring it down flush inside the panel. A
    // taller banner needs an equally larger offset.
    round.winnerRect = &Rect(winner, {900.0f, 200.0f}, {0.0f, 200.0f}, {0.5f, 1.0f}, {0.5f, 1.0f});
    Picture(winner, "vip/banner_2", false);
    Outlined(winner, "WinnerText", "RANK CLEARED!", {880.0f, 200.0f}, {0.0f, 0.0f}, 80.0f, GOLD_TEXT);
    eng::Node& over = panel.CreateChild("TimeOverBanner");
    round.timerOverRect = &Rect(over, {900.0f, 200.0f}, {0.0f, 200.0f}, {0.5f, 1.0f}, {0.5f, 1.0f});
    Picture(over, "banner/no_slot", false);
    Outlined(over, "TimeOverText", "TIME OVER", {880.0f, 200.0f}, {0.0f, 0.0f}, 80.0f);
    round.confettiParticle = &Confetti(panel);
    return round;
}

game::TournamentRewardPanel& BuildRewardPanel(eng::Node& canvas)
{
    eng::Node& panel = RoundPanelNode(canvas, "TournamentRewardPanel");
    auto& reward = panel.AddComponent<game::TournamentRewardPanel>();
    reward.myRect = eng::RectTransform::Of(panel);
    Outlined(panel, "Title", "TOURNAMENT REWARD", {900.0f, 90.0f}, {0.0f, 420.0f}, 64.0f, GOLD_TEXT);

    eng::Node& badge = panel.CreateChild("RewardBadge");
    Rect(badge, {260.0f, 260.0f}, {0.0f, 220.0f});
    auto& badgeImage = Picture(badge, "coin", false);
    badgeImage.type = eng::ImageType::Filled;
    badgeImage.fillMethod = eng::FillMethod::Radial360;
    // With nothing filled the badge is invisible at first; raising the amount towards 1 reveals it
    // in a circular sweep.
    badgeImage.fillAmount = 0.0f;
    reward.rewardIMG = &badgeImage;

    // The amount slides in from the left.
    eng::Node& block = panel.CreateChild("RewardBlock");
    // 800 wide and centred on -1100, the block spans -1500 to -700. The panel's left edge is at
    // -520, so the amount starts wholly outside it.
    reward.rewardRect = &Rect(block, {800.0f, 120.0f}, {-1100.0f, 20.0f});
    reward.rewardText = &Outlined(block, "RewardText", "", {800.0f, 120.0f}, {0.0f, 0.0f}, 90.0f, GOLD_TEXT);

    reward.adsButton =
        &PushButton(panel, "TournamentDoubleButton", "button/ad_double", "", {560.0f, 160.0f}, {0.0f, -170.0f});
    Outlined(reward.adsButton->GetNode(), "DoubleText", "     x2 GOLD", {560.0f, 160.0f}, {0.0f, 0.0f}, 56.0f);
    reward.nextButton =
        &PushButton(panel, "TournamentNextButton", "button/plain", "NEXT", {400.0f, 130.0f}, {0.0f, -360.0f});
    // The coin effect is borrowed from the away panel, not built again, so that panel has to exist
    // by now. Otherwise coinAnimation keeps its default.
    if (game::GameManager* gm = game::GameManager::TryGet(); gm != nullptr && gm->awayPanel != nullptr)
    {
        reward.coinAnimation = gm->awayPanel->coinAnimation;
    }
    return reward;
}

// One group per rank: paper stands in rows of three down the middle lanes, far enough that the
// shots from every spot pass between the empty spots in front of them.
game::Prefab RankGroup(int count, std::shared_ptr<const eng::AnimatorController> animations)
{
    // Builds nothing yet: the returned function makes a fresh group on each call. It captures the
    // count and the shared pointer by value, so the controller stays alive as long as the prefab
    // does.
    return [count, animations](eng::Node& parent) -> eng::Node&
    {
        constexpr float LANES[] = {0.0f, -1.15f, 1.15f};
        constexpr float FIRST_ROW_Z = 8.5f;
        constexpr float ROW_STEP_Z = 1.4f;
        eng::Node& group = parent.CreateChild("TournamentTargets");
        for (int i = 0; i < count; ++i)
        {
            eng::Node& node = group.CreateChild("TournamentTarget" + std::to_string(i));
            // The remainder picks the lane and the quotient the row. Target 4 takes lane 1 and row
            // 1, so x is -1.15 and z is 8.5 + 1.4 = 9.9. An incomplete last row fills the middle
            // lane first.
            node.localPosition = {LANES[i % 3], 0.0f, FIRST_ROW_Z + ROW_STEP_Z * static_cast<float>(i / 3)};
            node.AddComponent<eng::ModelRenderer>("target/stand");
            // The box is 1.8 high and centred at 0.9, so it stands on the ground. At 1.0 wide in
            // lanes 1.15 apart, neighbours keep a gap of 0.15.
            node.AddComponent<eng::BoxCollider>(eng::Vec3{1.0f, 1.8f, 0.2f}, eng::Vec3{0.0f, 0.9f, 0.0f});
            if (animations != nullptr)
            {
                node.AddComponent<eng::Animator>().SetController(animations);
            }
            auto& target = node.AddComponent<game::TournamentTarget>();
            // Read after the optional Animator has been added; without a controller there is none
            // to find and the target runs without one.
            target.targetAnimator = node.GetComponent<eng::Animator>();
        }
        return group;
    };
}

void SetDesignerValues(game::GameManager& gm, const game::TournamentValues& values)
{
    gm.tournamentTargetHealthList = values.tournamentTargetHealthList;
    gm.tournamentTargetMultiplierList = values.tournamentTargetMultiplierList;
    gm.tournamentClearMultiplierList = values.tournamentClearMultiplierList;
}

} // namespace

// The order matters: builders first, then the links between panels and to the managers, then
// Initialize, then hiding. A new link belongs before the Initialize calls, so that they find it in
// place.
void BuildTournamentScene(eng::Node& root, const game::GameContext& context)
{
    const game::TournamentValues& values = context.tables.tournament;
    game::GameManager* gm = game::GameManager::TryGet();
    game::SpecialEventManager* events = game::SpecialEventManager::TryGet();
    if (gm != nullptr)
    {
        SetDesignerValues(*gm, values);
    }

    std::string error;
    // The single controller is shared by all rank groups. A null result is tolerated, as RankGroup
    // then leaves the Animator out.
    auto animations = eng::AnimatorController::Load(eng::Resources(EmbeddedResources(), context.options.resourceDir),
                                                    "Target", error);
    if (events != nullptr)
    {
        // Groups are appended in the order of rankTargetCounts, so reordering that list reorders
        // the prefabs with it.
        for (int count : values.rankTargetCounts)
        {
            events->specialEventPrefabs.push_back(RankGroup(count, animations));
        }
    }

    eng::Node& canvas = root.CreateChild("TournamentCanvas");
    canvas.AddComponent<eng::CanvasScaler>();
    canvas.AddComponent<eng::Canvas>().sortingOrder = ROUND_SORTING_ORDER;
    auto& round = BuildRoundPanel(canvas, events);
    auto& reward = BuildRewardPanel(canvas);
    auto& ladder = BuildLadder(root, values);
    round.tournamentPanel = &ladder;
    round.rewardPanel = &reward;
    round.rewardPanelRect = reward.myRect;

    game::TopPanel* top = gm != nullptr ? gm->topPanel : nullptr;
    if (top != nullptr)
    {
        top->dailyTournamentCanvas = ladder.dailyTournamentCanvas;
    }
    if (game::Barracks* barracks = game::Barracks::TryGet())
    {
        barracks->tournamentMergePanel = &round.GetNode();
        barracks->tournamentRewardPanel = &reward.GetNode();
        // Holds a reference to the round component, so it must not be called once the tournament's
        // nodes are gone.
        barracks->startTournamentMerge = [&round](int rank) { round.StartMerge(rank); };
    }
    if (gm != nullptr)
    {
        gm->canvasScalers.push_back(&canvas);
        // The ladder component sits on its canvas node, so its GetNode is the second canvas, the
        // one that carries the scaler.
        gm->canvasScalers.push_back(&ladder.GetNode());
    }
    // `top` may be null here, when there is no game manager or it has no top panel.
    ladder.Initialize(top);
    round.Initialize();
    reward.Initialize();
    // Out of sight between rounds (a wide window's bars would show them at their resting place).
    round.GetNode().SetActive(false);
    reward.GetNode().SetActive(false);
}

} // namespace content

// What the range camera shows: every target of both environments stands on the range floor inside
// the lanes in front of the stand, whole in the view and large enough to read on a phone, while it
// moves too; and the income labels of spots paying at once do not cover each other.

#include "StandFixture.h"
#include "economy/IncomeText.h"
#include "platform/physics/BoxCollider.h"
#include "platform/sdl/Models.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "targets/DroneTarget.h"
#include "targets/TankMove.h"
#include "targets/Target.h"
#include "targets/TargetManager.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using testsupport::StandFixture;

class RangeFramingTest : public StandFixture
{
protected:
    // A player of level 7 (nine spots), done with the tutorial, on range environment `enviroment`
    // with every target unlocked and nine soldiers on the spots.
    void StartWithEverything(int enviroment)
    {
        game::PlayerSaveData d;
        d.playerCurrency = 500.0f;
        d.playerCurrentStats = {7, 100};
        d.incomeMultiplyer = 1.0f;
        d.newSoldierIndex = 30;
        d.soldierPurchaseCountList.assign(30, 0);
        d.lastActiveTime = "03/14/2026 09:30:00";
        d.tutorialData.isTutorialOn = false;
        d.enviromentInUse = enviroment;
        d.playerVIPLevel = enviroment == 2 ? 3 : 0; // the second range comes with a VIP tier
        for (int i = 0; i < 9; ++i)
        {
            d.soldierTileIndexList.push_back(i);
            d.soldierLevelList.push_back(i);
            d.soldierTrainingIndex.push_back(i);
            d.soldierTrainingSpot.push_back(i);
        }
        for (int k = 0; k < 8; ++k)
        {
            d.targetIndexSpawnedList.push_back(k);
            d.topCodexUnlockedList.push_back(4 * k);
        }
        WriteSave(d);
        Start(0.0f);
    }

    // The eight corners of a target's hit box in the world.
    static std::vector<eng::Vec3> HitBoxCorners(const game::Target& target)
    {
        std::vector<eng::Vec3> corners;
        const auto* box = target.GetNode().GetComponent<eng::BoxCollider>();
        if (box == nullptr)
        {
            return corners;
        }
        for (int i = 0; i < 8; ++i)
        {
            const eng::Vec3 sign = {(i & 1) != 0 ? 0.5f : -0.5f, (i & 2) != 0 ? 0.5f : -0.5f,
                                    (i & 4) != 0 ? 0.5f : -0.5f};
            const eng::Vec3 local =
                box->center + eng::Vec3{box->size.x * sign.x, box->size.y * sign.y, box->size.z * sign.z};
            corners.push_back(target.GetNode().TransformPoint(local));
        }
        return corners;
    }

    // Checks one target where it stands now; `when` names the moment in failures.
    void CheckTarget(const game::Target& target, const std::string& when)
    {
        const std::string name = target.GetNode().name + " " + when;
        const std::vector<eng::Vec3> corners = HitBoxCorners(target);
        ASSERT_EQ(corners.size(), 8u) << name;
        // The floor's space is the stand's: the lanes are marked from x -3.5 to 3.5.
        const eng::Node& floor = *game::GameManager::Get().enviromentOne;
        const float laneEdge = eng::Models::FLOOR_LANE_SPACING * static_cast<float>(eng::Models::FLOOR_LANES) * 0.5f;
        const bool flies = dynamic_cast<const game::DroneTarget*>(&target) != nullptr;
        // A drone coming back drops in from the sky above its round, into the view.
        float roundTop = 0.0f;
        for (const eng::Vec3& point : game::TargetManager::Get().dronePath)
        {
            roundTop = std::max(roundTop, point.y);
        }
        const bool droppingIn = flies && target.GetNode().localPosition.y > roundTop + 0.01f;
        // Where the hit box meets the ground (a hit rocks some targets about it).
        const auto* box = target.GetNode().GetComponent<eng::BoxCollider>();
        const float bottom = floor
                                 .InverseTransformPoint(target.GetNode().TransformPoint(
                                     box->center - eng::Vec3{0.0f, box->size.y * 0.5f, 0.0f}))
                                 .y;
        eng::Vec2 low = {1e9f, 1e9f};
        eng::Vec2 high = {-1e9f, -1e9f};
        for (const eng::Vec3& corner : corners)
        {
            const eng::Vec3 onFloor = floor.InverseTransformPoint(corner);
            EXPECT_LE(std::fabs(onFloor.x), laneEdge + 0.01f) << name << " stands outside the lanes";
            EXPECT_GE(onFloor.z, eng::Models::FLOOR_LANE_NEAR) << name << " stands before the firing line";
            EXPECT_LE(onFloor.z, eng::Models::FLOOR_LANE_FAR) << name << " stands past the lanes";
            const eng::Vec3 view = RangeCamera().WorldToViewportPoint(corner);
            EXPECT_GT(view.z, 0.0f) << name;
            EXPECT_TRUE(droppingIn || (view.x >= 0.0f && view.x <= 1.0f && view.y >= 0.0f && view.y <= 1.0f))
                << name << " is out of the view at " << view.x << ", " << view.y;
            const eng::Vec3 screen = RangeCamera().WorldToScreenPoint(corner);
            low = {std::min(low.x, screen.x), std::min(low.y, screen.y)};
            high = {std::max(high.x, screen.x), std::max(high.y, screen.y)};
        }
        // A shot-down target goes down its own way until it comes back; one coming back rises
        // out of the floor (a tween on it) before it stands.
        const bool rising = bottom < 0.0f && game->engine.tweens.IsTweening(&target.GetNode());
        if (!flies && target.isAlive && !rising)
        {
            // Spawn, hit and idle animations move a target a little up and down.
            EXPECT_NEAR(bottom, 0.0f, 0.2f) << name << " does not stand on the floor";
        }
        // At 540 x 960 a target at least 24 pixels high (or wide, for a flat one) reads; the screen
        // here is twice that.
        EXPECT_GE(std::max(high.x - low.x, high.y - low.y), 48.0f) << name << " is too small to read";
    }

    void CheckEveryTargetWhileTheyMove(int enviroment)
    {
        StartWithEverything(enviroment);
        game->Advance(5.0); // targets stood up, the drone came down to its round
        game::TargetManager& manager = game::TargetManager::Get();
        // Every target of the environment, swap group members that wait hidden included.
        eng::Node& area = enviroment == 2 ? *manager.enviromentTwoParent : *manager.enviromentOneParent;
        std::vector<game::Target*> targets;
        area.GetComponentsInChildren(targets, true);
        ASSERT_EQ(targets.size(), 12u) << enviroment; // two swap groups of three
        // A whole lap of the tank (the drone's is shorter), every half second.
        for (int step = 0; step < static_cast<int>(game::TankMove::LAP_TIME * 2.0f); ++step)
        {
            for (const game::Target* target : targets)
            {
                CheckTarget(*target, "in environment " + std::to_string(enviroment) + " at " +
                                         std::to_string(step * 0.5) + " s");
            }
            if (HasFailure())
            {
                return;
            }
            game->Advance(0.5);
        }
    }
};

TEST_F(RangeFramingTest, EveryTargetOfTheFirstRangeStandsInTheLanesInTheView)
{
    CheckEveryTargetWhileTheyMove(0);
}

TEST_F(RangeFramingTest, EveryTargetOfTheSecondRangeStandsInTheLanesInTheView)
{
    CheckEveryTargetWhileTheyMove(2);
}

// The nine spots pay at once with the widest amounts a label shows: the labels, as the window draws
// them (facing the eye at their place, the text's line centred in the label), keep apart and on
// the screen.
TEST_F(RangeFramingTest, IncomeLabelsOfSpotsPayingAtOnceDoNotCoverEachOther)
{
    for (auto& row : tables.gameData.soldierIncomeData.soldierIncomeDataArray)
    {
        row.income = 88888.0f; // with the bonuses of the unlocked targets and the full range: "166,221"
    }
    StartWithEverything(0);
    game->Advance(0.5);
    ASSERT_EQ(Stand().soldierSpotCounter, 9);
    for (int i = 0; i < 9; ++i)
    {
        Spot(i).Payout(false);
    }
    game->Advance(0.3); // risen, not yet faded

    std::vector<game::IncomeText*> labels;
    game->engine.Root().GetComponentsInChildren(labels);
    struct Box
    {
        float left, right, bottom, top;
    };
    std::vector<Box> boxes;
    const eng::Camera& camera = RangeCamera();
    const float tanHalf = std::tan(camera.fieldOfView * eng::DEG2RAD * 0.5f);
    const float screenWidth = camera.PixelRect().width;
    for (const game::IncomeText* label : labels)
    {
        const eng::Text& text = *label->incomeText;
        const eng::Node& textNode = text.GetNode();
        const eng::RectTransform& rect = *eng::RectTransform::Of(textNode);
        ASSERT_EQ(text.text.rfind("<sprite=0> ", 0), 0u) << text.text;
        const std::string amount = text.text.substr(11);
        ASSERT_EQ(amount.size(), 7u) << amount; // as wide as amounts get: "999,999", "999.99M"
        // The label's foot in the world, and pixels per range unit there.
        const eng::Vec3 foot = label->GetNode().Position() + eng::Vec3{0.0f, rect.anchoredPosition.y, 0.0f};
        const eng::Vec3 at = camera.WorldToScreenPoint(foot);
        const float perUnit = camera.PixelRect().height * 0.5f / (tanHalf * at.z);
        // The line's ink in canvas units: the coin (an em) and a space, then the amount in bold
        // (digits 0.7 em, separators 0.38, suffix letters 1), 1.2 em high, centred in the label.
        const float em = text.fontSize;
        float ems = 1.35f;
        for (char c : amount)
        {
            ems += (c >= '0' && c <= '9') ? 0.7f : (c == ',' || c == '.') ? 0.38f : 1.0f;
        }
        const float width = em * ems * textNode.localScale.x;
        const float height = em * 1.2f * textNode.localScale.y;
        const float bottom = (rect.sizeDelta.y * textNode.localScale.y - height) * 0.5f;
        boxes.push_back({at.x - width * 0.5f * perUnit, at.x + width * 0.5f * perUnit, at.y + bottom * perUnit,
                         at.y + (bottom + height) * perUnit});
    }
    ASSERT_EQ(boxes.size(), 9u);
    for (std::size_t i = 0; i < boxes.size(); ++i)
    {
        EXPECT_GE(boxes[i].left, 0.0f) << i;
        EXPECT_LE(boxes[i].right, screenWidth) << i;
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
        {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            const bool apart = a.right <= b.left || b.right <= a.left || a.top <= b.bottom || b.top <= a.bottom;
            EXPECT_TRUE(apart) << "labels " << i << " and " << j << " overlap: [" << a.left << ", " << a.right
                               << "] x [" << a.bottom << ", " << a.top << "] and [" << b.left << ", " << b.right
                               << "] x [" << b.bottom << ", " << b.top << "]";
        }
    }
}

} // namespace

#include "platform/Animator.h"

#include "platform/Engine.h"
#include "platform/ModelRenderer.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Writes down the animation events its node receives, with the frame they came in.
class EventLog : public eng::Component, public eng::IAnimationEventHandler
{
public:
    void OnAnimationEvent(const eng::AnimationEvent& e) override
    {
        calls.push_back(e.functionName + "(" + std::to_string(e.intParameter) + ") @" +
                        std::to_string(GetEngine().time.frameCount));
        if (onEvent)
        {
            onEvent(e);
        }
    }
    std::vector<std::string> calls;
    std::function<void(const eng::AnimationEvent&)> onEvent;
};

std::shared_ptr<const eng::AnimatorController> OneClip(bool loop)
{
    eng::AnimatorController c;
    c.name = "OneClip";
    c.states.push_back({"Play", {"play", 1.0f, loop, {{0.3f, "Shot", 1, 0.0f, ""}}}, 1.0f, ""});
    c.Finish();
    return std::make_shared<const eng::AnimatorController>(std::move(c));
}

// Idle -Aimming-> Aim; any state -ForceShoot-> Shoot (0.5 s: a shot at 0.1, "End" at its end) -> Aim.
std::shared_ptr<const eng::AnimatorController> Soldierish()
{
    eng::AnimatorController c;
    c.name = "Soldierish";
    c.defaultState = "Idle";
    c.states.push_back({"Idle", {"idle", 2.0f, true, {}}, 1.0f, ""});
    c.states.push_back({"Aim", {"aim", 1.0f, true, {}}, 1.0f, ""});
    c.states.push_back(
        {"Shoot", {"shoot", 0.5f, false, {{0.1f, "BulletEvent", 2, 0, ""}, {0.5f, "End", 0, 0, ""}}}, 1.0f, "Aim"});
    c.transitions.push_back({"Idle", "Aimming", "Aim", true});
    c.transitions.push_back({"", "ForceShoot", "Shoot", true});
    c.triggers.push_back("Celebrate");
    c.Finish();
    EXPECT_EQ(c.Validate(), "");
    return std::make_shared<const eng::AnimatorController>(std::move(c));
}

struct Model
{
    eng::Engine engine; // 60 frames a second
    eng::Node& node = engine.Root().CreateChild("soldier");
    eng::ModelRenderer& renderer = node.CreateChild("mesh").AddComponent<eng::ModelRenderer>("soldier/1");
    EventLog& events = node.AddComponent<EventLog>();
    eng::Animator& animator;
    std::vector<std::string> warnings;
    explicit Model(std::shared_ptr<const eng::AnimatorController> c)
        : animator(node.AddComponent<eng::Animator>(std::move(c)))
    {
        animator.log = [this](const std::string& line) { warnings.push_back(line); };
    }
};

TEST(AnimatorTest, AnEventFiresOnTheFrameThatReachesItsTimeScaledBySpeedAndAgainOnEveryLoop)
{
    struct Case
    {
        bool loop;
        float speed;
        int frames;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {false, 1.0f, 17, {}},
        {false, 1.0f, 18, {"Shot(1) @18"}},                                // 0.3 s at 60 frames a second
        {false, 2.0f, 9, {"Shot(1) @9"}},                                  // twice as fast: 0.15 s
        {false, 1.0f, 200, {"Shot(1) @18"}},                               // once without a loop
        {true, 1.0f, 140, {"Shot(1) @18", "Shot(1) @78", "Shot(1) @138"}}, // every 1 s cycle
        {true, 2.0f, 70, {"Shot(1) @9", "Shot(1) @39", "Shot(1) @69"}},
        {true, 0.0f, 100, {}}, // speed 0 pauses
    };
    for (const Case& c : cases)
    {
        Model m(OneClip(c.loop));
        m.animator.speed = c.speed;
        m.engine.RunFrames(static_cast<std::uint64_t>(c.frames));
        EXPECT_EQ(m.events.calls, c.expected) << "loop " << c.loop << " speed " << c.speed << " frames " << c.frames;
    }
}

TEST(AnimatorTest, TriggersDriveTransitionsAndAClipEndGoesOnToItsNextState)
{
    Model m(Soldierish());
    m.engine.RunFrames(1);
    EXPECT_EQ(m.animator.CurrentStateName(), "Idle");
    EXPECT_EQ(m.renderer.pose, "Idle");

    m.animator.SetTrigger("Aimming");
    m.engine.RunFrames(1);
    EXPECT_TRUE(m.animator.IsInState("Aim"));
    EXPECT_FALSE(m.animator.IsTriggerSet("Aimming")); // used up by the transition

    // A trigger with no transition from here stays set until a state can use it, or until reset.
    m.animator.SetTrigger("Aimming");
    m.engine.RunFrames(5);
    EXPECT_TRUE(m.animator.IsTriggerSet("Aimming"));
    m.animator.ResetTrigger("Aimming");
    EXPECT_FALSE(m.animator.IsTriggerSet("Aimming"));

    const std::uint64_t shotFrame = m.engine.time.frameCount + 1;
    m.animator.SetTrigger("ForceShoot");
    m.engine.RunFrames(1);
    EXPECT_TRUE(m.animator.IsInState("Shoot"));
    EXPECT_EQ(m.renderer.pose, "Shoot");
    m.engine.RunFrames(40);
    // The shot at 0.1 s is 6 frames in; "End" at 0.5 s is 30 frames in, where the clip goes on to Aim.
    EXPECT_EQ(m.events.calls, (std::vector<std::string>{"BulletEvent(2) @" + std::to_string(shotFrame + 5),
                                                        "End(0) @" + std::to_string(shotFrame + 29)}));
    EXPECT_TRUE(m.animator.IsInState("Aim"));
    EXPECT_NEAR(m.renderer.poseTime, 11.0f / 60.0f, 1e-4f); // the leftover time carried into Aim
}

// Updates skip the transitions while no trigger is set, so the count of set triggers must follow
// every way a trigger is set, reset and used up.
TEST(AnimatorTest, ATriggerSetTwiceOrAnotherResetWhileUnsetStillDrivesItsTransition)
{
    Model m(Soldierish());
    m.engine.RunFrames(1);
    m.animator.SetTrigger("Aimming");
    m.animator.SetTrigger("Aimming");     // set twice: one trigger
    m.animator.ResetTrigger("Celebrate"); // never set: nothing to take back
    m.engine.RunFrames(1);
    EXPECT_TRUE(m.animator.IsInState("Aim"));

    m.animator.SetTrigger("Celebrate"); // no transition uses it: it stays set...
    m.animator.SetTrigger("ForceShoot");
    m.engine.RunFrames(1);
    EXPECT_TRUE(m.animator.IsInState("Shoot")); // ...and the one set beside it is still taken
    m.animator.ResetTrigger("Celebrate");
    m.engine.RunFrames(40); // back to Aim at the clip's end
    ASSERT_TRUE(m.animator.IsInState("Aim"));

    m.animator.SetTrigger("ForceShoot");
    m.animator.SetController(Soldierish()); // a new controller starts with no trigger set
    m.engine.RunFrames(1);
    EXPECT_TRUE(m.animator.IsInState("Idle"));
    m.animator.SetTrigger("Aimming");
    m.engine.RunFrames(1);
    EXPECT_TRUE(m.animator.IsInState("Aim"));
}

TEST(AnimatorTest, HandlersMayRetriggerFromAnEventAndUnknownTriggersAreLoggedOnce)
{
    Model m(Soldierish());
    int ends = 0;
    m.events.onEvent = [&](const eng::AnimationEvent& e)
    {
        if (e.functionName == "End" && ++ends == 1)
        {
            m.animator.SetTrigger("ForceShoot"); // fire again at once
        }
    };
    m.animator.SetTrigger("ForceShoot");
    m.engine.RunFrames(70);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(m.animator.IsInState("Aim"));

    m.animator.SetTrigger("Dance");
    m.animator.SetTrigger("Dance");
    m.animator.ResetTrigger("Dance");
    m.animator.SetTrigger("Celebrate"); // declared, though no transition uses it yet
    EXPECT_EQ(m.warnings.size(), 1u);
    EXPECT_NE(m.warnings[0].find("\"Dance\""), std::string::npos);
    EXPECT_EQ(m.animator.CurrentStateName(), "Aim");

    // A model built inactive knows its triggers without warning; enabling it starts it afresh.
    eng::Node& parked = m.engine.Root().CreateChild("parked");
    parked.SetActive(false);
    auto& sleeping = parked.AddComponent<eng::Animator>(Soldierish());
    sleeping.log = m.animator.log;
    sleeping.SetTrigger("ForceShoot");
    EXPECT_EQ(m.warnings.size(), 1u);
    parked.SetActive(true);
    EXPECT_EQ(sleeping.CurrentStateName(), "Idle");

    // Switched off and on again (a pooled model coming back), it starts over with no trigger set.
    m.animator.SetTrigger("ForceShoot");
    m.node.SetActive(false);
    m.node.SetActive(true);
    m.engine.RunFrames(1);
    EXPECT_EQ(m.animator.CurrentStateName(), "Idle");
}

TEST(AnimatorControllerTest, LoadsFromJsonAndNamesWhatIsWrongWithABadDocument)
{
    const char* good = R"({"name": "Target", "defaultState": "Up", "triggers": ["TargetHide"],
        "states": [
          {"name": "Up", "clip": {"name": "up", "length": 1, "loop": true}},
          {"name": "Down", "next": "Up", "speed": 2,
           "clip": {"name": "down", "length": 0.5, "events": [{"time": 0.5, "function": "Gone"},
                                                               {"time": 0.1, "function": "Fall", "int": 3}]}}],
        "transitions": [{"from": "*", "trigger": "TargetDestroy", "to": "Down", "canTransitionToSelf": false}]})";
    const eng::EmbeddedResource table[] = {
        {"Animators/Target", good, std::strlen(good)}, {"Animators/Broken", "{", 1}, {nullptr, nullptr, 0}};
    eng::Resources resources(table);
    std::string error;
    auto c = eng::AnimatorController::Load(resources, "Target", error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->DefaultStateIndex(), 0);
    EXPECT_EQ(c->states[1].nextOnEnd, "Up");
    EXPECT_EQ(c->states[1].clip.events[0].functionName, "Fall"); // put in time order
    EXPECT_EQ(c->states[1].clip.events[0].intParameter, 3);
    EXPECT_TRUE(c->transitions[0].from.empty());
    EXPECT_FALSE(c->transitions[0].canTransitionToSelf);
    EXPECT_EQ(c->triggers, (std::vector<std::string>{"TargetHide", "TargetDestroy"}));

    EXPECT_FALSE(eng::AnimatorController::Load(resources, "Broken", error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    EXPECT_FALSE(eng::AnimatorController::Load(resources, "Missing", error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    struct Bad
    {
        const char* json;
        const char* says;
    };
    const Bad bad[] = {
        {R"({"name": "A"})", "\"states\" must be an array"},
        {R"({"name": "A", "states": []})", "has no states"},
        {R"({"name": "A", "states": [{"name": "S", "clip": {"length": 0}}]})", "clip length must be above 0"},
        {R"({"name": "A", "states": [{"name": "S", "next": "T", "clip": {"length": 1}}]})", "\"T\" does not exist"},
        {R"({"name": "A", "states": [{"name": "S", "clip": {"length": 1, "events": [{"time": 2}]}}]})",
         "outside its clip"},
        {R"({"name": "A", "states": [{"name": "S", "clip": {"length": "1"}}]})", "\"length\" has the wrong type"},
        {R"({"name": "A", "states": [{"name": "S", "clip": {"length": 1}}],
             "transitions": [{"trigger": "T", "to": "Nowhere"}]})",
         "names an unknown state"},
    };
    for (const Bad& b : bad)
    {
        EXPECT_FALSE(eng::AnimatorController::FromJson(eng::Json::parse(b.json), error)) << b.json;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

} // namespace

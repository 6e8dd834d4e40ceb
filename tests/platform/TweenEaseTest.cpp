/*
 * Checks the easing functions directly, with no engine or tween running. One loop holds both ends
 * of the curves up to InOutBounce to exact values, a parameterised table compares points inside
 * the curves with known numbers, and two plain tests cover the scaling in EaseValue and the
 * overshoot argument of Evaluate. The tests share no state.
 */
#include "platform/Ease.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{

using eng::Ease;

TEST(TweenEaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne)
{
    // Counts on the enum running without gaps from zero; a curve added after InOutBounce would not
    // be visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i)
    {
        auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(eng::EaseName(ease));
        EXPECT_EQ(eng::Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(eng::Evaluate(ease, 1.0f), 1.0f);
        // Out of range times are held at the ends.
        EXPECT_EQ(eng::Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(eng::Evaluate(ease, 1.5f), 1.0f);
        // Every curve is continuous enough to be near its end just before it.
        EXPECT_NEAR(eng::Evaluate(ease, 0.99999f), 1.0f, 0.01f);
    }
}

struct Known
{
    Ease ease;
    float t;
    float value;
};

class TweenEaseKnownValue : public ::testing::TestWithParam<Known>
{
};

TEST_P(TweenEaseKnownValue, MatchesTheClassicFormula)
{
    const Known& k = GetParam();
    EXPECT_NEAR(eng::Evaluate(k.ease, k.t), k.value, 1e-5f);
}

// The index in the name is needed because OutElastic has two rows and gtest wants unique names.
// Those rows catch the swing on both sides of 1: about 1.846 at t = 0.1 and 0.978 at t = 0.5.
INSTANTIATE_TEST_SUITE_P(
    Curves, TweenEaseKnownValue,
    ::testing::Values(Known{Ease::Linear, 0.25f, 0.25f}, Known{Ease::InQuad, 0.5f, 0.25f},
                      Known{Ease::OutQuad, 0.5f, 0.75f}, Known{Ease::InOutQuad, 0.25f, 0.125f},
                      Known{Ease::InCubic, 0.5f, 0.125f}, Known{Ease::InOutCubic, 0.25f, 0.0625f},
                      Known{Ease::InQuart, 0.5f, 0.0625f}, Known{Ease::OutQuint, 0.5f, 0.96875f},
                      Known{Ease::InSine, 0.5f, 0.29289322f}, Known{Ease::OutSine, 0.5f, 0.70710678f},
                      Known{Ease::InExpo, 0.5f, 0.03125f}, Known{Ease::OutExpo, 0.5f, 0.96875f},
                      Known{Ease::InCirc, 0.5f, 0.13397460f}, Known{Ease::InBack, 0.5f, -0.0876975f},
                      Known{Ease::OutBack, 0.5f, 1.0876975f}, Known{Ease::OutElastic, 0.5f, 0.97836626f},
                      Known{Ease::OutElastic, 0.1f, 1.84613985f}, Known{Ease::OutBounce, 0.5f, 0.765625f},
                      Known{Ease::InOutBounce, 0.5f, 0.5f}, Known{Ease::InOutElastic, 0.5f, 0.5f}),
    [](const ::testing::TestParamInfo<Known>& caseInfo)
    { return std::string(eng::EaseName(caseInfo.param.ease)) + "_" + std::to_string(caseInfo.index); });

TEST(TweenEaseTest, ClassicFormScalesTheCurveToStartChangeAndDuration)
{
    // Half-way through 2 s of out-quad from 10 by 20: 10 + 20 * 0.75.
    EXPECT_FLOAT_EQ(eng::EaseValue(Ease::OutQuad, 1.0f, 10.0f, 20.0f, 2.0f), 25.0f);
    EXPECT_FLOAT_EQ(eng::EaseValue(Ease::Linear, 0.0f, 10.0f, 20.0f, 0.0f), 30.0f); // no duration: at the end
}

TEST(TweenEaseTest, OvershootParameterShapesBackCurves)
{
    // No overshoot turns out-back into out-cubic.
    EXPECT_NEAR(eng::Evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f);
    // With the usual back formula, 1 + (s + 1)(t - 1)^3 + s(t - 1)^2, an overshoot of 3 gives 1 -
    // 0.108 + 0.27 = 1.162 here.
    EXPECT_GT(eng::Evaluate(Ease::OutBack, 0.7f, 3.0f), eng::Evaluate(Ease::OutBack, 0.7f));
}

} // namespace

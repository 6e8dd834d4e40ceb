#include "platform/Ease.h"

#include <algorithm>
#include <cmath>

namespace eng
{
namespace
{

constexpr float HALF_PI = 1.57079632679489661923f;
constexpr float TWO_PI = 6.28318530717958647692f;

// In, out and in-out forms of one curve, given its "in" form.
template <typename In> float Family(int form, float t, In in)
{
    switch (form)
    {
    case 0:
        return in(t);
    case 1:
        return 1.0f - in(1.0f - t);
    default:
        return t < 0.5f ? 0.5f * in(2.0f * t) : 1.0f - 0.5f * in(2.0f - 2.0f * t);
    }
}

float Power(int form, float t, int exponent)
{
    return Family(form, t,
                  [exponent](float u)
                  {
                      float r = u;
                      for (int i = 1; i < exponent; ++i)
                      {
                          r *= u;
                      }
                      return r;
                  });
}

float Back(int form, float t, float s)
{
    // The in-out form uses a larger overshoot so each half overshoots like the single forms.
    float k = form == 2 ? s * 1.525f : s;
    return Family(form, t, [k](float u) { return u * u * ((k + 1.0f) * u - k); });
}

// a * 2^(10 (u - 1)) * sin((u - 1 - shift) * 2 pi / period): the decaying sine that elastic
// curves are built from, with the shift that makes it start at 0.
float ElasticWave(float u, float amplitude, float period)
{
    float a = amplitude;
    float shift;
    if (a < 1.0f)
    {
        a = 1.0f;
        shift = period / 4.0f;
    }
    else
    {
        shift = period / TWO_PI * std::asin(1.0f / a);
    }
    float v = u - 1.0f;
    return a * std::pow(2.0f, 10.0f * v) * std::sin((v - shift) * TWO_PI / period);
}

float ElasticOut(float t, float amplitude, float period)
{
    // The classic out curve: it rings around 1 with the phase mirrored from the in curve.
    float a = std::max(amplitude, 1.0f);
    float shift = amplitude < 1.0f ? period / 4.0f : period / TWO_PI * std::asin(1.0f / a);
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * TWO_PI / period) + 1.0f;
}

float Elastic(int form, float t, float amplitude, float period)
{
    // The in-out form stretches the period like the classic curves do.
    float p = period > 0.0f ? period : (form == 2 ? 0.45f : 0.3f);
    switch (form)
    {
    case 0:
        return -ElasticWave(t, amplitude, p);
    case 1:
        return ElasticOut(t, amplitude, p);
    default:
        return t < 0.5f ? -0.5f * ElasticWave(2.0f * t, amplitude, p)
                        : 0.5f + 0.5f * ElasticOut(2.0f * t - 1.0f, amplitude, p);
    }
}

float BounceOut(float t)
{
    constexpr float N = 7.5625f;
    constexpr float D = 2.75f;
    if (t < 1.0f / D)
    {
        return N * t * t;
    }
    if (t < 2.0f / D)
    {
        t -= 1.5f / D;
        return N * t * t + 0.75f;
    }
    if (t < 2.5f / D)
    {
        t -= 2.25f / D;
        return N * t * t + 0.9375f;
    }
    t -= 2.625f / D;
    return N * t * t + 0.984375f;
}

float Curve(Ease ease, float t, float overshoot, float period)
{
    int index = static_cast<int>(ease);
    int form = (index - 1) % 3; // 0 in, 1 out, 2 in-out
    switch ((index - 1) / 3)
    {
    case 0:
        return Family(form, t, [](float u) { return 1.0f - std::cos(u * HALF_PI); });
    case 1:
    case 2:
    case 3:
    case 4:
        return Power(form, t, (index - 1) / 3 + 1);
    case 5:
        return Family(form, t, [](float u) { return u <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (u - 1.0f)); });
    case 6:
        return Family(form, t, [](float u) { return 1.0f - std::sqrt(1.0f - u * u); });
    case 7:
        return Back(form, t, overshoot);
    case 8:
        return Elastic(form, t, overshoot, period);
    default:
        return Family(form, t, [](float u) { return 1.0f - BounceOut(1.0f - u); });
    }
}

} // namespace

float Evaluate(Ease ease, float t, float overshoot, float period)
{
    // The end points are exact whatever the curve's arithmetic gives there.
    if (!(t > 0.0f))
    {
        return 0.0f;
    }
    if (t >= 1.0f)
    {
        return 1.0f;
    }
    if (ease == Ease::Linear)
    {
        return t;
    }
    return Curve(ease, t, overshoot, period);
}

const char* EaseName(Ease ease)
{
    static const char* const NAMES[] = {
        "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
        "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
        "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
        "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
    };
    auto i = static_cast<unsigned>(ease);
    return i < sizeof(NAMES) / sizeof(NAMES[0]) ? NAMES[i] : "?";
}

} // namespace eng

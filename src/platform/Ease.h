#pragma once
// Easing curves as pure functions. `Evaluate` maps a normalized time t in [0, 1] to progress
// (0 at t = 0 and exactly 1 at t = 1; back and elastic curves overshoot in between). `EaseValue`
// is the classic (time, start, change, duration) form.

namespace eng
{

enum class Ease
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Back curves read `overshoot` as their overshoot; elastic curves read it as the amplitude and
// `period` as the period (0: 0.3, the customary value).
constexpr float DEFAULT_OVERSHOOT = 1.70158f;

float Evaluate(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT, float period = 0.0f);

inline float EaseValue(Ease ease, float time, float start, float change, float duration)
{
    return start + change * Evaluate(ease, duration > 0.0f ? time / duration : 1.0f);
}

const char* EaseName(Ease ease);

// A designer-drawn easing curve (progress against normalized time). Tweens keep a pointer to
// it, so the curve must outlive the tweens that use it.
class EaseCurve
{
public:
    virtual ~EaseCurve() = default;
    virtual float Evaluate(float t) const = 0;
};

} // namespace eng

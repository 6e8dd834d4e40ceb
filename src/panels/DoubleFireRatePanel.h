#pragma once
// The short banner played when a watched advertisement has earned the fire-rate boost: it opens,
// shows three bullets and its sparks, closes after a second and hides itself 1.4 s after it
// started. A new call restarts it from the collapsed state.

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

namespace eng
{
class RectTransform;
class Text;
} // namespace eng

namespace game
{

class DoubleFireRatePanel : public eng::Component
{
public:
    static constexpr float OPEN_SECONDS = 0.1f;
    static constexpr float SHOWN_SECONDS = 1.0f;
    static constexpr float LIFETIME_SECONDS = 1.4f;

    eng::RectTransform* mainIMG = nullptr;
    eng::Vec2 oriMainIMGSize{0.0f, 0.0f}; // measured the first time
    eng::Node* bullet1 = nullptr;
    eng::Node* bullet2 = nullptr;
    eng::Node* bullet3 = nullptr;
    eng::Node* particle = nullptr;
    eng::Text* fireRateText = nullptr;

    // Plays the banner once from the collapsed state; it hides itself at the end.
    void DoAnimation();
    void SetBulletsState(bool shown);

private:
    void StartStep();
    void EndStep();
    void StopRunning();

    eng::RoutineHandle routine;
    eng::Tween openTween;
    eng::Tween closeTween;
};

} // namespace game

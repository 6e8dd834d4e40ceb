#pragma once
// Stateless helpers used all over the game: the texts of big gold numbers and of gold per second,
// the soldiers' aiming prediction, panel open and close animations, a start-wait-end routine, the
// wiring of rewarded-advertisement buttons and a few object operations.

#include "core/CurrencyManager.h"
#include "platform/Event.h"
#include "platform/LocalClock.h"
#include "platform/Math.h"
#include "platform/Routine.h"

#include <functional>
#include <optional>
#include <string>

namespace eng
{
class Button;
class Node;
class ParticleSystem;
class Random;
class RectTransform;
} // namespace eng

namespace game
{

// What the aiming spread needs to know of the marketing capture mode.
struct MarketingCaptureState
{
    bool isVideo3 = false; // the third shot (one soldier on round targets) is being staged
};

class Util
{
public:
    // Gold as the player reads it: whole with thousands grouped up to a million, then in units of
    // the previous magnitude with two decimals and its suffix ("1.50M"). Empty when the suffix
    // table has fewer than 3 entries or the number is beyond its largest magnitude.
    static std::string ChangeBigNumberToString(float number);
    static std::string ChangeBigNumberToString(float number, const CurrencyMap& map);
    // Gold per second: the same walk, always whole numbers, and "0" rather than an empty text.
    static std::string ChangeToGPS(float number);
    static std::string ChangeToGPS(float number, const CurrencyMap& map);

    // The number formats of the texts: "#,###" (decimals 0, keepZero false), "#,###.00"
    // (decimals 2) and "#,##0" (keepZero true). The float is first taken to 7 significant digits,
    // then rounded half away from zero, with ',' grouping thousands and '.' before decimals.
    // Infinity and NaN give an empty text.
    static std::string FormatNumber(float value, int decimals, bool keepZero);

    // Where to aim so that a shot of `shotSpeed` meets a target moving at constant velocity, with
    // a random spread drawn from `random` that shrinks as `accuracy` rises (no spread for grenades).
    static eng::Vec3 FirstOrderIntercept(eng::Random& random, eng::Vec3 shooterPosition, eng::Vec3 shooterVelocity,
                                         float shotSpeed, eng::Vec3 targetPosition, eng::Vec3 targetVelocity,
                                         float accuracy, bool grenade);
    // Seconds until the shot meets the target; 0 when it stands still relative to the shooter or
    // cannot be reached.
    static float FirstOrderInterceptTime(float shotSpeed, eng::Vec3 relativePosition, eng::Vec3 relativeVelocity);
    // The marketing capture mode while its manager exists; none in the game.
    static std::optional<MarketingCaptureState> MarketingCaptureMode();

    static void SetYToZero(eng::Node& transform);
    // Seconds from `since` until the clock's now (negative when `since` lies ahead).
    static double CalculateTimeDiff(const eng::LocalClock& clock, const eng::DateTime& since);

    // Calls `start` at once, waits `delay` seconds of game time, then calls `end`. Either may be
    // empty. Run it with Component::StartRoutine; it ends early with its owner.
    static eng::Routine WaitTime(std::function<void()> start, std::function<void()> end, float delay);
    // Deactivates the object, then calls the callback (if any).
    static void DeactivateWithCallback(eng::Node& object, const std::function<void()>& callback);

    // Pops a panel open: scale 0, then to 1 over 0.5 s with an out-back ease, then the callback.
    static void DoOpenPanelAnimation(eng::RectTransform& rect, std::function<void()> callback = nullptr);
    static void DoOpenPanelAnimation(eng::Node& panel, std::function<void()> callback = nullptr);
    // Shrinks a panel to nothing over 0.5 s with an in-back ease; at the end its scale is back to 1
    // (the panel is normally hidden by the callback) and the callback runs.
    static void DOClosePanelAnimation(eng::RectTransform& rect, std::function<void()> callback = nullptr);
    static void DOClosePanelAnimation(eng::Node& panel, std::function<void()> callback = nullptr);

    // Replaces the sprite the button shows while disabled; its other state sprites stay.
    static void ChangeButtonDisableSprite(eng::Button& button, const std::string& sprite);
    // Activates the effect's object if needed and plays the effect again from its start.
    static void PlayParticleSystem(eng::ParticleSystem& system);
    // Makes the button ask for a rewarded advertisement whose reward runs `onSuccess`; without an
    // internet connection (or without the advertisement service) it shows the failure pop-up
    // instead. Returns the listener's id so a panel can remove it again.
    static eng::Subscription AdsButton(eng::Button& button, std::function<void()> onSuccess);
};

} // namespace game

#pragma once
// Plays an AnimatorController on a 3D model's node. Triggers stay set until a transition uses them or
// they are reset; each update takes at most one transition (any-state transitions first, then the
// current state's, in the controller's order), then advances the state's clip by the frame's time
// × `speed` × the state's speed and raises the clip's events whose time it passed: an event at time t
// fires in the update that reaches t (an event at 0 when the state is entered; a looping clip fires its
// events again on every cycle). A non-looping clip that reaches its end goes on to its state's
// `nextOnEnd`, carrying the time left over.
//
// Events go to `onAnimationEvent` and to every active, enabled component on the node that implements
// IAnimationEventHandler (a firing component gets "BulletEvent" at its shots and its end event at the
// end). The node's ModelRenderer (or the first one below it) shows the state: `pose` = state name,
// `poseTime` = seconds into the state. Re-enabling the animator starts again from the default state
// with no trigger set. Unknown triggers are ignored and logged once per name.

#include "platform/AnimatorController.h"
#include "platform/Event.h"
#include "platform/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng
{

class ModelRenderer;

class IAnimationEventHandler
{
public:
    virtual ~IAnimationEventHandler() = default;
    virtual void OnAnimationEvent(const AnimationEvent& animationEvent) = 0;
};

class Animator : public Component
{
public:
    Animator();
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    float speed = 1.0f;           // playback speed; 0 pauses, negative counts as 0
    bool useUnscaledTime = false; // play on real time (views shown while the game is paused)
    // Where warnings go (unknown triggers); standard error by default.
    std::function<void(const std::string&)> log;

    Event<const AnimationEvent&> onAnimationEvent;
    Event<const std::string&> onStateEntered; // the state's name

    void SetController(std::shared_ptr<const AnimatorController> value);
    const AnimatorController* Controller() const { return controller.get(); }

    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    bool IsTriggerSet(const std::string& trigger) const;
    // Switches to a state at once (no transition), `normalizedTime` into its clip.
    void Play(const std::string& stateName, float normalizedTime = 0.0f);

    // Empty when there is no controller.
    const std::string& CurrentStateName() const;
    bool IsInState(const std::string& stateName) const { return state >= 0 && CurrentStateName() == stateName; }
    // Seconds of clip played in the current state, and that over the clip's length (past 1 on loops).
    float StateTime() const { return static_cast<float>(stateTime); }
    float NormalizedTime() const;

    // One update of `seconds` of game time (the frame loop calls it with the frame's time).
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Restart();
    void Enter(int stateIndex, double time);
    bool TakeTransition();
    // Fires the events of the current clip with times in (from, to] (also `from` itself when `fromIncluded`).
    bool FireEvents(double from, double to, bool fromIncluded);
    bool Fire(const AnimationEvent& e);
    void ShowPose();
    ModelRenderer* Renderer() const;
    void Warn(const std::string& trigger);

    std::shared_ptr<const AnimatorController> controller;
    int state = -1;
    double stateTime = 0.0;
    bool startPending = false; // events at the state's start time still to fire
    bool endReached = false;
    std::uint64_t epoch = 0; // changes whenever the state is (re)entered
    bool attached = false;   // OnEnable has run, so the node is known
    std::vector<char> triggerSet;
    int triggersSet = 0; // how many of triggerSet are set
    struct Link
    {
        int from; // -1: any state
        int trigger;
        int to;
        bool toSelf;
    };
    std::vector<Link> links; // the controller's transitions by index
    std::vector<std::string> warned;
};

} // namespace eng

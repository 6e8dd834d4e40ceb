#pragma once
// Designer data of a trigger-driven animation state machine: states, each playing one clip; clips with
// a length, a loop flag and named events at times; transitions taken when a trigger is set (from one
// state, or from any state) and the state each clip goes on to when it ends. Animator.h plays it.
//
// JSON form (resources "Animators/<Name>", data/Animators/<Name>.json):
//   { "name": "Soldier", "defaultState": "Idle", "triggers": ["Aimming", ...],
//     "states": [ { "name": "Shoot", "speed": 1, "next": "Aim",
//                   "clip": { "name": "shoot", "length": 0.8, "loop": false,
//                             "events": [ { "time": 0.3, "function": "BulletEvent", "int": 1 },
//                                         { "time": 0.8, "function": "EndForceShootEvent" } ] } } ],
//     "transitions": [ { "from": "Aim", "trigger": "ForceShoot", "to": "Shoot" },
//                      { "from": "*", "trigger": "Die", "to": "Dead", "canTransitionToSelf": false } ] }
// "from" "*" (or absent) is any state. "next", "speed", "loop", "events", "triggers" and the event
// parameters ("int", "float", "string") are optional. Triggers named by transitions are declared
// implicitly; "triggers" adds names that no transition uses yet.

#include "platform/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng
{

class Resources;

struct AnimationEvent
{
    float time = 0.0f; // seconds into the clip
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

struct AnimationClip
{
    std::string name;
    float length = 1.0f; // seconds at speed 1
    bool loop = false;
    std::vector<AnimationEvent> events; // in time order
};

struct AnimatorState
{
    std::string name;
    AnimationClip clip;
    float speed = 1.0f;    // multiplies the animator's speed
    std::string nextOnEnd; // a non-looping clip goes on to this state at its end; empty: hold the last frame
};

struct AnimatorTransition
{
    std::string from; // empty: any state
    std::string trigger;
    std::string to;
    bool canTransitionToSelf = true; // any-state transitions: may restart the state already playing
};

struct AnimatorController
{
    std::string name;
    std::string defaultState; // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions; // checked in this order, any-state ones first
    std::vector<std::string> triggers;           // every trigger name, after Finish()

    int StateIndex(const std::string& stateName) const;
    int TriggerIndex(const std::string& triggerName) const;
    int DefaultStateIndex() const;
    // Declares the transitions' triggers and puts clip events in time order.
    void Finish();
    // Empty when the controller is sound; otherwise what is wrong (unknown state names, no states,
    // non-positive clip lengths, events outside their clip).
    std::string Validate() const;

    // Parses and validates; on failure returns none and says why in `error`.
    static std::optional<AnimatorController> FromJson(const Json& json, std::string& error);
    // Loads "Animators/<name>" from the resources; on failure returns null and says why in `error`.
    static std::shared_ptr<const AnimatorController> Load(const Resources& resources, const std::string& name,
                                                          std::string& error);
};

} // namespace eng

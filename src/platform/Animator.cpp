/*
 * Plays a controller's states over time, firing clip events and handing the pose to a model
 * renderer. Triggers set by callers wait until the next Advance, which takes at most one
 * transition and then spends the elapsed time, running through finished clips into their following
 * states. Enter is the single way into a state and raises a counter, epoch. Event handlers may
 * change the state in the middle of an update, and Fire compares the counter before and after them
 * so that the old state's work stops.
 */
#include "platform/Animator.h"

#include "platform/Engine.h"
#include "platform/ModelRenderer.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace eng
{

namespace
{
constexpr int MAX_STATES_PER_UPDATE = 16; // chains of zero-length hops end here
constexpr double MAX_CYCLES_PER_UPDATE = 64.0;
// Gives CurrentStateName something lasting to refer to when no state is active.
const std::string NO_STATE;
} // namespace

Animator::Animator()
{
    ReceiveUpdates();
}

Animator::Animator(std::shared_ptr<const AnimatorController> value) : Animator()
{
    SetController(std::move(value));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> value)
{
    controller = std::move(value);
    // Trigger flags are kept by index, so they are sized anew for each controller, and the count
    // of set ones starts again with them.
    triggerSet.assign(controller ? controller->triggers.size() : 0, 0);
    triggersSet = 0;
    links.clear();
    if (controller)
    {
        for (const AnimatorTransition& t : controller->transitions)
        {
            // Names are turned into indexes once here, so updates compare numbers. A transition
            // with an empty source name gets -1, which TakeTransition reads as any state.
            links.push_back({t.from.empty() ? -1 : controller->StateIndex(t.from), controller->TriggerIndex(t.trigger),
                             controller->StateIndex(t.to), t.canTransitionToSelf});
        }
    }
    // Before the first enable there is nothing to restart; OnEnable will enter the default state.
    if (attached)
    {
        Restart();
    }
}

// Each enable starts over in the default state with all triggers cleared.
void Animator::OnEnable()
{
    attached = true;
    Restart();
}

void Animator::Restart()
{
    triggerSet.assign(controller ? controller->triggers.size() : 0, 0);
    triggersSet = 0;
    state = -1;
    if (controller && !controller->states.empty())
    {
        Enter(controller->DefaultStateIndex(), 0.0);
    }
}

void Animator::Update()
{
    const Time& t = GetEngine().time;
    Advance(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void Animator::SetTrigger(const std::string& trigger)
{
    int i = controller ? controller->TriggerIndex(trigger) : -1;
    if (i < 0 || static_cast<std::size_t>(i) >= triggerSet.size())
    {
        Warn(trigger);
        return;
    }
    char& set = triggerSet[static_cast<std::size_t>(i)];
    // Counts distinct set triggers, so setting one twice adds 1 only. TakeTransition relies on
    // this count being exact to skip its search.
    triggersSet += set == 0 ? 1 : 0;
    set = 1;
}

void Animator::ResetTrigger(const std::string& trigger)
{
    int i = controller ? controller->TriggerIndex(trigger) : -1;
    if (i < 0 || static_cast<std::size_t>(i) >= triggerSet.size())
    {
        Warn(trigger);
        return;
    }
    char& set = triggerSet[static_cast<std::size_t>(i)];
    triggersSet -= set != 0 ? 1 : 0;
    set = 0;
}

bool Animator::IsTriggerSet(const std::string& trigger) const
{
    int i = controller ? controller->TriggerIndex(trigger) : -1;
    return i >= 0 && static_cast<std::size_t>(i) < triggerSet.size() && triggerSet[static_cast<std::size_t>(i)] != 0;
}

void Animator::Play(const std::string& stateName, float normalizedTime)
{
    int i = controller ? controller->StateIndex(stateName) : -1;
    if (i < 0)
    {
        Warn("state " + stateName);
        return;
    }
    // The normalized time is a share of the clip: 0.5 in a clip of 2 seconds starts at 1.0.
    // Negative values start at 0.
    Enter(i, static_cast<double>(std::max(0.0f, normalizedTime)) *
                 controller->states[static_cast<std::size_t>(i)].clip.length);
}

const std::string& Animator::CurrentStateName() const
{
    return state >= 0 ? controller->states[static_cast<std::size_t>(state)].name : NO_STATE;
}

float Animator::NormalizedTime() const
{
    if (state < 0)
    {
        return 0.0f;
    }
    // A looping clip's time is not wrapped, so 5 seconds into a clip of 2 gives 2.5: two full
    // rounds and a half.
    return static_cast<float>(stateTime / controller->states[static_cast<std::size_t>(state)].clip.length);
}

void Animator::Enter(int stateIndex, double time)
{
    state = stateIndex;
    stateTime = time;
    // Lets an event placed exactly at the entry time fire in the first step, which would otherwise
    // count as already passed.
    startPending = true;
    endReached = false;
    // Rises even when the same state is entered again, a change that the state index alone would
    // not show.
    ++epoch;
    if (attached)
    {
        ShowPose();
    }
    // Raised last, when the new state is fully set up, because a listener may itself call Play.
    onStateEntered.Raise(controller->states[static_cast<std::size_t>(state)].name);
}

bool Animator::TakeTransition()
{
    if (triggersSet == 0)
    {
        return false; // every transition waits for a trigger: most updates have none to take
    }
    // Any-state transitions win over the current state's own.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const Link& l : links)
        {
            bool fromHere = pass == 0 ? l.from == -1 : l.from == state;
            if (!fromHere || l.trigger < 0 || l.to < 0 || triggerSet[static_cast<std::size_t>(l.trigger)] == 0)
            {
                continue;
            }
            // An any-state transition into the state already playing is passed over unless it
            // allows that, and its trigger stays set.
            if (pass == 0 && l.to == state && !l.toSelf)
            {
                continue;
            }
            // The trigger is used up before Enter, whose listeners may set it again for a later
            // update.
            triggerSet[static_cast<std::size_t>(l.trigger)] = 0;
            --triggersSet;
            Enter(l.to, 0.0);
            return true;
        }
    }
    return false;
}

void Animator::Advance(float seconds)
{
    if (!controller || state < 0)
    {
        return;
    }
    auto keep = controller; // a handler may swap the controller while its events fire
    // Taken before time is spent, so the new state receives the whole step.
    TakeTransition();
    double play = static_cast<double>(seconds) * std::max(0.0f, speed);
    for (int hop = 0; hop < MAX_STATES_PER_UPDATE; ++hop)
    {
        const AnimatorState& s = keep->states[static_cast<std::size_t>(state)];
        const double rate = std::max(0.0f, s.speed);
        const double len = s.clip.length;
        const double from = stateTime;
        const double to = from + play * rate;
        // The step ends here if the clip loops, is already held at its end or does not reach it.
        // Landing exactly on the length counts as reaching the end.
        if (s.clip.loop || endReached || to < len)
        {
            bool fire = !endReached;
            stateTime = endReached ? from : to;
            if (fire && !FireEvents(from, to, startPending))
            {
                return; // a handler changed the state
            }
            startPending = false;
            break;
        }
        // Time stops at the clip's length, so events up to and including the end fire before the
        // next state is entered.
        stateTime = len;
        if (!FireEvents(from, len, startPending))
        {
            return;
        }
        startPending = false;
        endReached = true;
        int next = s.nextOnEnd.empty() ? -1 : keep->StateIndex(s.nextOnEnd);
        if (next < 0)
        {
            break;
        }
        // Passes on the unused time with this state's rate taken out. From 0.8 in a clip of 1
        // second at rate 2, a step of 0.3 would reach 1.4; the 0.4 beyond is 0.2 seconds for the
        // next state.
        play = rate > 0.0 ? (to - len) / rate : 0.0;
        Enter(next, 0.0);
    }
    ShowPose();
}

// Fires events after from and up to and including to, so one lying on the border of two updates
// fires once. Returns false when a handler changed the state or switched the animator off.
bool Animator::FireEvents(double from, double to, bool fromIncluded)
{
    const AnimationClip& clip = controller->states[static_cast<std::size_t>(state)].clip;
    if (clip.events.empty())
    {
        return true;
    }
    const double len = clip.length;
    // Steps through each round the span touches. With length 2 and a span from 1.5 to 4.2, rounds
    // 0 to 2 are tried, and an event at 0.5 fires once, at 2.5.
    double firstCycle = clip.loop ? std::floor(from / len) : 0.0;
    double lastCycle = clip.loop ? std::floor(to / len) : 0.0;
    // Bounds the work after a very long step: with the last round at 100, the search starts no
    // earlier than round 36.
    firstCycle = std::max(firstCycle, lastCycle - MAX_CYCLES_PER_UPDATE);
    for (double k = firstCycle; k <= lastCycle; k += 1.0)
    {
        for (const AnimationEvent& e : clip.events)
        {
            double t = k * len + e.time;
            bool after = t > from || (fromIncluded && t >= from);
            if (after && t <= to && !Fire(e))
            {
                return false;
            }
        }
    }
    return true;
}

bool Animator::Fire(const AnimationEvent& e)
{
    const std::uint64_t before = epoch;
    onAnimationEvent.Raise(e);
    if (epoch != before || !IsActiveAndEnabled())
    {
        return false;
    }
    Node& n = GetNode();
    // Walks by index and reads the size each time, since a handler may add or remove components on
    // this node.
    for (std::size_t k = 0; k < n.Components().size(); ++k)
    {
        Component* c = n.Components()[k].get();
        auto* h = Node::CastComponent<IAnimationEventHandler>(c);
        if (h == nullptr || !c->IsActiveAndEnabled())
        {
            continue;
        }
        h->OnAnimationEvent(e);
        if (epoch != before || !IsActiveAndEnabled())
        {
            return false;
        }
    }
    return true;
}

ModelRenderer* Animator::Renderer() const
{
    return GetNode().GetComponentInChildren<ModelRenderer>(true);
}

void Animator::ShowPose()
{
    if (state < 0)
    {
        return;
    }
    if (ModelRenderer* r = Renderer())
    {
        const std::string& name = controller->states[static_cast<std::size_t>(state)].name;
        if (r->pose != name)
        {
            r->pose = name;
        }
        // Passed on in seconds and not as a share of the clip; for a loop it can exceed the clip's
        // length.
        r->poseTime = static_cast<float>(stateTime);
    }
}

void Animator::Warn(const std::string& trigger)
{
    // Each name is reported once per animator, so a call repeated every frame does not flood the
    // log.
    if (std::find(warned.begin(), warned.end(), trigger) != warned.end())
    {
        return;
    }
    warned.push_back(trigger);
    std::string line =
        (attached ? GetNode().name : std::string("?")) + ": the animator has no \"" + trigger + "\"; ignored";
    // A log function, if set, takes the line in place of the error stream.
    if (log)
    {
        log(line);
    }
    else
    {
        std::cerr << line << '\n';
    }
}

} // namespace eng

/*
 * Turns a JSON document into a checked controller and answers name lookups on it. FromJson fills a
 * local object from the header fields, states, transitions and declared triggers, runs Finish and
 * Validate on it, and returns it only if Validate finds nothing wrong. Load puts resource reading
 * and text parsing in front of that and prefixes failures with the resource's description. The
 * readers share one error string, and the first one to return false stops the chain with its
 * message in place.
 */
#include "platform/AnimatorController.h"

#include "platform/Resources.h"

#include <algorithm>
#include <type_traits>

namespace eng
{

// States that share a name resolve to the first one. The -1 for an unknown name is what Validate
// tests references against.
int AnimatorController::StateIndex(const std::string& stateName) const
{
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        if (states[i].name == stateName)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Also serves as the duplicate check wherever a name is about to be added to `triggers`.
int AnimatorController::TriggerIndex(const std::string& triggerName) const
{
    for (std::size_t i = 0; i < triggers.size(); ++i)
    {
        if (triggers[i] == triggerName)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::DefaultStateIndex() const
{
    if (states.empty())
    {
        return -1;
    }
    // An unknown default name falls back to state 0, so any controller with states yields a usable
    // index, even one that Validate has not passed.
    int i = defaultState.empty() ? 0 : StateIndex(defaultState);
    return i >= 0 ? i : 0;
}

void AnimatorController::Finish()
{
    // New names go after those already listed, so existing indices stay put: triggers {A} with
    // transitions on B, A, B become {A, B}. Empty names are skipped here and reported by Validate.
    for (const AnimatorTransition& t : transitions)
    {
        if (!t.trigger.empty() && TriggerIndex(t.trigger) < 0)
        {
            triggers.push_back(t.trigger);
        }
    }
    for (AnimatorState& s : states)
    {
        // The sort must be stable so that events at the same time keep their authored order.
        std::stable_sort(s.clip.events.begin(), s.clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
}

// Stops at the first problem, so a controller with several faults reports them one at a time.
std::string AnimatorController::Validate() const
{
    const std::string who = "animator controller \"" + name + "\": ";
    if (states.empty())
    {
        return who + "has no states";
    }
    if (!defaultState.empty() && StateIndex(defaultState) < 0)
    {
        return who + "default state \"" + defaultState + "\" does not exist";
    }
    for (const AnimatorState& s : states)
    {
        // Written as a negated comparison so that a NaN length is rejected along with zero and
        // negative ones.
        if (!(s.clip.length > 0.0f))
        {
            return who + "state \"" + s.name + "\": clip length must be above 0";
        }
        if (!s.nextOnEnd.empty() && StateIndex(s.nextOnEnd) < 0)
        {
            return who + "state \"" + s.name + "\": next state \"" + s.nextOnEnd + "\" does not exist";
        }
        for (const AnimationEvent& e : s.clip.events)
        {
            // Both ends are allowed: in a clip of length 0.8 an event at 0 or at 0.8 passes, one
            // at 0.9 does not.
            if (e.time < 0.0f || e.time > s.clip.length)
            {
                return who + "state \"" + s.name + "\": event \"" + e.functionName + "\" lies outside its clip";
            }
        }
    }
    for (const AnimatorTransition& t : transitions)
    {
        if (t.trigger.empty())
        {
            return who + "a transition to \"" + t.to + "\" has no trigger";
        }
        // An empty `from` stands for any state and skips the lookup, while `to` must resolve to a
        // state.
        if (StateIndex(t.to) < 0 || (!t.from.empty() && StateIndex(t.from) < 0))
        {
            return who + "transition on \"" + t.trigger + "\" names an unknown state";
        }
    }
    return {};
}

namespace
{

// Reads an optional field of the expected kind; a field of another kind is an error.
template <typename T>
bool ReadField(const Json& obj, const char* key, T& out, std::string& error, const std::string& where)
{
    auto it = obj.find(key);
    // A missing or null key leaves `out` untouched, so the struct's own default stands: a state
    // without "speed" keeps 1.
    if (it == obj.end() || it->is_null())
    {
        return true;
    }
    bool ok = false;
    if constexpr (std::is_same_v<T, std::string>)
    {
        ok = it->is_string();
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        ok = it->is_boolean();
    }
    else
    {
        // Integer and fractional JSON numbers both pass, so a float field may be written as 1.
        ok = it->is_number();
    }
    if (!ok)
    {
        error = where + ": \"" + key + "\" has the wrong type";
        return false;
    }
    out = it->get<T>();
    return true;
}

// Fills `clip` in place and may leave it half read on failure; the callers then drop the whole
// controller.
bool ReadClip(const Json& j, AnimationClip& clip, std::string& error, const std::string& where)
{
    if (!j.is_object())
    {
        error = where + ": \"clip\" must be an object";
        return false;
    }
    if (!ReadField(j, "name", clip.name, error, where) || !ReadField(j, "length", clip.length, error, where) ||
        !ReadField(j, "loop", clip.loop, error, where))
    {
        return false;
    }
    auto events = j.find("events");
    // Absent means no events, but unlike the fields above an explicit null is not treated as
    // absent: it fails the array check below.
    if (events == j.end())
    {
        return true;
    }
    if (!events->is_array())
    {
        error = where + ": \"events\" must be an array";
        return false;
    }
    for (const Json& ej : *events)
    {
        AnimationEvent e;
        if (!ej.is_object() || !ReadField(ej, "time", e.time, error, where) ||
            !ReadField(ej, "function", e.functionName, error, where) ||
            !ReadField(ej, "int", e.intParameter, error, where) ||
            !ReadField(ej, "float", e.floatParameter, error, where) ||
            !ReadField(ej, "string", e.stringParameter, error, where))
        {
            // A failed ReadField has already written its message, so an empty string here means
            // the element was not an object. This relies on `error` being empty on entry, which
            // FromJson ensures.
            if (error.empty())
            {
                error = where + ": an event must be an object";
            }
            return false;
        }
        clip.events.push_back(std::move(e));
    }
    return true;
}

bool ReadStates(const Json& json, AnimatorController& c, std::string& error)
{
    auto states = json.find("states");
    if (states == json.end() || !states->is_array())
    {
        error = "animator controller \"" + c.name + "\": \"states\" must be an array";
        return false;
    }
    for (const Json& sj : *states)
    {
        AnimatorState s;
        // The state's name is not read yet, so messages identify it by its zero-based position:
        // the third state is "state 2".
        std::string where = "animator controller \"" + c.name + "\", state " + std::to_string(c.states.size());
        // The lookup of "clip" further down relies on this check having found the key.
        if (!sj.is_object() || !sj.contains("clip"))
        {
            error = where + ": a state must be an object with a \"clip\"";
            return false;
        }
        if (!ReadField(sj, "name", s.name, error, where) || !ReadField(sj, "speed", s.speed, error, where) ||
            !ReadField(sj, "next", s.nextOnEnd, error, where) || !ReadClip(sj["clip"], s.clip, error, where))
        {
            return false;
        }
        c.states.push_back(std::move(s));
    }
    return true;
}

bool ReadTransitions(const Json& json, AnimatorController& c, std::string& error)
{
    auto list = json.find("transitions");
    if (list == json.end())
    {
        return true;
    }
    const std::string where = "animator controller \"" + c.name + "\", transitions";
    if (!list->is_array())
    {
        error = where + " must be an array";
        return false;
    }
    for (const Json& tj : *list)
    {
        AnimatorTransition t;
        if (!tj.is_object() || !ReadField(tj, "from", t.from, error, where) ||
            !ReadField(tj, "trigger", t.trigger, error, where) || !ReadField(tj, "to", t.to, error, where) ||
            !ReadField(tj, "canTransitionToSelf", t.canTransitionToSelf, error, where))
        {
            if (error.empty())
            {
                error = where + ": a transition must be an object";
            }
            return false;
        }
        // "*" and a missing "from" end up as the same empty string, the only form Validate knows
        // for any state. A state actually named "*" therefore cannot be a transition's source.
        if (t.from == "*")
        {
            t.from.clear();
        }
        c.transitions.push_back(std::move(t));
    }
    return true;
}

} // namespace

std::optional<AnimatorController> AnimatorController::FromJson(const Json& json, std::string& error)
{
    // Text left over from an earlier call would make the readers' empty-error tests skip their own
    // message.
    error.clear();
    AnimatorController c;
    if (!json.is_object())
    {
        error = "animator controller: the document must be an object";
        return std::nullopt;
    }
    // The name is read first because the later messages quote it; the short-circuit order
    // guarantees that it is set by then.
    if (!ReadField(json, "name", c.name, error, "animator controller") ||
        !ReadField(json, "defaultState", c.defaultState, error, "animator controller \"" + c.name + "\"") ||
        !ReadStates(json, c, error) || !ReadTransitions(json, c, error))
    {
        return std::nullopt;
    }
    auto triggers = json.find("triggers");
    if (triggers != json.end())
    {
        if (!triggers->is_array())
        {
            error = "animator controller \"" + c.name + "\": \"triggers\" must be an array of names";
            return std::nullopt;
        }
        for (const Json& t : *triggers)
        {
            if (!t.is_string())
            {
                error = "animator controller \"" + c.name + "\": \"triggers\" must be an array of names";
                return std::nullopt;
            }
            // Repeated names are dropped, keeping the first position.
            if (c.TriggerIndex(t.get<std::string>()) < 0)
            {
                c.triggers.push_back(t.get<std::string>());
            }
        }
    }
    // Comes after the declared list so that those names take the lowest indices: "triggers"
    // ["Run"] plus a transition on "Die" gives Run 0 and Die 1.
    c.Finish();
    error = c.Validate();
    if (!error.empty())
    {
        return std::nullopt;
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const Resources& resources, const std::string& name,
                                                                   std::string& error)
{
    const std::string path = "Animators/" + name;
    std::string why;
    std::optional<std::string> text = resources.Load(path, &why);
    if (!text)
    {
        error = resources.Describe(path) + ": missing (" + why + ")";
        return nullptr;
    }
    std::optional<Json> json = ParseJson(*text, &why);
    if (!json)
    {
        error = resources.Describe(path) + ": " + why;
        return nullptr;
    }
    std::optional<AnimatorController> c = FromJson(*json, error);
    if (!c)
    {
        // FromJson's message is read into the new string before the assignment replaces it.
        error = resources.Describe(path) + ": " + error;
        return nullptr;
    }
    // The controller is moved into a shared const object, so its holders can share it but not
    // change it through this pointer.
    return std::make_shared<const AnimatorController>(std::move(*c));
}

} // namespace eng

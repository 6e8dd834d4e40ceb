#pragma once
// A member of a swap group: several targets share one place and one of them stands at a time.

namespace game
{

class SwappableTargets
{
public:
    virtual ~SwappableTargets() = default;
    // Comes back after its respawn interval (not while a tournament is on).
    virtual void SwapIn() = 0;
    // Health, origin and the exists list, for the group's first member.
    virtual void Init() = 0;
};

} // namespace game

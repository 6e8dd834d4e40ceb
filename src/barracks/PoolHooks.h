#pragma once
// What the pools need of the objects they lend. The components that implement these already have a
// base of their own (a grid soldier and the boxes are placeables, a special target is a moving
// target), so these are plain interfaces the pools find on a member's node. A member without one is
// pooled all the same; it simply has nothing to prepare.

#include <string>

namespace eng
{
class Graphic;
class Node;
} // namespace eng

namespace game
{

// A grid soldier: the picture that draws it. On return its tweens are stopped and it is shown opaque
// white again, so a soldier that was fading or flashing comes back clean.
class PooledSoldierUI
{
public:
    virtual ~PooledSoldierUI() = default;
    virtual eng::Graphic* PooledVisual() = 0;
};

// A free box: the level index of the soldier inside, set every time one is handed out.
class PooledFreeBox
{
public:
    virtual ~PooledFreeBox() = default;
    virtual void SetFreeBoxLevel(int level) = 0;
};

// A special target: prepared for a run each time it is handed out; its visible model is shown again
// when a used one comes back into play.
class PooledSpecialTarget
{
public:
    virtual ~PooledSpecialTarget() = default;
    virtual void Initialize(bool isUI) = 0;
    virtual eng::Node* PooledVisuals() = 0;
};

// A floating income text: shows the text and floats away; it gives itself back to the pool.
class PooledIncomeText
{
public:
    virtual ~PooledIncomeText() = default;
    virtual void PopulateIncomeData(const std::string& text) = 0;
};

} // namespace game

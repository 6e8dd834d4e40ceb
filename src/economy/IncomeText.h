#pragma once
// The small gold label that rises over a paying shooting spot: "<sprite=0> " and the amount, it
// floats up a little, fades and gives itself back to the object pool. Its node is a world-space
// canvas placed at the spot.

#include "barracks/PoolHooks.h"
#include "platform/Node.h"

#include <string>

namespace eng
{
class Text;
}

namespace game
{

class IncomeText : public eng::Component, public PooledIncomeText
{
public:
    static constexpr float RISE = 0.2f;        // world units
    static constexpr float RISE_SPEED = 1.0f;  // world units per second
    static constexpr float FADE_DELAY = 0.35f; // seconds after the rise
    static constexpr float FADE_DURATION = 0.5f;

    eng::Text* incomeText = nullptr;

    void PopulateIncomeData(const std::string& text) override;

private:
    void Fade();
    void Finish();
};

} // namespace game

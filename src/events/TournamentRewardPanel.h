#pragma once
// After a round: the reward panel slides in where the round panel was, fills its badge, counts up
// the gold the round paid (already in the purse) to the looping coin sound, then offers to double
// it for a watched advertisement or to go on. Either way the tournament ends. A doubling pays the
// round's gold once more, in two halves as the coins fly, exactly once per round, whenever the
// advertisement reports it watched.

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Routine.h"

#include <memory>

namespace eng
{
class Button;
class Image;
class RectTransform;
class Text;
} // namespace eng

namespace game
{

class CoinAnimation;

class TournamentRewardPanel : public eng::Component
{
public:
    static constexpr float WIN_COUNT_SECONDS = 1.5f;
    static constexpr float LOSS_COUNT_SECONDS = 1.0f;

    eng::Image* rewardIMG = nullptr;
    eng::RectTransform* rewardRect = nullptr;
    eng::Text* rewardText = nullptr;
    eng::Button* adsButton = nullptr;
    eng::Button* nextButton = nullptr;
    CoinAnimation* coinAnimation = nullptr;
    eng::RectTransform* myRect = nullptr;
    eng::Vec2 rewardRecOriPos;
    float goldAmtEarning = 0.0f;

    // Start-up: remembers the resting places and wires the two buttons.
    void Initialize();
    void StartSequence(float goldAmt, bool win);
    void ResetPanel();
    // The buttons are up (the count-up has ended).
    bool Counting() const { return counting; }

protected:
    void OnDestroy() override;

private:
    // One round's reward: the doubling pays it once.
    struct Showing
    {
        float gold = 0.0f;
        bool doubled = false;
    };
    eng::Routine CountUpRoutine(float goldAmt, bool win);
    void Double(const std::shared_ptr<Showing>& showing);
    void Next();
    void EndTournament();

    std::shared_ptr<Showing> current;
    eng::RoutineHandle countRoutine;
    bool counting = false;
    eng::Subscription adListener;
    eng::Subscription nextListener;
};

} // namespace game

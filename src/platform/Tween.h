#pragma once
// Tween engine. Placeholder interface, completed in Tween*.{h,cpp}.

namespace eng
{
class Node;

class TweenEngine
{
public:
    void SetCapacity(int tweens, int sequences)
    {
        tweenCapacity = tweens;
        sequenceCapacity = sequences;
    }
    void Update(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
    void OnNodeDestroyed(const Node* /*node*/) {}
    int tweenCapacity = 200;
    int sequenceCapacity = 50;
};
} // namespace eng

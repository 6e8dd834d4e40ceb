#pragma once
// Arranges a panel of hand-placed cells as they arrive one at a time (5 to 15 of them): each count
// moves the cells from where the previous count left them. Counts outside 5..15 change nothing;
// after the fifteenth cell the component switches itself off. The barracks grid itself uses the
// flow layout; this serves panels laid out by hand.

#include "platform/Node.h"

#include <cstddef>
#include <vector>

namespace eng
{
class RectTransform;
}

namespace game
{

class CustomGridLayout : public eng::Component
{
public:
    CustomGridLayout() { ReceiveUpdates(); }

    // Arranges the first `count` children for that count.
    void Arrange(std::size_t count);

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<eng::RectTransform*> Cells() const;
    std::size_t arranged = 0; // the child count already arranged for
};

} // namespace game

#pragma once
// A gift box in a grid cell: drops in when spawned and opens into a soldier when tapped.

#include "barracks/Placeable.h"
#include "platform/Ease.h"
#include "platform/ui/EventHandlers.h"

namespace eng
{
class Node;
class RectTransform;
} // namespace eng

namespace game
{

class GiftBox : public Placeable, public eng::IPointerClickHandler
{
public:
    eng::Node* glow = nullptr; // particle effects; their start size follows the cell
    eng::Node* pulse = nullptr;
    eng::RectTransform* fingerDummyPos = nullptr;    // where the tutorial points
    eng::Ease animationGraph = eng::Ease::OutBounce; // ease of the drop-in (designer-set)
    float glowStartSize = 0.0f;                      // start size of the two effects, canvas units
    float pulseStartSize = 0.0f;

    // The visual starts 40 units up and falls back to its place over 0.5 s.
    void DoSpawnAnimation();
    void ResizeItem(float size) override;
    void OnPointerClick(eng::PointerEventData& eventData) override;

protected:
    void Awake() override;
};

} // namespace game

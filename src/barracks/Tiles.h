#pragma once
// One cell of the merge grid. Holds at most one item; putting an item in (the ItemInPlace write)
// re-parents it under the cell, sizes it to the cell and shows the level badge of a soldier. While
// a soldier is dragged, the cells of soldiers of the same level light up and the one under the
// finger shows the hover background.

#include "platform/Node.h"
#include "platform/ui/EventHandlers.h"

namespace eng
{
class Image;
class LayoutElement;
class Node;
class RectTransform;
class Text;
} // namespace eng

namespace game
{

class Placeable;

class Tiles : public eng::Component, public eng::IPointerEnterHandler, public eng::IPointerExitHandler
{
public:
    bool isTaken = false;
    Placeable* itemInPlace = nullptr;
    eng::RectTransform* tileRectTransform = nullptr;
    eng::Node* soldierLevelBadge = nullptr; // shows the level number
    eng::Node* soldierLevelColor = nullptr; // its image is tinted with the level colour
    eng::Text* soldierLevelBadgeText = nullptr;
    eng::LayoutElement* layoutElement = nullptr; // preferred size for the flow layout
    eng::Image* tileImage = nullptr;             // the cell background
    eng::Image* soldierBadgeIMG = nullptr;       // image of soldierLevelColor

    bool IsTaken() const { return isTaken; }
    void SetIsTaken(bool value) { isTaken = value; }

    virtual Placeable* ItemInPlace() const { return itemInPlace; }
    // None empties the cell; an item is moved into it (see the class comment).
    virtual void SetItemInPlace(Placeable* value);

    void OnPointerEnter(eng::PointerEventData& eventData) override;
    void OnPointerExit(eng::PointerEventData& eventData) override;

protected:
    // Start hook: caches the rectangle, the background and the badge image.
    void Start() override;
    // The references above, filled from the node when the scene left them empty.
    void CacheParts();
};

} // namespace game

#pragma once
// Base of everything that sits in a grid cell: a soldier, a gift box or a free box. The object's own
// image is its touch target; a child draws the item.

#include "platform/Node.h"

namespace eng
{
class Image;
class RectTransform;
} // namespace eng

namespace game
{

class Tiles;

class Placeable : public eng::Component
{
public:
    Tiles* ownTile = nullptr;                            // the cell holding the item, or none
    eng::RectTransform* colliderRectTransform = nullptr; // the item's own rectangle
    eng::Image* colliderImage = nullptr;                 // the item's own image: the touch target
    eng::RectTransform* visualRectTransform = nullptr;   // the child that draws the item
    eng::Image* visualImage = nullptr;

    Tiles* OwnTile() const { return ownTile; }
    void SetOwnTile(Tiles* tile) { ownTile = tile; }

    // Makes the touch rectangle `size` × `size` canvas units.
    virtual void ResizeItem(float size);
    // The same with width and height apart (the barracks' readjustment).
    void ResizeItem(float x, float y);

protected:
    // Creation hook: caches the object's own rectangle and image.
    void Awake() override;
};

} // namespace game

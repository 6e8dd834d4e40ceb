/*
 * Caches a grid item's rectangles and images, and sizes its touch rectangle.
 */
#include "barracks/Placeable.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game
{

void Placeable::Awake()
{
    colliderRectTransform = GetNode().GetComponent<eng::RectTransform>();
    colliderImage = GetNode().GetComponent<eng::Image>();
    // A visual image assigned beforehand skips this lookup, so visualRectTransform then keeps
    // whatever it was given.
    if (visualImage == nullptr)
    {
        if (eng::Node* visual = GetNode().Find("Visual"))
        {
            visualImage = visual->GetComponent<eng::Image>();
            visualRectTransform = visual->GetComponent<eng::RectTransform>();
        }
    }
}

void Placeable::ResizeItem(float size)
{
    ResizeItem(size, size);
}

void Placeable::ResizeItem(float x, float y)
{
    // The item's own rectangle is resized; the child's is not written here.
    if (colliderRectTransform != nullptr)
    {
        colliderRectTransform->sizeDelta = {x, y};
    }
}

} // namespace game

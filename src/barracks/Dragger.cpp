#include "barracks/Dragger.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game
{

void Dragger::Awake()
{
    if (draggerRectTransform == nullptr)
    {
        draggerRectTransform = GetNode().GetComponent<eng::RectTransform>();
    }
    if (draggerImage == nullptr)
    {
        draggerImage = GetNode().GetComponent<eng::Image>();
    }
    // The ghost sits over everything under the finger; it must never catch the drop itself.
    if (draggerImage != nullptr)
    {
        draggerImage->raycastTarget = false;
    }
}

void Dragger::Show(bool shown)
{
    GetNode().SetActive(shown);
}

} // namespace game

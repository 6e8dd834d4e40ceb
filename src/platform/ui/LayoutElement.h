#pragma once
// Overrides the sizes a layout group reads for this element. A negative value means "not set":
// the element then reports what its own layout group computes (0 without one). ignoreLayout
// takes the element out of its parent's layout altogether.

#include "platform/Node.h"
#include "platform/ui/UiStamp.h"

namespace eng
{

class LayoutElement : public Component
{
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f; // share of leftover space, relative to the siblings' shares
    float flexibleHeight = -1.0f;

    ~LayoutElement() override { UiStamp::Bump(); }

protected:
    void OnAttach() override { UiStamp::Bump(); }
    void OnDestroy() override { UiStamp::Bump(); }
};

} // namespace eng

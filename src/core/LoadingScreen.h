#pragma once
// The full-screen loading screen's progress bar: each time the screen is shown the bar starts
// empty and fills over `fillSeconds`, then stays full until the screen is hidden.

#include "platform/Node.h"

namespace eng
{
class Image;
}

namespace game
{

class LoadingScreen : public eng::Component
{
public:
    eng::Image* progressBar = nullptr; // a horizontally filled image
    float fillSeconds = 1.25f;         // the start-up showing's length

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace game

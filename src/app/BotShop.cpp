#include "app/Bot.h"
#include "app/BotView.h"

namespace app
{

// The shop panels. The greedy bot takes every VIP tier offered (they are free); the others close
// the VIP panel like any other pop-up.
bool Bot::DecideShop(const ScreenView& view, double now, double& settle)
{
    if (strategy == Strategy::Greedy)
    {
        settle = DECIDE_SECONDS;
        if (Press(view, now, "VipBuyButton"))
        {
            return true;
        }
        // The away panel's offer opens the VIP panel.
        if (view.Tappable("VipBuyButton") == nullptr && Press(view, now, "VipButton"))
        {
            return true;
        }
    }
    return false;
}

} // namespace app

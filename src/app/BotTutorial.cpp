// The bot's part in the tutorial's guides: a guide covers the game and waits for its own button.

#include "app/Bot.h"
#include "app/BotView.h"

namespace app
{

bool Bot::DecideTutorial(const ScreenView& view, double now)
{
    // The delete guide points at the trash can and holds the game until its OK is pressed.
    return Press(view, now, "DeleteOkButton");
}

} // namespace app

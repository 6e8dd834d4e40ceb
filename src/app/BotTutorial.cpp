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

bool Bot::DecideTutorialGuides(const ScreenView& view, double now)
{
    // A guide's pointer covers the game with only its stand-in free.
    if (Press(view, now, "DummyTournamentButton"))
    {
        tournamentGuideOpened = true;
        return true;
    }
    if (Press(view, now, "DummyGalleryButton"))
    {
        galleryGuideOpened = true;
        return true;
    }
    // The ladder it opened is left by play; the gallery by its exit, once it is fully open.
    if (tournamentGuideOpened && Press(view, now, "PlayButton"))
    {
        tournamentGuideOpened = false;
        return true;
    }
    if (galleryGuideOpened && Press(view, now, "GalleryCloseButton"))
    {
        galleryGuideOpened = false;
        return true;
    }
    return false;
}

} // namespace app

// The bot's part in the tutorial: while a finger guides the player, the bot does what it shows,
// the tap on the pointed element or the drag from the demonstrated soldier to its target.

#include "app/Bot.h"
#include "app/BotView.h"
#include "app/ScreenReader.h"
#include "platform/Node.h"
#include "platform/ui/Button.h"
#include "tutorial/TutorialManager.h"

namespace app
{

namespace
{
// Whether a pointed element can be acted on now: it shows, takes taps when it is a button, and a
// tap at its centre reaches it (no pop-up over it).
bool Actionable(const ScreenView& view, const Element& e)
{
    const auto* button = e.node->GetComponent<eng::Button>();
    if (button != nullptr && !e.interactable)
    {
        return false;
    }
    return !view.reaches || view.reaches(e);
}
} // namespace

bool Bot::DecideTutorial(const ScreenView& view, double now, double& settle)
{
    // The delete guide points at the trash can and holds the game until its OK is pressed.
    if (Press(view, now, "DeleteOkButton"))
    {
        return true;
    }
    const game::TutorialManager* tutorial = game::TutorialManager::TryGet();
    if (tutorial == nullptr || view.engine == nullptr || !tutorial->Pointed().Any())
    {
        return false;
    }
    const game::TutorialManager::Pointing& pointed = tutorial->Pointed();
    const eng::Engine& engine = *view.engine;
    if (pointed.tap != nullptr)
    {
        if (!Shows(engine, *pointed.tap))
        {
            return false;
        }
        Element e = Describe(engine, *pointed.tap);
        if (const auto* button = pointed.tap->GetComponent<eng::Button>())
        {
            e.interactable = button->IsInteractable() && button->IsActiveAndEnabled();
        }
        if (!Actionable(view, e))
        {
            return false;
        }
        Tap(now, e.centre);
        settle = DECIDE_SECONDS;
        return true;
    }
    if (!Shows(engine, *pointed.dragFrom))
    {
        return false;
    }
    const Element from = Describe(engine, *pointed.dragFrom);
    if (!Actionable(view, from))
    {
        return false;
    }
    eng::Vec2 to;
    if (pointed.dragTo != nullptr)
    {
        to = Describe(engine, *pointed.dragTo).centre;
    }
    else if (pointed.dragToScreen)
    {
        to = ScreenToCanvas(engine, *pointed.dragToScreen);
    }
    else
    {
        return false;
    }
    Drag(now, from.centre, to);
    settle = DRAG_SECONDS + SETTLE_SECONDS;
    return true;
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

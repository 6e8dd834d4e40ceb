#pragma once
// The services' calls into managers and panels that other parts of the game own. Each call lives
// here, in one place, so the part that builds its manager completes it; until then it does what
// the game does without that part (no VIP panel, no pop-up queue).

#include <functional>

namespace eng
{
class Node;
}

namespace game
{

struct ServiceLinks
{
    // The player's VIP tier (0 to 3).
    static int PlayerVipTier();
    // Adds one closed interstitial to the player's saved count; returns the new count.
    static int AddIntersitialAdsWatch();
    // Opens the VIP offer after the 8th, 20th and 30th interstitial.
    static void OpenVipPanel();
    // The unit panel's codex and gallery buttons open these panels.
    static void OpenCodex();
    static void OpenGallery();
    // Tells the notification panel that its current queue entry was handled (its `clicked` flag),
    // so the queue moves on.
    static void MarkNotificationEntryHandled();
    // The shared panel animations: open (scale 0 to 1) and close (scale to 0, then `done`).
    static void OpenPanelAnimation(eng::Node* panel);
    static void ClosePanelAnimation(eng::Node* panel, std::function<void()> done);

    // What the calls into parts that do not exist yet did, for the tests.
    struct StandIn
    {
        int vipPanelsOpened = 0;
        int entriesHandled = 0;
        int codexOpened = 0;
        int galleryOpened = 0;
    };
    static StandIn standIn;
};

} // namespace game

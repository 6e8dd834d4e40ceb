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
    // Opens the VIP panel (the VIP offer after the 8th, 20th and 30th interstitial, the away
    // panel's and the unit panels' VIP buttons).
    static void OpenVipPanel();
    // Queues the free-upgrade offer for a gallery purchase of `level`: `buy` buys it as it is,
    // `buyUpgraded` after a watched advertisement one level up. False in a scene without the
    // pop-up queue: the caller buys at once.
    static bool OfferSoldierUpgrade(int level, std::function<void()> buy, std::function<void()> buyUpgraded);
    // Open the codex and the gallery (the unit panel's buttons).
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
        int vipPanelsOpened = 0; // every request, also those a panel answered
        int entriesHandled = 0;
        int codexOpened = 0;
        int galleryOpened = 0;
    };
    static StandIn standIn;
};

} // namespace game

// The bot's answers to the pop-ups and the advertisements.

#include "app/Bot.h"
#include "app/BotView.h"
#include "platform/Node.h"

namespace app
{

namespace
{
// After a failed advertisement (offline, nothing loaded) the greedy bot takes the plain choices
// this long before it asks again.
constexpr double ADS_RETRY_SECONDS = 120.0;

bool ChildShown(const Element& element, const char* child)
{
    const eng::Node* node = element.node->Find(child);
    return node != nullptr && node->ActiveSelf();
}
} // namespace

bool Bot::DecidePopups(const ScreenView& view, double now, double& settle)
{
    settle = DECIDE_SECONDS;
    // A shown advertisement covers everything: close it as soon as it lets itself be closed, and
    // tap nothing under it meanwhile.
    for (const Element& e : view.buttons)
    {
        const eng::Node* parent = e.node->Parent();
        if (e.node->name == "CloseButton" && parent != nullptr && parent->name == "HouseAd")
        {
            if (e.interactable)
            {
                Tap(now, e.centre);
            }
            return true;
        }
    }
    if (view.Tappable("LoadFailButton") != nullptr)
    {
        adsBackAt = now + ADS_RETRY_SECONDS;
        return false; // closed with the other pop-ups
    }
    if (strategy != Strategy::Greedy)
    {
        return Press(view, now, "FreeUpgradeNextButton");
    }
    const bool adsWanted = now >= adsBackAt;
    // The new-target pop-up covers the row that opened it: its OK confirms the unlock.
    if (Press(view, now, "TargetUnlockedOkButton") || Press(view, now, "FreeUpgradeClaimButton") ||
        Press(view, now, "UnlockButton"))
    {
        return true;
    }
    if (adsWanted && (Press(view, now, "LevelUpAdButton") || Press(view, now, "FreeUpgradeAdButton")))
    {
        return true;
    }
    if (!adsWanted && Press(view, now, "FreeUpgradeNextButton"))
    {
        return true;
    }
    // The boost is offered while its count-down is not running.
    if (const Element* boost = view.Tappable("FireRateBoostButton");
        adsWanted && boost != nullptr && !ChildShown(*boost, "FireRateBoostTimer") && view.closers.empty())
    {
        Tap(now, boost->centre);
        return true;
    }
    // The codex's marker says a target waits to be unlocked.
    if (const Element* codex = view.Tappable("CodexButton");
        codex != nullptr && ChildShown(*codex, "CodexAlert") && view.closers.empty())
    {
        Tap(now, codex->centre);
        return true;
    }
    return false;
}

} // namespace app

#include "app/Bot.h"
#include "app/BotView.h"
#include "platform/Node.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdlib>

namespace app
{

namespace
{
// Minutes of game time between two looks into the gallery.
constexpr double GALLERY_LOOK_SECONDS = 120.0;

// The gold of a price text as the screen shows it ("<sprite=0> 12.5K", "1,234"): the number, then
// the magnitude of its suffix. Negative when the text holds no number.
double ReadGold(std::string text)
{
    static const char* const SUFFIXES[] = {"K", "M", "B", "T", "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai"};
    const auto tag = text.find('>');
    if (tag != std::string::npos)
    {
        text = text.substr(tag + 1);
    }
    std::string digits;
    std::string suffix;
    for (char c : text)
    {
        if ((c >= '0' && c <= '9') || c == '.')
        {
            digits += c;
        }
        else if (c != ',' && c != ' ')
        {
            suffix += c;
        }
    }
    if (digits.empty())
    {
        return -1.0;
    }
    double value = std::strtod(digits.c_str(), nullptr);
    for (int k = 0; k < static_cast<int>(std::size(SUFFIXES)); ++k)
    {
        if (suffix == SUFFIXES[k])
        {
            value *= std::pow(1000.0, k + 1);
        }
    }
    return value;
}

std::string TextOf(const eng::Node* node, const char* child)
{
    const eng::Node* found = node != nullptr ? node->Find(child) : nullptr;
    const auto* text = found != nullptr ? found->GetComponent<eng::Text>() : nullptr;
    return text != nullptr ? text->text : std::string();
}
} // namespace

// The shop panels. Every strategy but idle looks into the codex once and into the gallery now and
// then: it takes the free soldier when a cell is free, and buys a discounted type when it costs
// less than the buy button's offer. The greedy bot also takes every VIP tier offered (they are
// free); the others close the VIP panel like any other pop-up.
bool Bot::DecideShop(const ScreenView& view, double now, double& settle)
{
    if (strategy == Strategy::Idle)
    {
        return false;
    }
    if (strategy == Strategy::Greedy)
    {
        settle = DECIDE_SECONDS;
        if (Press(view, now, "VipBuyButton"))
        {
            return true;
        }
        // An open VIP panel without a tier to take: every tier is had, the offer is left alone.
        if (view.Shown("VipCloseButton") != nullptr && view.Tappable("VipBuyButton") == nullptr)
        {
            vipTiersTaken = true;
        }
        // The away panel's (or the top bar's) offer opens the VIP panel.
        if (!vipTiersTaken && view.Tappable("VipBuyButton") == nullptr &&
            (Press(view, now, "VipButton") || Press(view, now, "UnitVipButton")))
        {
            return true;
        }
    }
    if (view.Shown("GalleryCloseButton") != nullptr)
    {
        settle = DECIDE_SECONDS;
        if (!view.EmptyCells().empty() && Press(view, now, "GalleryFreeButton"))
        {
            return true;
        }
        const double offer = ReadGold(view.buyPrice);
        for (const Element& e : view.buttons)
        {
            const eng::Node* badge = e.node != nullptr ? e.node->Find("GalleryDiscountBadge") : nullptr;
            if (e.interactable && e.node->name == "GalleryBuyButton" && badge != nullptr && badge->ActiveSelf() &&
                !view.EmptyCells().empty())
            {
                const double price = ReadGold(TextOf(e.node, "GalleryPriceText"));
                if (price >= 0.0 && (offer < 0.0 || price < offer))
                {
                    Tap(now, e.centre);
                    return true;
                }
            }
        }
        return false; // the closers shut it
    }
    if (!codexSeen && Press(view, now, "CodexButton"))
    {
        codexSeen = true;
        return true;
    }
    if (now >= nextGalleryLook && Press(view, now, "GalleryButton"))
    {
        nextGalleryLook = now + GALLERY_LOOK_SECONDS;
        return true;
    }
    return false;
}

} // namespace app

/*
 * Fills the VIP part of the away panel in a single call, ShowVIPAway, and opens the VIP panel when
 * the button is clicked. The player's tier picks the banner, colour and caption, each from its own
 * list, while `capped` decides which block is shown and how the time is worded. For a capped
 * absence DetailLine also builds the full sentence.
 */
#include "economy/VIPAwayPanel.h"

#include "economy/Player.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/ServiceLinks.h"

#include <cstdio>

namespace game
{

namespace
{
// An index outside the list gives null, and the caller then leaves its widget as it was. The
// pointer refers into the list, so it must not be kept across a change to it.
template <typename T> const T* Entry(const std::vector<T>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
}

void Show(eng::Node* node, bool shown)
{
    if (node != nullptr)
    {
        node->SetActive(shown);
    }
}
} // namespace

void VIPAwayPanel::Awake()
{
    // A banner image that was already assigned takes precedence over the one found on the
    // promotion node.
    if (vipPromoGO != nullptr && vipBannerIMG == nullptr)
    {
        vipBannerIMG = vipPromoGO->GetComponent<eng::Image>();
    }
    if (vipButton != nullptr)
    {
        vipListener = vipButton->onClick.Subscribe([] { OpenVipPanel(); });
    }
}

void VIPAwayPanel::OpenVipPanel()
{
    ServiceLinks::OpenVipPanel();
}

std::string VIPAwayPanel::DetailLine(long long days, long long hours, long long minutes, int maxHour) const
{
    // The front and back texts carry their own spaces toward the time: one space between words,
    // and no "0d" before an absence shorter than a day.
    char time[64];
    if (days > 0)
    {
        std::snprintf(time, sizeof time, "%lldd %lldh %lldm", days, hours, minutes);
    }
    else
    {
        std::snprintf(time, sizeof time, "%lldh %lldm", hours, minutes);
    }
    char cap[32];
    std::snprintf(cap, sizeof cap, "%d hours", maxHour);
    std::string line;
    // Each piece loses its outer spaces and is joined with a single one, so the texts may be
    // edited with or without them. An empty or blank piece is skipped and leaves no double space.
    for (const std::string& piece : {MaxAwayFrontStr, std::string(time), MaxAwayBackStr, std::string(cap)})
    {
        const auto first = piece.find_first_not_of(' ');
        if (first == std::string::npos)
        {
            continue;
        }
        const auto last = piece.find_last_not_of(' ');
        if (!line.empty())
        {
            line += ' ';
        }
        line += piece.substr(first, last - first + 1);
    }
    return line;
}

void VIPAwayPanel::ShowVIPAway(bool hasTopTier, bool capped, float secondsAway)
{
    const Player& player = Player::Get();
    const int tier = player.PlayerVIP();
    const int maxHour = player.maxAwayHour;
    if (const auto* sprite = Entry(vipSpriteList, tier); sprite != nullptr && vipBannerIMG != nullptr)
    {
        vipBannerIMG->sprite = *sprite;
    }
    if (const auto* colour = Entry(colorList, tier); colour != nullptr && andIncreaseEarningString != nullptr)
    {
        andIncreaseEarningString->color = *colour;
    }
    if (const auto* caption = Entry(buttonTextStringList, tier); caption != nullptr && vipButtonText != nullptr)
    {
        vipButtonText->text = *caption;
    }
    Show(vipPromoGO, !hasTopTier);
    Show(exceedMaxhourGO, capped);
    Show(notExceedMaxHourGO, !capped);

    char line[256];
    if (maxHourNormalText != nullptr)
    {
        std::snprintf(line, sizeof line, "Max away time %dH.", maxHour);
        maxHourNormalText->text = line;
    }
    // An absence of 181500 s splits into 2 days, 2 hours and 25 minutes. The uncapped text has no
    // days and shows the same time as "50h 25m". A negative time counts as 0.
    const long long total = secondsAway > 0.0f ? static_cast<long long>(secondsAway) : 0;
    const long long days = total / 86400;
    const long long hours = (total / 3600) % 24;
    const long long minutes = (total / 60) % 60;
    if (!capped)
    {
        if (timeSpentAwayText != nullptr)
        {
            std::snprintf(line, sizeof line, "%lldh %lldm", total / 3600, minutes);
            timeSpentAwayText->text = line;
        }
        return;
    }
    // At the cap the short text names the limit, and the real time away appears only in the detail
    // line.
    if (timeSpentAwayText != nullptr)
    {
        std::snprintf(line, sizeof line, "%dh MAX", maxHour);
        timeSpentAwayText->text = line;
    }
    if (maxHourDetailSpent != nullptr)
    {
        maxHourDetailSpent->text = DetailLine(days, hours, minutes, maxHour);
    }
}

} // namespace game

#pragma once
// The designer's texts and looks of the shop panels, kept in data/Designer/Shop.json: the VIP
// panel's tier names, details, offer captions and banners, the range environments' names, the
// gallery's badges, and the codex texts of every soldier type and target kind.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game
{

struct ShopValues
{
    std::vector<std::string> vipTierNames;     // index = tier, 0 to 3
    std::vector<std::string> vipTierDetails;   // index = tier: what the tier gives
    std::vector<std::string> vipOfferCaptions; // index = tier held: the tier button's caption
    std::vector<std::string> vipBannerSprites; // index = tier
    std::string vipFreeNote;                   // says that tiers cost nothing here
    std::vector<std::string> enviromentNames;  // the first range, the second range
    std::string galleryDiscountCaption;
    std::string galleryFreeCaption;
    std::vector<std::string> codexSoldierTexts;          // index = soldier level
    std::map<std::string, std::string> codexTargetTexts; // by target kind
    std::map<std::string, std::string> codexTargetNames; // by target kind
    std::vector<std::string> codexEnviromentOneTargets;  // the kind of each codex target row, first range
    std::vector<std::string> codexEnviromentTwoTargets;  // the same rows on the second range

    // The text of `kind`, or an empty one for a kind the table does not know.
    const std::string& TargetText(const std::string& kind) const;
};

// Every key is required; none with `error` naming the key that is missing or wrong.
std::optional<ShopValues> ParseShopValues(const std::string& text, std::string* error);
// Four tier names, details and banners, three offer captions, two environment names, a codex
// text for each of the 30 soldier levels, the two ranges' target rows alike in number, a name and
// a text for every kind they name, no text empty.
bool CheckShopValues(const ShopValues& values, std::string* error);

} // namespace game

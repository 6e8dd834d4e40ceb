/*
 * Turns the shop's JSON text into a ShopValues and checks that its contents fit together.
 * ParseShopValues deals with form, such as absent fields and wrong types, while CheckShopValues
 * takes the parsed result and tests list lengths, empty texts and references between lists and
 * maps. Both stop at the first problem and describe it through the error pointer, so a caller
 * needs both to succeed before using the values.
 */
#include "shop/ShopValues.h"

#include "core/Const.h"
#include "core/JsonFields.h"

namespace game
{

// Returns a reference, so an unknown kind needs an object that outlives the call; the static
// string serves for that.
const std::string& ShopValues::TargetText(const std::string& kind) const
{
    static const std::string none;
    auto it = codexTargetTexts.find(kind);
    return it != codexTargetTexts.end() ? it->second : none;
}

std::optional<ShopValues> ParseShopValues(const std::string& text, std::string* error)
{
    auto j = json::ParseObject(text, error);
    if (!j)
    {
        return std::nullopt;
    }
    ShopValues v;
    const std::string where = "Shop";
    // The chain stops at the first field that fails, so the error describes that field and later
    // ones are not read.
    const bool ok = json::ListField(*j, "vipTierNames", v.vipTierNames, error, where) &&
                    json::ListField(*j, "vipTierDetails", v.vipTierDetails, error, where) &&
                    json::ListField(*j, "vipOfferCaptions", v.vipOfferCaptions, error, where) &&
                    json::ListField(*j, "vipBannerSprites", v.vipBannerSprites, error, where) &&
                    json::Field(*j, "vipFreeNote", v.vipFreeNote, error, where) &&
                    json::ListField(*j, "enviromentNames", v.enviromentNames, error, where) &&
                    json::Field(*j, "galleryDiscountCaption", v.galleryDiscountCaption, error, where) &&
                    json::Field(*j, "galleryFreeCaption", v.galleryFreeCaption, error, where) &&
                    json::ListField(*j, "codexSoldierTexts", v.codexSoldierTexts, error, where) &&
                    json::ListField(*j, "codexEnviromentOneTargets", v.codexEnviromentOneTargets, error, where) &&
                    json::ListField(*j, "codexEnviromentTwoTargets", v.codexEnviromentTwoTargets, error, where);
    if (!ok)
    {
        return std::nullopt;
    }
    // Both maps are read by the same steps; the pointers lead into v, so the entries land directly
    // in the result.
    for (auto [key, map] :
         {std::pair{"codexTargetTexts", &v.codexTargetTexts}, std::pair{"codexTargetNames", &v.codexTargetNames}})
    {
        auto targets = j->find(key);
        if (targets == j->end() || !targets->is_object())
        {
            // The message carries the full path, for example "Shop.codexTargetNames is missing".
            json::Fail(error, where + "." + key + (targets == j->end() ? " is missing" : " is not an object"));
            return std::nullopt;
        }
        // Each key is a target kind. One value that is not a string rejects the whole document.
        for (auto it = targets->begin(); it != targets->end(); ++it)
        {
            if (!it->is_string())
            {
                json::Fail(error, where + "." + key + "." + it.key() + " has the wrong type");
                return std::nullopt;
            }
            (*map)[it.key()] = it->get<std::string>();
        }
    }
    return v;
}

bool CheckShopValues(const ShopValues& v, std::string* error)
{
    // Holds a reference to the list, so nothing is copied; it is used only while v is alive.
    struct Length
    {
        const char* key;
        const std::vector<std::string>& list;
        std::size_t size;
    };
    // There are four tiers but three offer captions, and one codex text for each soldier level up
    // to the maximum.
    for (const Length& list :
         {Length{"vipTierNames", v.vipTierNames, 4}, Length{"vipTierDetails", v.vipTierDetails, 4},
          Length{"vipOfferCaptions", v.vipOfferCaptions, 3}, Length{"vipBannerSprites", v.vipBannerSprites, 4},
          Length{"enviromentNames", v.enviromentNames, 2},
          Length{"codexSoldierTexts", v.codexSoldierTexts, Const::MAX_SOLDIER_LEVEL}})
    {
        // Longer lists are refused as well as shorter ones. Three tier names give
        // "Shop.vipTierNames has 3 entries; the game needs 4".
        if (list.list.size() != list.size)
        {
            return json::Fail(error, std::string("Shop.") + list.key + " has " + std::to_string(list.list.size()) +
                                         " entries; the game needs " + std::to_string(list.size));
        }
        for (std::size_t i = 0; i < list.list.size(); ++i)
        {
            if (list.list[i].empty())
            {
                return json::Fail(error, std::string("Shop.") + list.key + "[" + std::to_string(i) + "] is empty");
            }
        }
    }
    if (v.vipFreeNote.empty())
    {
        return json::Fail(error, "Shop.vipFreeNote is empty");
    }
    // The two lists describe the same rows, one kind for each range, so a row without a partner
    // would have no target on one of them.
    if (v.codexEnviromentOneTargets.size() != v.codexEnviromentTwoTargets.size())
    {
        return json::Fail(error, "Shop.codexEnviromentTwoTargets has " +
                                     std::to_string(v.codexEnviromentTwoTargets.size()) + " rows for " +
                                     std::to_string(v.codexEnviromentOneTargets.size()) + " on the first range");
    }
    // Each kind used by a row must be a key in both maps. Keys that no row uses are accepted.
    for (const auto* kinds : {&v.codexEnviromentOneTargets, &v.codexEnviromentTwoTargets})
    {
        for (const std::string& kind : *kinds)
        {
            if (v.codexTargetNames.count(kind) == 0 || v.codexTargetTexts.count(kind) == 0)
            {
                return json::Fail(error, "Shop target kind \"" + kind + "\" has no codex name or text");
            }
        }
    }
    return true;
}

} // namespace game

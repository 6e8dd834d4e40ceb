// libFuzzer entry points for every reader of outside text: the save and each designer table.
// One source, built once per reader with RANGEMERGE_FUZZ_READER naming it (see CMakeLists.txt).
// A reader may refuse any text, but must not crash, read out of bounds or overflow; what it
// accepts must survive its own checks, and a save it accepts must read back the same.

#include "core/CurrencyManager.h"
#include "core/DataTables.h"
#include "core/DesignerValues.h"
#include "core/PlayerSaveData.h"
#include "shop/ShopValues.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{

template <typename Parse, typename Check> void Read(const std::string& text, Parse parse, Check check)
{
    std::string why;
    if (auto table = parse(text, &why))
    {
        check(*table, &why);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string reader = RANGEMERGE_FUZZ_READER;
    if (reader == "PlayerSave")
    {
        std::string why;
        auto record = game::ParsePlayerSaveData(text, &why);
        if (record && game::CheckPlayerSaveData(*record, game::SaveLimits{30}, &why))
        {
            auto again = game::ParsePlayerSaveData(game::SerializePlayerSaveData(*record), &why);
            if (!again || !(*again == *record))
            {
                std::abort(); // a sound record that does not read back as written
            }
        }
    }
    else if (reader == "PlayerData")
    {
        Read(text, game::ParsePlayerDataPack, game::CheckPlayerDataPack);
    }
    else if (reader == "SoldierBaseData")
    {
        Read(text, game::ParseSoldierDataPack, game::CheckSoldierDataPack);
    }
    else if (reader == "GameData")
    {
        Read(text, game::ParseGameData, game::CheckGameData);
    }
    else if (reader == "GameManager")
    {
        Read(text, game::ParseGameManagerValues, game::CheckGameManagerValues);
    }
    else if (reader == "Shop")
    {
        Read(text, game::ParseShopValues, game::CheckShopValues);
    }
    else if (reader == "Currency")
    {
        std::string why;
        game::ParseCurrencyValues(text, &why);
    }
    else
    {
        std::abort();
    }
    return 0;
}

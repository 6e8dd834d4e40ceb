/*
 * Gathers shared constants as static members of a struct with no data of its own, so code reads
 * them as Const::NAME without an object. Being constexpr they are implicitly inline, so the header
 * can be included anywhere without a separate definition. DataManager builds its save paths and
 * the size of a new player's purchase list from them.
 */
#pragma once
// The game's fixed numbers, tags, resource paths and animation trigger names.

namespace game
{

struct Const
{
    static constexpr float BUY_SOLDIER_PRICE_INCREASE_MULTIPLIER = 1.175f;
    static constexpr float BUY_SOLDIER_ZERO_PRICE_INCREASE_MULTIPLIER = 1.07f;
    static constexpr int MAX_TYPE_CURRENCY = 11;
    static constexpr const char* TILESTAG = "Tiles";
    // NewPlayerRecord fills soldierPurchaseCountList with this many zeros, indices 0 to 29, so
    // changing it changes the shape of a new save record.
    static constexpr int MAX_SOLDIER_LEVEL = 30;
    static constexpr int MAX_TILES = 15;
    // Already shifted: 1 << 8 = 256. PROJECTILE_LAYER below is a plain index, whose mask would be
    // 1 << 9 = 512, so the two cannot be swapped.
    static constexpr int SHOOTING_RANGE_LAYER = 256; // layer mask of layer 8
    static constexpr int PROJECTILE_LAYER = 9;       // bullets in flight, which pass through each other
    static constexpr float SHOOTING_RANGE_MIN_SCROLL = -3.0f;
    static constexpr const char* SHOOTING_RANGE_FLOOR = "ShootingRangeFloor";
    static constexpr const char* SOLDIER_SPOT = "SoldierSpot";
    static constexpr const char* PLAYER_DATA_JSON_PATH = "GameSettings/PlayerData";
    static constexpr const char* SOLDIER_BASE_DATA_JSON_PATH = "GameSettings/SoldierBaseData";
    static constexpr const char* SOLDIER_INCOME_DATA_JSON_PATH = "GameSettings/SoldierIncomeData";
    // The leading slash is needed because SavePath appends this directly to the data folder:
    // "data" becomes "data/PlayerSave". Backup names build on that result, so after a rename the
    // next start finds neither save nor backups and begins a new player.
    static constexpr const char* PLAYER_SAVE_PATH = "/PlayerSave";
    // The file the settings panel exports the save to and imports it from, in the data folder.
    static constexpr const char* PLAYER_SAVE_TRANSFER_PATH = "/PlayerSave.export";
    static constexpr float SOLDIER_MS = 2.0f;
    static constexpr float FULL_SHOOTING_RANGE_MULTIPLIER = 1.1f;
    // As a factor 1.0 changes nothing, while the 1.1 above turns 200 into 220.
    static constexpr float NOT_FULL_SHOOTING_RANGE_MULTIPLIER = 1.0f;
    static constexpr const char* UNIT_TRASH_TAG = "UnitGarbage";
    // Three characters but nine bytes in UTF-8, so strlen does not give the number of symbols.
    static constexpr const char* SCRAMBLE_WORD = "\u22A0\u25AF\u25E9"; // ⊠▯◩
    static constexpr const char* SOLDIER_TRIGGER_ANIMATION_RUNNING_PARAMTER = "Running";
    static constexpr const char* SOLDIER_TRIGGER_ANIMATION_SHOOTING_PARAMTER = "Shooting";
    // The text does not follow the constant's word order, so copy it from here rather than derive
    // it.
    static constexpr const char* SOLDIER_TRIGGER_ANIMATION_CRAWLING_PARAMTER = "CrawlingShoot";
    static constexpr const char* SOLDIER_TRIGGER_ANIMATION_CELEBRATION_PARAMTER = "Celebration";
    static constexpr const char* SOLDIER_TRIGGER_ANIMATION_AIMMING_PARAMTER = "Aimming";
    static constexpr const char* SOLDIER_TRIGGER_ANIMATION_CRAWLING_AIMMING_PARAMTER = "CrawlAimming";
    static constexpr const char* SOLDIER_TRIGGER_ANIMATION_FORCE_CRAWLSHOOT_PARAMTER = "CrawlForceShoot";
    static constexpr const char* SOLDIER_TRIGGER_ANIMATION_FORCESHOOT_PARAMTER = "ForceShoot";
    static constexpr const char* TARGET_TRIGGER_ANIMATION_TARGETDESTROY_PARAMETER = "TargetDestroy";
    // Differs from the trigger above only by the final 2, so a prefix match would confuse them.
    static constexpr const char* TARGET_TRIGGER_ANIMATION_TARGETDESTROY_PARAMETER2 = "TargetDestroy2";
    static constexpr const char* TARGET_TRIGGER_ANIMATION_TARGETHIDE_PARAMETER = "TargetHide";
    static constexpr const char* TARGET_TRIGGER_ANIMATION_TARGET_POSTDESTROY = "TargetPostDestroy";
    static constexpr const char* TARGET_TRIGGER_ANIMATION_TARGETSPAWN_PARAMETER = "TargetSpawn";
};

} // namespace game

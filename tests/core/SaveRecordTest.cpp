/*
 * Tests the text form of the save record and its range check without building a scene. A record
 * goes through SerializePlayerSaveData to text and back through ParsePlayerSaveData, which refuses
 * wrong types and shapes, fills missing keys from the defaults handed in and reports what it did.
 * CheckPlayerSaveData comes after that, so a record can parse and still be refused for its values.
 * Many tests start from FullRecord, change its JSON in one place and compare the result with the
 * expected record. The list walked by Fields ties the struct's members to their keys.
 */
#include "core/PlayerSaveData.h"
#include "platform/Json.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace
{

using game::PlayerSaveData;

// Every field away from its default, floats that are awkward in decimal.
PlayerSaveData FullRecord()
{
    PlayerSaveData d;
    // 123456.7, like 1.1, 97.35 and 0.1 below, has no exact binary form, so digits lost in writing
    // would show as an unequal record.
    d.playerCurrency = 123456.7f;
    d.playerCurrentExp = 42;
    d.playerCurrentStats = {7, 900};
    d.incomeMultiplyer = 1.1f;
    d.newSoldierIndex = 9;
    d.soldierTileIndexList = {0, 2, 5};
    d.giftTileIndexList = {4};
    d.freeBoxTileIndexList = {{3, 5}, {6, 1}};
    d.soldierLevelList = {8, 3, 0};
    d.soldierTrainingIndex = {2, 5};
    d.soldierTrainingSpot = {1, 0};
    d.soldierPurchaseCountList = std::vector<int>(30, 0);
    // One count differs from the zeros around it, so the list cannot pass by being filled anew.
    d.soldierPurchaseCountList[0] = 17;
    d.targetIndexSpawnedList = {0, 1, 2};
    d.topCodexAvailableList = {3};
    d.topCodexUnlockedList = {1, 2};
    d.lastActiveTime = "03/14/2026 09:30:00";
    d.adBoostTimeScaleTimer = 97.35f;
    d.discountedSoldierList = {1, 4};
    d.tournamentTimer = 0.1f;
    d.playerVIPLevel = 2;
    d.maxRankCleared = 3;
    d.firstEverLaunch = false;
    d.firstEverTournament = false;
    d.tutorialData.deleteTuteShown = true;
    d.tutorialData.isTutorialOn = false;
    d.tutorialData.galleryTute = true;
    // Steps 0 and 13 are the first and the last of the 14, so a list shifted or cut by one would
    // not compare equal.
    d.tutorialData.steps[0] = true;
    d.tutorialData.steps[13] = true;
    d.bgmMuted = true;
    d.sfxMuted = true;
    d.enviromentInUse = 2;
    d.intersitialAdsWatchCount = 11;
    return d;
}

// The text of FullRecord with one key (a nested one written a.b) set to the JSON `value`, or
// removed when `value` is null.
std::string FullRecordWith(const std::string& dottedKey, const char* value)
{
    eng::Json j = eng::Json::parse(game::SerializePlayerSaveData(FullRecord()));
    std::string key = dottedKey;
    // Points into j, so the edit through it changes the document that is dumped at the end.
    eng::Json* owner = &j;
    // Splits at the first dot, which reaches one level down: playerCurrentStats.exp becomes the
    // object playerCurrentStats and the key exp. Keys inside list entries cannot be named this
    // way.
    if (auto dot = key.find('.'); dot != std::string::npos)
    {
        owner = &j[key.substr(0, dot)];
        key = key.substr(dot + 1);
    }
    // A null pointer removes the key, while the text "null" takes the other branch and stores a
    // JSON null. The two differ: a missing key gets its default, a null is refused.
    if (value == nullptr)
    {
        owner->erase(key);
    }
    else
    {
        (*owner)[key] = eng::Json::parse(value);
    }
    return j.dump();
}

// Pins the written form itself, which a round trip alone would not: a renamed key would still read
// back if writer and reader changed together, but files already saved would lose that field to its
// default.
TEST(SaveRecordTest, FullRecordKeepsKeyOrderTypesAndValues)
{
    std::string text = game::SerializePlayerSaveData(FullRecord());
    eng::Json j = eng::Json::parse(text);

    // The order is that of the file, not the alphabet, so the comparison also relies on eng::Json
    // keeping keys in the order it read them.
    const std::vector<std::string> keys = {"playerCurrency",
                                           "playerCurrentExp",
                                           "playerCurrentStats",
                                           "incomeMultiplyer",
                                           "newSoldierIndex",
                                           "soldierTileIndexList",
                                           "giftTileIndexList",
                                           "freeBoxTileIndexList",
                                           "soldierLevelList",
                                           "soldierTrainingIndex",
                                           "soldierTrainingSpot",
                                           "soldierPurchaseCountList",
                                           "targetIndexSpawnedList",
                                           "topCodexAvailableList",
                                           "topCodexUnlockedList",
                                           "lastActiveTime",
                                           "adBoostIncomeTimer",
                                           "adBoostTimeScaleTimer",
                                           "discountedSoldierList",
                                           "tournamentTimer",
                                           "playerVIPLevel",
                                           "maxRankCleared",
                                           "firstEverLaunch",
                                           "firstEverTournament",
                                           "tutorialData",
                                           "bgmMuted",
                                           "sfxMuted",
                                           "enviromentInUse",
                                           "intersitialAdsWatchCount"};
    std::vector<std::string> written;
    for (auto it = j.begin(); it != j.end(); ++it)
    {
        written.push_back(it.key());
    }
    EXPECT_EQ(written, keys);

    // Checks the kind of each JSON number, since the parser accepts 4.0 for an integer and would
    // hide a change of type.
    for (const char* key : {"playerCurrency", "incomeMultiplyer", "adBoostTimeScaleTimer", "tournamentTimer"})
    {
        EXPECT_TRUE(j[key].is_number_float()) << key;
    }
    for (const char* key : {"playerCurrentExp", "newSoldierIndex", "playerVIPLevel", "maxRankCleared",
                            "enviromentInUse", "intersitialAdsWatchCount"})
    {
        EXPECT_TRUE(j[key].is_number_integer()) << key;
    }
    // Compared as text so that the order of the nested keys is pinned too.
    EXPECT_EQ(j["playerCurrentStats"].dump(), R"({"playerlevel":7,"exp":900})");
    EXPECT_EQ(j["freeBoxTileIndexList"][0].dump(), R"({"index":3,"boxLevel":5})");
    EXPECT_EQ(j["tutorialData"].dump(), R"({"deleteTuteShown":true,"isTutorialOn":false,"galleryTute":true,)"
                                        R"("tournamentTute":false,"steps":[true,false,false,false,false,false,)"
                                        R"(false,false,false,false,false,false,false,true]})");
    // Floats are written as their shortest decimal.
    EXPECT_EQ(j["tournamentTimer"].dump(), "0.1");

    // The error text is printed if the parse fails, so the message names the key at fault.
    std::string error;
    auto back = game::ParsePlayerSaveData(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, FullRecord());
}

// The members an aggregate has: the most initialisers its braces take.
struct AnyMember
{
    // Stands in for a value of any type: it converts to whatever a member needs, a nested record
    // or an array included, so each member takes exactly one of them.
    template <typename T> operator T() const; // named only where nothing is evaluated
};

// Counts by trial: it adds one initialiser at a time and recurses while the braces still compile.
// For a struct of two members, one and two initialisers compile and three do not, so the answer is
// 2. This needs T to be an aggregate; a constructor added to a record would make the count follow
// the constructor instead.
template <typename T, typename... Taken> constexpr std::size_t MemberCount()
{
    // Inside a template, a requires expression turns braces that do not compile into false, where
    // they would otherwise stop the build.
    if constexpr (requires { T{Taken{}..., AnyMember{}}; })
    {
        return MemberCount<T, Taken..., AnyMember>();
    }
    else
    {
        return sizeof...(Taken);
    }
}

// The keys of a record's field list, in order.
struct ListedKeys
{
    std::vector<std::string> keys;
    // Called by Fields once for each listed field. It takes any member type and ignores the value,
    // so one template serves every record.
    template <typename T> void operator()(const char* key, T& /*member*/, const game::SaveRule& /*rule*/)
    {
        keys.emplace_back(key);
    }
};

// Fields needs an object to refer to, so a default one is made; its values do not matter. The
// result is compared with MemberCount and with the keys found in the written text.
template <typename R> std::vector<std::string> KeysOf()
{
    R record{};
    ListedKeys listed;
    Fields(record, listed);
    return listed.keys;
}

// Moves every field of a list away from its default, each to a value of its own.
struct MoveAway
{
    // One counter runs through numbers of all kinds, nested ones included, so two numeric fields
    // read from each other's keys would not compare equal.
    int next = 1;
    template <typename T> void operator()(const char* /*key*/, T& member, const game::SaveRule& /*rule*/)
    {
        // The branches are chosen at compile time by the member's type. A field of a type not
        // named here must either have a Fields list of its own or be a container of records that
        // have one; otherwise the build fails in the last branch.
        if constexpr (std::is_same_v<T, int>)
        {
            member += next++;
        }
        else if constexpr (std::is_same_v<T, float>)
        {
            // Quarters are exact in binary. With playerCurrency first in the list and
            // playerCurrentExp second, the first rises by 0.25 and the second by 2.
            member += 0.25f * static_cast<float>(next++);
        }
        else if constexpr (std::is_same_v<T, bool>)
        {
            member = !member;
        }
        else if constexpr (std::is_same_v<T, std::string>)
        {
            member += "moved";
        }
        else if constexpr (std::is_same_v<T, std::vector<int>>)
        {
            member.push_back(next++);
        }
        else if constexpr (std::is_same_v<T, std::array<bool, game::TutorialData::STEP_COUNT>>)
        {
            // Flips all the steps in place, because the array has a fixed length and nothing can
            // be appended.
            for (bool& step : member)
            {
                step = !step;
            }
        }
        else if constexpr (requires { Fields(member, *this); })
        {
            // A nested record is walked with this same visitor, so the counter goes on and its
            // values stay distinct from the outer ones.
            Fields(member, *this);
        }
        else
        {
            // What remains is a list of records. It gets one entry with its fields moved, since an
            // empty list would leave the entry's keys out of the text and untested.
            typename T::value_type entry{};
            Fields(entry, *this);
            member.push_back(entry);
        }
    }
};

// Where each key of every object of the text lies, nested ones and those in lists included.
void KeyPaths(const eng::Json& j, const eng::Json::json_pointer& at, std::vector<eng::Json::json_pointer>& out)
{
    // A plain value matches neither branch and ends the walk.
    if (j.is_object())
    {
        for (auto it = j.begin(); it != j.end(); ++it)
        {
            // The key is noted before its value is entered, so a nested record is listed itself
            // and then by its inner keys, for example /tutorialData and then /tutorialData/steps.
            out.push_back(at / it.key());
            KeyPaths(it.value(), at / it.key(), out);
        }
    }
    else if (j.is_array())
    {
        // An array position is no key and is not listed, but its entries are entered: the box list
        // yields /freeBoxTileIndexList/0/boxLevel.
        for (std::size_t i = 0; i < j.size(); ++i)
        {
            KeyPaths(j[i], at / i, out);
        }
    }
}

// A member added to a record and left out of its field list would be neither read, written nor
// checked: every member must be listed, and every listed key must carry its own field's value.
TEST(SaveRecordTest, EveryMemberIsListedAndEveryKeyRoundTripsItsValue)
{
    // The left side counts what the struct declares and the right side what its list names, so a
    // member added to one alone fails here. The nested records are counted apart, since the outer
    // count sees each as a single member.
    EXPECT_EQ(MemberCount<PlayerSaveData>(), KeysOf<PlayerSaveData>().size());
    EXPECT_EQ(MemberCount<game::PlayerData>(), KeysOf<game::PlayerData>().size());
    EXPECT_EQ(MemberCount<game::FreeBoxData>(), KeysOf<game::FreeBoxData>().size());
    EXPECT_EQ(MemberCount<game::TutorialData>(), KeysOf<game::TutorialData>().size());

    PlayerSaveData moved;
    MoveAway mover;
    Fields(moved, mover);
    const std::string text = game::SerializePlayerSaveData(moved);
    eng::Json j = eng::Json::parse(text);
    std::vector<std::string> written;
    for (auto it = j.begin(); it != j.end(); ++it)
    {
        written.push_back(it.key());
    }
    // The walk through Fields and the written text must agree in names and in order.
    EXPECT_EQ(written, KeysOf<PlayerSaveData>());
    std::string error;
    auto back = game::ParsePlayerSaveData(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, moved);

    // Without its key, each field falls back to its default: the value came from that key alone.
    std::vector<eng::Json::json_pointer> paths;
    KeyPaths(j, eng::Json::json_pointer(), paths);
    // More paths than top-level keys proves that KeyPaths went into the nested records; otherwise
    // the loop below would pass without testing them.
    ASSERT_GT(paths.size(), written.size()) << "the nested records are walked";
    for (const auto& path : paths)
    {
        // Works on a copy, so exactly one key is missing in each pass.
        eng::Json without = j;
        // Erases through the parent: for /tutorialData/steps that is the object at /tutorialData,
        // and for a top-level key the parent pointer is the root itself.
        without[path.parent_pointer()].erase(path.back());
        std::vector<std::string> defaulted;
        auto partial = game::ParsePlayerSaveData(without.dump(), &error, PlayerSaveData{}, &defaulted);
        ASSERT_TRUE(partial) << path.to_string() << ": " << error;
        // The moved value must be gone. If it were still there, the field would be getting it from
        // somewhere other than its own key.
        EXPECT_NE(*partial, moved) << path.to_string();
        // Holds for whole nested records as well: removing tutorialData is reported once, not once
        // for each key inside it.
        EXPECT_EQ(defaulted.size(), 1u) << path.to_string();
    }
}

TEST(SaveRecordTest, FloatsReadBackBitForBit)
{
    // The awkward ends of the float range: 3.4028235e38 is the largest finite float, 1e-40 lies
    // below the smallest normal one, and 16777217 is 2^24 + 1, which a float cannot hold and
    // rounds to 16777216.
    for (float value : {0.1f, 1.0f / 3.0f, 16777217.0f, 1e10f, 3.4028235e38f, 1e-40f, -0.0f, 123456.789f})
    {
        PlayerSaveData d;
        d.playerCurrency = value;
        auto back = game::ParsePlayerSaveData(game::SerializePlayerSaveData(d), nullptr);
        ASSERT_TRUE(back) << value;
        EXPECT_EQ(back->playerCurrency, value);
    }
}

struct BadField
{
    const char* name;
    const char* key;      // key of the record to replace (a nested key is written a.b)
    const char* value;    // JSON text; null removes the key
    const char* expected; // part of the error
};

class SaveRecordBadFieldTest : public ::testing::TestWithParam<BadField>
{
};

// Changes one key of a good record and expects the parse to fail with a message that holds the
// given part. The rest of the record is sound, so the refusal comes from that key.
TEST_P(SaveRecordBadFieldTest, IsRefusedNamingTheKey)
{
    const BadField& c = GetParam();
    const std::string text = FullRecordWith(c.key, c.value);
    std::string error;
    EXPECT_FALSE(game::ParsePlayerSaveData(text, &error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
}

// Several cases sit just past a limit: 2147483648 and -2147483649 are one beyond a 32-bit int, and
// 1e39 exceeds the largest float of about 3.4e38. 3e9 has no fraction but is still too large for
// an int. Cases inside lists also check that the message gives the position, as [1] for the 2.5 in
// [1, 2.5].
INSTANTIATE_TEST_SUITE_P(
    Record, SaveRecordBadFieldTest,
    ::testing::Values(
        BadField{"textForInt", "newSoldierIndex", R"("3")", "newSoldierIndex is not a 32-bit integer"},
        BadField{"textForFloat", "playerCurrency", R"("100")", "playerCurrency is not a number"},
        BadField{"nullForFloat", "tournamentTimer", "null", "tournamentTimer is not a number"},
        BadField{"floatBeyondRange", "playerCurrency", "1e39", "playerCurrency is beyond the float range"},
        BadField{"fractionForInt", "playerVIPLevel", "1.5", "playerVIPLevel is not a 32-bit integer"},
        BadField{"intBeyondRange", "playerCurrentExp", "2147483648", "playerCurrentExp is not a 32-bit integer"},
        BadField{"intBelowRange", "maxRankCleared", "-2147483649", "maxRankCleared is not a 32-bit integer"},
        BadField{"numberForBool", "bgmMuted", "1", "bgmMuted is not true or false"},
        BadField{"numberForText", "lastActiveTime", "5", "lastActiveTime is not a text"},
        BadField{"objectForList", "soldierTileIndexList", "{}", "soldierTileIndexList is not an array"},
        BadField{"floatInList", "soldierLevelList", "[1, 2.5]", "soldierLevelList[1] is not a 32-bit integer"},
        BadField{"integralFloatBeyondRange", "playerVIPLevel", "3e9", "playerVIPLevel is not a 32-bit integer"},
        BadField{"freeBoxLevelText", "freeBoxTileIndexList", R"([{"index":3,"boxLevel":"2"}])",
                 "freeBoxTileIndexList[0].boxLevel is not a 32-bit integer"},
        BadField{"nestedRowType", "playerCurrentStats.exp", R"("x")", "playerCurrentStats.exp is not a 32-bit"},
        BadField{"numberStep", "tutorialData.steps", "[0,0,0,0,0,0,0,0,0,0,0,0,0,0]",
                 "tutorialData.steps[0] is not true or false"},
        BadField{"tutorialNotObject", "tutorialData", "[]", "tutorialData is not an object"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(SaveRecordTest, TextThatIsNoRecordIsRefused)
{
    std::string error;
    // The closing brace is missing, as in a file cut short. The next text is valid JSON of the
    // wrong kind and gets a message of its own.
    EXPECT_FALSE(game::ParsePlayerSaveData("{\"playerCurrency\": 1", &error));
    EXPECT_EQ(error, "not valid JSON");
    EXPECT_FALSE(game::ParsePlayerSaveData("[1,2]", &error));
    EXPECT_EQ(error, "not a JSON object");
    EXPECT_FALSE(game::ParsePlayerSaveData("", &error));
}

// A save written before a field existed: each missing key takes the default handed in and is
// named once; the rest of the record loads.
TEST(SaveRecordTest, MissingKeysTakeTheirDefaultsAndAreNamed)
{
    eng::Json j = eng::Json::parse(game::SerializePlayerSaveData(FullRecord()));
    j.erase("sfxMuted");
    j.erase("incomeMultiplyer");
    j["playerCurrentStats"].erase("exp");
    j["tutorialData"].erase("steps");
    // Both entries lack boxLevel, yet the report must hold one line for the two of them, with
    // their number.
    j["freeBoxTileIndexList"] = eng::Json::parse(R"([{"index":3}, {"index":6}])");
    PlayerSaveData defaults;
    // These defaults differ from FullRecord's 1.1 and 900, so the result shows that the values
    // come from the record handed in.
    defaults.incomeMultiplyer = 1.0f;
    defaults.playerCurrentStats.exp = 3;
    std::vector<std::string> defaulted;
    std::string error;
    auto back = game::ParsePlayerSaveData(j.dump(), &error, defaults, &defaulted);
    ASSERT_TRUE(back) << error;

    PlayerSaveData expected = FullRecord();
    expected.sfxMuted = false;
    expected.incomeMultiplyer = 1.0f;
    expected.playerCurrentStats.exp = 3;
    expected.tutorialData.steps = {};
    expected.freeBoxTileIndexList = {{3, 0}, {6, 0}};
    EXPECT_EQ(*back, expected);
    // The names follow the order of the record's keys, not the order in which the test removed
    // them: sfxMuted was erased first and is named last.
    EXPECT_EQ(defaulted,
              (std::vector<std::string>{"PlayerSaveData.playerCurrentStats.exp", "PlayerSaveData.incomeMultiplyer",
                                        "PlayerSaveData.freeBoxTileIndexList[].boxLevel (in 2 entries)",
                                        "PlayerSaveData.tutorialData.steps", "PlayerSaveData.sfxMuted"}));

    // Emptied so that the check below sees just what this second call reports.
    defaulted.clear();
    ASSERT_TRUE(game::ParsePlayerSaveData(game::SerializePlayerSaveData(FullRecord()), nullptr, defaults, &defaulted));
    EXPECT_TRUE(defaulted.empty()) << "a whole record defaults nothing";
}

// A save of a version with more or fewer tutorial steps loads: the steps it has are kept, the
// list padded with false or cut to 14, and what was done is named once.
TEST(SaveRecordTest, TutorialStepsOfAnotherLengthArePaddedOrCut)
{
    struct Case
    {
        // Replaces the whole steps list of FullRecord; the rest of that record stays as it is.
        const char* steps;
        std::size_t doneUpTo; // steps[0 .. doneUpTo) read true
        const char* note;     // empty: nothing to name
    };
    for (const Case& c : {
             Case{"[true,true,true]", 3, "PlayerSaveData.tutorialData.steps held 3 values, not 14: padded with false"},
             Case{"[]", 0, "PlayerSaveData.tutorialData.steps held 0 values, not 14: padded with false"},
             Case{"[true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,false]", 14,
                  "PlayerSaveData.tutorialData.steps held 16 values, not 14: the rest dropped"},
             Case{"[true,true,false,false,false,false,false,false,false,false,false,false,false,false]", 2, ""},
         })
    {
        // Three values give true for steps 0 to 2 and false for the other eleven. Sixteen values,
        // fifteen of them true, lose the last two and leave all 14 steps true.
        eng::Json j = eng::Json::parse(game::SerializePlayerSaveData(FullRecord()));
        j["tutorialData"]["steps"] = eng::Json::parse(c.steps);
        std::vector<std::string> defaulted;
        std::vector<std::string> mended;
        std::string error;
        auto back = game::ParsePlayerSaveData(j.dump(), &error, PlayerSaveData{}, &defaulted, &mended);
        ASSERT_TRUE(back) << c.steps << ": " << error;
        for (std::size_t i = 0; i < back->tutorialData.steps.size(); ++i)
        {
            EXPECT_EQ(back->tutorialData.steps[i], i < c.doneUpTo) << c.steps << " step " << i;
        }
        EXPECT_TRUE(back->tutorialData.deleteTuteShown) << "the rest of the record loads";
        // The key is present, so a list of another length does not count as a default; it is
        // reported through the separate list of mended fields.
        EXPECT_TRUE(defaulted.empty());
        EXPECT_EQ(mended, std::string(c.note).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note});
    }
    // A value that is no flag is still refused, in the part read and in the part cut off.
    for (const char* steps : {"[true,1]", "[true,true,true,true,true,true,true,true,true,true,true,true,true,true,0]"})
    {
        // The second text holds 15 values with the 0 at position 14, just past the last step kept,
        // so the check has to run over the whole list before it is cut.
        eng::Json j = eng::Json::parse(game::SerializePlayerSaveData(FullRecord()));
        j["tutorialData"]["steps"] = eng::Json::parse(steps);
        std::string error;
        EXPECT_FALSE(game::ParsePlayerSaveData(j.dump(), &error)) << steps;
        EXPECT_NE(error.find("is not true or false"), std::string::npos) << error;
    }
}

TEST(SaveRecordTest, AnIntegralNumberIsAnInteger)
{
    eng::Json j = eng::Json::parse(game::SerializePlayerSaveData(FullRecord()));
    // The one value here that differs from FullRecord, which has 2, so expected changes in this
    // field alone.
    j["playerVIPLevel"] = 3.0;
    // Reads back as 8, 3 and 0, the levels FullRecord already holds; the -0.0 must become a plain
    // 0.
    j["soldierLevelList"] = eng::Json::parse("[8.0, 3, -0.0]");
    // 9e2 is 900, the same as in FullRecord. An exponent alone does not make a number a fraction.
    j["playerCurrentStats"]["exp"] = 9e2;
    std::string error;
    auto back = game::ParsePlayerSaveData(j.dump(), &error);
    ASSERT_TRUE(back) << error;
    PlayerSaveData expected = FullRecord();
    expected.playerVIPLevel = 3;
    EXPECT_EQ(*back, expected);
}

TEST(SaveRecordTest, NestingBeyondTheDepthLimitIsRefusedWithoutParsing)
{
    // Deep enough to overflow the stack of a recursive parser.
    const std::string deep =
        R"({"playerCurrency": )" + std::string(100000, '[') + std::string(100000, ']') + R"(, "sfxMuted": true})";
    std::string error;
    EXPECT_FALSE(game::ParsePlayerSaveData(deep, &error));
    EXPECT_EQ(error, "nested deeper than 32 levels");
    // Brackets inside texts are no nesting.
    eng::Json j = eng::Json::parse(game::SerializePlayerSaveData(FullRecord()));
    // The dump writes the quote with a backslash. A depth scan that took it for the end of the
    // text would misread what follows as structure, and one that ignored quotes altogether would
    // count 1000 levels.
    j["lastActiveTime"] = std::string(1000, '[') + "\"{";
    EXPECT_TRUE(game::ParsePlayerSaveData(j.dump(), &error)) << error;
}

struct OutOfRange
{
    const char* name;
    const char* key;      // a nested key is written a.b
    const char* value;    // JSON text
    const char* expected; // part of the error
};

class SaveRecordRangeTest : public ::testing::TestWithParam<OutOfRange>
{
};

// Values of the right type that no play reaches and that would break the game: each is refused
// naming the field.
TEST_P(SaveRecordRangeTest, IsRefusedNamingTheField)
{
    const OutOfRange& c = GetParam();
    game::SaveLimits limits;
    // Stands for the length of the level table, which makes 76 the first level out of range.
    limits.playerLevels = 75;
    std::string error;
    // The unchanged record has to pass first, so the refusal below can be put down to the one
    // changed key.
    ASSERT_TRUE(game::CheckPlayerSaveData(FullRecord(), limits, &error)) << error;

    auto record = game::ParsePlayerSaveData(FullRecordWith(c.key, c.value), &error);
    // An ASSERT, because the record is dereferenced next and because a failure here would mean
    // that the wrong stage refused the value.
    ASSERT_TRUE(record) << error;
    EXPECT_FALSE(game::CheckPlayerSaveData(*record, limits, &error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
}

// Some cases are one step too far: level 76 with a table of 75, and 16 soldier levels where 15 may
// stand. With [-1, -2, -3] all three entries are out of range; the message names the first and
// counts the other two.
INSTANTIATE_TEST_SUITE_P(
    Record, SaveRecordRangeTest,
    ::testing::Values(
        OutOfRange{"hugeSoldierIndex", "newSoldierIndex", "2147483647", "PlayerSaveData.newSoldierIndex is 2147483647"},
        OutOfRange{"hugeMultiplier", "incomeMultiplyer", "3e38", "PlayerSaveData.incomeMultiplyer is 3e+38"},
        OutOfRange{"negativeMultiplier", "incomeMultiplyer", "-1", "PlayerSaveData.incomeMultiplyer is -1"},
        OutOfRange{"hugeBoost", "adBoostTimeScaleTimer", "1e9", "PlayerSaveData.adBoostTimeScaleTimer is 1e+09"},
        OutOfRange{"lowestRowExp", "playerCurrentStats.exp", "-2147483648",
                   "PlayerSaveData.playerCurrentStats.exp is -2147483648"},
        OutOfRange{"negativeExp", "playerCurrentExp", "-1", "PlayerSaveData.playerCurrentExp is -1"},
        OutOfRange{"negativeGold", "playerCurrency", "-5", "PlayerSaveData.playerCurrency is -5"},
        OutOfRange{"levelBeyondTable", "playerCurrentStats.playerlevel", "76",
                   "PlayerSaveData.playerCurrentStats.playerlevel is 76"},
        OutOfRange{"vipBeyondTiers", "playerVIPLevel", "4", "PlayerSaveData.playerVIPLevel is 4"},
        OutOfRange{"unknownEnviroment", "enviromentInUse", "3", "PlayerSaveData.enviromentInUse is 3"},
        OutOfRange{"tournamentWaitBeyondADay", "tournamentTimer", "1e7", "PlayerSaveData.tournamentTimer is 1e+07"},
        OutOfRange{"negativePurchases", "soldierPurchaseCountList", "[0, -3]",
                   "PlayerSaveData.soldierPurchaseCountList[1] is -3"},
        OutOfRange{"freeBoxOfNoLevel", "freeBoxTileIndexList", R"([{"index":3,"boxLevel":30}])",
                   "PlayerSaveData.freeBoxTileIndexList[0].boxLevel is 30"},
        OutOfRange{"moreSoldiersThanCells", "soldierLevelList", "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]",
                   "PlayerSaveData.soldierLevelList holds 16 entries, more than 15"},
        OutOfRange{"manyFaultsCounted", "discountedSoldierList", "[-1, -2, -3]",
                   "PlayerSaveData.discountedSoldierList[0] is -1, outside 0 to 29 (and 2 more values out of range)"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(SaveRecordTest, UnknownKeysAreIgnored)
{
    eng::Json j = eng::Json::parse(game::SerializePlayerSaveData(FullRecord()));
    // A list under a key that no field uses. It must neither fail the parse nor change a field, so
    // a save written with additional fields can still be read.
    j["addedByALaterVersion"] = {1, 2, 3};
    auto back = game::ParsePlayerSaveData(j.dump(), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, FullRecord());
}

} // namespace

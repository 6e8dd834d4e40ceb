// The settings panel: switches through its buttons, icons from a save, the version line, and the
// save moved out and in through PlayerSave.export.

#include "core/SettingsPanel.h"

#include "../panels/PanelsFixture.h"
#include "audio/AudioManager.h"
#include "core/SaveFiles.h"
#include "economy/Player.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace
{

// Plays the settings panel by pressing its buttons in a running game, then looks at the mute
// switches, the sprites, the panel's text and the files in the data folder. The accessors look
// their object up on each call, so they can still be used after a restart or an import has
// replaced the scene. Tests start a game and open the panel before they press anything in it. The
// import tests put the transfer file in place before the tap and run a few frames before they
// judge the result.
class SettingsPanelTest : public testsupport::PanelsFixture
{
protected:
    game::SettingsPanel& Settings() { return *Named("Panels").GetComponent<game::SettingsPanel>(); }
    game::AudioManager& Audio() { return game::AudioManager::Get(); }
    const std::string& Icon(const std::string& button) { return Named(button).GetComponent<eng::Image>()->sprite; }
    const std::string& TransferText() { return Settings().saveTransferText->text; }
    std::string TransferFile() const { return dataDir + "/PlayerSave.export"; }
    // As a player opens it: the settings button of the top panel.
    void Open()
    {
        Press("SettingsButton");
        game->Advance(0.6);
        // A failed ASSERT returns from this helper only; the calling test records the failure and
        // carries on.
        ASSERT_TRUE(Settings().settingsCanvas->ActiveInHierarchy());
    }
};

TEST_F(SettingsPanelTest, ANewGameKeepsTheDesignerIconsAndShowsTheVersion)
{
    Start();
    EXPECT_EQ(Icon("MusicButton"), Settings().onMusicSprite);
    EXPECT_EQ(Icon("AudioButton"), Settings().onAudioSprite);
    // The build number is a float shown as the shortest text that reads back the same.
    ASSERT_FLOAT_EQ(Manager().bundleVersion, 1.0f);
    EXPECT_EQ(Settings().settingsVersionNumber->text, "v1.0 (1)");
    Manager().bundleVersion = 1.25f;
    // The label is filled in by this handler, so it is called again after the version changes.
    // Only the part in brackets follows bundleVersion, and 1.25 is exact in binary, so its
    // shortest text is 1.25.
    Settings().Instance_onGameStart();
    EXPECT_EQ(Settings().settingsVersionNumber->text, "v1.0 (1.25)");
}

TEST_F(SettingsPanelTest, ButtonsToggleTheSwitchesAndASavedGameRestoresTheirIcons)
{
    Start();
    Open();
    Press("MusicButton");
    EXPECT_TRUE(Audio().BgmMute());
    EXPECT_FALSE(Audio().SfxMute());
    EXPECT_EQ(Icon("MusicButton"), Settings().offMusicSprite);
    // Each tap flips the switch, so three taps from unmuted go muted, unmuted, muted.
    Press("AudioButton");
    Press("AudioButton");
    Press("AudioButton");
    EXPECT_TRUE(Audio().SfxMute());
    EXPECT_EQ(Icon("AudioButton"), Settings().offAudioSprite);

    Press("CloseSettingsButton");
    game->Advance(0.6);
    EXPECT_FALSE(Settings().settingsCanvas->ActiveSelf());

    // The switches travel in the save record as bgmMuted and sfxMuted, so they must be saved
    // before the restart that is expected to restore them.
    Data().SavePlayerData();
    Restart(true);
    game->engine.RunFrames(3);
    EXPECT_TRUE(Audio().BgmMute());
    EXPECT_EQ(Icon("MusicButton"), Settings().offMusicSprite);
    EXPECT_EQ(Icon("AudioButton"), Settings().offAudioSprite);
    Open();
    Press("MusicButton");
    EXPECT_FALSE(Audio().BgmMute());
    EXPECT_EQ(Icon("MusicButton"), Settings().onMusicSprite);
}

// Every file of the data folder with its bytes (a folder shows as one entry).
std::map<std::string, std::string> Folder(const std::string& dir)
{
    // Directory iteration has no fixed order; the map sorts by name, so two snapshots can be
    // compared directly. Subfolders are not entered, so a change inside one would go unnoticed.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        files[entry.path().filename().string()] = eng::ReadFile(entry.path().string()).value_or("<not a file>");
    }
    return files;
}

// The import test compares the loaded record with this one as a whole, so each value here has to
// pass the import checks and come through loading unchanged. Level 3 is what the tests look for to
// tell this game from the one it replaces. The out-of-range case starts from the same record and
// spoils a single field.
game::PlayerSaveData Imported()
{
    game::PlayerSaveData d;
    d.playerCurrency = 5000.0f;
    d.playerCurrentStats = {3, 60};
    d.incomeMultiplyer = 1.2f;
    d.newSoldierIndex = 4;
    d.soldierTileIndexList = {0, 3, 7};
    d.soldierLevelList = {2, 3, 1};
    d.soldierPurchaseCountList = std::vector<int>(30, 0);
    d.tutorialData.isTutorialOn = false;
    d.lastActiveTime = "03/13/2026 20:00:00";
    return d;
}

TEST_F(SettingsPanelTest, ExportWritesTheGameAsItStandsToTheTransferFileAndSaysWhere)
{
    Start(1234.0f);
    Open();
    EXPECT_NE(TransferText().find(TransferFile()), std::string::npos) << "the panel names the file before any tap";
    Press("ExportSaveButton");

    auto text = eng::ReadFile(TransferFile());
    ASSERT_TRUE(text);
    std::string why;
    // The export has to pass the record checks, not merely exist. The test never saves by itself,
    // so finding 1234 here means the tap wrote the live game.
    auto record = game::CheckedRecord(*text, game::SaveLimits{}, &why);
    ASSERT_TRUE(record) << why;
    EXPECT_FLOAT_EQ(record->playerCurrency, 1234.0f) << "this session is saved before it is exported";
    EXPECT_EQ(TransferText(), "Save exported to\n" + TransferFile());
}

TEST_F(SettingsPanelTest, ImportingASoundFileReloadsTheGameFromItAndKeepsTheReplacedSave)
{
    Start(777.0f);
    ASSERT_TRUE(eng::AtomicWriteFile(TransferFile(), game::SerializePlayerSaveData(Imported())));
    game->engine.Root().CreateChild("OldScene"); // goes with the scene it stands in
    Open();
    Press("ImportSaveButton");
    game->engine.RunFrames(2);

    // A new scene, read from the imported save; the panel opens on what was done.
    EXPECT_EQ(FindIn(game->engine.Root(), "OldScene"), nullptr);
    ASSERT_TRUE(Data().currentSaveData);
    // Full equality, so loading may not adjust any field, the last active time included.
    EXPECT_EQ(*Data().currentSaveData, Imported());
    EXPECT_EQ(Player().PlayerCurrentStats().playerlevel, 3);
    EXPECT_TRUE(Settings().settingsCanvas->ActiveInHierarchy());
    EXPECT_NE(TransferText().find("Save imported from\n" + TransferFile()), std::string::npos) << TransferText();
    EXPECT_NE(TransferText().find("kept as PlayerSave.1"), std::string::npos) << TransferText();

    // The session it replaced is the newest backup, and nothing of it was saved over the import.
    auto replaced = eng::ReadFile(SavePath() + ".1");
    ASSERT_TRUE(replaced);
    EXPECT_FLOAT_EQ(game::ParsePlayerSaveData(*replaced, nullptr)->playerCurrency, 777.0f);
    // The parsed result is compared without being unwrapped: an unreadable save yields an empty
    // result, which is unequal to the record and fails the test.
    EXPECT_EQ(game::ParsePlayerSaveData(*eng::ReadFile(SavePath()), nullptr), Imported());

    // The reloaded game saves as itself.
    Data().SavePlayerData();
    EXPECT_EQ(game::ParsePlayerSaveData(*eng::ReadFile(SavePath()), nullptr)->playerCurrentStats.playerlevel, 3);
}

struct BadImportCase
{
    const char* name;
    const char* content; // null: no file; "<folder>": a folder in its place; "<out of range>": a
                         // whole record with a value play cannot reach
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages.
void PrintTo(const BadImportCase& c, std::ostream* os)
{
    *os << c.name;
}

// SettingsPanelTest already brings the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring that base in a second time.
class SettingsPanelBadImportTest : public SettingsPanelTest, public ::testing::WithParamInterface<BadImportCase>
{
};

TEST_P(SettingsPanelBadImportTest, IsRefusedWithItsReasonAndChangesNothing)
{
    const BadImportCase c = GetParam();
    Start(777.0f);
    // Saved before the snapshot below, so the folder being compared already holds this session's
    // save.
    Data().SavePlayerData();
    // Null is tested first because a std::string must not be built from it. The conversion makes
    // this a comparison of text, where two char pointers would compare addresses.
    if (c.content != nullptr && std::string(c.content) == "<folder>")
    {
        ASSERT_TRUE(eng::EnsureDirectory(TransferFile()));
    }
    else if (c.content != nullptr && std::string(c.content) == "<out of range>")
    {
        game::PlayerSaveData record = Imported();
        // The rest of the record is sound and the text is well formed, so only the range check can
        // refuse it.
        record.newSoldierIndex = 2147483647;
        ASSERT_TRUE(eng::AtomicWriteFile(TransferFile(), game::SerializePlayerSaveData(record)));
    }
    else if (c.content != nullptr)
    {
        ASSERT_TRUE(eng::AtomicWriteFile(TransferFile(), c.content));
    }
    // Taken after the bad file is in place and before the tap, so any backup, rewrite or removal
    // by the import shows as a difference.
    const auto files = Folder(dataDir);
    game->engine.Root().CreateChild("OldScene");
    Open();
    Press("ImportSaveButton");
    game->engine.RunFrames(3);

    EXPECT_NE(FindIn(game->engine.Root(), "OldScene"), nullptr) << "the game goes on";
    EXPECT_FLOAT_EQ(Player().PlayerCurrency(), 777.0f);
    EXPECT_EQ(Folder(dataDir), files);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(TransferText().rfind("Save not imported: ", 0), 0u) << TransferText();
    EXPECT_NE(TransferText().find("Nothing changed."), std::string::npos) << TransferText();
}

// The last argument names each case after its name field. GoogleTest accepts only letters, digits
// and underscores there and needs the names to be unique, so a new case must follow suit.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsPanelBadImportTest,
    ::testing::Values(BadImportCase{"NoFile", nullptr}, BadImportCase{"NotJson", "{\"playerCurrency\": 5"},
                      BadImportCase{"AFolder", "<folder>"}, BadImportCase{"AValueOutOfRange", "<out of range>"}),
    [](const ::testing::TestParamInfo<BadImportCase>& file) { return std::string(file.param.name); });

} // namespace

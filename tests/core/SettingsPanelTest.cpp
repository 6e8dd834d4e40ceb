// The settings panel: switches through its buttons, icons from a save, the version line.

#include "core/SettingsPanel.h"

#include "../panels/PanelsFixture.h"
#include "audio/AudioManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace
{

class SettingsPanelTest : public testsupport::PanelsFixture
{
protected:
    game::SettingsPanel& Settings() { return *Named("Panels").GetComponent<game::SettingsPanel>(); }
    game::AudioManager& Audio() { return game::AudioManager::Get(); }
    const std::string& Icon(const std::string& button) { return Named(button).GetComponent<eng::Image>()->sprite; }
    // As a player opens it: the settings button of the top panel.
    void Open()
    {
        Press("SettingsButton");
        game->Advance(0.6);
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
    Press("AudioButton");
    Press("AudioButton");
    Press("AudioButton");
    EXPECT_TRUE(Audio().SfxMute());
    EXPECT_EQ(Icon("AudioButton"), Settings().offAudioSprite);

    Press("CloseSettingsButton");
    game->Advance(0.6);
    EXPECT_FALSE(Settings().settingsCanvas->ActiveSelf());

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

} // namespace

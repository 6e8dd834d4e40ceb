#include "core/SettingsPanel.h"

#include "audio/AudioManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Util.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cstdio>

namespace game
{

namespace
{
void SetIcon(eng::Button* button, const std::string& sprite)
{
    if (button == nullptr)
    {
        return;
    }
    if (auto* image = button->GetNode().GetComponent<eng::Image>())
    {
        image->sprite = sprite;
    }
}
} // namespace

void SettingsPanel::Awake()
{
    gameStartHandler = GameManager::Get().onGameStart.Subscribe([this] { Instance_onGameStart(); });
    if (closeSettingsButton != nullptr)
    {
        closeListener = closeSettingsButton->onClick.Subscribe([this] { CloseSettings(); });
    }
    if (musicButton != nullptr)
    {
        musicListener = musicButton->onClick.Subscribe([this] { ToggleMusic(); });
    }
    if (audioButton != nullptr)
    {
        audioListener = audioButton->onClick.Subscribe([this] { ToggleAudio(); });
    }
}

void SettingsPanel::OnDestroy()
{
    gameStartHandler.Reset();
}

void SettingsPanel::OnOpenSettings()
{
    if (settingsPanelRect != nullptr)
    {
        Util::DoOpenPanelAnimation(*settingsPanelRect);
    }
}

void SettingsPanel::Instance_onGameStart()
{
    // Without a save the icons keep the state the designer gave them.
    const bool saveRead = DataManager::Get().currentSaveData.has_value();
    if (saveRead)
    {
        ShowMusicIcon(AudioManager::Get().BgmMute());
        ShowAudioIcon(AudioManager::Get().SfxMute());
    }
    if (settingsVersionNumber != nullptr)
    {
        char build[32];
        std::snprintf(build, sizeof build, "%.7g", static_cast<double>(GameManager::Get().bundleVersion));
        settingsVersionNumber->text = "v" + applicationVersion + " (" + build + ")";
    }
}

void SettingsPanel::CloseSettings()
{
    eng::Node* canvas = settingsCanvas;
    auto hide = [canvas]
    {
        if (canvas != nullptr)
        {
            canvas->SetActive(false);
        }
    };
    if (settingsPanelRect != nullptr)
    {
        Util::DOClosePanelAnimation(*settingsPanelRect, hide);
    }
    else
    {
        hide();
    }
}

void SettingsPanel::ToggleMusic()
{
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->SetBgmMute(!audio->BgmMute());
        ShowMusicIcon(audio->BgmMute());
    }
}

void SettingsPanel::ToggleAudio()
{
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->SetSfxMute(!audio->SfxMute());
        ShowAudioIcon(audio->SfxMute());
    }
}

void SettingsPanel::ShowMusicIcon(bool muted)
{
    SetIcon(musicButton, muted ? offMusicSprite : onMusicSprite);
}

void SettingsPanel::ShowAudioIcon(bool muted)
{
    SetIcon(audioButton, muted ? offAudioSprite : onAudioSprite);
}

} // namespace game

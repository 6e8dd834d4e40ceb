/*
 * Wires the panel's buttons to their handlers on waking and fills in its icons and texts when the
 * game start event arrives. Music and sound taps flip a mute switch in the audio manager and then
 * redraw the icon from it, so the panel keeps no switch state of its own. Export and import go
 * through DataManager and report on one text line. A successful import leaves its message in the
 * game context and queues a scene load; the start step in the new scene picks that message up,
 * shows it and opens the panel.
 */
#include "core/SettingsPanel.h"

#include "audio/AudioManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/SaveFiles.h"
#include "core/Util.h"
#include "platform/Engine.h"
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
    if (exportSaveButton != nullptr)
    {
        exportListener = exportSaveButton->onClick.Subscribe([this] { ExportSave(); });
    }
    if (importSaveButton != nullptr)
    {
        importListener = importSaveButton->onClick.Subscribe([this] { ImportSave(); });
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
        // Up to seven significant digits without trailing zeros: a bundleVersion of 12 gives "v1.0
        // (12)" with the default applicationVersion.
        std::snprintf(build, sizeof build, "%.7g", static_cast<double>(GameManager::Get().bundleVersion));
        settingsVersionNumber->text = "v" + applicationVersion + " (" + build + ")";
    }
    const std::string file = DataManager::Get().TransferPath();
    ShowTransfer(file.empty() ? "No data folder: the save cannot be exported or imported."
                              : "Export and import use\n" + file);
    // A reference, so the clear below empties the context's own string and the message shows once.
    // It replaces the path text set just above, and has to be shown before it is cleared.
    std::string& notice = GameManager::Get().context.settingsNotice;
    if (!notice.empty())
    {
        ShowTransfer(notice);
        notice.clear();
        if (settingsCanvas != nullptr)
        {
            // The canvas goes on first, since OnOpenSettings starts the animation but does not
            // enable it.
            settingsCanvas->SetActive(true);
        }
        OnOpenSettings();
    }
}

void SettingsPanel::ExportSave()
{
    std::string why;
    if (DataManager::Get().ExportToTransferFile(&why) == TransferResult::Done)
    {
        ShowTransfer("Save exported to\n" + DataManager::Get().TransferPath());
    }
    else
    {
        ShowTransfer("Save not exported: " + why);
    }
}

void SettingsPanel::ImportSave()
{
    DataManager& data = DataManager::Get();
    std::string why;
    std::string backupError;
    const TransferResult result = data.ImportTransferFile(&why, &backupError);
    if (result != TransferResult::Done)
    {
        // Only BadInput is reported as having changed nothing; the other failures promise no more
        // than that the previous save is kept.
        ShowTransfer("Save not imported: " + why +
                     (result == TransferResult::BadInput ? "\nNothing changed." : "\nThe previous save is kept."));
        return;
    }
    std::string told = "Save imported from\n" + data.TransferPath();
    told += "\nThe save it replaced is kept as PlayerSave.1.";
    if (!backupError.empty())
    {
        told += "\nThe backup before it could not move on and is gone (" + backupError + ").";
    }
    GameContext& context = GameManager::Get().context;
    // Nothing in this class enables them again: after an import they stay off until the scene is
    // rebuilt or the game restarted.
    for (eng::Button* button : {exportSaveButton, importSaveButton})
    {
        if (button != nullptr)
        {
            button->SetInteractable(false);
        }
    }
    // Without a loader the message stays on this panel and the context's notice is left unset, as
    // no new scene is about to read it.
    if (!context.loadScene)
    {
        ShowTransfer(told + "\nRestart the game to play it.");
        return;
    }
    // The scene is built again from the imported save once this tap is over: nothing of it may be
    // running when it goes.
    ShowTransfer(told);
    // Has to be in place before the load runs, because the start step that reads it belongs to the
    // scene being loaded.
    context.settingsNotice = told;
    // The closure owns a copy of the loader, so it reads neither this panel nor the context when
    // it runs.
    GetEngine().dispatcher.Post([load = context.loadScene] { load("Game"); });
}

void SettingsPanel::ShowTransfer(const std::string& text)
{
    if (saveTransferText != nullptr)
    {
        saveTransferText->text = text;
    }
}

void SettingsPanel::CloseSettings()
{
    eng::Node* canvas = settingsCanvas;
    // Holds the canvas pointer rather than the panel, and runs at the end of the closing
    // animation, or at once when there is no rect to animate.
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

#pragma once
// The settings panel: switches the music and the sound effects on and off, moves the save out to
// and in from PlayerSave.export in the data folder, and shows the app's version. It lives on an
// object that is always active, so it hears the game start even while its canvas is hidden.

#include "platform/Event.h"
#include "platform/Node.h"

#include <string>

namespace eng
{
class Button;
class Node;
class RectTransform;
class Text;
} // namespace eng

namespace game
{

class SettingsPanel : public eng::Component
{
public:
    eng::RectTransform* settingsPanelRect = nullptr; // scales open and closed
    eng::Node* settingsCanvas = nullptr;
    std::string onMusicSprite;
    std::string offMusicSprite;
    std::string onAudioSprite;
    std::string offAudioSprite;
    eng::Button* closeSettingsButton = nullptr;
    eng::Button* musicButton = nullptr;
    eng::Button* audioButton = nullptr;
    eng::Text* settingsVersionNumber = nullptr;
    eng::Button* exportSaveButton = nullptr;
    eng::Button* importSaveButton = nullptr;
    eng::Text* saveTransferText = nullptr; // where the save went, what was imported, or why not
    // The app's version text, shown before the build number.
    std::string applicationVersion = "1.0";

    // Plays the opening animation; whoever opens the panel enables `settingsCanvas` first.
    void OnOpenSettings();
    // The start step: icons from the restored switches (when a save was read) and the version text;
    // after an import the panel opens on its outcome.
    void Instance_onGameStart();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CloseSettings();
    void ToggleMusic();
    void ToggleAudio();
    void ExportSave();
    // A sound file replaces the save and the game scene is built again from it; anything else is
    // refused and changes nothing.
    void ImportSave();
    void ShowTransfer(const std::string& text);
    void ShowMusicIcon(bool muted);
    void ShowAudioIcon(bool muted);

    eng::Subscription gameStartHandler;
    eng::Subscription closeListener;
    eng::Subscription musicListener;
    eng::Subscription audioListener;
    eng::Subscription exportListener;
    eng::Subscription importListener;
};

} // namespace game

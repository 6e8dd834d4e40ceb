#pragma once
// The splash scene: waits its delay, then loads the game scene. Its sound is played by the splash
// animation when the title lands (PlaySound), on the scene's own player.

#include "platform/Node.h"
#include "platform/Routine.h"
#include "platform/audio/AudioClip.h"

#include <functional>
#include <string>

namespace eng
{
class AudioSource;
}

namespace game
{

class SplashSceneManager : public eng::Component
{
public:
    using SceneLoader = std::function<void(const std::string&)>;
    explicit SplashSceneManager(SceneLoader sceneLoader) : loadScene(std::move(sceneLoader)) {}

    std::string nextScene = "Game";
    float delay = 3.0f;                      // seconds before the next scene loads
    eng::AudioSource* audioSource = nullptr; // the splash's own player; none: silent
    eng::AudioClipPtr splashClip;            // none: silent

    // Plays `splashClip` once on `audioSource` when both are set; the splash animation calls it.
    void PlaySound();

protected:
    void Start() override;

private:
    eng::Routine LoadNext();

    SceneLoader loadScene;
};

} // namespace game

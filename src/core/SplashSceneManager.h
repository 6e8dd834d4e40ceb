#pragma once
// The splash scene: waits its delay, then loads the game scene.

#include "platform/Node.h"

#include <functional>
#include <string>

namespace game
{

class SplashSceneManager : public eng::Component
{
public:
    using SceneLoader = std::function<void(const std::string&)>;
    explicit SplashSceneManager(SceneLoader sceneLoader) : loadScene(std::move(sceneLoader)) {}

    std::string nextScene = "Game";
    float delay = 3.0f; // seconds
    // Plays the splash sound once; meant to be triggered by the splash animation.
    std::function<void()> playSplashClip;

    void PlaySound()
    {
        if (playSplashClip)
        {
            playSplashClip();
        }
    }

protected:
    void Start() override { StartRoutine(LoadNext()); }

private:
    eng::Routine LoadNext()
    {
        co_await eng::WaitSeconds(delay);
        // Loading replaces this scene, this component included: take what is needed first.
        SceneLoader load = loadScene;
        std::string scene = nextScene;
        GetEngine().dispatcher.Post([load, scene] { load(scene); });
    }

    SceneLoader loadScene;
};

} // namespace game

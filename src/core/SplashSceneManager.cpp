#include "core/SplashSceneManager.h"

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"

namespace game
{

void SplashSceneManager::PlaySound()
{
    if (audioSource != nullptr && splashClip)
    {
        audioSource->PlayOneShot(splashClip);
    }
}

void SplashSceneManager::Start()
{
    StartRoutine(LoadNext());
}

eng::Routine SplashSceneManager::LoadNext()
{
    co_await eng::WaitSeconds(delay);
    // Loading replaces this scene, this component included: take what is needed first, and load
    // from the dispatcher, outside this routine's frame.
    SceneLoader load = loadScene;
    std::string scene = nextScene;
    GetEngine().dispatcher.Post([load, scene] { load(scene); });
}

} // namespace game

#include "content/LoadingScreens.h"

#include "content/SceneKit.h"
#include "content/SoundBank.h"
#include "core/Const.h"
#include "core/GameContext.h"
#include "core/LoadingScreen.h"
#include "core/PlayerSaveData.h"
#include "core/SplashSceneManager.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/Storage.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiTweens.h"

#include <tuple>

namespace content
{

using namespace kit;

namespace
{
constexpr eng::Color BACKGROUND{0.11f, 0.15f, 0.11f, 1.0f};
constexpr eng::Color TITLE_COLOR{0.98f, 0.80f, 0.26f, 1.0f};
constexpr eng::Color TITLE_RIM{0.24f, 0.14f, 0.04f, 1.0f};
constexpr eng::Color HINT_COLOR{0.86f, 0.90f, 0.84f, 1.0f};
constexpr float SPLASH_DELAY = 3.0f;       // seconds
constexpr float TITLE_DROP_SECONDS = 0.6f; // the title lands, with the sound, after this
constexpr int SPLASH_SOLDIER_LEVEL = 12;   // the soldier shown: a veteran, well past the first levels
constexpr int LOADING_SORTING_ORDER = 950; // over the pop-ups and the advertisement screens, under the house ads

// What the title card's animations move.
struct TitleCard
{
    eng::RectTransform* title = nullptr;
    eng::RectTransform* soldier = nullptr;
    eng::Image* bar = nullptr;
};

eng::Node& ScreenCanvas(eng::Node& root, const std::string& name, int sortingOrder)
{
    eng::Node& canvas = root.CreateChild(name);
    canvas.AddComponent<eng::CanvasScaler>().matchWidthOrHeight = 0.5f;
    canvas.AddComponent<eng::Canvas>().sortingOrder = sortingOrder;
    return canvas;
}

// The game's name at the top, a soldier before a target in the middle, a progress bar and its
// hint at the bottom, over a backdrop that catches every tap: while the card is up, nothing under
// it (the game coming up, or the game a long absence left behind) can be pressed.
TitleCard BuildTitleCard(eng::Node& screen, const std::string& hint)
{
    TitleCard card;
    Stretch(screen);
    Picture(screen, "", true).color = BACKGROUND;

    eng::Node& title = screen.CreateChild("Title");
    card.title = &Rect(title, {960.0f, 420.0f}, {0.0f, 560.0f});
    for (auto [name, word, y] : {std::tuple{"TitleRange", "RANGE", 95.0f}, std::tuple{"TitleMerge", "MERGE", -95.0f}})
    {
        eng::Text& text = Label(title, name, word, {960.0f, 200.0f}, {0.0f, y}, 190.0f);
        text.color = TITLE_COLOR;
        text.outlineWidth = 10.0f;
        text.outlineColor = TITLE_RIM;
    }

    eng::Node& target = screen.CreateChild("Target");
    Rect(target, {560.0f, 560.0f}, {0.0f, -60.0f});
    Picture(target, "codex/target/round", false);
    eng::Node& soldier = screen.CreateChild("Soldier");
    card.soldier = &Rect(soldier, {460.0f, 460.0f}, {0.0f, -200.0f});
    Picture(soldier, "soldier/" + std::to_string(SPLASH_SOLDIER_LEVEL), false);

    eng::Node& track = screen.CreateChild("ProgressTrack");
    Rect(track, {720.0f, 56.0f}, {0.0f, -640.0f});
    Picture(track, "timer/background", false);
    eng::Node& fill = track.CreateChild("ProgressFill");
    Stretch(fill);
    eng::Image& bar = Picture(fill, "timer/fill", false);
    bar.type = eng::ImageType::Filled;
    bar.fillMethod = eng::FillMethod::Horizontal;
    bar.fillOrigin = static_cast<int>(eng::OriginHorizontal::Left);
    bar.fillAmount = 0.0f;
    card.bar = &bar;
    Label(screen, "ProgressHint", hint, {720.0f, 80.0f}, {0.0f, -730.0f}, 44.0f).color = HINT_COLOR;
    return card;
}

// The splash's animation: the title drops in and lands with the splash sound, the soldier steps up,
// the bar fills over the splash's delay.
class SplashAnimation : public eng::Component
{
public:
    TitleCard card;
    game::SplashSceneManager* splash = nullptr;

protected:
    void Start() override
    {
        if (card.title != nullptr)
        {
            card.title->GetNode().localScale = {0.0f, 0.0f, 1.0f};
            eng::DOScale(*card.title, 1.0f, TITLE_DROP_SECONDS)
                .SetEase(eng::Ease::OutBack)
                .OnComplete([s = splash] { s->PlaySound(); });
        }
        if (card.soldier != nullptr)
        {
            const eng::Vec2 rest = card.soldier->anchoredPosition;
            card.soldier->anchoredPosition = rest + eng::Vec2{0.0f, -120.0f};
            eng::DOAnchorPos(*card.soldier, rest, 0.5f).SetEase(eng::Ease::OutQuad).SetDelay(TITLE_DROP_SECONDS);
        }
        if (card.bar != nullptr)
        {
            eng::DOFillAmount(*card.bar, 1.0f, splash->delay).SetEase(eng::Ease::InOutSine);
        }
    }
};

// The sound effects switch as the save holds it; on when there is no readable save.
bool SfxMutedInSave(const game::GameContext& context)
{
    if (context.options.dataDir.empty())
    {
        return false;
    }
    std::string why;
    auto text = eng::ReadFile(context.options.dataDir + game::Const::PLAYER_SAVE_PATH, eng::MAX_DATA_FILE_BYTES, &why);
    if (!text)
    {
        return false;
    }
    auto record = game::ParsePlayerSaveData(*text, &why);
    return record && record->sfxMuted;
}
} // namespace

void BuildSplashScene(eng::Engine& engine, const game::GameContext& context,
                      std::function<void(const std::string&)> loadScene)
{
    eng::Node& root = engine.Root();
    eng::Node& node = root.CreateChild("SplashSceneManager");
    auto& splash = node.AddComponent<game::SplashSceneManager>(std::move(loadScene));
    splash.nextScene = "Game";
    splash.delay = SPLASH_DELAY;
    // A run nobody hears (muted, no sound device) renders no fanfare.
    if (context.audio != nullptr && context.audio->Heard() && !SfxMutedInSave(context))
    {
        auto& player = node.CreateChild("SplashAudio").AddComponent<eng::AudioSource>(context.audio->GetMixer());
        player.SetVolume(0.9f);
        splash.audioSource = &player;
        splash.splashClip = SoundBank::Shared().Get("Splash");
    }

    eng::Node& canvas = ScreenCanvas(root, "SplashCanvas", 0);
    eng::Node& screen = canvas.CreateChild("SplashScreen");
    auto& animation = screen.AddComponent<SplashAnimation>();
    animation.card = BuildTitleCard(screen, "Getting the range ready...");
    animation.splash = &splash;
}

eng::Node& BuildStartLoadingScreen(eng::Node& root)
{
    eng::Node& canvas = ScreenCanvas(root, "LoadingStartScreenCanvas", LOADING_SORTING_ORDER);
    eng::Node& screen = canvas.CreateChild("LoadingStartScreenPanel");
    screen.SetActive(false);
    TitleCard card = BuildTitleCard(screen, "Loading...");
    auto& loading = screen.AddComponent<game::LoadingScreen>();
    loading.progressBar = card.bar;
    // Up from the scene's first frame, its bar filling from then: the game manager's start-up
    // showing reaches the screen only through the main-thread queue, a frame later, and the game
    // under it is not ready before. The start-up routine hides it when its time is over.
    screen.SetActive(true);
    return screen;
}

} // namespace content

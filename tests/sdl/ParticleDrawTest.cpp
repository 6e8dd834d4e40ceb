// Particle effects on the picture. On the range a system draws its living particles where the
// camera puts them, in depth order with the models, only for cameras that show its layer, and
// nothing once they have died; in the interface a system draws at its place in canvas space.

#include "SoftwareCanvas.h"
#include "WindowFixture.h"
#include "barracks/Barracks.h"
#include "barracks/ParticleManager.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "barracks/SoldierTimer.h"
#include "barracks/Tiles.h"
#include "core/GameManager.h"
#include "panels/NotificationPanelScript.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/ModelRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/sdl/RangeRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "targets/DroneTarget.h"
#include "targets/ExplosiveTarget.h"
#include "targets/GasTarget.h"
#include "targets/TargetUnlocker.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using sdltest::Distance;

constexpr int SURFACE_W = 240;
constexpr int SURFACE_H = 180;
constexpr eng::Color RED{1.0f, 0.0f, 0.0f, 1.0f};

struct RangeParticleTest : ::testing::Test
{
    eng::Engine engine;
    eng::RangeRenderer range;
    sdltest::SoftwareCanvas canvas{SURFACE_W, SURFACE_H};
    SDL_Renderer* renderer = canvas.renderer;
    const SDL_Rect viewport{0, 0, SURFACE_W, SURFACE_H};

    void SetUp() override
    {
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        range.view = eng::RangeView::LookAt({0.0f, 1.0f, -6.0f}, {0.0f, 1.0f, 0.0f}, 50.0f);
    }

    // A cloud of still red particles at `at`, shown at once, living half a second.
    eng::ParticleSystem& Cloud(eng::Node& parent, eng::Vec3 at)
    {
        eng::Node& node = parent.CreateChild("Cloud");
        node.localPosition = at;
        auto& system = node.AddComponent<eng::ParticleSystem>();
        system.main.loop = false;
        system.main.duration = 0.1f;
        system.main.startLifetime = 0.5f;
        system.main.startSpeed = 0.0f;
        system.main.startSize = 0.8f;
        system.main.startColor = RED;
        system.emission.rateOverTime = 0.0f;
        system.emission.bursts = {{0.0f, 1}};
        return system;
    }

    std::vector<std::uint32_t> Render()
    {
        range.Draw(renderer, engine, viewport);
        return canvas.Picture();
    }

    // The picture's colour at the point the view puts `world`, as RGBA.
    std::uint32_t At(const std::vector<std::uint32_t>& picture, eng::Vec3 world) const
    {
        const eng::Vec3 p = range.view.WorldToPixel(world, SURFACE_W, SURFACE_H);
        const std::uint32_t argb = picture[static_cast<int>(p.y) * SURFACE_W + static_cast<int>(p.x)];
        return (argb << 8) | 0xFFu;
    }
};

TEST_F(RangeParticleTest, AnEffectShowsItsColourWhereItProjectsUntilItsParticlesDie)
{
    const eng::Vec3 at{0.6f, 1.2f, 0.0f};
    const auto empty = Render();
    eng::ParticleSystem& cloud = Cloud(engine.Root(), at);
    engine.RunFrames(1);
    ASSERT_EQ(cloud.ParticleCount(), 1);
    const auto shown = Render();
    EXPECT_LE(Distance(At(shown, at), RED), 12) << "fresh particles show their colour";
    EXPECT_GT(Distance(At(shown, at - eng::Vec3{1.2f, 0.0f, 0.0f}), RED), 100) << "and only where they are";
    EXPECT_GT(range.ParticlesDrawn(), 0u);

    engine.Advance(0.3);
    const auto fading = Render();
    const int faded = Distance(At(fading, at), RED);
    EXPECT_GT(faded, 12) << "older particles fade toward what is behind them";
    EXPECT_LT(faded, Distance(At(empty, at), RED));

    engine.Advance(0.3);
    EXPECT_EQ(cloud.ParticleCount(), 0);
    EXPECT_EQ(Render(), empty) << "nothing is left once they have died";
    EXPECT_EQ(range.ParticlesDrawn(), 0u);
}

// A board standing between the eye and the cloud hides it; moved behind the cloud, it does not.
TEST_F(RangeParticleTest, ParticlesSortWithTheModelsByDepth)
{
    const eng::Vec3 at{0.0f, 1.0f, 2.0f};
    eng::Node& board = engine.Root().CreateChild("Board");
    board.AddComponent<eng::ModelRenderer>("target/stand");
    Cloud(engine.Root(), at);
    engine.RunFrames(1);
    struct Case
    {
        float boardZ;
        bool cloudShows;
    };
    for (const Case c : {Case{0.5f, false}, Case{4.0f, true}})
    {
        board.localPosition = {0.0f, 0.0f, c.boardZ};
        const auto picture = Render();
        EXPECT_EQ(Distance(At(picture, at), RED) <= 12, c.cloudShows) << "board at z " << c.boardZ;
    }
}

// What the range leaves out: a system on a layer the camera does not show, and one inside an
// interface tree (its particles are in canvas units: the interface draws them).
TEST_F(RangeParticleTest, HiddenOrInterfaceSystemsDrawNothingOnTheRange)
{
    engine.SetScreenSize({static_cast<float>(SURFACE_W), static_cast<float>(SURFACE_H)});
    eng::Node& eye = engine.Root().CreateChild("RangeCamera");
    eye.localPosition = range.view.Position();
    eye.localRotation = range.view.Rotation();
    auto& camera = eye.AddComponent<eng::Camera>();
    camera.fieldOfView = range.view.FieldOfView();
    camera.cullingMask = ~(1 << 5);
    const eng::Vec3 at{0.0f, 1.0f, 0.0f};
    eng::Node& canvasNode = engine.Root().CreateChild("Canvas");
    canvasNode.AddComponent<eng::Canvas>();
    const auto empty = Render();

    struct Case
    {
        const char* what;
        void (*hide)(eng::ParticleSystem&);
    };
    const Case cases[] = {
        {"culled layer", [](eng::ParticleSystem& s) { s.GetNode().layer = 5; }},
        {"interface", [](eng::ParticleSystem& s) { s.GetNode().SetParent(*s.GetEngine().Root().Find("Canvas")); }},
    };
    for (const Case& c : cases)
    {
        eng::ParticleSystem& cloud = Cloud(engine.Root(), at);
        engine.RunFrames(1);
        ASSERT_LE(Distance(At(Render(), at), RED), 12) << c.what << ": shown before it is hidden";
        c.hide(cloud);
        ASSERT_EQ(cloud.ParticleCount(), 1) << c.what;
        EXPECT_EQ(Render(), empty) << c.what;
        cloud.GetNode().Destroy();
        engine.RunFrames(1);
    }
}

struct InterfaceParticleTest : sdltest::WindowFixture
{
    // Output pixel of a canvas point of the canvas above `node`.
    SDL_Point PixelOfCanvasPoint(const eng::Node& node, eng::Vec2 canvasPoint)
    {
        const eng::Node* n = &node;
        while (n != nullptr && n->GetComponent<eng::Canvas>() == nullptr)
        {
            n = n->Parent();
        }
        EXPECT_NE(n, nullptr);
        const eng::Vec2 screen = n->GetComponent<eng::Canvas>()->RootCanvas().CanvasToScreen(canvasPoint);
        return {static_cast<int>(screen.x), static_cast<int>(OutputHeight() - screen.y)};
    }

    // How many pixels of the box of `radius` around `centre` changed between two pictures, and
    // how many of those are within `tolerance` of `colour`.
    static std::pair<int, int> Changed(const eng::RgbaImage& before, const eng::RgbaImage& after, SDL_Point centre,
                                       int radius, eng::Color colour, int tolerance)
    {
        int changed = 0;
        int near = 0;
        for (int y = centre.y - radius; y <= centre.y + radius; ++y)
        {
            for (int x = centre.x - radius; x <= centre.x + radius; ++x)
            {
                if (before.At(x, y) != after.At(x, y))
                {
                    ++changed;
                    near += Distance(after.At(x, y), colour) <= tolerance ? 1 : 0;
                }
            }
        }
        return {changed, near};
    }
};

// The merge burst is placed by a canvas point and bursts there, in its own colour.
TEST_F(InterfaceParticleTest, AMergeBurstDrawsAtItsCanvasPoint)
{
    Open("particles-merge-burst");
    Frames(5);
    ASSERT_NE(game::ParticleManager::TryGet(), nullptr);
    game::ParticleManager::Get().ShowMergeAnimation(300.0f, 700.0f);
    Frames(2);
    ASSERT_FALSE(game::ParticleManager::Get().mergeAnimatonPrefabList.empty());
    eng::Node& burst = *game::ParticleManager::Get().mergeAnimatonPrefabList.back();
    auto* system = burst.GetComponent<eng::ParticleSystem>();
    ASSERT_NE(system, nullptr);
    ASSERT_GT(system->ParticleCount(), 0);
    const eng::Vec3 origin = system->EmissionOrigin();
    EXPECT_NEAR(origin.x, 300.0f, 0.01f);
    EXPECT_NEAR(origin.y, 700.0f, 0.01f);

    const eng::RgbaImage with = Picture();
    system->Clear();
    const eng::RgbaImage without = Picture();
    const SDL_Point centre = PixelOfCanvasPoint(burst, {300.0f, 700.0f});
    const auto [changed, gold] = Changed(without, with, centre, 6, system->main.startColor, 40);
    EXPECT_GT(changed, 60) << "the burst covers its point";
    EXPECT_GT(gold, changed / 2) << "in its own colour";
    const auto [far, farGold] = Changed(without, with, PixelOfCanvasPoint(burst, {800.0f, 300.0f}), 6, {}, 0);
    EXPECT_EQ(far, 0) << "and nowhere far from it";
}

// A soldier's bar filling up pays out with a pop of coins from the top of that spot's timer.
TEST_F(InterfaceParticleTest, ACoinPopComesOutOfItsTimer)
{
    Open("particles-coin-pop");
    Frames(5);
    game::Barracks& barracks = game::Barracks::Get();
    barracks.AddSoldier(0, 0);
    auto* soldier = dynamic_cast<game::Soldier*>(barracks.barracksTiles[0]->itemInPlace);
    ASSERT_NE(soldier, nullptr);
    game::SoldierSpot* spot = game::SoldierStand::Get().SetSoldierToEmptyStand();
    ASSERT_NE(spot, nullptr);
    soldier->SendToTrainingGround(spot);
    ASSERT_NE(spot->soldierTimerImage, nullptr);
    eng::ParticleSystem* coins = spot->soldierTimerImage->coinParticle;
    ASSERT_NE(coins, nullptr);
    for (int frame = 0; frame < 60 * 30 && coins->ParticleCount() == 0; ++frame)
    {
        Frames(1);
    }
    ASSERT_GT(coins->ParticleCount(), 0) << "the bar paid out within half a minute";

    // Born at the top centre of the timer bar, in canvas units.
    eng::Node& timer = spot->soldierTimerImage->GetNode();
    const auto corners = eng::RectTransform::Of(timer)->WorldCorners();
    const eng::Vec3 origin = coins->EmissionOrigin();
    EXPECT_NEAR(origin.x, (corners[0].x + corners[2].x) * 0.5f, 0.5f);
    EXPECT_NEAR(origin.y, corners[1].y, 0.5f);
    for (const eng::Particle& p : coins->Particles())
    {
        EXPECT_NEAR(p.position.x, origin.x, 40.0f);
        EXPECT_NEAR(p.position.y, origin.y, 40.0f);
    }

    const eng::RgbaImage with = Picture();
    coins->Clear();
    const eng::RgbaImage without = Picture();
    const auto [changed, gold] =
        Changed(without, with, PixelOfCanvasPoint(timer, {origin.x, origin.y}), 14, coins->main.startColor, 40);
    EXPECT_GT(changed, 10) << "the coins show at the timer";
    EXPECT_GT(gold, changed / 2) << "in gold";
}

using RangeEffectTest = sdltest::WindowFixture;

// Shooting down a gas cylinder, a drone or a charge plays its effect where it stood: every system
// of the effect (fireball, debris, smoke ...) at once, and all of them end within a few seconds.
TEST_F(RangeEffectTest, AShotDownTargetPlaysItsWholeEffectOnce)
{
    Open("particles-target-effects");
    Frames(5);
    game::Barracks::Get().newSoldierIndex = 30;
    std::vector<game::TargetUnlocker*> unlockers;
    Engine().Root().GetComponentsInChildren(unlockers, true);
    for (game::TargetUnlocker* unlocker : unlockers)
    {
        unlocker->SetAvailable(true);
        unlocker->UnlockTarget();
        // The new-target pop-up's OK confirms each unlock.
        eng::Button* ok = game::GameManager::Get().notification->targetUnlockedOkButton;
        if (ok != nullptr && ok->GetNode().ActiveInHierarchy())
        {
            ok->onClick.Raise();
        }
    }
    Engine().Advance(2.0); // the unlocked targets rise
    struct Kind
    {
        const char* name;
        game::Target* target;
        eng::Node* effect;
    };
    auto* gas = Engine().Root().GetComponentInChildren<game::GasTarget>();
    auto* drone = Engine().Root().GetComponentInChildren<game::DroneTarget>();
    auto* charge = Engine().Root().GetComponentInChildren<game::ExplosiveTarget>();
    ASSERT_TRUE(gas != nullptr && drone != nullptr && charge != nullptr) << "every kind stands on the range";
    const Kind kinds[] = {{"gas", gas, gas->destroyedParticle},
                          {"drone", drone, drone->destroyParticle},
                          {"explosive", charge, charge->explosiveVFX}};
    for (const Kind& kind : kinds)
    {
        ASSERT_NE(kind.effect, nullptr) << kind.name;
        ASSERT_TRUE(kind.target->isAlive) << kind.name;
        kind.target->OnProjectileHit(1000);
        Frames(3);
        std::vector<eng::ParticleSystem*> systems;
        kind.effect->GetComponentsInChildren(systems);
        ASSERT_FALSE(systems.empty()) << kind.name;
        for (eng::ParticleSystem* system : systems)
        {
            EXPECT_GT(system->ParticleCount(), 0) << kind.name << " " << system->GetNode().name;
            const eng::Vec3 off = system->EmissionOrigin() - kind.target->GetNode().Position();
            EXPECT_LT(off.Magnitude(), 1.5f) << kind.name << ": the effect is where the target is";
        }
        Engine().Advance(3.0);
        for (eng::ParticleSystem* system : systems)
        {
            EXPECT_EQ(system->ParticleCount(), 0) << kind.name << " " << system->GetNode().name;
            EXPECT_TRUE(system->IsStopped()) << kind.name << ": a one-shot effect";
        }
    }
}

} // namespace

/*
 * Holds the camera's conversions between screen, viewport and world against each other, against
 * its matrices and against a physics raycast. Points go from the screen out into the world and
 * back, so an error in one direction shows as a mismatch. Screen coordinates are pixels with y
 * growing upwards, on a screen of 1080 by 1920. A last case covers cameras that draw into a
 * texture, which take their size from it, and the order in which cameras draw.
 */
#include "platform/Camera.h"

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace
{

// The range camera of a portrait screen: the upper half, looking down at the floor.
struct RangeCamera
{
    eng::Engine engine;
    // Points into the engine's node tree, so it is valid for as long as the rig lives.
    eng::Camera* camera = nullptr;
    RangeCamera(bool orthographic)
    {
        eng::Node& n = engine.Root().CreateChild("camera");
        n.localPosition = {0, 8, -10};
        n.localRotation = eng::Quat::Euler({30, 10, 0});
        camera = &n.AddComponent<eng::Camera>();
        // Given in fractions of the screen: the full width and the half from y 0.5 up. In pixels
        // that is 1080 by 960, covering y from 960 to 1920.
        camera->rect = {0.0f, 0.5f, 1.0f, 0.5f};
        camera->orthographic = orthographic;
        camera->fieldOfView = 50.0f;
    }
};

TEST(CameraTest, ScreenRaysAndWorldToScreenRoundTripInBothLensesAndAgreeWithTheMatrices)
{
    for (bool ortho : {false, true})
    {
        RangeCamera rig(ortho);
        const eng::Camera& cam = *rig.camera;
        EXPECT_FLOAT_EQ(cam.Aspect(), 1080.0f / 960.0f);
        // The middle of the viewport, two points 10 pixels from opposite corners, and one
        // off-centre point.
        const eng::Vec2 points[] = {{540, 1440}, {10, 970}, {1070, 1910}, {300, 1200}};
        for (eng::Vec2 p : points)
        {
            eng::Ray ray = cam.ScreenPointToRay(p);
            EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
            eng::Vec3 world = ray.GetPoint(12.0f);
            eng::Vec3 back = cam.WorldToScreenPoint(world);
            EXPECT_NEAR(back.x, p.x, 0.05f) << (ortho ? "ortho" : "persp");
            EXPECT_NEAR(back.y, p.y, 0.05f);
            // The z that WorldToScreenPoint returned is the depth, and without it the pixel alone
            // could not lead back to one world point.
            eng::Vec3 again = cam.ScreenToWorldPoint(back);
            EXPECT_NEAR(eng::Distance(again, world), 0.0f, 1e-3f);

            // The matrices a renderer uses put the point at the same place of the viewport.
            eng::Vec3 ndc = cam.ViewProjectionMatrix().MultiplyPoint(world);
            eng::Vec3 viewport = cam.WorldToViewportPoint(world);
            // Normalised device coordinates run from -1 to 1 and viewport coordinates from 0 to 1,
            // so 0 maps to 0.5.
            EXPECT_NEAR((ndc.x + 1.0f) * 0.5f, viewport.x, 1e-4f);
            EXPECT_NEAR((ndc.y + 1.0f) * 0.5f, viewport.y, 1e-4f);
            EXPECT_GT(ndc.z, -1.0f);
            EXPECT_LT(ndc.z, 1.0f);
        }
        // The viewport's centre looks along the camera's forward; points below the viewport are outside it.
        eng::Ray centre = cam.ViewportPointToRay({0.5f, 0.5f});
        EXPECT_NEAR(eng::Dot(centre.direction, cam.GetNode().Forward()), 1.0f, 1e-5f);
        // The viewport starts at y = 960, so 900 falls below it and 1000 inside.
        EXPECT_FALSE(cam.ContainsScreenPoint({540, 900}));
        EXPECT_TRUE(cam.ContainsScreenPoint({540, 1000}));
    }
}

TEST(CameraTest, APointerRayThroughTheRangeViewHitsTheFloorWhereTheFloorPointIsDrawn)
{
    RangeCamera rig(false);
    eng::Node& floor = rig.engine.Root().CreateChild("floor");
    floor.layer = 8;
    // The box is 1 high and centred at -0.5, which puts its top face at y = 0, the height of the
    // spot.
    floor.localPosition = {0, -0.5f, 5};
    floor.AddComponent<eng::BoxCollider>(eng::Vec3{40, 1, 40});
    eng::Vec3 spot{2.0f, 0.0f, 4.0f};
    eng::Vec3 screen = rig.camera->WorldToScreenPoint(spot);
    // A point behind the camera could still get screen coordinates, so the depth must be positive
    // before a ray is shot through them.
    ASSERT_GT(screen.z, 0.0f);
    // The mask 256 is 1 << 8, the bit of the floor's layer 8.
    auto hit = rig.engine.physics.Raycast(rig.camera->ScreenPointToRay({screen.x, screen.y}),
                                          eng::Physics::INFINITE_DISTANCE, 256);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(eng::Distance(hit->point, spot), 0.0f, 1e-3f);
}

TEST(CameraTest, RenderTextureCamerasMeasureTheirTextureAndDrawAfterTheScreen)
{
    eng::Engine engine;
    eng::Node& a = engine.Root().CreateChild("popup");
    auto& popup = a.AddComponent<eng::Camera>();
    popup.targetTexture = "newSoldierView";
    popup.targetTextureSize = {256, 512};
    eng::Node& b = engine.Root().CreateChild("main");
    auto& main = b.AddComponent<eng::Camera>();
    main.depth = 1;
    eng::Node& c = engine.Root().CreateChild("hidden");
    c.AddComponent<eng::Camera>();
    // An inactive camera drops out of the draw order, which leaves two of the three.
    c.SetActive(false);
    EXPECT_FLOAT_EQ(popup.Aspect(), 0.5f);
    EXPECT_EQ(popup.PixelRect().height, 512.0f);
    auto order = eng::Camera::CamerasInDrawOrder(engine.Root());
    ASSERT_EQ(order.size(), 2u);
    // The texture camera was created first, yet the screen camera with depth 1 draws before it.
    EXPECT_EQ(order[0], &main);
    EXPECT_EQ(order[1], &popup);
}

} // namespace

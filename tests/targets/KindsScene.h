/*
 * Lets a test drive single target kinds without starting the whole game. The KindsScene
 * constructor puts up the managers first, so they are there when a target is added. Each Make
 * function then creates a node switched off, adds the kind, fills in its fields and child parts
 * and only then switches the node on. Tests steer the shared tournament state through
 * StartTournament and EndTournament, and read the outcome through Listed and respawns.
 */
#pragma once
// A bare range for the target kinds: the target manager (with a tournament switch), the tank way
// points, and builders that dress each kind as the range's templates do.

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "targets/DroneTarget.h"
#include "targets/ExplosiveTarget.h"
#include "targets/GasTarget.h"
#include "targets/ManTarget.h"
#include "targets/MovingTarget.h"
#include "targets/StandTarget.h"
#include "targets/StandingManTarget.h"
#include "targets/TankManager.h"
#include "targets/TankMove.h"
#include "targets/TankTarget.h"
#include "targets/TargetManager.h"

#include <algorithm>
#include <functional>
#include <string>

namespace testsupport
{

// Owns the engine and, through it, the nodes the builders create. The query and the respawn
// counter capture this, so a scene has to stay at the address where it was built.
struct KindsScene
{
    KindsScene()
    {
        eng::Node& managers = engine.Root().CreateChild("Managers");
        manager = &managers.AddComponent<game::TargetManager>();
        manager->tournamentQuery = [this] { return tournamentOn; };
        // Four corners of a square with sides of 4 units, at a height of 2.
        manager->dronePath = {eng::Vec3{0, 2, 0}, eng::Vec3{4, 2, 0}, eng::Vec3{4, 2, 4}, eng::Vec3{0, 2, 4}};
        auto& tanks = managers.AddComponent<game::TankManager>();
        for (std::size_t i = 0; i < tanks.tankPath.size(); ++i)
        {
            // A zig-zag of seven legs of 2 units each.
            const float x = (i % 4 == 1 || i % 4 == 2) ? 2.0f : 0.0f;
            // The integer division i / 2 raises z only at every second point: 0 gives (0, 0), 1
            // gives (2, 0), 2 gives (2, 2), 3 gives (0, 2) and 4 gives (0, 4) in x and z.
            tanks.tankPath[i] = {x, 0.0f, 2.0f * static_cast<float>(i / 2)};
        }
        listening.push_back(manager->onNewTargetRespawn.Subscribe([this] { ++respawns; }));
    }

    // A node built switched off, so that its designer values are in place when the kind wakes.
    eng::Node& Blank(const std::string& name, eng::Node* parent = nullptr)
    {
        eng::Node& node = (parent != nullptr ? *parent : engine.Root()).CreateChild(name);
        node.SetActive(false);
        // Added before the kind, so that a kind looking for a collider on its node finds one.
        node.AddComponent<eng::BoxCollider>(eng::Vec3{1.0f, 1.0f, 1.0f});
        return node;
    }
    eng::Node& Part(eng::Node& owner, const std::string& name) { return owner.CreateChild(name); }

    bool Listed(const game::Target* t) const
    {
        // Searches the alive list and not targetExistsList. Only the pointer is compared; t is not
        // dereferenced.
        const auto& alive = manager->targetAliveList;
        return std::find(alive.begin(), alive.end(), t) != alive.end();
    }
    void StartTournament()
    {
        // Raised before the event, so a handler that asks tournamentQuery already gets true.
        tournamentOn = true;
        manager->Instance_shootingTournamentEvent();
    }
    void EndTournament()
    {
        // Cleared before the event, because a respawn that still finds the query answering true is
        // held back.
        tournamentOn = false;
        manager->Instance_endShootingTournamentEvent();
    }

    eng::Engine engine;
    game::TargetManager* manager = nullptr;
    bool tournamentOn = false;
    int respawns = 0;
    // Declared after engine and so destroyed before it: the subscriptions go while the manager
    // they came from still exists.
    std::vector<eng::Subscription> listening;
};

inline game::Target& MakeDrone(KindsScene& s)
{
    eng::Node& node = s.Blank("Drone");
    auto& drone = node.AddComponent<game::DroneTarget>();
    drone.model = &s.Part(node, "Model");
    drone.destroyParticle = &s.Part(node, "Burst");
    drone.destroyParticle->SetActive(false);
    node.SetActive(true);
    return drone;
}

inline game::Target& MakeExplosive(KindsScene& s)
{
    eng::Node& node = s.Blank("Explosive");
    auto& charge = node.AddComponent<game::ExplosiveTarget>();
    charge.visuals = {&s.Part(node, "Barrel"), &s.Part(node, "Fuse")};
    charge.explosiveVFX = &s.Part(node, "Blast");
    node.SetActive(true);
    return charge;
}

inline game::Target& MakeGas(KindsScene& s)
{
    eng::Node& node = s.Blank("Gas");
    auto& gas = node.AddComponent<game::GasTarget>();
    gas.gasThingToBeRotated = &s.Part(node, "Cylinder");
    gas.destroyedParticle = &s.Part(node, "Leak");
    node.SetActive(true);
    return gas;
}

inline game::Target& MakeMan(KindsScene& s)
{
    eng::Node& node = s.Blank("Man");
    auto& man = node.AddComponent<game::ManTarget>();
    // Both marks hang from the root and not from the man's node; as its children they would travel
    // along whenever it moved.
    eng::Node& left = s.engine.Root().CreateChild("Left");
    left.localPosition = {-2.0f, 0.0f, 0.5f};
    eng::Node& right = s.engine.Root().CreateChild("Right");
    right.localPosition = {2.0f, 0.0f, 0.5f};
    man.leftTransform = &left;
    man.rightTransform = &right;
    man.speed = {1.0f, 1.0f};
    man.colliderToRotate = &s.Part(node, "Board");
    node.SetActive(true);
    return man;
}

inline game::Target& MakeStandingMan(KindsScene& s)
{
    eng::Node& node = s.Blank("StandingMan");
    auto& man = node.AddComponent<game::StandingManTarget>();
    man.colliderToRotate = &s.Part(node, "Board");
    node.SetActive(true);
    return man;
}

inline game::Target& MakeStand(KindsScene& s)
{
    eng::Node& node = s.Blank("Stand");
    auto& stand = node.AddComponent<game::StandTarget>();
    stand.transformToRotate = &s.Part(node, "Sign");
    node.SetActive(true);
    return stand;
}

inline game::Target& MakeTank(KindsScene& s)
{
    eng::Node& carrier = s.engine.Root().CreateChild("Carrier");
    carrier.SetActive(false);
    carrier.AddComponent<game::TankMove>();
    eng::Node& node = s.Blank("Tank", &carrier);
    node.localPosition = {0.0f, 1.0f, 0.0f};
    auto& tank = node.AddComponent<game::TankTarget>();
    // Has no effect on the scene yet, because the carrier above it is still off. Switching the
    // carrier on afterwards brings mover and tank in together, with the parent link and the
    // position already set.
    node.SetActive(true);
    carrier.SetActive(true);
    return tank;
}

inline game::Target& MakeMoving(KindsScene& s)
{
    eng::Node& node = s.Blank("Moving");
    auto& moving = node.AddComponent<game::MovingTarget>();
    moving.endPos = {3.0f, 0.0f, 0.0f};
    moving.speed = 1.5f;
    node.SetActive(true);
    return moving;
}

} // namespace testsupport

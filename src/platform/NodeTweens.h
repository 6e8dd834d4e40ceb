#pragma once
// Tween shortcuts for node transforms. Each tween targets the node (so KillTweensOf(&node) and
// DOKill(node) stop it) and dies with it. World-space variants read and write the world
// transform; "Local" variants the local one. Rotations are Euler angles in degrees.

#include "platform/Tween.h"

#include <cstddef>

namespace eng
{

class Node;

Tween DOMove(Node& node, Vec3 to, float duration);
Tween DOMoveX(Node& node, float to, float duration);
Tween DOMoveY(Node& node, float to, float duration);
Tween DOMoveZ(Node& node, float to, float duration);
Tween DOLocalMove(Node& node, Vec3 to, float duration);
Tween DOLocalMoveX(Node& node, float to, float duration);
Tween DOLocalMoveY(Node& node, float to, float duration);
Tween DOLocalMoveZ(Node& node, float to, float duration);

Tween DORotate(Node& node, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Node& node, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotateQuaternion(Node& node, Quat to, float duration);
// Turns the node to face `towards` (a world point, taken when the call is made); a constraint
// turns it about that one axis only.
Tween DOLookAt(Node& node, Vec3 towards, float duration, AxisConstraint constraint = AxisConstraint::None);

Tween DOScale(Node& node, Vec3 to, float duration);
Tween DOScale(Node& node, float to, float duration);
Tween DOScaleX(Node& node, float to, float duration);
Tween DOScaleY(Node& node, float to, float duration);
Tween DOScaleZ(Node& node, float to, float duration);

// Punches and shakes work on the local transform and end where they started.
Tween DOPunchPosition(Node& node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween DOPunchScale(Node& node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween DOPunchRotation(Node& node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween DOShakePosition(Node& node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);
Tween DOShakePosition(Node& node, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);
Tween DOShakeScale(Node& node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90.0f,
                   bool fadeOut = true);
Tween DOShakeScale(Node& node, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                   bool fadeOut = true);
Tween DOShakeRotation(Node& node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);
Tween DOShakeRotation(Node& node, float duration, float strength = 90.0f, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);

Tween DOJump(Node& node, Vec3 to, float power, int jumps, float duration);
Tween DOLocalJump(Node& node, Vec3 to, float power, int jumps, float duration);

// Follows the way points from where the node is. With settings.lookAhead >= 0 the node also
// turns to face along the path.
Tween DOPath(Node& node, const Vec3* points, std::size_t count, float duration, PathSettings settings = {});
Tween DOLocalPath(Node& node, const Vec3* points, std::size_t count, float duration, PathSettings settings = {});

// Kills or completes every tween that targets the node; returns how many.
int DOKill(Node& node, bool complete = false);
int DOComplete(Node& node);

} // namespace eng

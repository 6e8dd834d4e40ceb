/*
 * Builds tweens that drive a node's position, rotation or scale, and hands each one back as a
 * handle. A public shortcut picks a transform part, an axis or a space, and a builder in the
 * unnamed namespace turns that into a getter and a setter closure for the node's engine-wide tween
 * engine. The closures hold a bare pointer to the node, so each tween is also tied to the node as
 * its owner before the handle is returned. The node's address is passed as the tween's target too,
 * which is the key that DOKill and DOComplete use to find it again. Nothing is stored here between
 * calls.
 */
#include "platform/NodeTweens.h"

#include "platform/Engine.h"

namespace eng
{
namespace
{

TweenEngine& Tweens(Node& node)
{
    return node.GetEngine().tweens;
}

// Ties the tween's life to the node and passes the handle through, so a builder can wrap its whole
// expression in one call. The closures keep a raw Node pointer, so a new builder that skipped this
// step could leave a tween calling into a destroyed node.
Tween Owned(Node& node, Tween tween)
{
    Tweens(node).SetOwner(tween, &node);
    return tween;
}

// Returns a reference into v, so the same helper serves for reading and for assigning one
// component. Index 0 is x and 1 is y; any other value gives z.
float& Axis(Vec3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Reading and writing the transform parts a shortcut tweens.
enum class Part
{
    Position,
    LocalPosition,
    LocalScale,
};

// LocalScale is handled by the default branch, here and in Write. A new Part needs its own case in
// both, or it would silently act on the scale.
Vec3 Read(const Node& n, Part part)
{
    switch (part)
    {
    case Part::Position:
        return n.Position();
    case Part::LocalPosition:
        return n.localPosition;
    default:
        return n.localScale;
    }
}

// The world position goes through the node's setter, while the local parts are assigned straight
// to its fields.
void Write(Node& n, Part part, Vec3 v)
{
    switch (part)
    {
    case Part::Position:
        n.SetPosition(v);
        break;
    case Part::LocalPosition:
        n.localPosition = v;
        break;
    default:
        n.localScale = v;
        break;
    }
}

Tween VectorTween(Node& node, Part part, Vec3 to, float duration)
{
    // The closures run after this function has returned, so they copy this pointer rather than
    // refer to anything on the stack.
    Node* n = &node;
    return Owned(node, Tweens(node).To<Vec3>([n, part] { return Read(*n, part); },
                                             [n, part](Vec3 v) { Write(*n, part, v); }, to, duration, n));
}

// Tweens a single component and leaves the other two to whoever else changes them, so an X and a Y
// tween can run on the same node at once.
Tween AxisTween(Node& node, Part part, int axis, float to, float duration)
{
    Node* n = &node;
    return Owned(node, Tweens(node).To<float>(
                           [n, part, axis]
                           {
                               Vec3 v = Read(*n, part);
                               return Axis(v, axis);
                           },
                           [n, part, axis](float value)
                           {
                               // The vector is read afresh on every write, not once at the start.
                               // With axis 1, value 5 and a current (1, 2, 3), it writes (1, 5,
                               // 3); a copy kept from the start would undo changes made to x and z
                               // meanwhile.
                               Vec3 v = Read(*n, part);
                               Axis(v, axis) = value;
                               Write(*n, part, v);
                           },
                           to, duration, n));
}

// Each step rebuilds the whole local rotation from three angles, so two rotation tweens running on
// one node overwrite each other, unlike tweens of separate position axes.
Tween LocalEulerTween(Node& node, Vec3 euler, float duration, RotateMode mode)
{
    Node* n = &node;
    return Owned(node,
                 Tweens(node).EulerTo([n] { return n->localRotation.EulerAngles(); },
                                      [n](Vec3 v) { n->localRotation = Quat::Euler(v); }, euler, duration, mode, n));
}

Tween WorldEulerTween(Node& node, Vec3 euler, float duration, RotateMode mode)
{
    Node* n = &node;
    return Owned(node, Tweens(node).EulerTo([n] { return n->Rotation().EulerAngles(); },
                                            [n](Vec3 v) { n->SetRotation(Quat::Euler(v)); }, euler, duration, mode, n));
}

Tween PunchTween(Node& node, Part part, Vec3 punch, float duration, int vibrato, float elasticity)
{
    Node* n = &node;
    return Owned(node,
                 Tweens(node).Punch([n, part] { return Read(*n, part); }, [n, part](Vec3 v) { Write(*n, part, v); },
                                    punch, duration, vibrato, elasticity, n));
}

Tween ShakeTween(Node& node, Part part, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut)
{
    Node* n = &node;
    return Owned(node,
                 Tweens(node).Shake([n, part] { return Read(*n, part); }, [n, part](Vec3 v) { Write(*n, part, v); },
                                    duration, strength, vibrato, randomness, fadeOut, n));
}

Tween JumpTween(Node& node, Part part, Vec3 to, float power, int jumps, float duration)
{
    Node* n = &node;
    return Owned(node, Tweens(node).Jump([n, part] { return Read(*n, part); },
                                         [n, part](Vec3 v) { Write(*n, part, v); }, to, power, jumps, duration, n));
}

// The local flag picks both the position that is moved and the rotation that is turned, so the two
// stay in the same space.
Tween PathTween(Node& node, bool local, const Vec3* points, std::size_t count, float duration, PathSettings settings)
{
    Node* n = &node;
    Part part = local ? Part::LocalPosition : Part::Position;
    // Stays null when lookAhead is negative, and the path then moves the node without a callback
    // to turn it. Zero still counts as turning.
    TweenOrienter orient = nullptr;
    if (settings.lookAhead >= 0.0f)
    {
        // Each lambda has its own type, so both are wrapped in TweenOrienter to give the
        // conditional expression one common type.
        orient = local ? TweenOrienter([n](Quat q) { n->localRotation = q; })
                       : TweenOrienter([n](Quat q) { n->SetRotation(q); });
    }
    return Owned(node,
                 Tweens(node).Path([n, part] { return Read(*n, part); }, [n, part](Vec3 v) { Write(*n, part, v); },
                                   points, count, duration, settings, std::move(orient), n));
}

} // namespace

Tween DOMove(Node& node, Vec3 to, float duration)
{
    return VectorTween(node, Part::Position, to, duration);
}

Tween DOMoveX(Node& node, float to, float duration)
{
    return AxisTween(node, Part::Position, 0, to, duration);
}

Tween DOMoveY(Node& node, float to, float duration)
{
    return AxisTween(node, Part::Position, 1, to, duration);
}

Tween DOMoveZ(Node& node, float to, float duration)
{
    return AxisTween(node, Part::Position, 2, to, duration);
}

Tween DOLocalMove(Node& node, Vec3 to, float duration)
{
    return VectorTween(node, Part::LocalPosition, to, duration);
}

Tween DOLocalMoveX(Node& node, float to, float duration)
{
    return AxisTween(node, Part::LocalPosition, 0, to, duration);
}

Tween DOLocalMoveY(Node& node, float to, float duration)
{
    return AxisTween(node, Part::LocalPosition, 1, to, duration);
}

Tween DOLocalMoveZ(Node& node, float to, float duration)
{
    return AxisTween(node, Part::LocalPosition, 2, to, duration);
}

Tween DORotate(Node& node, Vec3 euler, float duration, RotateMode mode)
{
    return WorldEulerTween(node, euler, duration, mode);
}

Tween DOLocalRotate(Node& node, Vec3 euler, float duration, RotateMode mode)
{
    return LocalEulerTween(node, euler, duration, mode);
}

// Reads and writes the quaternion directly, with no conversion to Euler angles and back.
Tween DOLocalRotateQuaternion(Node& node, Quat to, float duration)
{
    Node* n = &node;
    return Owned(node, Tweens(node).To<Quat>([n] { return n->localRotation; }, [n](Quat q) { n->localRotation = q; },
                                             to, duration, n));
}

// The goal rotation is worked out once, from where the node stands now; if the node moves during
// the tween, the goal is not recomputed.
Tween DOLookAt(Node& node, Vec3 towards, float duration, AxisConstraint constraint)
{
    Vec3 dir = towards - node.Position();
    Quat look = Quat::LookRotation(dir);
    if (constraint == AxisConstraint::None)
    {
        Node* n = &node;
        return Owned(node, Tweens(node).To<Quat>([n] { return n->Rotation(); }, [n](Quat q) { n->SetRotation(q); },
                                                 look, duration, n));
    }
    // Only the constrained angle changes; the others keep what the node has.
    Vec3 euler = node.Rotation().EulerAngles();
    Vec3 wanted = look.EulerAngles();
    // None has already returned above, so whatever is neither X nor Y here is Z.
    int axis = constraint == AxisConstraint::X ? 0 : (constraint == AxisConstraint::Y ? 1 : 2);
    // For example, with current angles (10, 20, 30), look angles (40, 50, 0) and constraint Y, the
    // goal becomes (10, 50, 30).
    Axis(euler, axis) = Axis(wanted, axis);
    return WorldEulerTween(node, euler, duration, RotateMode::Fast);
}

Tween DOScale(Node& node, Vec3 to, float duration)
{
    return VectorTween(node, Part::LocalScale, to, duration);
}

Tween DOScale(Node& node, float to, float duration)
{
    return VectorTween(node, Part::LocalScale, {to, to, to}, duration);
}

Tween DOScaleX(Node& node, float to, float duration)
{
    return AxisTween(node, Part::LocalScale, 0, to, duration);
}

Tween DOScaleY(Node& node, float to, float duration)
{
    return AxisTween(node, Part::LocalScale, 1, to, duration);
}

Tween DOScaleZ(Node& node, float to, float duration)
{
    return AxisTween(node, Part::LocalScale, 2, to, duration);
}

Tween DOPunchPosition(Node& node, Vec3 punch, float duration, int vibrato, float elasticity)
{
    return PunchTween(node, Part::LocalPosition, punch, duration, vibrato, elasticity);
}

Tween DOPunchScale(Node& node, Vec3 punch, float duration, int vibrato, float elasticity)
{
    return PunchTween(node, Part::LocalScale, punch, duration, vibrato, elasticity);
}

// Rotation is a quaternion and not one of the Vec3 parts that Read and Write handle, so this
// supplies its own closures, which convert to and from Euler angles.
Tween DOPunchRotation(Node& node, Vec3 punch, float duration, int vibrato, float elasticity)
{
    Node* n = &node;
    return Owned(node, Tweens(node).Punch([n] { return n->localRotation.EulerAngles(); },
                                          [n](Vec3 v) { n->localRotation = Quat::Euler(v); }, punch, duration, vibrato,
                                          elasticity, n));
}

Tween DOShakePosition(Node& node, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut)
{
    return ShakeTween(node, Part::LocalPosition, duration, strength, vibrato, randomness, fadeOut);
}

// Spreads one strength over the three axes: 2 becomes (2, 2, 2). Building the Vec3 explicitly
// selects the other overload, so this does not call itself.
Tween DOShakePosition(Node& node, float duration, float strength, int vibrato, float randomness, bool fadeOut)
{
    return DOShakePosition(node, duration, Vec3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

Tween DOShakeScale(Node& node, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut)
{
    return ShakeTween(node, Part::LocalScale, duration, strength, vibrato, randomness, fadeOut);
}

Tween DOShakeScale(Node& node, float duration, float strength, int vibrato, float randomness, bool fadeOut)
{
    return DOShakeScale(node, duration, Vec3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

Tween DOShakeRotation(Node& node, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut)
{
    Node* n = &node;
    return Owned(node, Tweens(node).Shake([n] { return n->localRotation.EulerAngles(); },
                                          [n](Vec3 v) { n->localRotation = Quat::Euler(v); }, duration, strength,
                                          vibrato, randomness, fadeOut, n));
}

Tween DOShakeRotation(Node& node, float duration, float strength, int vibrato, float randomness, bool fadeOut)
{
    return DOShakeRotation(node, duration, Vec3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

Tween DOJump(Node& node, Vec3 to, float power, int jumps, float duration)
{
    return JumpTween(node, Part::Position, to, power, jumps, duration);
}

Tween DOLocalJump(Node& node, Vec3 to, float power, int jumps, float duration)
{
    return JumpTween(node, Part::LocalPosition, to, power, jumps, duration);
}

Tween DOPath(Node& node, const Vec3* points, std::size_t count, float duration, PathSettings settings)
{
    return PathTween(node, false, points, count, duration, settings);
}

Tween DOLocalPath(Node& node, const Vec3* points, std::size_t count, float duration, PathSettings settings)
{
    return PathTween(node, true, points, count, duration, settings);
}

// Matches on the node's address, the same target that the builders hand to the tween engine, so it
// covers moves, turns and scales alike, whichever shortcut started them.
int DOKill(Node& node, bool complete)
{
    return Tweens(node).KillTweensOf(&node, complete);
}

int DOComplete(Node& node)
{
    return Tweens(node).CompleteTweensOf(&node);
}

} // namespace eng

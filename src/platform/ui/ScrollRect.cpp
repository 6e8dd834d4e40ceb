/*
 * Moves a content rectangle by drag, by momentum and by spring, all through its anchoredPosition.
 * Bounds measures the content in the viewport's local space, and CalculateOffset turns that into
 * the correction that would close a gap at an edge. Drag events place the content directly, while
 * Update lets Coast move it between drags, samples the drag speed for the later release and raises
 * the change event. The normalized position is derived from the same bounds, so it follows changes
 * in size as well.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{

float& At(Vec2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
float At(const Vec2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

// Resistance of an over-pull: approaches one view size however far it is pulled.
float RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0.0f)
    {
        return 0.0f;
    }
    // In a view of 100, a pull of 100 shows as (1 - 1 / 1.55) * 100 = 35.5 and a pull of 1000 as
    // 84.6.
    float magnitude = (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize;
    return overStretching < 0.0f ? -magnitude : magnitude;
}

// Critically damped spring towards `target` (the usual game-engine smooth damp).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt)
{
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // The polynomial approximates exp(-x), so the step stays stable even for a long frame.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step has reached or passed the target from the side it started on. Landing
    // exactly there with zero speed prevents oscillation about the edge.
    if ((target - current > 0.0f) == (output > target))
    {
        output = target;
        speed = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

} // namespace

RectTransform* ScrollRect::View() const
{
    return viewport != nullptr ? viewport : RectTransform::Of(GetNode());
}

bool ScrollRect::Bounds(Rect& view, Rect& contentBounds) const
{
    RectTransform* viewRect = View();
    if (content == nullptr || viewRect == nullptr)
    {
        return false;
    }
    view = viewRect->GetRect();
    Affine2 viewToCanvas = viewRect->LocalToCanvas();
    Affine2 canvasToView;
    if (!viewToCanvas.Invert(canvasToView))
    {
        return false;
    }
    // Starts inside out so that the first corner sets both limits. Taking all four corners gives
    // an upright box even for rotated content.
    Vec2 lo{1e30f, 1e30f};
    Vec2 hi{-1e30f, -1e30f};
    for (Vec2 corner : content->WorldCorners())
    {
        Vec2 p = canvasToView.Apply(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    contentBounds = Rect::MinMax(lo, hi);
    // Content smaller than the view is treated as view-sized, placed by its pivot.
    for (int axis = 0; axis < 2; ++axis)
    {
        float excess = axis == 0 ? view.width - contentBounds.width : view.height - contentBounds.height;
        if (excess > 0.0f)
        {
            // With pivot 0 the two terms cancel, so x stays and the extra width goes to the right;
            // with pivot 1 all of it goes to the left. Content 60 wide in a view of 100 has an
            // excess of 40, and a centred pivot moves x by -20.
            float shift = excess * (At(content->pivot, axis) - 0.5f);
            (axis == 0 ? contentBounds.x : contentBounds.y) -= shift + excess * 0.5f;
            (axis == 0 ? contentBounds.width : contentBounds.height) += excess;
        }
    }
    return true;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const
{
    Vec2 offset;
    Rect view;
    Rect bounds;
    if (movementType == MovementType::Unrestricted || !Bounds(view, bounds))
    {
        return offset;
    }
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!(axis == 0 ? horizontal : vertical))
        {
            continue;
        }
        // Negative when the content starts inside the view. With the view starting at -50 and the
        // moved content at -30 it is -20, the move that closes the gap. Bounds makes the content
        // at least as large as the view, so a gap at one end excludes one at the other, and the
        // small tolerances absorb rounding.
        float minOffset = At(view.Min(), axis) - (At(bounds.Min(), axis) + At(delta, axis));
        float maxOffset = At(view.Max(), axis) - (At(bounds.Max(), axis) + At(delta, axis));
        if (minOffset < -0.001f)
        {
            At(offset, axis) = minOffset;
        }
        else if (maxOffset > 0.001f)
        {
            At(offset, axis) = maxOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 position)
{
    // A disabled axis keeps its present value, whatever the caller worked out for it.
    Vec2 next = content->anchoredPosition;
    if (horizontal)
    {
        next.x = position.x;
    }
    if (vertical)
    {
        next.y = position.y;
    }
    content->anchoredPosition = next;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&)
{
    velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    RectTransform* viewRect = View();
    if (content == nullptr || viewRect == nullptr || !IsActiveAndEnabled())
    {
        return;
    }
    // Measures from where the pointer went down, so the distance covered before the drag began is
    // not lost.
    if (!viewRect->ScreenToLocal(eventData.pressPosition, pointerStartLocal))
    {
        return;
    }
    contentStartPosition = content->anchoredPosition;
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    Vec2 local;
    if (!dragging || !View()->ScreenToLocal(eventData.position, local))
    {
        return;
    }
    // Counts from the start of the drag and not from the last event, so errors do not add up and
    // an over-pull is released along the same curve.
    Vec2 position = contentStartPosition + (local - pointerStartLocal);
    Vec2 offset = CalculateOffset(position - content->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic)
    {
        Rect view = View()->GetRect();
        for (int axis = 0; axis < 2; ++axis)
        {
            if (At(offset, axis) != 0.0f)
            {
                // The offset has already brought the content back to the edge; this lets it out
                // again by the damped amount. Pulled 100 past the edge of a view of 100, the
                // offset is -100, and subtracting -35.5 leaves it 35.5 beyond.
                At(position, axis) -= RubberDelta(At(offset, axis), At(view.Size(), axis));
            }
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&)
{
    dragging = false;
}

void ScrollRect::OnDisable()
{
    dragging = false;
    velocity = {};
}

void ScrollRect::Coast(float dt)
{
    // Reads content further down without a check, so the caller must have ruled out null, as
    // Update does.
    Vec2 offset = CalculateOffset({});
    if (dragging || (offset == Vec2{} && velocity == Vec2{}))
    {
        return;
    }
    Vec2 position = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis)
    {
        if (movementType == MovementType::Elastic && At(offset, axis) != 0.0f)
        {
            float speed = At(velocity, axis);
            // The spring aims at the resting place, the current position plus the offset, and
            // starts from the present velocity, so a fling past the edge slows down smoothly. It
            // works with inertia off too.
            At(position, axis) =
                SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity, dt);
            At(velocity, axis) = std::fabs(speed) < 1.0f ? 0.0f : speed;
        }
        else if (inertia)
        {
            // The power makes the slowdown independent of the frame rate: at 0.135, a speed of
            // 1000 is 135 after one second however many frames that took. Below one unit per
            // second it counts as rest.
            At(velocity, axis) *= std::pow(decelerationRate, dt);
            if (std::fabs(At(velocity, axis)) < 1.0f)
            {
                At(velocity, axis) = 0.0f;
            }
            At(position, axis) += At(velocity, axis) * dt;
        }
        else
        {
            At(velocity, axis) = 0.0f;
        }
    }
    if (movementType == MovementType::Clamped)
    {
        position += CalculateOffset(position - content->anchoredPosition);
    }
    SetContentPosition(position);
}

void ScrollRect::Update()
{
    if (content == nullptr || View() == nullptr)
    {
        return;
    }
    float dt = GetEngine().time.unscaledDeltaTime;
    // The velocity below is divided by dt, so a frame without time is skipped.
    if (dt <= 0.0f)
    {
        return;
    }
    Coast(dt);
    if (dragging && inertia && havePrevious)
    {
        Vec2 newVelocity = (content->anchoredPosition - previousPosition) / dt;
        // Blends the measured speed in gradually, 20% in a frame of 0.02 seconds, so one jerky
        // event does not decide the fling. The cap keeps a long frame from overshooting the new
        // value.
        velocity = Lerp(velocity, newVelocity, std::min(1.0f, dt * 10.0f));
    }
    if (!havePrevious || content->anchoredPosition != previousPosition)
    {
        // The first update just records the position, so no event is raised for the initial
        // layout. Moves made by code are reported here too, at the next update.
        if (havePrevious)
        {
            onValueChanged.Raise(NormalizedPosition());
        }
        previousPosition = content->anchoredPosition;
        havePrevious = true;
    }
}

float ScrollRect::NormalizedOnAxis(int axis) const
{
    Rect view;
    Rect bounds;
    if (!Bounds(view, bounds))
    {
        return 0.0f;
    }
    float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
    float fromStart = At(view.Min(), axis) - At(bounds.Min(), axis);
    // Nothing is hidden, so there is no range to divide by, and the result is just one end or the
    // other.
    if (hidden <= 0.0f)
    {
        return fromStart > 0.001f ? 1.0f : 0.0f;
    }
    // With the view from -50 to 50 and content from -100 to 200, hidden is 200 and fromStart 50,
    // giving 0.25. An elastic over-pull gives values outside 0 to 1.
    return fromStart / hidden;
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis)
{
    Rect view;
    Rect bounds;
    if (!Bounds(view, bounds))
    {
        return;
    }
    float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
    // The reverse of NormalizedOnAxis: 0.25 with 200 hidden puts the content's start 50 before
    // that of the view.
    float wantedMin = At(view.Min(), axis) - value * hidden;
    float move = wantedMin - At(bounds.Min(), axis);
    // A tiny move is ignored and leaves the velocity alone, so writing back the current value does
    // not stop a coasting view.
    if (std::fabs(move) > 0.01f)
    {
        At(content->anchoredPosition, axis) += move;
        velocity = {};
    }
}

void ScrollRect::SetNormalizedPosition(Vec2 value)
{
    SetNormalizedOnAxis(value.x, 0);
    SetNormalizedOnAxis(value.y, 1);
}

} // namespace eng

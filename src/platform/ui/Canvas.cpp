/*
 * Answers which canvas is the root, which one sorts, and how canvas units relate to screen pixels.
 * Size and the conversions rest on ScaleFactor, which a nested canvas takes from its root. Refresh
 * must run before the cached fields are read. While enabled, the canvas is registered with the
 * engine's pointer.
 */
#include "platform/ui/Canvas.h"

#include "platform/Engine.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace eng
{

void Canvas::Refresh() const
{
    const std::uint64_t stamp = UiStamp::Current();
    // Both tests are needed: the stamp notices components joining or leaving, the recorded chain
    // notices a new parent.
    if (stamp == uiStamp && ancestors.Holds(GetNode()))
    {
        return;
    }
    uiStamp = stamp;
    ancestors.Record(GetNode());
    isRoot = true;
    for (const Node* p = GetNode().Parent(); p != nullptr; p = p->Parent())
    {
        if (p->GetComponent<Canvas>() != nullptr)
        {
            isRoot = false;
            break;
        }
    }
    scaler = GetNode().GetComponent<CanvasScaler>();
    ownRect = RectTransform::Of(GetNode());
}

bool Canvas::IsRootCanvas() const
{
    Refresh();
    return isRoot;
}

Canvas& Canvas::RootCanvas()
{
    // Keeps climbing past the first canvas found, so the last one stored is the outermost.
    Canvas* root = this;
    for (const Node* p = GetNode().Parent(); p != nullptr; p = p->Parent())
    {
        if (Canvas* c = p->GetComponent<Canvas>())
        {
            root = c;
        }
    }
    return *root;
}

Canvas& Canvas::SortingCanvas()
{
    if (overrideSorting)
    {
        return *this;
    }
    for (const Node* p = GetNode().Parent(); p != nullptr; p = p->Parent())
    {
        // Passes over nested canvases that neither override sorting nor are roots, since those are
        // sorted by a canvas further up themselves.
        if (Canvas* c = p->GetComponent<Canvas>(); c != nullptr && (c->overrideSorting || c->IsRootCanvas()))
        {
            return *c;
        }
    }
    return *this;
}

float Canvas::ScaleFactor() const
{
    Refresh();
    if (!isRoot)
    {
        // Recurses once at most, because the outermost canvas has no canvas above it.
        return const_cast<Canvas*>(this)->RootCanvas().ScaleFactor();
    }
    if (renderMode == RenderMode::WorldSpace)
    {
        return 1.0f;
    }
    return scaler != nullptr ? scaler->ScaleFactorFor(GetEngine().ScreenSize()) : 1.0f;
}

Vec2 Canvas::Size() const
{
    Refresh();
    const RectTransform* rt = ownRect;
    if (!isRoot || renderMode == RenderMode::WorldSpace)
    {
        if (rt == nullptr)
        {
            return {};
        }
        // A world-space root takes its plain sizeDelta, a nested canvas the size its RectTransform
        // works out.
        return isRoot ? rt->sizeDelta : rt->Size();
    }
    // A 2160 by 3840 screen at factor 2 gives 1080 by 1920 units.
    return GetEngine().ScreenSize() / ScaleFactor();
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const
{
    return screen / ScaleFactor();
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const
{
    return canvasPoint * ScaleFactor();
}

void Canvas::OnEnable()
{
    GetEngine().pointer.RegisterCanvas(*this);
}

void Canvas::OnDisable()
{
    GetEngine().pointer.UnregisterCanvas(*this);
}

} // namespace eng

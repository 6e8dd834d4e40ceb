/*
 * Finds interface elements in the node tree and tells where they are and whether a tap would reach
 * them. Lookups walk the whole tree, match nodes by name or path, keep those that Shows accepts
 * and turn them into an Element through Describe. Positions in an Element are canvas points, while
 * Shows and the pointer's raycasts work in screen pixels, so the two conversions sit between them.
 * The tree is only read, and an Element's node pointer is valid only as long as that node lives.
 */
#include "app/ScreenReader.h"

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <functional>

namespace app
{

namespace
{
std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The <= lets the last part through even when it is empty: "A/" gives "A" and "", and a text
    // without a slash gives one part.
    while (start <= path.size())
    {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos)
        {
            slash = path.size();
        }
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// True when `node` is named by the last part and its ancestors, nearest first, by the others.
bool MatchesPath(const eng::Node& node, const std::vector<std::string>& parts)
{
    const eng::Node* at = &node;
    // Each step up must match the direct parent, with no levels skipped. The path need not start
    // at the root: once its parts are used up, whatever lies above is not looked at.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
    {
        if (at == nullptr || at->name != *part)
        {
            return false;
        }
        at = at->Parent();
    }
    return true;
}

// Visits a parent before its children and siblings in order, which is the hierarchy order the
// lookups promise. It cannot stop early, and a visitor must not add or remove children while the
// loop is running over them.
void Walk(eng::Node& node, const std::function<void(eng::Node&)>& visit)
{
    visit(node);
    for (const auto& child : node.Children())
    {
        Walk(*child, visit);
    }
}

eng::Vec2 ScreenCorner(const eng::RectTransform& rect, eng::Vec2 canvasPoint)
{
    const eng::Canvas* canvas = rect.GetCanvas();
    return canvas != nullptr ? canvas->CanvasToScreen(canvasPoint) : canvasPoint;
}
} // namespace

// Scales each axis on its own and flips y, as the canvas counts down from the top and the screen
// up from the bottom. On a 540 × 960 screen, canvas (270, 480) becomes (135, 960 - 240) = (135,
// 720).
eng::Vec2 CanvasToScreen(const eng::Engine& engine, eng::Vec2 canvas)
{
    const eng::Vec2 screen = engine.ScreenSize();
    return {canvas.x * screen.x / CANVAS_WIDTH, screen.y - canvas.y * screen.y / CANVAS_HEIGHT};
}

// The inverse of CanvasToScreen: (135, 720) on a 540 × 960 screen gives back (270, 480). A screen
// without a size yields the zero point instead of a division by zero.
eng::Vec2 ScreenToCanvas(const eng::Engine& engine, eng::Vec2 screen)
{
    const eng::Vec2 size = engine.ScreenSize();
    if (size.x <= 0.0f || size.y <= 0.0f)
    {
        return {};
    }
    return {screen.x * CANVAS_WIDTH / size.x, (size.y - screen.y) * CANVAS_HEIGHT / size.y};
}

// Only the centre counts, edges included: an element half off the screen may pass. Transparency
// and whatever is drawn on top play no part; CoveringNode answers the latter.
bool Shows(const eng::Engine& engine, const eng::Node& node)
{
    const eng::RectTransform* rect = eng::RectTransform::Of(node);
    if (!node.ActiveInHierarchy() || node.IsDestroyed() || rect == nullptr || !rect->IsUi())
    {
        return false;
    }
    const eng::Vec2 centre = rect->ScreenCenter();
    const eng::Vec2 screen = engine.ScreenSize();
    return centre.x >= 0.0f && centre.y >= 0.0f && centre.x <= screen.x && centre.y <= screen.y;
}

// A component the node lacks leaves its fields at their defaults, so a node without an Image has
// alpha 1 and one without a Button is not interactable.
Element Describe(const eng::Engine& engine, eng::Node& node)
{
    Element e;
    e.node = &node;
    if (const auto* rect = eng::RectTransform::Of(node))
    {
        e.centre = ScreenToCanvas(engine, rect->ScreenCenter());
        const auto corners = rect->WorldCorners();
        const eng::Vec2 low = ScreenToCanvas(engine, ScreenCorner(*rect, corners[0]));
        const eng::Vec2 high = ScreenToCanvas(engine, ScreenCorner(*rect, corners[2]));
        // Opposite corners give the size. The absolute value is needed because flipping y turns
        // the lower corner's y into the larger one.
        e.size = {std::abs(high.x - low.x), std::abs(high.y - low.y)};
    }
    if (const auto* text = node.GetComponent<eng::Text>())
    {
        e.text = text->text;
    }
    if (const auto* image = node.GetComponent<eng::Image>())
    {
        e.sprite = image->sprite;
        e.alpha = image->color.a;
    }
    if (const auto* button = node.GetComponent<eng::Button>())
    {
        e.interactable = button->Interactable() && button->IsActiveAndEnabled();
    }
    return e;
}

Lookup FindElement(const eng::Engine& engine, const std::string& nameOrPath, Element* found)
{
    const std::vector<std::string> parts = SplitPath(nameOrPath);
    bool any = false;
    eng::Node* shown = nullptr;
    // The cast is there because the Element hands out a mutable node pointer; the walk itself
    // changes nothing.
    Walk(const_cast<eng::Engine&>(engine).Root(),
         [&](eng::Node& node)
         {
             // Once a showing match is found, later nodes are passed over, so the first in
             // hierarchy order wins. Hidden matches before it only set any, which separates Hidden
             // from Unknown.
             if (shown == nullptr && MatchesPath(node, parts))
             {
                 any = true;
                 if (Shows(engine, node))
                 {
                     shown = &node;
                 }
             }
         });
    if (shown == nullptr)
    {
        return any ? Lookup::Hidden : Lookup::Unknown;
    }
    if (found != nullptr)
    {
        *found = Describe(engine, *shown);
    }
    return Lookup::Found;
}

std::vector<Element> VisibleElements(const eng::Engine& engine, const std::string& name, bool prefix)
{
    std::vector<Element> list;
    Walk(const_cast<eng::Engine&>(engine).Root(),
         [&](eng::Node& node)
         {
             // Searching backwards from position 0 can only match at the start of the name, so
             // this is a prefix test that does not scan the rest.
             const bool named = prefix ? node.name.rfind(name, 0) == 0 : node.name == name;
             if (named && Shows(engine, node))
             {
                 list.push_back(Describe(engine, node));
             }
         });
    return list;
}

const eng::Node* CoveringNode(const eng::Engine& engine, const Element& element)
{
    if (element.node == nullptr)
    {
        return nullptr;
    }
    const auto hits = engine.pointer.RaycastAll(CanvasToScreen(engine, element.centre));
    if (hits.empty())
    {
        return nullptr;
    }
    const eng::Node* top = hits.front().node;
    // A hit on a button's own label, or on a panel that contains the element, is no cover: they
    // belong to the same branch of the tree. Only a node from another branch is returned.
    if (top == nullptr || top == element.node || top->IsChildOf(*element.node) || element.node->IsChildOf(*top))
    {
        return nullptr;
    }
    return top;
}

std::string NamedButtonAt(const eng::Engine& engine, eng::Vec2 screen)
{
    const auto hits = engine.pointer.RaycastAll(screen);
    if (hits.empty())
    {
        return {};
    }
    // The hit is often a label or picture inside the button, so the search climbs to the nearest
    // ancestor with a Button and judges that one alone.
    for (eng::Node* node = hits.front().node; node != nullptr; node = node->Parent())
    {
        if (node->GetComponent<eng::Button>() != nullptr)
        {
            Element first;
            // The name is looked up again to prove it leads back here. If two buttons share a name
            // and the other comes first, the result is empty, as the name would point to the wrong
            // one.
            if (FindElement(engine, node->name, &first) == Lookup::Found && first.node == node)
            {
                return node->name;
            }
            return {};
        }
    }
    return {};
}

} // namespace app

#pragma once
// What a player sees of the interface, read from the scene the way the window draws it: elements
// by node name, their rectangles, texts, pictures and whether they take touches. Scripts, the
// recorder and the bot find things only through here, never through the game's own objects.
//
// Canvas points are the 1080 × 1920 reference canvas with its origin at the top left, stretched
// over the screen (which the engine knows in pixels with the origin at the bottom left).

#include "platform/Math.h"

#include <string>
#include <vector>

namespace eng
{
class Engine;
class Node;
} // namespace eng

namespace app
{

constexpr float CANVAS_WIDTH = 1080.0f;
constexpr float CANVAS_HEIGHT = 1920.0f;

eng::Vec2 CanvasToScreen(const eng::Engine& engine, eng::Vec2 canvas);
eng::Vec2 ScreenToCanvas(const eng::Engine& engine, eng::Vec2 screen);

// One interface element as it shows now.
struct Element
{
    eng::Node* node = nullptr;
    eng::Vec2 centre;          // canvas point of the rectangle's centre
    eng::Vec2 size;            // canvas units
    std::string text;          // of its Text, if any
    std::string sprite;        // of its Image, if any
    float alpha = 1.0f;        // of its Image's colour
    bool interactable = false; // a Button that takes taps now
};

enum class Lookup
{
    Found,
    Unknown, // no node has that name or path
    Hidden,  // there are such nodes, but none shows on the screen
};

// Finds an element by its node name ("BuySoldierButton") or a path of names, each the parent of
// the next ("DeletePanel/YesButton"); the first one in hierarchy order that shows on the screen.
Lookup FindElement(const eng::Engine& engine, const std::string& nameOrPath, Element* found);

// Every element that shows on the screen whose node name is `name` (or starts with it when
// `prefix`), in hierarchy order.
std::vector<Element> VisibleElements(const eng::Engine& engine, const std::string& name, bool prefix = false);

// Whether a node shows: active in the hierarchy, part of an interface, its centre on the screen.
bool Shows(const eng::Engine& engine, const eng::Node& node);
Element Describe(const eng::Engine& engine, eng::Node& node);

// What a tap at the element's centre would reach instead of it: the topmost interface element
// there when that is neither the element, a part of it nor one of its parents (a panel, a dim or a
// loading screen drawn over it); null when the tap reaches the element, or nothing is there.
const eng::Node* CoveringNode(const eng::Engine& engine, const Element& element);

// The name of the button under a screen point, when a lookup of that name finds that very button;
// empty otherwise (no button there, or its name would find another one first).
std::string NamedButtonAt(const eng::Engine& engine, eng::Vec2 screen);

} // namespace app

#pragma once
// What the bot sees in one look at the screen: the places it plays with, by kind, and every
// button with its picture, text and whether it takes taps.

#include "app/ScreenReader.h"
#include "platform/Math.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng
{
class Engine;
}

namespace app
{

// What the bot sees in one look at the screen.
struct ScreenView
{
    struct Soldier
    {
        int level;
        eng::Vec2 at;
        bool onRange;          // drawn faded in its cell while it stands on the range
        bool reachable = true; // a tap there reaches it (not while it settles or lies under a panel)
    };
    std::vector<eng::Vec2> cells;
    std::vector<Soldier> soldiers;
    std::vector<eng::Vec2> boxes;
    std::vector<eng::Vec2> timers; // shown under the spots that have a soldier
    std::vector<eng::Vec2> closers;
    std::vector<eng::Vec2> specialTargets; // the tap areas that follow special targets over the range
    int spots = 0;                         // platforms standing on the range
    bool buyEnabled = false;
    bool canBuy = false; // the buy button shows and takes taps
    eng::Vec2 buy;
    std::string buyPrice; // the buy button's price text
    bool trashShown = false;
    eng::Vec2 trash;
    bool yesShown = false;
    eng::Vec2 yes;
    bool noShown = false;
    eng::Vec2 no;
    // Every button on the screen (taking taps or not), in scene order, for the panels' decisions.
    std::vector<Element> buttons;
    // Whether a tap at a button's centre reaches it (no panel over it), asked only of the buttons a
    // decision looks for: a ray cast walks the whole interface. None: every button is reached.
    std::function<bool(const Element&)> reaches;
    // The engine the look was taken from, to read elements a decision names (the tutorial's finger).
    const eng::Engine* engine = nullptr;

    std::vector<eng::Vec2> EmptyCells() const;
    // Some soldier is on the screen but a tap would not reach it: the grid is busy or covered.
    bool GridBusy() const;
    // A summary of everything above: two looks with the same summary saw the same screen.
    std::size_t Summary() const;
    // The first button of that name that takes taps now and that a tap reaches, or null.
    const Element* Tappable(std::string_view name) const;
    // The first button of that name on the screen, or null.
    const Element* Shown(std::string_view name) const;
};

} // namespace app

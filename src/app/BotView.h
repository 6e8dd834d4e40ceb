#pragma once
// What the bot sees in one look at the screen: the places it plays with, by kind, and every
// button with its picture, text and whether it takes taps.

#include "app/ScreenReader.h"
#include "platform/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace app
{

// What the bot sees in one look at the screen.
struct ScreenView
{
    struct Soldier
    {
        int level;
        eng::Vec2 at;
        bool onRange; // drawn faded in its cell while it stands on the range
    };
    std::vector<eng::Vec2> cells;
    std::vector<Soldier> soldiers;
    std::vector<eng::Vec2> boxes;
    std::vector<eng::Vec2> timers; // shown under the spots that have a soldier
    std::vector<eng::Vec2> closers;
    int spots = 0; // platforms standing on the range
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

    std::vector<eng::Vec2> EmptyCells() const;
    // The first button of that name that takes taps now, or null.
    const Element* Tappable(std::string_view name) const;
    // The first button of that name on the screen, or null.
    const Element* Shown(std::string_view name) const;
};

} // namespace app

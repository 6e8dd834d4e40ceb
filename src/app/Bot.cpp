#include "app/Bot.h"

#include "app/BotView.h"
#include "app/RunReport.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace app
{

namespace
{
constexpr float SAME_PLACE = 60.0f; // canvas units: an item this close to a cell's centre is in it

bool IsCloser(const std::string& name)
{
    return name.find("Close") != std::string::npos || name.find("Collect") != std::string::npos ||
           name.ends_with("OkButton") || name == "LoadFailButton";
}

// The nodes Look reads below (keep the two in step).
bool Wanted(const eng::Node& node)
{
    const std::string& name = node.name;
    return SoldierLevelOfName(name) > 0 || name == "Tile" || name == "GiftBox" || name == "FreeBox" ||
           name == "SoldierTimer" || name == "BuySoldierButton" || name == "UnitGarbage" ||
           node.GetComponent<eng::Button>() != nullptr;
}

void Look(const eng::Engine& engine, eng::Node& node, ScreenView& view)
{
    if (!node.ActiveInHierarchy())
    {
        return;
    }
    const std::string& name = node.name;
    // The range's platforms are 3D: they show whenever they stand in the scene.
    if (name == "SoldierSpot")
    {
        ++view.spots;
    }
    // Whether a node shows is the dear part of a look: only the nodes the bot cares about are asked.
    else if (Wanted(node) && Shows(engine, node))
    {
        if (const int level = SoldierLevelOfName(name); level > 0)
        {
            const eng::Node* visual = node.Find("Visual");
            const auto* image = visual != nullptr ? visual->GetComponent<eng::Image>() : nullptr;
            const bool faded = image != nullptr && image->color.a < 0.9f;
            view.soldiers.push_back({level, Describe(engine, node).centre, faded});
        }
        else if (name == "Tile")
        {
            view.cells.push_back(Describe(engine, node).centre);
        }
        else if (name == "GiftBox" || name == "FreeBox")
        {
            view.boxes.push_back(Describe(engine, node).centre);
        }
        else if (name == "SoldierTimer")
        {
            view.timers.push_back(Describe(engine, node).centre);
        }
        else if (name == "BuySoldierButton")
        {
            const Element e = Describe(engine, node);
            view.canBuy = true;
            view.buyEnabled = e.interactable;
            view.buy = e.centre;
        }
        else if (name == "UnitGarbage")
        {
            view.trashShown = true;
            view.trash = Describe(engine, node).centre;
        }
        else if (node.GetComponent<eng::Button>() != nullptr)
        {
            const Element e = Describe(engine, node);
            view.buttons.push_back(e);
            if (e.interactable && name == "YesButton")
            {
                view.yesShown = true;
                view.yes = e.centre;
            }
            else if (e.interactable && name == "NoButton")
            {
                view.noShown = true;
                view.no = e.centre;
            }
            else if (e.interactable && IsCloser(name))
            {
                view.closers.push_back(e.centre);
            }
        }
    }
    for (const auto& child : node.Children())
    {
        Look(engine, *child, view);
    }
}

bool Near(eng::Vec2 a, eng::Vec2 b)
{
    return std::abs(a.x - b.x) < SAME_PLACE && std::abs(a.y - b.y) < SAME_PLACE;
}
} // namespace

std::vector<eng::Vec2> ScreenView::EmptyCells() const
{
    std::vector<eng::Vec2> empty;
    for (eng::Vec2 cell : cells)
    {
        bool taken =
            std::any_of(soldiers.begin(), soldiers.end(), [&](const Soldier& s) { return Near(s.at, cell); }) ||
            std::any_of(boxes.begin(), boxes.end(), [&](eng::Vec2 b) { return Near(b, cell); });
        if (!taken)
        {
            empty.push_back(cell);
        }
    }
    return empty;
}

const Element* ScreenView::Shown(std::string_view name) const
{
    auto it = std::find_if(buttons.begin(), buttons.end(), [&](const Element& e) { return e.node->name == name; });
    return it != buttons.end() ? &*it : nullptr;
}

const Element* ScreenView::Tappable(std::string_view name) const
{
    auto it = std::find_if(buttons.begin(), buttons.end(),
                           [&](const Element& e) { return e.interactable && e.node->name == name; });
    return it != buttons.end() ? &*it : nullptr;
}

std::unique_ptr<Bot> Bot::Named(const std::string& name)
{
    if (name == "greedy")
    {
        return std::make_unique<Bot>(Strategy::Greedy);
    }
    if (name == "casual")
    {
        return std::make_unique<Bot>(Strategy::Casual);
    }
    if (name == "idle")
    {
        return std::make_unique<Bot>(Strategy::Idle);
    }
    return nullptr;
}

bool Bot::Playing(double now) const
{
    return strategy != Strategy::Casual || std::fmod(now, CASUAL_PERIOD_SECONDS) < CASUAL_SESSION_SECONDS;
}

void Bot::Tap(double now, eng::Vec2 at)
{
    ScriptLine line;
    line.t = now;
    line.action = ScriptLine::Action::Tap;
    line.from.point = at;
    player.Add(line);
    ++taps;
}

bool Bot::Press(const ScreenView& view, double now, std::string_view name)
{
    const Element* button = view.Tappable(name);
    if (button == nullptr)
    {
        return false;
    }
    Tap(now, button->centre);
    return true;
}

void Bot::Drag(double now, eng::Vec2 from, eng::Vec2 to)
{
    ScriptLine line;
    line.t = now;
    line.action = ScriptLine::Action::Drag;
    line.from.point = from;
    line.to.point = to;
    line.over = DRAG_SECONDS;
    player.Add(line);
    ++drags;
}

bool Bot::Decide(const ScreenView& view, double now, double& settle)
{
    settle = DECIDE_SECONDS;
    if (DecidePopups(view, now, settle))
    {
        return true;
    }
    // Pop-ups first: they cover the game. The delete question is answered yes only when the bot
    // dropped a soldier on the bin itself.
    if (view.yesShown && deleting)
    {
        deleting = false;
        Tap(now, view.yes);
        return true;
    }
    if (view.noShown)
    {
        Tap(now, view.no);
        return true;
    }
    deleting = false;
    if (!view.closers.empty())
    {
        Tap(now, view.closers.front());
        return true;
    }
    if (!view.boxes.empty())
    {
        Tap(now, view.boxes.front());
        return true;
    }

    std::vector<ScreenView::Soldier> idle;
    std::vector<ScreenView::Soldier> ranged;
    for (const auto& s : view.soldiers)
    {
        (s.onRange ? ranged : idle).push_back(s);
    }
    auto byLevel = [](const ScreenView::Soldier& a, const ScreenView::Soldier& b) { return a.level < b.level; };
    std::sort(idle.begin(), idle.end(), byLevel);
    std::sort(ranged.begin(), ranged.end(), byLevel);
    const int occupied = std::max(static_cast<int>(view.timers.size()), static_cast<int>(ranged.size()));
    const int free = view.spots - occupied;
    const auto empty = view.EmptyCells();
    const bool canBuy = view.canBuy && view.buyEnabled && !empty.empty();
    settle = DRAG_SECONDS + SETTLE_SECONDS;

    if (strategy == Strategy::Idle)
    {
        if (rangeFilled)
        {
            return false;
        }
        if (free <= 0 && view.spots > 0)
        {
            rangeFilled = true;
            return false;
        }
        if (!idle.empty())
        {
            Drag(now, idle.back().at, RANGE_POINT);
            return true;
        }
        if (canBuy)
        {
            settle = DECIDE_SECONDS;
            Tap(now, view.buy);
            return true;
        }
        return false;
    }

    // Merge the lowest pair on the ground; a soldier whose twin stands on the range calls it back.
    for (std::size_t i = 0; i + 1 < idle.size(); ++i)
    {
        if (idle[i].level == idle[i + 1].level)
        {
            Drag(now, idle[i].at, idle[i + 1].at);
            return true;
        }
    }
    for (const auto& s : idle)
    {
        auto twin = std::find_if(ranged.begin(), ranged.end(), [&](const auto& r) { return r.level == s.level; });
        if (twin != ranged.end())
        {
            Tap(now, twin->at);
            return true;
        }
    }
    // Keep every spot filled with the best soldiers.
    if (!idle.empty() && free > 0)
    {
        Drag(now, idle.back().at, RANGE_POINT);
        return true;
    }
    if (!idle.empty() && !ranged.empty() && free <= 0 && idle.back().level > ranged.front().level)
    {
        Tap(now, ranged.front().at);
        return true;
    }
    if (canBuy)
    {
        settle = DECIDE_SECONDS;
        Tap(now, view.buy);
        return true;
    }
    // A full grid without a pair: the weakest soldier goes to the bin to make room for a purchase.
    if (empty.empty() && view.canBuy && view.buyEnabled && !idle.empty() && view.trashShown)
    {
        deleting = true;
        Drag(now, idle.front().at, view.trash);
        return true;
    }
    if (strategy == Strategy::Greedy && !view.timers.empty())
    {
        settle = DECIDE_SECONDS;
        Tap(now, view.timers[timerTurn++ % view.timers.size()]);
        return true;
    }
    settle = DECIDE_SECONDS;
    return false;
}

void Bot::BeforeFrame(eng::Engine& engine)
{
    const double now = engine.time.unscaledTime;
    if (!player.Busy() && now >= nextLook && Playing(now))
    {
        ScreenView view;
        Look(engine, engine.Root(), view);
        double settle = DECIDE_SECONDS;
        Decide(view, now, settle);
        nextLook = now + settle;
    }
    player.BeforeFrame(engine);
}

} // namespace app

#include "app/Bot.h"

#include "app/BotView.h"
#include "app/RunReport.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <functional>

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
           name == "SpecialTargetTapArea" || node.GetComponent<eng::Button>() != nullptr;
}

// Whether a tap at the element's centre reaches it: what the pointer hits first there is the
// element or a part of it, not a panel, a dim or an advertisement drawn over it.
// A ray cast walks every interface on the screen, so a look asks once per point, and once for a
// whole grid and a whole row of timers: what covers one cell or timer covers them all (a smaller
// cover is left to the bot's noticing that its taps change nothing).
struct HitCache
{
    std::vector<std::pair<eng::Vec2, const eng::Node*>> points;
    int gridOpen = -1; // unknown yet
    int timersOpen = -1;

    const eng::Node* TopAt(const eng::Engine& engine, eng::Vec2 centre)
    {
        for (const auto& [at, node] : points)
        {
            if (at.x == centre.x && at.y == centre.y)
            {
                return node;
            }
        }
        const auto hits = engine.pointer.RaycastAll(CanvasToScreen(engine, centre));
        const eng::Node* top = hits.empty() ? nullptr : hits.front().node;
        points.emplace_back(centre, top);
        return top;
    }
};

bool Reaches(const eng::Engine& engine, HitCache& cache, const eng::Node& node, eng::Vec2 centre)
{
    for (const eng::Node* at = cache.TopAt(engine, centre); at != nullptr; at = at->Parent())
    {
        if (at == &node)
        {
            return true;
        }
    }
    return false;
}

// Whether the whole of a kind is reached, from the first one asked.
bool OpenFor(int& open, const eng::Engine& engine, HitCache& cache, const eng::Node& node, eng::Vec2 centre)
{
    if (open < 0)
    {
        open = Reaches(engine, cache, node, centre) ? 1 : 0;
    }
    return open == 1;
}

// A soldier takes touches unless it settles (back from the range, merged, dropped).
bool TakesTouches(const eng::Node& node)
{
    const auto* image = node.GetComponent<eng::Image>();
    return image != nullptr && image->IsActiveAndEnabled() && image->raycastTarget;
}

void Look(const eng::Engine& engine, eng::Node& node, ScreenView& view, HitCache& cache)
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
        Element e = Describe(engine, node);
        // Only what a tap reaches counts: whatever lies under a panel waits until it closes.
        auto reaches = [&]
        {
            if (name == "Tile" || name == "GiftBox" || name == "FreeBox" || SoldierLevelOfName(name) > 0)
            {
                return OpenFor(cache.gridOpen, engine, cache, node, e.centre);
            }
            if (name == "SoldierTimer")
            {
                return OpenFor(cache.timersOpen, engine, cache, node, e.centre);
            }
            // Of the buttons, only the pop-ups' answers are asked now; the others when looked for.
            if (node.GetComponent<eng::Button>() != nullptr)
            {
                const bool answer = name == "YesButton" || name == "NoButton" || IsCloser(name);
                return !e.interactable || !answer || Reaches(engine, cache, node, e.centre);
            }
            return Reaches(engine, cache, node, e.centre);
        };
        const bool reached = reaches();
        e.interactable = e.interactable && reached;
        if (const int level = SoldierLevelOfName(name); level > 0)
        {
            const eng::Node* visual = node.Find("Visual");
            const auto* image = visual != nullptr ? visual->GetComponent<eng::Image>() : nullptr;
            const bool faded = image != nullptr && image->color.a < 0.9f;
            view.soldiers.push_back({level, e.centre, faded, reached && TakesTouches(node)});
        }
        else if (name == "Tile" && reached)
        {
            view.cells.push_back(e.centre);
        }
        else if ((name == "GiftBox" || name == "FreeBox") && reached)
        {
            view.boxes.push_back(e.centre);
        }
        else if (name == "SpecialTargetTapArea" && reached)
        {
            view.specialTargets.push_back(e.centre);
        }
        else if (name == "SoldierTimer" && reached)
        {
            view.timers.push_back(e.centre);
        }
        else if (name == "BuySoldierButton")
        {
            view.canBuy = reached;
            view.buyEnabled = e.interactable;
            view.buy = e.centre;
            if (const auto* price = node.GetComponentInChildren<eng::Text>())
            {
                view.buyPrice = price->text;
            }
        }
        else if (name == "UnitGarbage")
        {
            view.trashShown = reached;
            view.trash = e.centre;
        }
        else if (node.GetComponent<eng::Button>() != nullptr)
        {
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
        Look(engine, *child, view, cache);
    }
}

bool Near(eng::Vec2 a, eng::Vec2 b)
{
    return std::abs(a.x - b.x) < SAME_PLACE && std::abs(a.y - b.y) < SAME_PLACE;
}

bool SamePoint(eng::Vec2 a, eng::Vec2 b)
{
    return std::abs(a.x - b.x) < 1.0f && std::abs(a.y - b.y) < 1.0f;
}

void Mix(std::size_t& seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

void Mix(std::size_t& seed, eng::Vec2 at)
{
    Mix(seed, std::hash<float>{}(at.x));
    Mix(seed, std::hash<float>{}(at.y));
}
} // namespace

bool ScreenView::GridBusy() const
{
    return std::any_of(soldiers.begin(), soldiers.end(), [](const Soldier& s) { return !s.reachable; });
}

std::size_t ScreenView::Summary() const
{
    std::size_t seed = 0;
    for (const Soldier& s : soldiers)
    {
        Mix(seed, static_cast<std::size_t>(s.level * 4 + (s.onRange ? 2 : 0) + (s.reachable ? 1 : 0)));
        Mix(seed, s.at);
    }
    for (const auto* list : {&cells, &boxes, &timers, &closers, &specialTargets})
    {
        Mix(seed, list->size());
        for (eng::Vec2 at : *list)
        {
            Mix(seed, at);
        }
    }
    Mix(seed, static_cast<std::size_t>(spots));
    Mix(seed, static_cast<std::size_t>((canBuy ? 1 : 0) + (buyEnabled ? 2 : 0) + (trashShown ? 4 : 0) +
                                       (yesShown ? 8 : 0) + (noShown ? 16 : 0)));
    for (const Element& e : buttons)
    {
        Mix(seed, std::hash<const void*>{}(e.node));
        Mix(seed, e.centre);
        Mix(seed, std::hash<std::string>{}(e.text));
        Mix(seed, std::hash<std::string>{}(e.sprite));
        Mix(seed, e.interactable ? 1u : 0u);
    }
    return seed;
}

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
                           [&](const Element& e)
                           { return e.interactable && e.node->name == name && (!reaches || reaches(e)); });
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

void Bot::Tap(double now, eng::Vec2 at, bool watched)
{
    if (watched)
    {
        // The same point again on the same screen as the last time: that tap changed nothing.
        sameTaps = tapped && SamePoint(at, lastTap) && lookSummary == lastTapSummary ? sameTaps + 1 : 0;
        tapped = true;
        lastTap = at;
        lastTapSummary = lookSummary;
        if (sameTaps + 1 >= FRUITLESS_TAPS)
        {
            fruitless.push_back({at, now + FRUITLESS_REST_SECONDS});
            ++fruitlessPoints;
            tapped = false;
            sameTaps = 0;
        }
    }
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

void Bot::ForgetFruitless(ScreenView& view, double now) const
{
    auto given = [&](eng::Vec2 at)
    {
        return std::any_of(fruitless.begin(), fruitless.end(),
                           [&](const Fruitless& f) { return now < f.until && SamePoint(f.at, at); });
    };
    auto drop = [&](std::vector<eng::Vec2>& list) { std::erase_if(list, given); };
    drop(view.boxes);
    drop(view.closers);
    drop(view.specialTargets);
    drop(view.timers);
    for (auto& s : view.soldiers)
    {
        s.reachable = s.reachable && !given(s.at);
    }
    for (Element& e : view.buttons)
    {
        e.interactable = e.interactable && !given(e.centre);
    }
    view.canBuy = view.canBuy && !given(view.buy);
    view.yesShown = view.yesShown && !given(view.yes);
    view.noShown = view.noShown && !given(view.no);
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

bool Bot::Moves(const std::vector<ScreenView::Soldier>& idle, const std::vector<ScreenView::Soldier>& ranged, int free,
                double now)
{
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
    return false;
}

bool Bot::Decide(const ScreenView& view, double now, double& settle)
{
    settle = DECIDE_SECONDS;
    if (DecidePopups(view, now, settle))
    {
        return true;
    }
    if (DecideTutorial(view, now, settle))
    {
        return true;
    }
    if (DecideTutorialGuides(view, now))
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
    if (DecideShop(view, now, settle))
    {
        return true;
    }
    if (!view.closers.empty())
    {
        Tap(now, view.closers.front());
        return true;
    }
    if (PlayEvents(view, now, settle))
    {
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
    const bool busy = view.GridBusy();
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
        if (busy)
        {
            settle = DECIDE_SECONDS;
            return false; // the soldier that just came settles first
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

    // A soldier still settling (or the grid under a panel) is waited for: moves made without it
    // would be undone by the next look (a pair sent up one by one instead of merged).
    if (!busy && Moves(idle, ranged, free, now))
    {
        return true;
    }
    if (canBuy)
    {
        settle = DECIDE_SECONDS;
        Tap(now, view.buy);
        return true;
    }
    // A full grid without a pair: the weakest soldier goes to the bin to make room for a purchase.
    if (!busy && empty.empty() && view.canBuy && view.buyEnabled && !idle.empty() && view.trashShown)
    {
        deleting = true;
        Drag(now, idle.front().at, view.trash);
        return true;
    }
    if (strategy == Strategy::Greedy && !view.timers.empty())
    {
        settle = DECIDE_SECONDS;
        Tap(now, view.timers[timerTurn++ % view.timers.size()], false);
        return true;
    }
    settle = DECIDE_SECONDS;
    return false;
}

void Bot::BeforeFrame(eng::Engine& engine)
{
    const double now = engine.time.unscaledTime;
    // Before the first frame nothing is laid out or restored: what shows then is not the game.
    if (!player.Busy() && now >= nextLook && Playing(now) && engine.time.frameCount > 0)
    {
        ScreenView view;
        HitCache cache;
        Look(engine, engine.Root(), view, cache);
        view.reaches = [&engine, &cache](const Element& e) { return Reaches(engine, cache, *e.node, e.centre); };
        view.engine = &engine;
        std::erase_if(fruitless, [now](const Fruitless& f) { return now >= f.until; });
        ForgetFruitless(view, now);
        lookSummary = view.Summary();
        double settle = DECIDE_SECONDS;
        Decide(view, now, settle);
        nextLook = now + settle;
    }
    player.BeforeFrame(engine);
}

} // namespace app

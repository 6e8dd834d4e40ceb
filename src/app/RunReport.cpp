/*
 * Gathers a run's figures by looking at the game after each engine frame, then turns them into a
 * JSON text and writes it out. AfterFrame does the gathering: it compares the gold with the
 * previous frame's, feeds the milestones through Reach and the gold rate through RateAt, and from
 * time to time scans the node tree for soldiers. Tournament rounds arrive instead through an event
 * subscription, whose handler reads the time and ladder day that the last AfterFrame stored.
 * ToJson and Write only read what has been gathered.
 */
#include "app/RunReport.h"

#include "app/ScreenReader.h"
#include "core/GameManager.h"
#include "economy/Player.h"
#include "events/DailyLadder.h"
#include "events/SpecialEventManager.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Node.h"
#include "platform/Storage.h"
#include "shop/GalleryPanel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

namespace app
{

// Accepts the prefix followed by nothing but digits: "Soldier12" goes 0, 1, 12, while "Soldier"
// alone or "SoldierPanel" gives 0.
int SoldierLevelOfName(const std::string& name)
{
    static const std::string PREFIX = "Soldier";
    if (name.size() <= PREFIX.size() || name.compare(0, PREFIX.size(), PREFIX) != 0)
    {
        return 0;
    }
    int level = 0;
    for (std::size_t i = PREFIX.size(); i < name.size(); ++i)
    {
        // The size test comes before the next digit is added, so the level stays at 10009 or below
        // (1000 * 10 + 9) and a long run of digits cannot overflow the int.
        if (std::isdigit(static_cast<unsigned char>(name[i])) == 0 || level > 1000)
        {
            return 0;
        }
        level = level * 10 + (name[i] - '0');
    }
    return level;
}

namespace
{
int BestSoldierOnScreen(const eng::Engine& engine, const eng::Node& node)
{
    // An inactive node hides its whole subtree, so the search stops here instead of testing each
    // descendant.
    if (!node.ActiveInHierarchy())
    {
        return 0;
    }
    int best = 0;
    const int own = SoldierLevelOfName(node.name);
    if (own > 0 && Shows(engine, node))
    {
        best = own;
    }
    // The children are searched even when this node is itself off the screen or not a soldier,
    // since their centres may still be on it.
    for (const auto& child : node.Children())
    {
        best = std::max(best, BestSoldierOnScreen(engine, *child));
    }
    return best;
}
// The ladder's day of a moment: the date of the last 10:00 reset before it.
std::string LadderDay(const eng::DateTime& now)
{
    // Moving the clock back by the reset hour makes the calendar date change at the reset: 09:59
    // on 2 March becomes 23:59 on 1 March, and 10:00 becomes 00:00 on 2 March.
    const eng::DateTime day = now.AddSeconds(-3600.0 * game::DailyLadder::RESET_HOUR);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.Year(), day.Month(), day.Day());
    return text;
}
} // namespace

void RunReport::Reach(std::vector<Milestone>& list, int level, double t)
{
    // The list stays strictly rising in level, so a level that repeats or drops adds nothing. With
    // level 3 last in the list, reaching 6 adds 4, 5 and 6, all with the same time.
    if (level > 0 && (list.empty() || level > list.back().level))
    {
        // Every level up to this one counts as reached now, when several came at once.
        for (int l = list.empty() ? 1 : list.back().level + 1; l <= level; ++l)
        {
            list.push_back({l, t});
        }
    }
}

// Divides the gold earned since the window's first point by the time really covered, not by a
// fixed 60 s. At t = 10 with a first point at 0 the span is 10 s, so early rates are not
// understated. The binary search relies on the history being in time order, which AfterFrame keeps
// by appending.
double RunReport::RateAt(double t) const
{
    if (earnedHistory.empty())
    {
        return 0.0;
    }
    // The oldest point inside the window.
    auto from = std::lower_bound(earnedHistory.begin(), earnedHistory.end(), t - RATE_SECONDS,
                                 [](const std::pair<double, double>& p, double v) { return p.first < v; });
    if (from == earnedHistory.end())
    {
        return 0.0;
    }
    const double span = t - from->first;
    // The very first point is taken in the same frame as the first rate, so the span is then 0 and
    // must not be divided by.
    return span > 0.0 ? (current.earned - from->second) / span : 0.0;
}

void RunReport::AfterFrame(eng::Engine& engine)
{
    ++frames;
    const double t = engine.time.unscaledTime;
    current.t = t;
    ladderDay = LadderDay(engine.Clock().Now());
    // The event manager may not exist in the first frames, so this is tried every frame until the
    // subscription holds. The handler captures this, so the report must stay at the same address
    // while it is subscribed.
    if (!roundWatch.Active())
    {
        if (game::SpecialEventManager* events = game::SpecialEventManager::TryGet())
        {
            roundWatch = events->preEndShootingTournamentEvent.Subscribe(
                [this](bool cleared, float gold)
                {
                    const game::Player* player = game::Player::TryGet();
                    // A cleared round has already moved the ladder on by the time it is told.
                    const int next = player != nullptr ? player->maxRankCleared : 0;
                    // With maxRankCleared at 5, a cleared round was rank 4 and a failed one was
                    // rank 5. The max keeps the rank at 0 when there is no player to ask.
                    rounds.push_back({current.t, ladderDay, cleared ? std::max(next - 1, 0) : next, cleared,
                                      static_cast<double>(gold), false});
                });
        }
    }
    // The bot doubles a reward on the reward panel, after its round has ended.
    if (bot.rewardsDoubled > doublesSeen)
    {
        // The count seen is brought up to date even when no round can take the doubling, so an old
        // doubling is not credited to a later round. The doubled flag keeps a round's gold from
        // being multiplied twice.
        doublesSeen = bot.rewardsDoubled;
        if (!rounds.empty() && !rounds.back().doubled)
        {
            rounds.back().doubled = true;
            rounds.back().gold *= 2.0;
        }
    }
    if (const game::Player* player = game::Player::TryGet())
    {
        const double gold = player->PlayerCurrency();
        // The first reading only sets the baseline, so gold carried in from a save does not count
        // as earned. After that the net change of a frame decides: 100, 150, 120 gives 50 earned
        // and one purchase.
        if (haveGold && gold > lastGold)
        {
            current.earned += gold - lastGold;
        }
        else if (haveGold && gold < lastGold)
        {
            ++purchases;
            if (purchaseTimes.size() < PURCHASE_TIMES)
            {
                purchaseTimes.push_back(t);
            }
        }
        lastGold = gold;
        haveGold = true;
        current.gold = gold;
        current.playerLevel = player->PlayerCurrentStats().playerlevel;
        Reach(playerMilestones, current.playerLevel, t);
        // The time since the last frame goes to the range in use now: slot 1 for environment 2,
        // slot 0 for the others.
        rangeSeconds[player->enviromentInUse == 2 ? 1 : 0] += t - lastFrameTime;
        vipTier = player->PlayerVIP();
    }
    // Moved on even without a player, so that time spent before one exists is not added to a range
    // later.
    lastFrameTime = t;
    // Copied each frame rather than read at the end, so the last known numbers survive when the
    // panel or the manager is gone.
    if (const game::GameManager* gm = game::GameManager::TryGet(); gm != nullptr && gm->galleryPanel != nullptr)
    {
        galleryPurchases = gm->galleryPanel->purchases;
        galleryDiscounted = gm->galleryPanel->discountedPurchases;
        galleryFree = gm->galleryPanel->freeSoldiers;
    }
    // The search walks the whole node tree, so it runs only every half second. The max keeps the
    // best level once the soldier is merged, sold or out of view.
    if (t >= nextSoldierLook)
    {
        nextSoldierLook = t + SOLDIER_LOOK_SECONDS;
        current.bestSoldierLevel = std::max(current.bestSoldierLevel, BestSoldierOnScreen(engine, engine.Root()));
        Reach(soldierMilestones, current.bestSoldierLevel, t);
    }
    if (t >= nextRatePoint)
    {
        nextRatePoint = t + 1.0;
        // Added after the gold was brought up to date and before RateAt runs, so the newest point
        // agrees with current.earned.
        earnedHistory.emplace_back(t, current.earned);
        // Only the last minute is needed.
        if (earnedHistory.size() > 4 * static_cast<std::size_t>(RATE_SECONDS))
        {
            // Trimming starts at 241 points and drops the oldest 120. The 121 left are at least a
            // second apart, so they still span more than the rate window, and erasing in bulk
            // spares a shift of the vector every second.
            earnedHistory.erase(earnedHistory.begin(),
                                earnedHistory.begin() + static_cast<std::ptrdiff_t>(earnedHistory.size() / 2));
        }
    }
    current.goldPerSecond = RateAt(t);
    // Comes last so that the sample holds this frame's rate and levels. The first frame is sampled
    // too, as nextSample starts at 0.
    if (t >= nextSample)
    {
        nextSample = t + SAMPLE_SECONDS;
        samples.push_back(current);
    }
}

std::string RunReport::ToJson(const std::string& strategy) const
{
    // The ordered variant keeps the keys in the order they are added here; the plain json type
    // would sort them by name.
    nlohmann::ordered_json out;
    auto milestones = [](const std::vector<Milestone>& list)
    {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const Milestone& m : list)
        {
            array.push_back({{"level", m.level}, {"t", m.t}});
        }
        return array;
    };
    out["strategy"] = strategy;
    out["seconds"] = current.t;
    out["frames"] = frames;
    out["gold"] = current.gold;
    out["goldEarned"] = current.earned;
    out["goldPerSecond"] = current.goldPerSecond;
    out["playerLevel"] = current.playerLevel;
    out["bestSoldierLevel"] = current.bestSoldierLevel;
    out["purchases"] = {{"count", purchases}, {"firstTimes", purchaseTimes}};
    out["vipTier"] = vipTier;
    out["rangeSeconds"] = {rangeSeconds[0], rangeSeconds[1]};
    out["gallery"] = {{"purchases", galleryPurchases}, {"discounted", galleryDiscounted}, {"free", galleryFree}};
    out["milestones"] = {{"soldierLevel", milestones(soldierMilestones)},
                         {"playerLevel", milestones(playerMilestones)}};
    nlohmann::ordered_json roundList = nlohmann::ordered_json::array();
    nlohmann::ordered_json days = nlohmann::ordered_json::array();
    for (const Round& r : rounds)
    {
        roundList.push_back({{"t", r.t},
                             {"day", r.day},
                             {"rank", r.rank},
                             {"cleared", r.cleared},
                             {"gold", r.gold},
                             {"doubled", r.doubled}});
        // Rounds are stored in the order they ended, so those of one day lie together and
        // comparing with the last entry is enough to group them.
        if (days.empty() || days.back()["day"] != r.day)
        {
            days.push_back({{"day", r.day}, {"rounds", 0}, {"ranksCleared", 0}, {"gold", 0.0}});
        }
        auto& d = days.back();
        d["rounds"] = d["rounds"].get<int>() + 1;
        d["ranksCleared"] = d["ranksCleared"].get<int>() + (r.cleared ? 1 : 0);
        d["gold"] = d["gold"].get<double>() + r.gold;
    }
    out["tournament"] = {{"rounds", roundList}, {"days", days}};
    if (hasBot)
    {
        out["bot"] = {{"taps", bot.taps},
                      {"drags", bot.drags},
                      {"specialTargetTaps", bot.specialTaps},
                      {"tournamentsPlayed", bot.tournamentsPlayed},
                      {"rewardsDoubled", bot.rewardsDoubled},
                      {"fruitlessPoints", bot.fruitlessPoints}};
    }
    // Names the columns of the sample rows, which carry no keys: the order here must match the
    // order in which the rows are filled below.
    out["sampleFields"] = {"t", "gold", "goldEarned", "goldPerSecond", "playerLevel", "bestSoldierLevel"};
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    // Works on a copy because the method is const. The closing figures are added as a last row
    // unless a sample was already taken at that very time.
    std::vector<Sample> all = samples;
    if (all.empty() || all.back().t < current.t)
    {
        all.push_back(current);
    }
    for (const Sample& s : all)
    {
        rows.push_back({s.t, s.gold, s.earned, s.goldPerSecond, s.playerLevel, s.bestSoldierLevel});
    }
    // One sample a line: a day of samples stays readable.
    std::string text = out.dump(1);
    // The last brace closes the outer object. It and the white space before it are cut off so that
    // the samples can be appended as one more member, and the brace is put back at the end.
    text.erase(text.rfind('}'));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
    {
        text.pop_back();
    }
    text += ",\n \"samples\": [";
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        text += (i == 0 ? "\n  " : ",\n  ") + rows[i].dump();
    }
    return text + "\n ]\n}\n";
}

bool RunReport::Write(const std::string& path, const std::string& strategy, std::string* error) const
{
    std::string why;
    // On failure the caller's error gets the path and, where storage gave one, the reason; error
    // may be null when only the result matters.
    if (!eng::AtomicWriteFile(path, ToJson(strategy), &why))
    {
        if (error != nullptr)
        {
            *error = "cannot write the report " + path + (why.empty() ? "" : ": " + why);
        }
        return false;
    }
    return true;
}

} // namespace app

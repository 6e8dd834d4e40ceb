// Plays the economy with a simple greedy player and prints when each soldier level and each player
// level is first reached. A design aid for the designer tables, not part of the game.
//
//     economy_sim [--data DIR] [--start-gold G] [--hours H] [--no-gallery] [--gift-boxes]
//                 [--gift-interval MIN MAX] [--boost-ads SECONDS] [--tap S] [--drag S] [--seed N]
//                 [--quiet]
//
// --data reads an edited copy of data/ (as the game's --data does); by default the tables built
// into the game are played. Gift boxes, when on, arrive every MIN..MAX seconds (60..120 by default)
// and hold the buy button's level, one higher three times in ten. --boost-ads watches a 30-second
// advertisement for a fire-rate boost of SECONDS whenever none runs.
//
// The player: merges any pair it has (lowest level first), otherwise buys the cheapest soldier per
// level-1 equivalent (the buy button's offer, and once the gallery is open the gallery's levels)
// when a cell is free and the gold covers it, and keeps the highest soldiers on the shooting spots.
// Every tap and drag takes some of its time. Rules as in the game: 4 cells and 3 spots at player
// level 1, one more of each per level-up up to 15 and 9; prices grow by 1.07 per purchase for level
// 1 and 1.175 for the others, in single precision, rounded half to even; a merge gives the new
// level index as experience; a level-up pays 10 × (levels up to 13) or 5 × the prize of the new
// level; payouts are the level's income every interval, all income multipliers at 1.

#include "core/Const.h"
#include "core/Game.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

struct Options
{
    std::string dataDir;
    float startGold = 350.0f; // the recommended playerStartingCurrency
    double hours = 400.0;
    bool gallery = true;
    bool giftBoxes = false;
    double giftMin = 60.0; // seconds between gift boxes, drawn uniformly
    double giftMax = 120.0;
    float boostSeconds = 0.0f; // > 0: watch a fire-rate boost advertisement whenever none runs
    double tapSeconds = 1.0;   // one purchase
    double dragSeconds = 2.0;  // one merge
    unsigned seed = 1;
    bool quiet = false;
};

constexpr int GALLERY_OPENS_AT_TYPES = 6; // the gallery button appears with the sixth soldier type
constexpr int GALLERY_DISTANCE = 5;       // the gallery sells types at least this far below the newest
constexpr int GALLERY_HIDDEN_TOP = 4;     // the last four types are never in the gallery
constexpr double AD_SECONDS = 30.0;       // an advertisement's length
constexpr double STEP = 0.05;             // simulated seconds per step

float Price(float base, int level, int count)
{
    float m = level == 0 ? game::Const::BUY_SOLDIER_ZERO_PRICE_INCREASE_MULTIPLIER
                         : game::Const::BUY_SOLDIER_PRICE_INCREASE_MULTIPLIER;
    float p = base * std::pow(m, static_cast<float>(count));
    return std::nearbyint(p); // default rounding mode: nearest, halves to even
}

struct Spot
{
    int level = -1; // -1: empty
    double fill = 0.0;
};

class Simulation
{
public:
    Simulation(const game::DesignerTables& tables, const Options& options)
        : tables(tables), options(options), counts(game::Const::MAX_SOLDIER_LEVEL, 0), random(options.seed)
    {
        gold = options.startGold;
        row = tables.playerData.playerDataArray.front();
        for (const auto& r : tables.soldierBaseData.soldierBaseDataArray)
        {
            prices.push_back(r.basePrice);
        }
        nextGift = RandomGiftWait();
    }

    void Run()
    {
        double end = options.hours * 3600.0;
        Reached(0);
        PlayerLevelReached();
        while (t < end && best < static_cast<int>(Income().size()) - 1)
        {
            Step();
        }
        if (!options.quiet)
        {
            std::printf("stopped at minute %.1f (%.1f h), gold %.4g, gold per second %.4g, %d purchases, %d deleted\n",
                        t / 60.0, t / 3600.0, gold, Rate(), purchases, deleted);
        }
    }

    std::map<int, double> soldierMinute;
    std::map<int, double> playerMinute;

private:
    const std::vector<game::SoldierIncomeData>& Income() const
    {
        return tables.gameData.soldierIncomeData.soldierIncomeDataArray;
    }

    void Step()
    {
        t += STEP;
        Pay();
        Gifts();
        if (t >= busyUntil)
        {
            Act();
        }
    }

    void Pay()
    {
        double speed = boostLeft > 0.0 ? 2.0 : 1.0;
        boostLeft = std::max(0.0, boostLeft - STEP);
        for (Spot& s : spots)
        {
            if (s.level < 0)
            {
                continue;
            }
            const auto& pay = Income()[static_cast<std::size_t>(s.level)];
            s.fill += STEP * speed / pay.interval;
            if (s.fill >= 1.0)
            {
                s.fill = 0.0;
                gold += std::nearbyint(pay.income);
            }
        }
    }

    void Gifts()
    {
        if (!options.giftBoxes || t < nextGift)
        {
            return;
        }
        nextGift = t + RandomGiftWait();
        if (static_cast<int>(grid.size()) < cells)
        {
            int level = OfferedLevel();
            if (newSoldierIndex > 1 && Uniform() <= 0.3)
            {
                ++level;
            }
            AddToGrid(level);
        }
    }

    void Act()
    {
        if (options.boostSeconds > 0.0f && boostLeft <= 0.0)
        {
            boostLeft += options.boostSeconds;
            busyUntil = t + AD_SECONDS;
            return;
        }
        if (MergeLowestPair())
        {
            busyUntil = t + options.dragSeconds;
            return;
        }
        int level = CheapestLevel();
        float price = prices[static_cast<std::size_t>(level)];
        if (gold < price)
        {
            return;
        }
        if (static_cast<int>(grid.size()) >= cells)
        {
            // A full grid without a pair: send the weakest soldier to the trash to make room.
            std::sort(grid.begin(), grid.end());
            grid.erase(grid.begin());
            ManRange();
            ++deleted;
            busyUntil = t + options.dragSeconds;
            return;
        }
        gold -= price;
        ++counts[static_cast<std::size_t>(level)];
        prices[static_cast<std::size_t>(level)] =
            Price(tables.soldierBaseData.soldierBaseDataArray[static_cast<std::size_t>(level)].basePrice, level,
                  counts[static_cast<std::size_t>(level)]);
        ++purchases;
        AddToGrid(level);
        busyUntil = t + options.tapSeconds;
    }

    int OfferedLevel() const { return newSoldierIndex <= 14 ? 0 : newSoldierIndex - 14; }

    // The cheapest level per level-1 equivalent among what can be bought now.
    int CheapestLevel() const
    {
        int bestLevel = OfferedLevel();
        double bestCost = prices[static_cast<std::size_t>(bestLevel)] / std::ldexp(1.0, bestLevel);
        if (options.gallery && newSoldierIndex >= GALLERY_OPENS_AT_TYPES)
        {
            int top =
                std::min(newSoldierIndex - GALLERY_DISTANCE, game::Const::MAX_SOLDIER_LEVEL - GALLERY_HIDDEN_TOP - 1);
            for (int level = 0; level <= top; ++level)
            {
                double cost = prices[static_cast<std::size_t>(level)] / std::ldexp(1.0, level);
                if (cost < bestCost)
                {
                    bestCost = cost;
                    bestLevel = level;
                }
            }
        }
        return bestLevel;
    }

    bool MergeLowestPair()
    {
        std::sort(grid.begin(), grid.end());
        int top = static_cast<int>(Income().size()) - 1;
        for (std::size_t i = 0; i + 1 < grid.size(); ++i)
        {
            if (grid[i] == grid[i + 1] && grid[i] < top)
            {
                int level = grid[i] + 1;
                grid.erase(grid.begin() + static_cast<long>(i), grid.begin() + static_cast<long>(i) + 2);
                AddToGrid(level);
                GainExp(level);
                return true;
            }
        }
        return false;
    }

    void AddToGrid(int level)
    {
        grid.push_back(level);
        if (level >= newSoldierIndex)
        {
            newSoldierIndex = level + 1;
        }
        if (level > best)
        {
            best = level;
            Reached(level);
        }
        ManRange();
    }

    // The highest soldiers stand on the spots; a soldier that stays keeps its timer.
    void ManRange()
    {
        std::vector<int> wanted(grid);
        std::sort(wanted.rbegin(), wanted.rend());
        wanted.resize(std::min(wanted.size(), spots.size()));
        std::vector<bool> kept(spots.size(), false);
        for (std::size_t s = 0; s < spots.size(); ++s)
        {
            auto it = std::find(wanted.begin(), wanted.end(), spots[s].level);
            if (spots[s].level >= 0 && it != wanted.end())
            {
                wanted.erase(it);
                kept[s] = true;
            }
        }
        for (std::size_t s = 0; s < spots.size(); ++s)
        {
            if (!kept[s])
            {
                spots[s] = Spot{};
                if (!wanted.empty())
                {
                    spots[s].level = wanted.back();
                    wanted.pop_back();
                }
            }
        }
    }

    void GainExp(int amount)
    {
        exp += amount;
        totalExp += amount;
        if (exp < row.exp)
        {
            return;
        }
        exp -= row.exp;
        const auto& rows = tables.playerData.playerDataArray;
        int level = row.playerlevel;
        if (level >= static_cast<int>(rows.size()))
        {
            return; // the last row: stay on it
        }
        row = rows[static_cast<std::size_t>(level)];
        int newLevel = row.playerlevel;
        if (newLevel < static_cast<int>(Income().size()))
        {
            int prize = tables.gameData.prizeData[static_cast<std::size_t>(newLevel)];
            float reward = static_cast<float>(newLevel <= 13 ? 10 : 5) * static_cast<float>(prize);
            rewardSeconds[newLevel] = Rate() > 0.0 ? reward / Rate() : 0.0;
            gold += reward;
        }
        cells = std::min(cells + 1, game::Const::MAX_TILES);
        if (spots.size() < 9)
        {
            spots.push_back({});
        }
        ManRange();
        PlayerLevelReached();
    }

    double Rate() const
    {
        double r = 0.0;
        for (const Spot& s : spots)
        {
            if (s.level >= 0)
            {
                const auto& pay = Income()[static_cast<std::size_t>(s.level)];
                r += pay.income / pay.interval;
            }
        }
        return r * (boostLeft > 0.0 ? 2.0 : 1.0);
    }

    void Reached(int level)
    {
        soldierMinute[level] = t / 60.0;
        if (!options.quiet)
        {
            std::printf("%8.1f min  soldier level %2d  gold/s %-10.4g purchases %-5d experience %lld\n", t / 60.0,
                        level + 1, Rate(), purchases, totalExp);
        }
    }

    void PlayerLevelReached()
    {
        playerMinute[row.playerlevel] = t / 60.0;
        if (!options.quiet)
        {
            auto it = rewardSeconds.find(row.playerlevel);
            std::printf("%8.1f min  player level %2d  (cells %d, spots %zu, reward = %.0f s of income)\n", t / 60.0,
                        row.playerlevel, cells, spots.size(), it == rewardSeconds.end() ? 0.0 : it->second);
        }
    }

    double Uniform() { return random.Value(); }
    double RandomGiftWait() { return options.giftMin + (options.giftMax - options.giftMin) * Uniform(); }

    const game::DesignerTables& tables;
    const Options& options;
    double t = 0.0;
    double busyUntil = 0.0;
    double boostLeft = 0.0;
    double nextGift = 0.0;
    float gold = 0.0f;
    game::PlayerData row;
    int exp = 0;
    int cells = 4;
    std::vector<Spot> spots = std::vector<Spot>(3);
    std::vector<int> grid;
    std::vector<int> counts;
    std::vector<float> prices;
    std::map<int, double> rewardSeconds;
    int newSoldierIndex = 1;
    int best = -1;
    int purchases = 0;
    int deleted = 0;
    long long totalExp = 0;
    eng::Random random;
};

bool ParseArgs(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i)
    {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--data" && hasValue)
        {
            o.dataDir = argv[++i];
        }
        else if (a == "--start-gold" && hasValue)
        {
            o.startGold = std::strtof(argv[++i], nullptr);
        }
        else if (a == "--hours" && hasValue)
        {
            o.hours = std::strtod(argv[++i], nullptr);
        }
        else if (a == "--boost-ads" && hasValue)
        {
            o.boostSeconds = std::strtof(argv[++i], nullptr);
        }
        else if (a == "--tap" && hasValue)
        {
            o.tapSeconds = std::strtod(argv[++i], nullptr);
        }
        else if (a == "--drag" && hasValue)
        {
            o.dragSeconds = std::strtod(argv[++i], nullptr);
        }
        else if (a == "--seed" && hasValue)
        {
            o.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        }
        else if (a == "--no-gallery")
        {
            o.gallery = false;
        }
        else if (a == "--gift-boxes")
        {
            o.giftBoxes = true;
        }
        else if (a == "--gift-interval" && i + 2 < argc)
        {
            o.giftBoxes = true;
            o.giftMin = std::strtod(argv[++i], nullptr);
            o.giftMax = std::strtod(argv[++i], nullptr);
        }
        else if (a == "--help")
        {
            std::puts("usage: economy_sim [--data DIR] [--start-gold G] [--hours H] [--no-gallery] [--gift-boxes]\n"
                      "                   [--gift-interval MIN MAX] [--boost-ads SECONDS] [--tap S] [--drag S]\n"
                      "                   [--seed N] [--quiet]");
            std::exit(0);
        }
        else if (a == "--quiet")
        {
            o.quiet = true;
        }
        else
        {
            std::fprintf(stderr, "economy_sim: unknown or incomplete flag %s\n", a.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseArgs(argc, argv, options))
    {
        return 2;
    }
    game::GameOptions gameOptions;
    gameOptions.resourceDir = options.dataDir;
    std::string error;
    auto tables = game::Game::LoadTables(gameOptions, &error);
    if (!tables)
    {
        std::fprintf(stderr, "economy_sim: %s\n", error.c_str());
        return 3;
    }
    if (tables->playerData.playerDataArray.empty() ||
        tables->soldierBaseData.soldierBaseDataArray.size() < std::size_t{game::Const::MAX_SOLDIER_LEVEL} ||
        tables->gameData.soldierIncomeData.soldierIncomeDataArray.empty() ||
        tables->gameData.prizeData.size() < tables->gameData.soldierIncomeData.soldierIncomeDataArray.size())
    {
        std::fprintf(stderr, "economy_sim: the tables are too short to play\n");
        return 3;
    }
    Simulation sim(*tables, options);
    sim.Run();
    return 0;
}

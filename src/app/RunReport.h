#pragma once
// The summary of a run (--report): gold, gold per second, player level, best soldier level, the
// game time at which each soldier level and each player level was first reached, the times of the
// first purchases, and samples of those figures over the run for plots. It watches the run from outside after every
// frame: the gold and player level as the summary prints them, the soldier levels from the soldiers on the screen.

#include "platform/Event.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng
{
class Engine;
}

namespace app
{

class RunReport
{
public:
    static constexpr double SAMPLE_SECONDS = 30.0; // one sample every this much game time
    static constexpr double RATE_SECONDS = 60.0;   // gold per second is measured over this span
    static constexpr double SOLDIER_LOOK_SECONDS = 0.5;
    static constexpr std::size_t PURCHASE_TIMES = 100; // the times of this many first purchases are kept

    struct Sample
    {
        double t = 0.0;
        double gold = 0.0;
        double earned = 0.0; // gold gained since the start, spending not taken off
        double goldPerSecond = 0.0;
        int playerLevel = 0;
        int bestSoldierLevel = 0; // 1-based, as the badges show it; 0 before the first soldier
    };
    struct Milestone
    {
        int level;
        double t;
    };

    // One tournament round as it ended: its rank, whether every target fell, and its gold.
    struct Round
    {
        double t = 0.0;
        std::string day; // of the ladder, which turns at 10:00: "2026-03-02"
        int rank = 0;    // 0-based, the rank played
        bool cleared = false;
        double gold = 0.0; // paid at the end of the shooting, twice that when the reward was doubled
        bool doubled = false;
    };
    // What the bot did that the screen does not keep (set by the run after every frame).
    struct BotCounts
    {
        int taps = 0;
        int drags = 0;
        int specialTaps = 0;
        int tournamentsPlayed = 0;
        int rewardsDoubled = 0;
        int fruitlessPoints = 0;
    };
    BotCounts bot;
    bool hasBot = false;

    void AfterFrame(eng::Engine& engine);
    const std::vector<Round>& Rounds() const { return rounds; }
    // The figures now, as the last frame left them.
    Sample Now() const { return current; }
    const std::vector<Milestone>& SoldierMilestones() const { return soldierMilestones; }
    const std::vector<Milestone>& PlayerMilestones() const { return playerMilestones; }
    // Gold only falls when something is bought: each fall counts as a purchase.
    std::uint64_t Purchases() const { return purchases; }
    const std::vector<double>& PurchaseTimes() const { return purchaseTimes; }
    std::string ToJson(const std::string& strategy) const;
    bool Write(const std::string& path, const std::string& strategy, std::string* error) const;

private:
    double RateAt(double t) const;
    static void Reach(std::vector<Milestone>& list, int level, double t);

    Sample current;
    std::vector<Sample> samples;
    std::vector<Milestone> soldierMilestones;
    std::vector<Milestone> playerMilestones;
    std::vector<std::pair<double, double>> earnedHistory; // (t, earned) once a second, for the rate
    double lastGold = 0.0;
    bool haveGold = false;
    double nextSample = 0.0;
    double nextSoldierLook = 0.0;
    double nextRatePoint = 0.0;
    std::vector<double> purchaseTimes;
    std::vector<Round> rounds;
    std::string ladderDay;
    int doublesSeen = 0;
    eng::Subscription roundWatch; // the end of each round's shooting, with its gold
    std::uint64_t purchases = 0;
    std::uint64_t frames = 0;
    // The ranges and the shop: seconds played on each range, the VIP tier, the gallery's sales.
    double rangeSeconds[2] = {0.0, 0.0};
    double lastFrameTime = 0.0;
    int vipTier = 0;
    int galleryPurchases = 0;
    int galleryDiscounted = 0;
    int galleryFree = 0;
};

// The soldier level a node's name shows ("Soldier12" → 12), or 0 when it is not a soldier.
int SoldierLevelOfName(const std::string& name);

} // namespace app

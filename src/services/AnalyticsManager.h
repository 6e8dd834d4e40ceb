#pragma once
// Sends the game's analytics events to both services at once: the app-analytics service, usable
// once its dependency check has completed, and the custom-event service. Events before that are
// dropped: there is no queue and no retry.

#include "core/Manager.h"

#include <atomic>
#include <string>

namespace game
{

enum class LOGEVENTTYPE
{
    TOURNAMENT = 1,
    NEW_SOLDIER_UNLOCKED = 2,
    ADBOOST_FIRERATE_SUCESS = 3,
    ADBOOST_FIRERATE_TAPPED = 4,
    SPECIALTARGET_REWARD_DOUBLE = 5,
    LEVELUP_REWARD_DOUBLE = 6,
    TOURNAMENT_REWARD_DOUBLE = 7,
    GALLERY_DISCOUNT = 8,
    GALLERY_FREE_SOLDIER = 9,
    AWAY_MONEY_DOUBLE = 10,
};

// The value's name as written; it is the event name sent.
const char* LogEventTypeName(LOGEVENTTYPE type);

class AnalyticsManager : public Manager<AnalyticsManager>
{
public:
    // False until the app-analytics service reports that its dependencies are ready. Set on the
    // service's thread, read on the main thread.
    std::atomic<bool> inited{false};

    // `soldierLevel`: the value (a soldier level) becomes part of the event name.
    void LogEvent(LOGEVENTTYPE type, const std::string& key = {}, const std::string& value = {},
                  bool soldierLevel = false);

protected:
    void Start() override;
};

} // namespace game

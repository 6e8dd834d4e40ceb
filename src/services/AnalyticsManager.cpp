/*
 * Sends each game event to two analytics services under a name taken from the enum value. Start
 * asks the app-analytics service to check its dependencies, and the callback then switches
 * collection on and raises `inited`. LogEvent tests that flag first, so nothing reaches either
 * service, the custom-event one included, until the callback has run.
 */
#include "services/AnalyticsManager.h"

#include "core/GameManager.h"
#include "platform/kits/Kits.h"

namespace game
{

namespace
{
eng::Kits* KitsOf()
{
    auto* gm = GameManager::TryGet();
    return gm != nullptr ? gm->context.kits : nullptr;
}
} // namespace

const char* LogEventTypeName(LOGEVENTTYPE type)
{
    switch (type)
    {
    case LOGEVENTTYPE::TOURNAMENT:
        return "TOURNAMENT";
    case LOGEVENTTYPE::NEW_SOLDIER_UNLOCKED:
        return "NEW_SOLDIER_UNLOCKED";
    case LOGEVENTTYPE::ADBOOST_FIRERATE_SUCESS:
        return "ADBOOST_FIRERATE_SUCESS";
    case LOGEVENTTYPE::ADBOOST_FIRERATE_TAPPED:
        return "ADBOOST_FIRERATE_TAPPED";
    case LOGEVENTTYPE::SPECIALTARGET_REWARD_DOUBLE:
        return "SPECIALTARGET_REWARD_DOUBLE";
    case LOGEVENTTYPE::LEVELUP_REWARD_DOUBLE:
        return "LEVELUP_REWARD_DOUBLE";
    case LOGEVENTTYPE::TOURNAMENT_REWARD_DOUBLE:
        return "TOURNAMENT_REWARD_DOUBLE";
    case LOGEVENTTYPE::GALLERY_DISCOUNT:
        return "GALLERY_DISCOUNT";
    case LOGEVENTTYPE::GALLERY_FREE_SOLDIER:
        return "GALLERY_FREE_SOLDIER";
    case LOGEVENTTYPE::AWAY_MONEY_DOUBLE:
        return "AWAY_MONEY_DOUBLE";
    }
    // Reached only by a value outside the enumerators, such as a cast 0, since each enumerator
    // returns above.
    return "UNKNOWN";
}

void AnalyticsManager::Start()
{
    eng::Kits* kits = KitsOf();
    if (!OwnsInstance() || kits == nullptr || !kits->appAnalytics)
    {
        return;
    }
    eng::AppAnalyticsKit* app = kits->appAnalytics.get();
    // Completes on the service's thread, whatever the result; it touches nothing but these two.
    app->CheckAndFixDependencies(
        [this, app](eng::DependencyStatus)
        {
            // Collection goes on before the flag is raised, so a LogEvent that sees `inited` true
            // comes after this call.
            app->SetAnalyticsCollectionEnabled(true);
            inited = true;
        });
}

void AnalyticsManager::LogEvent(LOGEVENTTYPE type, const std::string& key, const std::string& value, bool soldierLevel)
{
    eng::Kits* kits = KitsOf();
    if (!inited || kits == nullptr)
    {
        return;
    }
    const std::string name = LogEventTypeName(type);
    if (soldierLevel)
    {
        // The level goes into the name and `key` is ignored: NEW_SOLDIER_UNLOCKED with value "7"
        // is sent as NEW_SOLDIER_UNLOCKED7 here and as NEW_SOLDIER_UNLOCKED LEVEL 7 to the
        // custom-event service.
        kits->appAnalytics->LogEvent(name + value, "", "");
        kits->customEvents->CustomEvent(name + " LEVEL " + value, eng::Json{{"key", ""}, {"value", ""}});
        return;
    }
    kits->appAnalytics->LogEvent(name, key, value);
    kits->customEvents->CustomEvent(name, eng::Json{{"key", key}, {"value", value}});
}

} // namespace game

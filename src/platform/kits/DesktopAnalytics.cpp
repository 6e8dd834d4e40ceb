/*
 * Records analytics calls as JSON objects appended to one file per service. Appending happens on
 * the caller's thread; the worker serves only the dependency check, whose callbacks are parked by
 * CheckAndFixDependencies and answered by the next Tick. An atomic count beside the parked
 * callbacks lets Tick see whether there are any without waking the worker.
 */
#include "platform/kits/DesktopAnalytics.h"

namespace eng
{

DesktopAppAnalytics::DesktopAppAnalytics(const std::string& dataDir, std::shared_ptr<const LocalClock> clock,
                                         KitLog log)
    : file(dataDir.empty() ? "" : dataDir + "/" + FILE_NAME, std::move(clock), std::move(log))
{
}

void DesktopAppAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone)
{
    worker.Run(
        [this, &onDone]
        {
            pendingChecks.push_back(std::move(onDone));
            ++pendingCount;
        });
}

void DesktopAppAnalytics::SetAnalyticsCollectionEnabled(bool enabled)
{
    collectionEnabled = enabled;
}

void DesktopAppAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                                   const std::string& parameterValue)
{
    if (!collectionEnabled)
    {
        return;
    }
    Json record = Json::object();
    record["name"] = name;
    record["parameterName"] = parameterName;
    record["parameterValue"] = parameterValue;
    file.Append(record);
}

void DesktopAppAnalytics::Tick(float /*unscaledSeconds*/)
{
    if (pendingCount == 0)
    {
        return;
    }
    worker.Run(
        [this]
        {
            std::vector<std::function<void(DependencyStatus)>> done;
            done.swap(pendingChecks);
            // Emptied and zeroed before the callbacks run: one that asks for another check is then
            // counted for the next Tick. Zeroing afterwards would lose that count and leave the
            // check waiting.
            pendingCount = 0;
            for (auto& callback : done)
            {
                if (callback)
                {
                    callback(DependencyStatus::Available);
                }
            }
        });
}

DesktopCustomEvents::DesktopCustomEvents(const std::string& dataDir, std::shared_ptr<const LocalClock> clock,
                                         KitLog log)
    : file(dataDir.empty() ? "" : dataDir + "/" + FILE_NAME, std::move(clock), std::move(log))
{
}

void DesktopCustomEvents::CustomEvent(const std::string& name, const Json& data)
{
    Json record = Json::object();
    record["name"] = name;
    // Nested under its own key, so a "name" inside the data cannot replace the event's.
    record["data"] = data;
    file.Append(record);
}

} // namespace eng

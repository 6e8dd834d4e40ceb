#pragma once
// Desktop analytics: both services write JSON lines into the data directory,
// `analytics-app.jsonl` and `analytics-events.jsonl`.

#include "platform/kits/AnalyticsKit.h"
#include "platform/kits/JsonLinesFile.h"
#include "platform/kits/KitWorker.h"

#include <atomic>
#include <memory>
#include <vector>

namespace eng
{

class DesktopAppAnalytics final : public AppAnalyticsKit
{
public:
    static constexpr const char* FILE_NAME = "analytics-app.jsonl";
    DesktopAppAnalytics(const std::string& dataDir, std::shared_ptr<const LocalClock> clock, KitLog log = {});

    // The check finishes on the next Tick, on the worker thread.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    // Dropped while collection is disabled. Line: {"time", "name", "parameterName", "parameterValue"}.
    void LogEvent(const std::string& name, const std::string& parameterName,
                  const std::string& parameterValue) override;
    void Tick(float unscaledSeconds) override;

    KitWorker& Worker() { return worker; }
    const std::string& Path() const { return file.Path(); }

private:
    JsonLinesFile file;
    std::vector<std::function<void(DependencyStatus)>> pendingChecks; // worker only
    std::atomic<int> pendingCount{0};                                 // lets an idle Tick skip the worker
    std::atomic<bool> collectionEnabled{true};
    KitWorker worker{"analytics-kit"}; // last: stops first
};

class DesktopCustomEvents final : public CustomEventKit
{
public:
    static constexpr const char* FILE_NAME = "analytics-events.jsonl";
    DesktopCustomEvents(const std::string& dataDir, std::shared_ptr<const LocalClock> clock, KitLog log = {});

    // Line: {"time", "name", "data"}.
    void CustomEvent(const std::string& name, const Json& data) override;
    const std::string& Path() const { return file.Path(); }

private:
    JsonLinesFile file;
};

} // namespace eng

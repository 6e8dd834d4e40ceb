#pragma once
// The two analytics services the game reports to: an app-analytics service that must check its
// dependencies before use, and a custom-event service.

#include "platform/Json.h"

#include <functional>
#include <string>

namespace eng
{

enum class DependencyStatus
{
    Available,
    UnavailableOther,
};

class AppAnalyticsKit
{
public:
    virtual ~AppAnalyticsKit() = default;
    // Completes later on the kit's worker thread, whatever the result.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameterName,
                          const std::string& parameterValue) = 0;
    // One frame of real time, from the main thread.
    virtual void Tick(float unscaledSeconds) = 0;
};

class CustomEventKit
{
public:
    virtual ~CustomEventKit() = default;
    virtual void CustomEvent(const std::string& name, const Json& data) = 0;
};

} // namespace eng

#pragma once
// The social platform's app-event kit, told when the app is activated.

#include "platform/kits/KitLog.h"

#include <functional>

namespace eng
{

class SocialKit
{
public:
    virtual ~SocialKit() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual void ActivateApp() = 0;
};

// The desktop reports activation as one log line.
class DesktopSocialKit final : public SocialKit
{
public:
    explicit DesktopSocialKit(KitLog kitLog = {}) : log(std::move(kitLog)) {}
    bool IsInitialized() const override { return initialized; }
    void Initialize(std::function<void()> onInitialized) override
    {
        initialized = true;
        if (onInitialized)
        {
            onInitialized();
        }
    }
    void ActivateApp() override { WriteKitLog(log, "Social kit: app activated"); }

private:
    KitLog log;
    bool initialized = false;
};

} // namespace eng

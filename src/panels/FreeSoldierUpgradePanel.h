#pragma once
// The free upgrade offer after a gallery purchase: next takes the soldier as bought; a watched
// rewarded advertisement turns the offer into a claim button that takes the upgraded soldier.
// Each showing answers once: an advertisement reported after the offer was closed changes nothing.

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Node.h"

#include <functional>
#include <memory>
#include <string>

namespace eng
{
class Button;
class RawImage;
} // namespace eng

namespace game
{

class FreeSoldierUpgradePanel : public eng::Component
{
public:
    static constexpr float POP_SECONDS = 0.55f;
    static constexpr float CLAIM_SECONDS = 0.5f;

    eng::Node* freeUpgradeHeader = nullptr;
    eng::Button* adsButton = nullptr;
    eng::Button* nextButton = nullptr;
    eng::Button* claimButton = nullptr;
    eng::RawImage* freeSoldierRawIMG = nullptr;
    std::string freeSoldierRenderTexture;
    eng::Node* particleGO = nullptr; // the offer's sparkle, shown while the offer is up

    // Fills and opens the offer. `adsFunction` runs on the claim after a watched advertisement,
    // `nextFunction` on next; `postWatchAds` when the advertisement has been watched.
    void PopulateData(std::function<void()> adsFunction, std::function<void()> nextFunction,
                      std::function<void()> postWatchAds);
    bool IsShowing() const { return current != nullptr; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct ShowingState
    {
        std::function<void()> adsFunction;
        std::function<void()> nextFunction;
        std::function<void()> postWatchAds;
        bool watched = false;
        bool closed = false;
    };
    void Watched(const std::shared_ptr<ShowingState>& showing);
    void Close(bool claimed);
    void ResetButtons();

    std::shared_ptr<ShowingState> current;
    eng::Subscription adListener;
    eng::Subscription nextListener;
    eng::Subscription claimListener;
};

} // namespace game

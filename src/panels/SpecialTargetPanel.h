#pragma once
// The reward pop-up of a special target brought down: it shows the gold its taps paid and offers
// that sum once more for a watched rewarded advertisement. The doubling pays once, whenever the
// advertisement reports it watched (also after the pop-up was closed meanwhile); closing keeps what
// the taps already paid.

#include "barracks/Prefab.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Node.h"

#include <functional>
#include <memory>
#include <string>

namespace eng
{
class Button;
class Text;
} // namespace eng

namespace game
{

class CoinAnimation;

class SpecialTargetPanel : public eng::Component
{
public:
    eng::Node* mainPanel = nullptr;
    eng::Button* adsButton = nullptr;
    eng::Button* closeButton = nullptr;
    eng::Text* rewardText = nullptr;
    CoinAnimation* coinAnim = nullptr; // on an object that stays active while its coins fly
    Prefab coinVFXPrefab;
    eng::Node* specialTarget3DView = nullptr;
    std::string specialTargetRenderTexture;
    eng::Node* spawnedVFX = nullptr;

    // Fills and arms the pop-up for `goldAmt`; `callback` runs once when it is dismissed (either way).
    void DoJob(float goldAmt, std::function<void()> callback, eng::Vec3 targetPos);

protected:
    void OnDestroy() override;

private:
    // One showing: its gold, its completion callback (`action`, run once) and whether its doubling
    // was paid.
    struct Showing
    {
        float gold = 0.0f;
        std::function<void()> action;
        bool paid = false;
    };
    void Double(const std::shared_ptr<Showing>& showing, eng::Vec3 targetPos);
    void Close();
    static void RunAction(Showing& showing);
    void Hide();
    void RemoveListeners();

    std::shared_ptr<Showing> current; // the showing on screen, if any
    eng::Subscription adListener;
    eng::Subscription closeListener;
};

} // namespace game

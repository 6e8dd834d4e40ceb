#pragma once
// The VIP panel: grants the three VIP tiers one after the other (their effects are the player's:
// away cap, income multiplier, the away notification, no interstitials) and, from tier 1 on, lets
// the player choose between the two range environments. Tiers are granted by the button: the game
// sells nothing, and the panel says so.
//
// One panel per scene, reached through its slot. Every listener it adds to a button is held in one
// subscription per button and replaced, never added beside the old one, so a restart with a saved
// tier wires the tier button for the next tier only. The environment cannot change while a
// tournament runs: the chooser's buttons are off, and the switch that comes with tier 1 waits for
// the round to end. The fog and the shine run only while the panel is up and stop when it closes.

#include "core/Manager.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

#include <string>
#include <vector>

namespace eng
{
class Button;
class Image;
class RectTransform;
class Text;
} // namespace eng

namespace game
{

class VipPanel : public Manager<VipPanel>
{
public:
    // Designer values.
    eng::Button* buyButton = nullptr; // grants the next tier
    eng::Text* buyButtonText = nullptr;
    eng::Button* closeButton = nullptr;
    eng::Image* fogIMG = nullptr;                     // scrolls while the panel is shown
    eng::RectTransform* shineRectTransform = nullptr; // sweeps over the banner
    std::vector<eng::Node*> enviromentIMGList;        // index = tier
    std::vector<eng::Node*> vipDetailList;            // index = tier
    eng::Image* bannerIMG = nullptr;                  // the banner of the next tier offered
    std::vector<std::string> vipBannerSpriteList;     // index = tier
    std::vector<std::string> vipOfferCaptionList;     // index = tier held: the tier button's caption
    eng::Text* bannerText = nullptr;                  // names the tier offered on the banner
    std::vector<std::string> vipTierNameList;         // index = tier
    eng::Button* showEnviromentPanelButton = nullptr; // shown from tier 1 on
    eng::Node* enviromentPanelBG = nullptr;
    eng::RectTransform* enviromentPanel = nullptr;
    eng::Button* enviromentCloseButton = nullptr;
    eng::Button* enviromentButtonOne = nullptr;
    eng::Button* enviromentButtonTwo = nullptr;
    eng::Text* enviromentOneText = nullptr;
    eng::Text* enviromentTwoText = nullptr;
    eng::Node* vipCanvas = nullptr;      // shown while the panel is up
    eng::RectTransform* panel = nullptr; // scaled by the open and close animations
    eng::Vec2 shineEndPos = {706.0f, -706.0f};
    float enviromentCurtainSeconds = 0.75f;

    eng::Sequence seq; // the running shine loop
    eng::Node* currentVIPDetail = nullptr;
    eng::Node* currentEnviromentIMG = nullptr;
    bool animate = false; // the fog scrolls while true
    float fogOffset = 0.0f;

    // The tier now reached, raised after the player's tier was raised.
    eng::Event<int> onVIPTierGained;

    // Opens the panel (canvas on, open animation, fog, shine, range sounds faded out).
    void OpenVipPanel();
    // Closes it (range sounds back, close animation, then the canvas off); fog and shine stop.
    void CloseVipPanel();
    bool IsOpen() const { return open; }
    void OnVipPanelShow();
    // Sets the panel up for the player's tier; with `switchEnviroment` also brings up the saved
    // environment (raising the environment event).
    void LoadVIPSettings(bool switchEnviroment);
    void ChangeVIPDetails(int tier);
    void ShowEnviromentButton();
    void OpenEnviroment();
    void CloseEnviroment();
    void OnClickEnv1();
    void OnClickEnv2();
    void SwapToEnviromentOne();
    void SwapToEnviromentTwo();
    // Whether the range is held by a tournament round (no environment change then).
    static bool TournamentRunning();
    // The tier the tier button grants now (0 when every tier is held).
    int OfferedTier() const { return offeredTier; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void GrantTier(int tier);
    void Instance_onVIPTierGained(int tier);
    // The tier button grants `tier` (1 to 3), or is hidden with its banner once every tier is held.
    void OfferTier(int tier);
    void ShowSelected(int enviroment);
    void SwapTo(int enviroment);
    void StartShine();
    void StopShine();
    void StopFog();
    void Instance_startShootingTournamentEvent();
    void Instance_endShootingTournamentEvent();
    eng::Routine FogRoutine();
    eng::Routine EnviromentCurtain(int enviroment);

    bool open = false;
    bool grantingByButton = false;
    bool swapToTwoAfterTournament = false;
    int offeredTier = 1;
    eng::Vec2 shineStartPos;
    eng::RoutineHandle fogRoutine;
    eng::RoutineHandle curtainRoutine;
    eng::Subscription buyListener;
    eng::Subscription closeListener;
    eng::Subscription showEnviromentListener;
    eng::Subscription enviromentCloseListener;
    eng::Subscription enviromentOneListener;
    eng::Subscription enviromentTwoListener;
    eng::Subscription tierGainedListener;
    eng::Subscription loadListener;
    eng::Subscription gameStartListener;
    eng::Subscription tournamentStartListener;
    eng::Subscription tournamentEndListener;
};

} // namespace game

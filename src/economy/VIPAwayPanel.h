#pragma once
// The VIP part of the away panel: the time away against the away cap of the player's tier, and a
// banner offering a higher tier unless the player already has the top one.

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Node.h"

#include <string>
#include <vector>

namespace eng
{
class Button;
class Image;
class Text;
} // namespace eng

namespace game
{

class VIPAwayPanel : public eng::Component
{
public:
    eng::Text* timeSpentAwayText = nullptr;
    eng::Text* maxHourDetailSpent = nullptr;
    eng::Text* maxHourNormalText = nullptr;
    eng::Node* notExceedMaxHourGO = nullptr; // shown when the absence stayed under the cap
    eng::Node* exceedMaxhourGO = nullptr;    // shown when it reached the cap
    eng::Button* vipButton = nullptr;
    eng::Node* vipPromoGO = nullptr; // the VIP promotion banner
    eng::Text* andIncreaseEarningString = nullptr;
    eng::Text* vipButtonText = nullptr;
    eng::Image* vipBannerIMG = nullptr;            // taken from vipPromoGO when the panel is created
    std::vector<std::string> vipSpriteList;        // banner per VIP tier
    std::vector<eng::Color> colorList;             // text colour per VIP tier
    std::vector<std::string> buttonTextStringList; // button caption per VIP tier
    std::string MaxAwayFrontStr = "You've been away for ";
    std::string MaxAwayBackStr = " and have only received earnings for";

    // Fills the part for an absence of `secondsAway` seconds; `hasTopTier` hides the banner.
    void ShowVIPAway(bool hasTopTier, bool capped, float secondsAway);

protected:
    void Awake() override;

private:
    // "You've been away for 2d 3h 25m and have only received earnings for 8 hours".
    std::string DetailLine(long long days, long long hours, long long minutes, int maxHour) const;
    // The single place the away panel opens the VIP panel from.
    static void OpenVipPanel();
    eng::Subscription vipListener;
};

} // namespace game

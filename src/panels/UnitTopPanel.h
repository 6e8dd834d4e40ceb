#pragma once
// The bar between the range and the barracks: one small stand icon per shooting spot, lit for each
// soldier on the range, the filled-range bonus icon, the VIP button and the settings button. It
// slides out of view while a tournament runs.

#include "core/Manager.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Tween.h"

#include <functional>
#include <string>
#include <vector>

namespace eng
{
class Button;
class Image;
class Node;
class RectTransform;
} // namespace eng

namespace game
{

class SettingsPanel;

class UnitTopPanel : public Manager<UnitTopPanel>
{
public:
    // The player level from which the VIP button shows.
    static constexpr int VIP_BUTTON_LEVEL = 6;
    static constexpr float SLIDE_SECONDS = 0.25f;

    // Makes one stand icon under the icons' row and returns its picture.
    std::function<eng::Image&(eng::Node& row)> unitCountPrefab;
    eng::Node* shootingRangeUnitCountTransform = nullptr;
    eng::Button* vipButton = nullptr;
    eng::RectTransform* shinyGORect = nullptr; // a shine over the VIP button
    std::string unlitStandSprite;
    std::string litStandSprite;
    eng::Node* bonusIncomeIMG = nullptr; // the filled-range bonus icon; the shooting stand shows it
    int litIndex = 0;
    std::vector<eng::Image*> unitImages;          // one per spot
    std::vector<std::string> vipButtonSpriteList; // by VIP tier 0..3
    eng::Vec2 shineEndPos{159.0f, -159.0f};
    eng::RectTransform* myRect = nullptr;
    eng::RectTransform* settingButtonRect = nullptr;
    eng::Button* settingButton = nullptr;
    SettingsPanel* settingsPanel = nullptr;

    // Start-up step, right after the barracks.
    void Initialize();

    void OpenVIP();
    void SwapVIPButtonSprite();
    void PlayVIPShine();
    bool VipButtonShown() const;

protected:
    void OnDestroy() override;

private:
    void OpenSettings();
    void SoldierSent();
    void SoldierBack();
    void SpotAdded();
    void Instance_LoadPlayerSaveEvent();
    void Instance_playerLevelUpEvent();
    void ShowVipButton(bool shown);
    void SlideOut();
    void SlideBack();

    eng::Sequence seq;
    eng::Vec2 oriAnchoredPos;
    eng::Vec2 settingOriAnchoredPos;
    eng::Subscription levelUpHandler;
    std::vector<eng::Subscription> subscriptions;
};

} // namespace game

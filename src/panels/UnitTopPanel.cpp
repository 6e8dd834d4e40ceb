/*
 * Keeps a row of stand icons matching the soldiers on the range, and decides when the VIP button
 * appears. Initialize subscribes to the stand, the barracks, the tournament and the game start.
 * Soldier events move litIndex, the count of lit icons, along unitImages, which grows as spots are
 * added. At game start the row is filled up and the VIP button is shown by tier or level, or else
 * left waiting for level-ups. The slide methods work as a pair, the second using positions
 * remembered earlier.
 */
#include "panels/UnitTopPanel.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/SoldierStand.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/SettingsPanel.h"
#include "economy/Player.h"
#include "events/SpecialEventManager.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "services/ServiceLinks.h"

namespace game
{

void UnitTopPanel::Initialize()
{
    subscriptions.clear();
    // A rectangle assigned beforehand is kept; otherwise the panel moves its own node's.
    if (myRect == nullptr)
    {
        myRect = eng::RectTransform::Of(GetNode());
    }
    if (SpecialEventManager* events = SpecialEventManager::TryGet())
    {
        subscriptions.push_back(events->startShootingTournamentEvent.Subscribe([this] { SlideOut(); }));
        subscriptions.push_back(events->endShootingTournamentEvent.Subscribe([this] { SlideBack(); }));
    }
    if (SoldierStand* stand = SoldierStand::TryGet())
    {
        subscriptions.push_back(stand->onNewSoldierSpotAdded.Subscribe([this] { SpotAdded(); }));
        if (bonusIncomeIMG != nullptr)
        {
            // The stand gets the icon only if one is set here, so a missing one does not overwrite
            // what the stand holds.
            stand->bonusIncomeIMG = bonusIncomeIMG;
        }
    }
    if (Barracks* barracks = Barracks::TryGet())
    {
        subscriptions.push_back(barracks->onSoldierSentToTraining.Subscribe([this](Soldier*) { SoldierSent(); }));
        subscriptions.push_back(barracks->onSoldierBackFromTraining.Subscribe([this](Soldier*) { SoldierBack(); }));
    }
    if (GameManager* gm = GameManager::TryGet())
    {
        subscriptions.push_back(gm->onGameStart.Subscribe([this] { Instance_LoadPlayerSaveEvent(); }));
    }
    if (settingButtonRect != nullptr)
    {
        // Read once at start-up, while the button is at rest. The panel's own position is instead
        // read at each SlideOut.
        settingOriAnchoredPos = settingButtonRect->anchoredPosition;
    }
    if (settingButton != nullptr)
    {
        subscriptions.push_back(settingButton->onClick.Subscribe([this] { OpenSettings(); }));
    }
    if (vipButton != nullptr)
    {
        subscriptions.push_back(vipButton->onClick.Subscribe([this] { OpenVIP(); }));
    }
}

// Without a settings panel the click does nothing, not even play the sound. The canvas is made
// active before the panel is told it has opened.
void UnitTopPanel::OpenSettings()
{
    if (settingsPanel == nullptr)
    {
        return;
    }
    if (settingsPanel->settingsCanvas != nullptr)
    {
        settingsPanel->settingsCanvas->SetActive(true);
    }
    settingsPanel->OnOpenSettings();
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->PlaySFX(audio->buttonSFX);
    }
}

// The icons before litIndex are the lit ones, so the icon at litIndex is the next to light. With 4
// icons and litIndex 2, icon 2 lights and the count becomes 3; at 4 no icon is left and the count
// stays.
void UnitTopPanel::SoldierSent()
{
    if (litIndex >= 0 && static_cast<std::size_t>(litIndex) < unitImages.size())
    {
        unitImages[static_cast<std::size_t>(litIndex)]->sprite = litStandSprite;
    }
    litIndex = std::min(litIndex + 1, static_cast<int>(unitImages.size()));
}

// Mirrors SoldierSent by clearing the last lit icon, whichever soldier returned: from 3, icon 2
// goes dark and the count becomes 2. At 0 nothing changes.
void UnitTopPanel::SoldierBack()
{
    if (litIndex >= 1 && static_cast<std::size_t>(litIndex - 1) < unitImages.size())
    {
        unitImages[static_cast<std::size_t>(litIndex - 1)]->sprite = unlitStandSprite;
    }
    litIndex = std::max(litIndex - 1, 0);
}

void UnitTopPanel::SpotAdded()
{
    // Both the icon maker and its row are needed; without either, unitImages does not grow.
    if (!unitCountPrefab || shootingRangeUnitCountTransform == nullptr)
    {
        return;
    }
    eng::Image& icon = unitCountPrefab(*shootingRangeUnitCountTransform);
    // A spot added while soldiers stand on the range keeps the lit ones first.
    icon.sprite = static_cast<std::size_t>(litIndex) > unitImages.size() ? litStandSprite : unlitStandSprite;
    unitImages.push_back(&icon);
}

void UnitTopPanel::Instance_LoadPlayerSaveEvent()
{
    // The designer's icons cover the first spots; a saved game's stand may hold more already.
    if (const SoldierStand* stand = SoldierStand::TryGet())
    {
        // The loop repeats SpotAdded's own conditions because that method returns without adding
        // when one fails, and the loop would then not end. With 3 icons and a counter of 5, it
        // adds two.
        while (static_cast<int>(unitImages.size()) < stand->soldierSpotCounter && unitCountPrefab &&
               shootingRangeUnitCountTransform != nullptr)
        {
            SpotAdded();
        }
    }
    const Player* player = Player::TryGet();
    const DataManager* data = DataManager::TryGet();
    const bool saved = data != nullptr && data->currentSaveData.has_value();
    const int level = player != nullptr ? player->PlayerCurrentStats().playerlevel : 0;
    const int tier = ServiceLinks::PlayerVipTier();
    // A VIP tier settles it whatever the level: the button gets its tier picture, and neither the
    // shine nor the level-up handler is started.
    if (tier > 0)
    {
        ShowVipButton(true);
        SwapVIPButtonSprite();
        return;
    }
    if (saved && level >= VIP_BUTTON_LEVEL)
    {
        PlayVIPShine();
        ShowVipButton(true);
        return;
    }
    // The shine is started although the button is hidden, because the level-up handler that shows
    // the button later does not start it.
    PlayVIPShine();
    ShowVipButton(false);
    if (Player* p = Player::TryGet())
    {
        // Held apart from the other subscriptions so that it can be ended alone once the button is
        // earned.
        levelUpHandler = p->onPlayerLevelUpEvent.Subscribe([this] { Instance_playerLevelUpEvent(); });
    }
}

void UnitTopPanel::Instance_playerLevelUpEvent()
{
    const Player* player = Player::TryGet();
    // At level 5 the button stays hidden and the handler keeps listening; level 6 goes on to show
    // it.
    if (player == nullptr || player->PlayerCurrentStats().playerlevel < VIP_BUTTON_LEVEL)
    {
        ShowVipButton(false);
        return;
    }
    ShowVipButton(true);
    if (ServiceLinks::PlayerVipTier() > 0)
    {
        SwapVIPButtonSprite();
    }
    // Once shown the button stays, so further level-ups need no check.
    levelUpHandler.Reset();
}

void UnitTopPanel::ShowVipButton(bool shown)
{
    if (vipButton != nullptr)
    {
        vipButton->GetNode().SetActive(shown);
    }
}

bool UnitTopPanel::VipButtonShown() const
{
    return vipButton != nullptr && vipButton->GetNode().ActiveSelf();
}

void UnitTopPanel::OpenVIP()
{
    ServiceLinks::OpenVipPanel();
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->PlaySFX(audio->buttonSFX);
    }
}

void UnitTopPanel::SwapVIPButtonSprite()
{
    const int tier = ServiceLinks::PlayerVipTier();
    auto* image = vipButton != nullptr ? vipButton->GetNode().GetComponent<eng::Image>() : nullptr;
    // The tier is the index into the list. With four pictures, tier 3 takes the last one, and a
    // tier of 4 would leave the present picture alone.
    if (image != nullptr && tier >= 0 && static_cast<std::size_t>(tier) < vipButtonSpriteList.size())
    {
        image->sprite = vipButtonSpriteList[static_cast<std::size_t>(tier)];
    }
}

void UnitTopPanel::PlayVIPShine()
{
    if (shinyGORect == nullptr)
    {
        return;
    }
    // The kill handler hides the node, so the kill has to come before the node is shown again.
    seq.Kill(); // one shine at a time
    eng::RectTransform* shine = shinyGORect;
    shine->GetNode().SetActive(true);
    const eng::Vec2 start{0.0f, 0.0f};
    shine->anchoredPosition = start;
    seq = GetEngine().tweens.NewSequence();
    // A round lasts 1.75 seconds: 1 of waiting and 0.75 of sweeping, then a jump back to the
    // start.
    seq.AppendInterval(1.0f)
        .Append(eng::DOAnchorPos(*shine, shineEndPos, 0.75f).SetEase(eng::Ease::OutExpo))
        .AppendCallback([shine, start] { shine->anchoredPosition = start; })
        .SetLoops(-1, eng::LoopType::Restart)
        .OnKill([shine] { shine->GetNode().SetActive(false); })
        .SetLink(&shine->GetNode());
}

void UnitTopPanel::SlideOut()
{
    if (myRect != nullptr)
    {
        oriAnchoredPos = myRect->anchoredPosition;
        // Moves down by the panel's own height from where it rests: at y 10 and 120 high it ends
        // at -110.
        eng::DOAnchorPosY(*myRect, oriAnchoredPos.y - myRect->sizeDelta.y, SLIDE_SECONDS).SetLink(&GetNode());
    }
    if (eng::RectTransform* vip = vipButton != nullptr ? eng::RectTransform::Of(vipButton->GetNode()) : nullptr)
    {
        // Moves sideways to an x equal to the button's width. SlideBack returns it to 0 and not to
        // a remembered value, so its resting x has to be 0.
        eng::DOAnchorPosX(*vip, vip->sizeDelta.x, SLIDE_SECONDS).SetLink(&vip->GetNode());
    }
    if (settingButtonRect != nullptr)
    {
        eng::DOAnchorPosY(*settingButtonRect, 200.0f - settingOriAnchoredPos.y, SLIDE_SECONDS)
            .SetLink(&settingButtonRect->GetNode());
    }
}

void UnitTopPanel::SlideBack()
{
    if (myRect != nullptr)
    {
        eng::DOAnchorPosY(*myRect, oriAnchoredPos.y, SLIDE_SECONDS).SetLink(&GetNode());
    }
    if (eng::RectTransform* vip = vipButton != nullptr ? eng::RectTransform::Of(vipButton->GetNode()) : nullptr)
    {
        eng::DOAnchorPosX(*vip, 0.0f, SLIDE_SECONDS).SetLink(&vip->GetNode());
    }
    if (settingButtonRect != nullptr)
    {
        eng::DOAnchorPosY(*settingButtonRect, settingOriAnchoredPos.y, SLIDE_SECONDS)
            .SetLink(&settingButtonRect->GetNode());
    }
}

void UnitTopPanel::OnDestroy()
{
    subscriptions.clear();
    // This subscription is outside the list, so clearing the list does not end it.
    levelUpHandler.Reset();
}

} // namespace game

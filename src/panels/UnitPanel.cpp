/*
 * Wires the bar's buttons to the codex, the gallery and the fire-rate boost, and keeps its two
 * looping animations in step with the game. Initialize subscribes to the buttons and managers, and
 * the handlers do the rest as events arrive. The boost button shines while no boost runs and
 * changes picture while one does. The codex button's picture flips while new targets wait, and
 * stops when the codex is opened. Both loops restore their node when killed, so each start kills
 * the previous run first.
 */
#include "panels/UnitPanel.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/BuySoldierButton.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierStand.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Util.h"
#include "economy/Player.h"
#include "events/SpecialEventManager.h"
#include "panels/NotificationPanelScript.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "services/AnalyticsManager.h"
#include "services/ServiceLinks.h"
#include "shop/Codex.h"
#include "targets/TargetManager.h"

namespace game
{

namespace
{
void PlayButtonSound()
{
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->PlaySFX(audio->buttonSFX);
    }
}

void LogAnalytics(LOGEVENTTYPE type)
{
    if (AnalyticsManager* analytics = AnalyticsManager::TryGet())
    {
        analytics->LogEvent(type);
    }
}

// Accepts a null node, so callers can pass optional scene parts straight in.
void SetShown(eng::Node* node, bool shown)
{
    if (node != nullptr)
    {
        node->SetActive(shown);
    }
}
} // namespace

void UnitPanel::Initialize()
{
    if (imageToSwap != nullptr)
    {
        // The picture set in the scene becomes the resting one, to which the flip animation
        // returns when it is stopped.
        oriSprite = imageToSwap->sprite;
        bookSprite = imageToSwap->sprite;
    }
    SetShown(topCodexAlert, false);
    // Dropping the old subscriptions first keeps a repeated Initialize from handling each click
    // twice.
    subscriptions.clear();
    if (codexButton != nullptr)
    {
        subscriptions.push_back(codexButton->onClick.Subscribe([this] { OnClickCodexButton(); }));
    }
    if (galleryButton != nullptr)
    {
        subscriptions.push_back(galleryButton->onClick.Subscribe([this] { OnClickGalleryButton(); }));
    }
    if (const GameManager* gm = GameManager::TryGet(); gm != nullptr && gm->codexControl != nullptr)
    {
        subscriptions.push_back(gm->codexControl->onCloseCodexEvent.Subscribe([this] { OnCodexClosed(); }));
    }
    if (targetUnlockerCloseButton != nullptr)
    {
        subscriptions.push_back(targetUnlockerCloseButton->onClick.Subscribe(
            [this]
            {
                if (AudioManager* audio = AudioManager::TryGet())
                {
                    audio->PlaySFX(audio->buttonBackSFX);
                }
                OnCodexClosed();
            }));
    }
    if (adsTimeBoostButton != nullptr)
    {
        // One button, two moments: the plain click handles the press, and the handler given to
        // Util::AdsButton grants the boost. Keeping them apart means a press alone gives nothing.
        subscriptions.push_back(adsTimeBoostButton->onClick.Subscribe([this] { BoostPressed(); }));
        subscriptions.push_back(Util::AdsButton(*adsTimeBoostButton, [this] { BoostRewarded(); }));
    }
    PlayAdBoostShine();
    if (purchaseSoldierButton != nullptr)
    {
        purchaseSoldierButton->Initialize();
    }
    // Hidden until a soldier unlock or the loaded save reveals it, so this has to come before
    // those handlers can run.
    SetShown(galleryButton != nullptr ? &galleryButton->GetNode() : nullptr, false);
    SetShown(adBoostParticle, false);
    ShowBoostTimer(false, std::string());

    if (SpecialEventManager* events = SpecialEventManager::TryGet())
    {
        subscriptions.push_back(events->startShootingTournamentEvent.Subscribe([this] { SlideOut(); }));
        subscriptions.push_back(events->endShootingTournamentEvent.Subscribe([this] { SlideBack(); }));
    }
    if (Player* player = Player::TryGet())
    {
        subscriptions.push_back(player->onAdBoostTimeScaleChange.Subscribe(
            [this](float value) { Instance_onAdBoostTimeScaleChange(value); }));
    }
    if (Barracks* barracks = Barracks::TryGet())
    {
        subscriptions.push_back(barracks->onNewSoldierTypeUnlocked.Subscribe(
            [this](Soldier* soldier)
            {
                // Soldier levels are indexes here: index 5 is the one that reveals the gallery.
                // Unlocks of other levels leave the button as it is.
                if (soldier != nullptr && soldier->SoldierLevel() == GALLERY_SOLDIER_INDEX && galleryButton != nullptr)
                {
                    galleryButton->GetNode().SetActive(true);
                }
            }));
    }
    if (TargetManager* targets = TargetManager::TryGet())
    {
        // This is a single callback slot and not a subscription, so clearing the list does not
        // release it. OnDestroy empties it by hand, as the lambda holds this panel.
        targets->showCodexAlert = [this] { ShowCodexAlert(); };
    }
    if (GameManager* gm = GameManager::TryGet())
    {
        subscriptions.push_back(gm->loadEssentialEvent.Subscribe([this] { Instance_LoadPlayerSaveEvent(); }));
    }
}

// Brings the bar in line with the loaded save: the gallery button and the codex marker. Debug mode
// shows the gallery even when there is no save data.
void UnitPanel::Instance_LoadPlayerSaveEvent()
{
    const GameManager* gm = GameManager::TryGet();
    if (gm != nullptr && gm->debugMode && galleryButton != nullptr)
    {
        galleryButton->GetNode().SetActive(true);
    }
    const DataManager* data = DataManager::TryGet();
    if (data == nullptr || !data->currentSaveData)
    {
        return;
    }
    // The comparison is strict: a saved index of 6 shows the gallery, while 5 does not. Nothing is
    // hidden here, so a button already shown stays.
    if (data->currentSaveData->newSoldierIndex > GALLERY_SOLDIER_INDEX && galleryButton != nullptr)
    {
        galleryButton->GetNode().SetActive(true);
    }
    if (!data->currentSaveData->topCodexAvailableList.empty())
    {
        ShowCodexAlert();
    }
}

// Handles the press alone: it logs the tap and stops the path hint, and leaves the boost itself to
// BoostRewarded.
void UnitPanel::BoostPressed()
{
    LogAnalytics(LOGEVENTTYPE::ADBOOST_FIRERATE_TAPPED);
    if (SoldierStand* stand = SoldierStand::TryGet())
    {
        stand->StopSuggestPath();
    }
    PlayButtonSound();
}

// Grants the boost through the player. The button's picture and particle are not touched here;
// they follow the time scale event in Instance_onAdBoostTimeScaleChange.
void UnitPanel::BoostRewarded()
{
    if (SoldierStand* stand = SoldierStand::TryGet())
    {
        stand->DelaySuggestPath();
    }
    LogAnalytics(LOGEVENTTYPE::ADBOOST_FIRERATE_SUCESS);
    if (GameManager* gm = GameManager::TryGet(); gm != nullptr && gm->notification != nullptr)
    {
        gm->notification->ShowDoubleFireRate();
    }
    if (Player* player = Player::TryGet())
    {
        player->GainAdTimeBoost();
    }
}

void UnitPanel::Instance_onAdBoostTimeScaleChange(float value)
{
    auto* image = adsTimeBoostButton != nullptr ? adsTimeBoostButton->GetNode().GetComponent<eng::Image>() : nullptr;
    // A scale above 1 counts as a running boost, so 2 switches to the active look and exactly 1
    // goes back to the normal one.
    if (value > 1.0f)
    {
        // The kill handler set in PlayAdBoostShine also hides the shine's node, so no separate
        // hiding is needed.
        adBoostShineSequence.Kill();
        if (image != nullptr)
        {
            image->sprite = activeSpriteAdButton;
        }
        SetShown(adBoostParticle, true);
    }
    else
    {
        PlayAdBoostShine();
        if (image != nullptr)
        {
            image->sprite = normalSpriteAdButton;
        }
        SetShown(adBoostParticle, false);
    }
}

// When hiding, the text argument is ignored and the old text stays on the hidden label.
void UnitPanel::ShowBoostTimer(bool shown, const std::string& text)
{
    if (timerBoostTimerText == nullptr)
    {
        return;
    }
    timerBoostTimerText->GetNode().SetActive(shown);
    if (shown)
    {
        timerBoostTimerText->text = text;
    }
}

void UnitPanel::PlayAdBoostShine()
{
    if (adTimeBoostShineRect == nullptr)
    {
        return;
    }
    // One shine at a time: a second start would leave the first one sweeping for ever.
    adBoostShineSequence.Kill();
    eng::RectTransform* shine = adTimeBoostShineRect;
    // Must come after the kill above, whose handler switches this same node off.
    shine->GetNode().SetActive(true);
    shine->anchoredPosition = eng::Vec2{0.0f, 0.0f};
    adBoostShineSequence = GetEngine().tweens.NewSequence();
    // One round waits 1 second, sweeps for 0.75 and jumps back to the start, so the shine repeats
    // every 1.75 seconds until it is killed.
    adBoostShineSequence.AppendInterval(1.0f)
        .Append(eng::DOAnchorPos(*shine, shineEndPos, 0.75f).SetEase(eng::Ease::OutExpo))
        .AppendCallback(
            [shine] {
                shine->anchoredPosition = eng::Vec2{0.0f, 0.0f};
            })
        .SetLoops(-1, eng::LoopType::Restart)
        .OnKill([shine] { shine->GetNode().SetActive(false); })
        .SetLink(&shine->GetNode());
}

void UnitPanel::ShowCodexAlert()
{
    SetShown(topCodexAlert, true);
    PlayNewAnimation();
}

void UnitPanel::PlayNewAnimation()
{
    if (imageToSwap == nullptr)
    {
        return;
    }
    // Killing the old run puts back the book picture and full scale, so the new run starts from a
    // known state and two runs do not fight over one picture.
    StopNewAnimation();
    eng::Image* image = imageToSwap;
    eng::RectTransform* rect = eng::RectTransform::Of(image->GetNode());
    if (rect == nullptr)
    {
        return;
    }
    // The sequence works on copies of both names, so changing the fields later takes effect at the
    // next start.
    const std::string swapTo = spriteToSwapTo;
    const std::string book = bookSprite;
    bookSequence = GetEngine().tweens.NewSequence();
    // One round shrinks for 0.2 seconds, swaps the picture at zero scale, waits 0.1, grows for 0.2
    // and rests for 1, which makes 1.5 seconds. Each round swaps once, so going from the book to
    // the other picture and back takes two rounds, or 3 seconds.
    bookSequence.Append(eng::DOScale(*rect, 0.0f, 0.2f).SetEase(eng::Ease::InBack))
        .AppendCallback([image, swapTo, book] { image->sprite = image->sprite == swapTo ? book : swapTo; })
        .AppendInterval(0.1f)
        .Append(eng::DOScale(*rect, 1.0f, 0.2f).SetEase(eng::Ease::OutBack))
        .AppendInterval(1.0f)
        .SetLoops(-1, eng::LoopType::Restart)
        .OnKill(
            [image, book]
            {
                // A kill can land while the picture is shrunk or swapped, so both the sprite and
                // the scale are put back.
                image->sprite = book;
                image->GetNode().localScale = eng::Vec3::One();
            })
        .SetLink(&image->GetNode());
}

void UnitPanel::StopNewAnimation()
{
    bookSequence.Kill();
}

void UnitPanel::OnClickCodexButton()
{
    StopNewAnimation();
    SetShown(topCodexAlert, false);
    // The codex carries the target rows; a scene without it shows the rows' own canvas.
    const GameManager* gm = GameManager::TryGet();
    if (gm == nullptr || gm->codexControl == nullptr)
    {
        SetShown(targetUnlockerCanvas, true);
    }
    ServiceLinks::OpenCodex();
    PlayButtonSound();
}

// Reached from the codex's close event and from the row's own close button. It asks the target
// manager's live list, unlike the load step, which reads the saved one.
void UnitPanel::OnCodexClosed()
{
    SetShown(targetUnlockerCanvas, false);
    const TargetManager* targets = TargetManager::TryGet();
    if (targets != nullptr && !targets->codexTopPanelAvailableList.empty())
    {
        ShowCodexAlert();
    }
}

void UnitPanel::OnClickGalleryButton()
{
    ServiceLinks::OpenGallery();
    PlayButtonSound();
}

void UnitPanel::SlideOut()
{
    // Each rectangle is paired with the address of its own field, so the loop body stores the
    // resting height that SlideBack later returns to.
    for (auto [rect, y] : {std::pair{bottomPanelRect, &oriBottomPanelY}, std::pair{dummyBottomPanel, &oriDummyY}})
    {
        if (rect != nullptr)
        {
            *y = rect->anchoredPosition.y;
            // The goal is an absolute position of six heights below the anchor: a bar 100 high
            // goes to -600, wherever it rested.
            eng::DOAnchorPosY(*rect, -6.0f * rect->sizeDelta.y, SLIDE_SECONDS).SetLink(&rect->GetNode());
        }
    }
}

// Relies on SlideOut having run before, since the stored heights start at 0.
void UnitPanel::SlideBack()
{
    for (auto [rect, y] : {std::pair{bottomPanelRect, oriBottomPanelY}, std::pair{dummyBottomPanel, oriDummyY}})
    {
        if (rect != nullptr)
        {
            eng::DOAnchorPosY(*rect, y, SLIDE_SECONDS).SetLink(&rect->GetNode());
        }
    }
}

void UnitPanel::OnDestroy()
{
    subscriptions.clear();
    // The target manager may outlive this panel, and its callback would then call into a destroyed
    // object.
    if (TargetManager* targets = TargetManager::TryGet())
    {
        targets->showCodexAlert = nullptr;
    }
}

} // namespace game

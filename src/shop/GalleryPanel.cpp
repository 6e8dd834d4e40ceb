/*
 * Builds one shop entry for each sellable soldier type at game start, then keeps its lock, price
 * and offers in step with the newest type reached. BuildList creates the entries, PopulateData
 * wires each to its button and events, and SetStateOfGalleryButton decides what is visible from
 * the distance to the newest type. A press on a buy button runs through OnPointerClick to
 * Purchase, which compares purchase counts to learn whether a soldier was really bought. A
 * discount lives only in its button's flag, which is restored from the save and read back for it.
 * Upgrade offers and free soldiers stop the event countdown first; their callbacks or the
 * advertisement watch start it again.
 */
#include "shop/GalleryPanel.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/Tiles.h"
#include "core/DataManager.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/Util.h"
#include "economy/Player.h"
#include "events/SpecialEventManager.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/ServiceLinks.h"

namespace game
{

namespace
{
// An entry opens once the newest type is this many above it; the discount is offered at exactly
// this distance, the free soldier two further down.
constexpr int UNLOCK_DISTANCE = 5;
// With the newest index at 12, level 7 carries the discount and level 5 the free soldier, while
// level 6 between them has neither.
constexpr int FREE_DISTANCE = 7;
// The newest types are never sold here.
constexpr int NEWEST_NOT_SOLD = 4;

void Show(eng::Node* node, bool shown)
{
    if (node != nullptr)
    {
        node->SetActive(shown);
    }
}

// Without a barracks the newest index counts as 1, so no level but 0 passes the distance tests.
int NewSoldierIndex()
{
    const Barracks* barracks = Barracks::TryGet();
    return barracks != nullptr ? barracks->newSoldierIndex : 1;
}

// The count is made signed because BuildList subtracts from it: with no pool, 0 - 4 gives -4 and
// its loop runs no times, where an unsigned size would wrap to a huge number.
int TemplateCount()
{
    const ObjectPoolManager* pools = ObjectPoolManager::TryGet();
    return pools != nullptr ? static_cast<int>(pools->soldierPrefabs.size()) : 0;
}

// Looked up at each use, so entries and buttons keep no pointer to the panel; callers skip their
// counting when it is null.
GalleryPanel* Gallery()
{
    GameManager* gm = GameManager::TryGet();
    return gm != nullptr ? gm->galleryPanel : nullptr;
}

void PlayButtonSound()
{
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->PlaySFX(audio->buttonSFX);
    }
}

void RestartEventCountDown()
{
    if (SpecialEventManager* events = SpecialEventManager::TryGet())
    {
        events->StartNormalEventCountDown();
    }
}

void StopEventCountDown()
{
    if (SpecialEventManager* events = SpecialEventManager::TryGet())
    {
        events->StopNormalEventCountDown();
    }
}
} // namespace

// ---- the buy button ----

float GalleryBuySoldierButton::AskedPrice() const
{
    // The price is read anew at each call, so the label and the affordability test work from the
    // same current value. A full price of 500 is asked as 400 while discounted.
    const Barracks* barracks = Barracks::TryGet();
    const float price = barracks != nullptr ? barracks->CurrentPrice(level) : 0.0f;
    return isDiscounted ? price * DISCOUNT_FACTOR : price;
}

void GalleryBuySoldierButton::ShowPrice()
{
    if (goldText != nullptr)
    {
        goldText->text = "<sprite=0> " + Util::ChangeBigNumberToString(AskedPrice());
    }
}

// A locked entry stays disabled however much gold there is; in an open one, gold exactly equal to
// the price is enough. A missing player counts as having no gold.
void GalleryBuySoldierButton::CheckAffordable()
{
    const Player* player = Player::TryGet();
    const float gold = player != nullptr ? player->PlayerCurrency() : 0.0f;
    SetInteractable(unlocked && gold >= AskedPrice());
}

// The flag must change before the label and the button are refreshed, since both go through
// AskedPrice, which reads it.
void GalleryBuySoldierButton::SetIsDiscounted(bool value)
{
    isDiscounted = value;
    eng::Image* badge = discountIMG;
    // The posted step carries its own copies of the badge and the value, so it does not read the
    // flag again when it runs.
    GetEngine().dispatcher.Post(
        [badge, value]
        {
            if (badge != nullptr)
            {
                badge->GetNode().SetActive(value);
            }
        });
    ShowPrice();
    if (value)
    {
        // A held discount opens the entry whatever its distance. This path ends in CheckAffordable
        // too, so both branches test the gold against the new price.
        SetUnlockState(true);
    }
    else
    {
        CheckAffordable();
    }
}

// Locking clears the flag and leaves the button's interactable state as it was; the next currency
// change disables it. PopulateData therefore disables the button before its first unlock test.
void GalleryBuySoldierButton::SetUnlockState(bool value)
{
    unlocked = value;
    if (value)
    {
        CheckAffordable();
    }
}

void GalleryBuySoldierButton::Initialize()
{
    Show(discountIMG != nullptr ? &discountIMG->GetNode() : nullptr, false);
    BuySoldierButton::Initialize();
    // After the base's own handler, which shows the full price: a held discount is shown again.
    if (Barracks* barracks = Barracks::TryGet())
    {
        purchaseListener = barracks->onSoldierAddedToBarracks.Subscribe(
            [this](int added, float)
            {
                // The refresh hangs on the barracks' event, not on Purchase, so it does not depend
                // on which button added the soldier. Other levels leave this price alone.
                if (added == level)
                {
                    ShowPrice();
                    CheckAffordable();
                }
            });
    }
}

void GalleryBuySoldierButton::Instance_onNewSoldierTypeUnlocked(Soldier*)
{
    // With the newest index at 9, level 4 opens (9 - 4 = 5) and level 5 stays locked.
    SetUnlockState(level == 0 || NewSoldierIndex() - level >= UNLOCK_DISTANCE);
}

void GalleryBuySoldierButton::Instance_OnGameStart()
{
    const GameManager* gm = GameManager::TryGet();
    ShowPrice();
    // In debugMode the distance is not considered.
    SetUnlockState((gm != nullptr && gm->debugMode) || level == 0 || NewSoldierIndex() - level >= UNLOCK_DISTANCE);
}

void GalleryBuySoldierButton::Instance_onPlayerCurrencyChanged(float)
{
    // The new amount passed in is not used: CheckAffordable reads the player's gold itself.
    if (!unlocked)
    {
        SetInteractable(false);
        return;
    }
    CheckAffordable();
}

void GalleryBuySoldierButton::OnPointerClick(eng::PointerEventData& eventData)
{
    if (!IsInteractable())
    {
        return;
    }
    Button::OnPointerClick(eventData);
    Barracks* barracks = Barracks::TryGet();
    GameManager* gm = GameManager::TryGet();
    if (barracks == nullptr)
    {
        return;
    }
    // Tested before any upgrade is offered, so the player is not shown an offer for a soldier that
    // has no cell to stand on.
    if (barracks->GetEmptyTile() == nullptr)
    {
        if (gm != nullptr)
        {
            gm->ShowNoSlot();
        }
        return;
    }
    const bool newest = NewSoldierIndex() - level == UNLOCK_DISTANCE;
    // The tests run left to right, so a random number is drawn only for the entry exactly five
    // below the newest. The last test makes sure that a next level exists to upgrade to.
    if (newest && GetEngine().random.Value() <= UPGRADE_CHANCE && level + 1 < TemplateCount())
    {
        StopEventCountDown();
        // One callback buys the plain soldier, the other the upgraded one. When the offer is
        // shown, the purchase is left to them, and the return below keeps this click from buying a
        // second soldier.
        const bool offered = ServiceLinks::OfferSoldierUpgrade(
            level,
            [this]
            {
                RestartEventCountDown();
                Purchase(false);
            },
            [this]
            {
                RestartEventCountDown();
                Purchase(true);
            });
        if (offered)
        {
            return;
        }
        RestartEventCountDown(); // no upgrade offer to show: an ordinary purchase
    }
    Purchase(false);
}

void GalleryBuySoldierButton::Purchase(bool freeUpgrade)
{
    Barracks* barracks = Barracks::TryGet();
    if (barracks == nullptr)
    {
        return;
    }
    const auto index = static_cast<std::size_t>(level);
    // Reads the count afresh each time it is called. A level outside the list gives 0 both before
    // and after, so it is never taken for a purchase.
    auto purchases = [barracks, index]
    { return index < barracks->soldierPurchaseCountList.size() ? barracks->soldierPurchaseCountList[index] : 0; };
    const int before = purchases();
    // Remembered before the call, so the discount settled below is the one this purchase was made
    // with, whatever handlers run inside AddSoldier.
    const bool discounted = isDiscounted;
    barracks->AddSoldier(level, discounted ? 1 : 0, freeUpgrade ? 1 : 0);
    // The discount is used only by a purchase that happened (a full grid buys nothing).
    if (discounted && purchases() > before)
    {
        // Set only while the entry is exactly five below the newest, where it brings the discount
        // button back so that another discount can be earned.
        if (galleryCallBack)
        {
            galleryCallBack();
        }
        // While AddSoldier runs, the purchase handler may still show the reduced price; clearing
        // the flag here puts the full price back on the label.
        SetIsDiscounted(false);
        if (GalleryPanel* gallery = Gallery())
        {
            ++gallery->discountedPurchases;
        }
    }
    // A discounted purchase adds to both counters, so discountedPurchases is a part of purchases
    // and not a separate sum.
    if (purchases() > before)
    {
        if (GalleryPanel* gallery = Gallery())
        {
            ++gallery->purchases;
        }
    }
}

// ---- an entry ----

void GallerySoldier::PopulateData(int soldierLevel)
{
    // Set first, because the handlers and the button wiring below read it.
    level = soldierLevel;
    if (Barracks* barracks = Barracks::TryGet())
    {
        newTypeListener =
            barracks->onNewSoldierTypeUnlocked.Subscribe([this](Soldier*) { SetStateOfGalleryButton(level); });
    }
    const ObjectPoolManager* pools = ObjectPoolManager::TryGet();
    const auto index = static_cast<std::size_t>(level);
    if (gallerySoldierIMG != nullptr && pools != nullptr && index < pools->soldierSprites.size())
    {
        gallerySoldierIMG->sprite = pools->soldierSprites[index];
    }
    if (gallerySoldierButton != nullptr)
    {
        gallerySoldierButton->level = level;
        gallerySoldierButton->entry = this;
        gallerySoldierButton->SetInteractable(false);
        gallerySoldierButton->Initialize();
        // Built while the game-start event is raised: its start step runs here.
        gallerySoldierButton->Instance_OnGameStart();
    }
    if (lockLevelText != nullptr)
    {
        // The newest index at which the entry opens: level 3 shows 8.
        lockLevelText->text = std::to_string(level + UNLOCK_DISTANCE);
    }
    if (discountButton != nullptr)
    {
        discountListener = Util::AdsButton(*discountButton, [this] { DiscountEarned(); });
    }
    // Must follow the button's setup, since it reads the button's discount flag and sets its
    // unlock state.
    SetStateOfGalleryButton(level);
    if (freeButton != nullptr)
    {
        freeListener = freeButton->onClick.Subscribe([this] { OnClickFree(); });
    }
}

// Can be called again at any time, as it recomputes the whole view from the current distance. With
// the newest index at 9, levels 5 and up are black and locked, level 4 offers the discount, level
// 2 the free soldier, and level 3 can only be bought.
void GallerySoldier::SetStateOfGalleryButton(int soldierLevel)
{
    const int d = NewSoldierIndex() - soldierLevel;
    eng::Node* buy = gallerySoldierButton != nullptr ? &gallerySoldierButton->GetNode() : nullptr;
    if (soldierLevel != 0 && d < UNLOCK_DISTANCE)
    {
        if (gallerySoldierIMG != nullptr)
        {
            gallerySoldierIMG->color = eng::Color::Black();
        }
        Show(lockIMG, true);
        Show(buy, false);
        Show(discountButton != nullptr ? &discountButton->GetNode() : nullptr, false);
        Show(freeButton != nullptr ? &freeButton->GetNode() : nullptr, false);
        return;
    }
    Show(lockIMG, false);
    if (gallerySoldierIMG != nullptr)
    {
        gallerySoldierIMG->color = eng::Color::White();
    }
    Show(buy, true);
    const bool discounted = gallerySoldierButton != nullptr && gallerySoldierButton->IsDiscounted();
    if (gallerySoldierButton != nullptr)
    {
        gallerySoldierButton->SetUnlockState(true);
        if (d == UNLOCK_DISTANCE)
        {
            eng::Button* button = discountButton;
            eng::Engine* engine = &GetEngine();
            // The callback holds the button and engine pointers, not the entry, and posts the
            // change to the dispatcher instead of making it inside the purchase.
            gallerySoldierButton->SetGalleryCallBack(
                [button, engine]
                {
                    engine->dispatcher.Post(
                        [button]
                        {
                            if (button != nullptr)
                            {
                                button->GetNode().SetActive(true);
                            }
                        });
                });
        }
        else
        {
            // A discount outlives the offer. If it was earned at level 4 with the newest index at
            // 9 and the index then reaches 10, it can still be used, but using it no longer brings
            // the discount button back.
            gallerySoldierButton->SetGalleryCallBack(nullptr);
        }
    }
    // A held discount keeps its button hidden until it is used.
    Show(discountButton != nullptr ? &discountButton->GetNode() : nullptr, d == UNLOCK_DISTANCE && !discounted);
    Show(freeButton != nullptr ? &freeButton->GetNode() : nullptr, d == FREE_DISTANCE);
}

void GallerySoldier::DiscountEarned()
{
    PlayButtonSound();
    if (AnalyticsManager* analytics = AnalyticsManager::TryGet())
    {
        analytics->LogEvent(LOGEVENTTYPE::GALLERY_DISCOUNT);
    }
    if (GalleryPanel* gallery = Gallery())
    {
        // The player has just watched an advertisement, so closing the gallery after this visit
        // requests no interstitial.
        gallery->canShowIntAdsOnClose = false;
    }
    if (gallerySoldierButton != nullptr)
    {
        gallerySoldierButton->SetIsDiscounted(true);
    }
    Show(discountButton != nullptr ? &discountButton->GetNode() : nullptr, false);
}

void GallerySoldier::OnClickFree()
{
    AdsManager* ads = AdsManager::TryGet();
    GameManager* gm = GameManager::TryGet();
    Barracks* barracks = Barracks::TryGet();
    // Both refusals come before the countdown is stopped, so returning from them leaves nothing to
    // start again.
    if (ads == nullptr || !ads->HasInternetConnection())
    {
        if (gm != nullptr)
        {
            gm->ShowFailAds();
        }
        return;
    }
    if (barracks == nullptr || barracks->GetEmptyTile() == nullptr)
    {
        if (gm != nullptr)
        {
            gm->ShowNoSlot();
        }
        return;
    }
    StopEventCountDown();
    // Shared by the reward callback and the watch, which both outlive this function; it tells the
    // watch whether the reward has already restarted the countdown.
    auto rewarded = std::make_shared<bool>(false);
    // Copied so that the callback works without the entry.
    const int soldierLevel = level;
    ads->RequestRewardedAds(
        [rewarded, soldierLevel]
        {
            if (*rewarded)
            {
                return; // one box per watched advertisement
            }
            *rewarded = true;
            RestartEventCountDown();
            PlayButtonSound();
            if (AnalyticsManager* analytics = AnalyticsManager::TryGet())
            {
                analytics->LogEvent(LOGEVENTTYPE::GALLERY_FREE_SOLDIER);
            }
            GalleryPanel* gallery = Gallery();
            if (gallery != nullptr)
            {
                gallery->canShowIntAdsOnClose = false;
            }
            // The cell found before the advertisement may have been filled meanwhile.
            Barracks* grid = Barracks::TryGet();
            Tiles* tile = grid != nullptr ? grid->GetEmptyTile() : nullptr;
            if (tile == nullptr)
            {
                if (GameManager* manager = GameManager::TryGet())
                {
                    manager->ShowNoSlot();
                }
                return;
            }
            grid->SpawnFreeBox(soldierLevel, tile);
            if (gallery != nullptr)
            {
                ++gallery->freeSoldiers;
            }
        });
    // The timer starts again also when the advertisement fails or is closed before its reward.
    if (GalleryPanel* gallery = Gallery())
    {
        gallery->WatchFreeSoldierAdvertisement(rewarded);
    }
}

// ---- the panel ----

void GalleryPanel::Awake()
{
    Initialize();
}

void GalleryPanel::Initialize()
{
    // The list is built once the barracks has restored the types reached: the game-start handler
    // is added while the save is read, behind the barracks' own.
    if (GameManager* gm = GameManager::TryGet())
    {
        loadListener = gm->loadEssentialEvent.Subscribe(
            [this, gm]
            {
                loadListener.Reset();
                gameStartListener = gm->onGameStart.Subscribe([this] { BuildList(); });
            });
    }
}

int GalleryPanel::Distance(int level) const
{
    return NewSoldierIndex() - level;
}

void GalleryPanel::BuildList()
{
    // The handler is dropped on its first run, so the list is built once.
    gameStartListener.Reset();
    isNeverOpen = false;
    Show(exitButton != nullptr ? &exitButton->GetNode() : nullptr, false);
    if (exitButton != nullptr)
    {
        exitListener = exitButton->onClick.Subscribe([this] { OnCloseCanvas(); });
    }
    if (myRectTransform != nullptr)
    {
        orignalSize = myRectTransform->sizeDelta;
    }
    if (!entryTemplate || galleryScrollRect == nullptr)
    {
        return;
    }
    // With 30 templates the gallery sells levels 0 to 25. With four or fewer it stays empty.
    for (int level = 0; level < TemplateCount() - NEWEST_NOT_SOLD; ++level)
    {
        GallerySoldier& entry = entryTemplate(galleryScrollRect->GetNode());
        entry.PopulateData(level);
        // Entries are added in level order from 0, so index and level are equal; restoring and
        // saving discounts both rely on that.
        gallerySoldiers.push_back(&entry);
    }
    const DataManager* data = DataManager::TryGet();
    if (data == nullptr || !data->currentSaveData)
    {
        return;
    }
    bool logged = false;
    for (int index : data->currentSaveData->discountedSoldierList)
    {
        if (index < 0 || index >= static_cast<int>(gallerySoldiers.size()))
        {
            // Only the first bad index is logged; later ones are skipped silently, so a damaged
            // list does not flood the log.
            if (!logged)
            {
                LogError("discountedSoldierList names entry " + std::to_string(index) +
                         ", which the gallery does not have; skipped");
                logged = true;
            }
            continue;
        }
        GallerySoldier* entry = gallerySoldiers[static_cast<std::size_t>(index)];
        if (entry->gallerySoldierButton != nullptr)
        {
            entry->gallerySoldierButton->SetIsDiscounted(true);
        }
        // PopulateData ran before the discount was restored and may have shown this button, so it
        // has to be hidden here.
        Show(entry->discountButton != nullptr ? &entry->discountButton->GetNode() : nullptr, false);
    }
}

// Collected from the buttons' flags at the moment of the call; no separate list has to be kept in
// step.
std::vector<int> GalleryPanel::DiscountedSoldierList() const
{
    std::vector<int> list;
    for (std::size_t i = 0; i < gallerySoldiers.size(); ++i)
    {
        const GallerySoldier* entry = gallerySoldiers[i];
        if (entry->gallerySoldierButton != nullptr && entry->gallerySoldierButton->IsDiscounted())
        {
            list.push_back(static_cast<int>(i));
        }
    }
    return list;
}

void GalleryPanel::WatchFreeSoldierAdvertisement(std::shared_ptr<bool> rewarded)
{
    // A watch still waiting is stopped first, so one at most is running.
    if (advertisementWatch.Valid())
    {
        StopRoutine(advertisementWatch);
    }
    advertisementWatch = StartRoutine(AdvertisementWatch(std::move(rewarded)));
}

// The flag is taken by value: the coroutine keeps its own share of it, which stays alive across
// the waits.
eng::Routine GalleryPanel::AdvertisementWatch(std::shared_ptr<bool> rewarded)
{
    AdsManager* ads = AdsManager::TryGet();
    if (ads != nullptr)
    {
        co_await eng::WaitUntil([ads] { return !ads->requestReward; });
    }
    co_await eng::WaitFrame(); // a reward posted with the close arrives by now
    // A reward restarts the countdown in its own callback, so only the unrewarded end is handled
    // here.
    if (!*rewarded)
    {
        Log("The free soldier's advertisement ended without its reward; the event timer starts again");
        RestartEventCountDown();
    }
    // Clearing the handle tells the next call that there is no watch left to stop.
    advertisementWatch = {};
}

void GalleryPanel::OnGalleryPanelOpen()
{
    isCurrentlyOpen = true;
    if (scrollRect != nullptr)
    {
        scrollRect->SetEnabled(true);
    }
    // The count is cleared on opening, not when the interstitial is requested. With a trigger of
    // 3, the third close brings it to 3 and the next opening starts again from 0, even if that
    // close requested nothing.
    if (closeGalleryCounter >= intAdsTriggerCount)
    {
        closeGalleryCounter = 0;
    }
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->FadeRangeSFXPlayer(0.0f, 0.5f);
    }
    if (galleryScrollRect != nullptr)
    {
        // Scrolls back to the start of the list and keeps the horizontal position.
        galleryScrollRect->anchoredPosition = {galleryScrollRect->anchoredPosition.x, 0.0f};
    }
    canShowIntAdsOnClose = true;
    Show(ourCanvas, true);
    eng::Node* exit = exitButton != nullptr ? &exitButton->GetNode() : nullptr;
    if (myRectTransform != nullptr)
    {
        // The exit button appears only when the animation has ended, so it cannot start a close
        // while the panel is still opening.
        Util::DoOpenPanelAnimation(*myRectTransform, [exit] { Show(exit, true); });
    }
    else
    {
        Show(exit, true);
    }
}

void GalleryPanel::OnCloseCanvas()
{
    Show(exitButton != nullptr ? &exitButton->GetNode() : nullptr, false);
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->PlaySFX(audio->buttonBackSFX);
        audio->FadeRangeSFXPlayer(audio->sfxMaxVol, 0.5f);
    }
    // Counted before the closing step below runs, so the third close already sees 3.
    ++closeGalleryCounter;
    if (scrollRect != nullptr)
    {
        scrollRect->SetEnabled(false);
    }
    // Runs after the close animation, or at once without a panel rectangle. The interstitial needs
    // the count reached, no rewarded offer used in this visit and no boost time left. Until this
    // step the gallery still counts as open.
    auto done = [this]
    {
        const Player* player = Player::TryGet();
        if (closeGalleryCounter >= intAdsTriggerCount && canShowIntAdsOnClose && player != nullptr &&
            player->totalAdBoostTimeScaleTimer <= 0.0f)
        {
            if (AdsManager* ads = AdsManager::TryGet())
            {
                ads->RequestInterstitial();
            }
        }
        isCurrentlyOpen = false;
        Show(ourCanvas, false);
    };
    if (myRectTransform != nullptr)
    {
        Util::DOClosePanelAnimation(*myRectTransform, done);
    }
    else
    {
        done();
    }
}

} // namespace game

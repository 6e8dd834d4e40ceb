#pragma once
// The gallery: a scrolling shop of the older soldier types. An entry of level L opens once the
// newest type is five above it (level 0 is always open) and sells that level at the price the buy
// button under the grid shares; the entry five below the newest offers a 20 % discount for a
// watched advertisement, the one seven below a free soldier in a box. Earned discounts are kept
// in the save until they are used.
//
// The free soldier's advertisement holds the event timer; the timer starts again whatever the
// advertisement's end (watched, failed or closed early). The box's cell is looked for again when
// the reward comes: the cell found before may have been taken meanwhile.

#include "barracks/BuySoldierButton.h"
#include "platform/Event.h"
#include "platform/Node.h"
#include "platform/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng
{
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
} // namespace eng

namespace game
{

class GallerySoldier;

// The entry's buy button: the level's price, 20 % off while a discount is held.
class GalleryBuySoldierButton : public BuySoldierButton
{
public:
    static constexpr float DISCOUNT_FACTOR = 0.8f;
    static constexpr float UPGRADE_CHANCE = 0.2f;

    int level = 0;
    eng::Image* discountIMG = nullptr;
    GallerySoldier* entry = nullptr;

    bool IsDiscounted() const { return isDiscounted; }
    void SetIsDiscounted(bool value);
    const std::function<void()>& GalleryCallBack() const { return galleryCallBack; }
    void SetGalleryCallBack(std::function<void()> callback) { galleryCallBack = std::move(callback); }
    // The price now asked: the full price, × 0.8 while discounted.
    float AskedPrice() const;

    void SetUnlockState(bool value) override;
    void Initialize() override;
    void Instance_onNewSoldierTypeUnlocked(Soldier* soldier) override;
    void Instance_OnGameStart() override;
    void Instance_onPlayerCurrencyChanged(float gold) override;
    void OnPointerClick(eng::PointerEventData& eventData) override;
    int SoldierLevel() const override { return level; }

private:
    void ShowPrice();
    void CheckAffordable();
    // Buys one soldier of the entry's level; the discount is used only by a real purchase.
    void Purchase(bool freeUpgrade);
    bool isDiscounted = false;
    std::function<void()> galleryCallBack;
    eng::Subscription purchaseListener;
};

// One entry of the list.
class GallerySoldier : public eng::Component
{
public:
    eng::Image* gallerySoldierIMG = nullptr;
    eng::Button* discountButton = nullptr;
    eng::Button* freeButton = nullptr;
    eng::Node* lockIMG = nullptr;
    eng::Text* lockLevelText = nullptr;
    GalleryBuySoldierButton* gallerySoldierButton = nullptr;

    bool isUnlocked() const { return gallerySoldierButton != nullptr && gallerySoldierButton->UnlockState(); }
    int Level() const { return level; }
    void PopulateData(int soldierLevel);
    void SetStateOfGalleryButton(int soldierLevel);
    // The discount advertisement was watched.
    void DiscountEarned();
    // The free soldier's button.
    void OnClickFree();

private:
    int level = 0;
    eng::Subscription newTypeListener;
    eng::Subscription discountListener;
    eng::Subscription freeListener;
};

class GalleryPanel : public eng::Component
{
public:
    bool isNeverOpen = true;
    bool canShowIntAdsOnClose = true;
    std::vector<GallerySoldier*> gallerySoldiers; // index = soldier level
    eng::ScrollRect* scrollRect = nullptr;
    eng::Button* exitButton = nullptr;
    // The designer's entry: builds one under the parent and returns it, wired.
    std::function<GallerySoldier&(eng::Node& parent)> entryTemplate;
    eng::RectTransform* galleryScrollRect = nullptr; // the scroll content
    bool isCurrentlyOpen = false;
    int intAdsTriggerCount = 3;
    int closeGalleryCounter = 0;
    eng::Node* ourCanvas = nullptr;
    eng::RectTransform* myRectTransform = nullptr;
    eng::Vec2 orignalSize;

    void Initialize();
    void OnGalleryPanelOpen();
    void OnCloseCanvas();
    // The entries' levels that hold a discount, in index order (what the save records).
    std::vector<int> DiscountedSoldierList() const;
    int Distance(int level) const;
    // Starts the event timer again once the free soldier's advertisement has ended without its
    // reward (`rewarded` still false).
    void WatchFreeSoldierAdvertisement(std::shared_ptr<bool> rewarded);

    // Counted for the balance report: soldiers bought here, of them with a discount, free boxes.
    int purchases = 0;
    int discountedPurchases = 0;
    int freeSoldiers = 0;

protected:
    void Awake() override;

private:
    void BuildList();
    eng::Routine AdvertisementWatch(std::shared_ptr<bool> rewarded);
    eng::RoutineHandle advertisementWatch;
    eng::Subscription loadListener;
    eng::Subscription gameStartListener;
    eng::Subscription exitListener;
};

} // namespace game

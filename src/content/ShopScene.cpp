/*
 * Builds the shop screens in code: the VIP panel with its range chooser, the gallery of older
 * soldier types, and the codex with its targets and soldiers pages. Each builder makes a canvas
 * and, beside it under the root, a holder node that carries the panel component. It lays out the
 * canvas while storing pointers to the parts in that component, hides the canvas, and only then
 * activates the holder. Texts and sprites come from the shop table of the game context. The links
 * to the game manager, the barracks and the target manager are made only if those exist when the
 * builders run, so they have to be built first.
 */
#include "content/ShopScene.h"

#include "barracks/Barracks.h"
#include "barracks/ButtonAnimation.h"
#include "barracks/SpinControl.h"
#include "content/SceneKit.h"
#include "core/GameContext.h"
#include "core/GameManager.h"
#include "platform/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "shop/Codex.h"
#include "shop/GalleryPanel.h"
#include "shop/VipPanel.h"
#include "targets/TargetManager.h"
#include "targets/TargetUnlocker.h"

#include <string>

namespace content
{

namespace
{

using kit::Label;
using kit::Picture;
using kit::PushButton;
using kit::Rect;
using kit::Stretch;

// Over the away panel and the pop-ups (the VIP panel opens from both), under the loading curtain.
constexpr int VIP_SORTING_ORDER = 570; // over the panels, under the pop-ups that come up over the shop
const eng::Color GOLD{1.0f, 0.82f, 0.25f, 1.0f};
// Colour of the backdrops stretched over the whole canvas: black at three quarters opacity, so
// what lies behind stays faintly visible.
const eng::Color DIM{0.0f, 0.0f, 0.0f, 0.75f};
// The two ranges as the chooser pictures them: the green training ground, the desert range.
const eng::Color RANGE_ONE{0.36f, 0.52f, 0.30f, 1.0f};
const eng::Color RANGE_TWO{0.80f, 0.64f, 0.38f, 1.0f};

// Makes a root-level canvas whose scaler weighs the screen's width and height equally. A higher
// sortingOrder draws on top, so the orders chosen in this file decide which panel may open over
// which.
eng::Node& Canvas(eng::Node& root, const std::string& name, int sortingOrder)
{
    eng::Node& canvas = root.CreateChild(name);
    canvas.AddComponent<eng::CanvasScaler>().matchWidthOrHeight = 0.5f;
    canvas.AddComponent<eng::Canvas>().sortingOrder = sortingOrder;
    // The scaler list belongs to the game manager, so a scene without one still gets a working
    // canvas that is simply not listed.
    if (game::GameManager* gm = game::GameManager::TryGet())
    {
        gm->canvasScalers.push_back(&canvas);
    }
    return canvas;
}

// Builds on Label and then reverses two of its choices, the bold style and the single line. The
// rest is kept, including that the text takes no touches, so a change to Label shows up here as
// well.
eng::Text& Paragraph(eng::Node& parent, const std::string& name, const std::string& text, eng::Vec2 size,
                     eng::Vec2 position, float fontSize)
{
    eng::Text& label = Label(parent, name, text, size, position, fontSize);
    label.fontStyle = eng::FontStyle::Normal;
    label.wordWrapping = true;
    return label;
}

// The chooser over the VIP panel: the two ranges side by side, the one in use marked SELECTED.
void BuildEnviromentChooser(eng::Node& canvas, game::VipPanel& vip, const game::ShopValues& shop)
{
    // Added to the canvas after the VIP view, so this backdrop and its panel draw over that view
    // without needing a canvas of their own.
    eng::Node& background = canvas.CreateChild("VipEnviromentPanelBG");
    Stretch(background);
    background.AddComponent<eng::Image>().color = DIM;
    eng::Node& panel = background.CreateChild("VipEnviromentPanel");
    vip.enviromentPanel = &Rect(panel, {940.0f, 820.0f}, {0.0f, 0.0f});
    Picture(panel, "panel", true);
    Label(panel, "Title", "CHOOSE YOUR RANGE", {860.0f, 110.0f}, {0.0f, 320.0f}, 60.0f).color = GOLD;
    vip.enviromentCloseButton =
        &PushButton(panel, "VipEnviromentCloseButton", "button/close", "", {110.0f, 110.0f}, {400.0f, 340.0f});

    // Builds one range's card. The caption parameter is a reference to a pointer, so the
    // assignment inside writes straight into the VIP component's field. The index selects the name
    // from shop.enviromentNames, which therefore needs at least two entries. The lambda captures
    // locals by reference and must not be kept beyond this function.
    auto choice = [&panel, &shop](const char* name, const char* textName, std::size_t index, float x, eng::Color colour,
                                  eng::Text*& caption) -> eng::Button&
    {
        eng::Button& button = PushButton(panel, name, "button/plain", "", {400.0f, 560.0f}, {x, -50.0f});
        eng::Node& picture = button.GetNode().CreateChild("Range");
        Rect(picture, {340.0f, 300.0f}, {0.0f, 80.0f});
        // The swatch takes no touches, so a tap on it counts for the card's own image and thus for
        // the button.
        Picture(picture, "", false).color = colour;
        Label(button.GetNode(), "Name", shop.enviromentNames[index], {380.0f, 80.0f}, {0.0f, -130.0f}, 34.0f);
        // Every card starts as SELECT. The pointer is handed out because marking the range in use
        // means changing this text later.
        caption = &Label(button.GetNode(), textName, "SELECT", {380.0f, 80.0f}, {0.0f, -220.0f}, 44.0f);
        caption->color = GOLD;
        return button;
    };
    // The cards are 400 wide and centred at -215 and 215, so they span -415 to -15 and 15 to 415:
    // a gap of 30 between them, inside the panel's half width of 470.
    vip.enviromentButtonOne =
        &choice("EnviromentButtonOne", "EnviromentOneText", 0, -215.0f, RANGE_ONE, vip.enviromentOneText);
    vip.enviromentButtonTwo =
        &choice("EnviromentButtonTwo", "EnviromentTwoText", 1, 215.0f, RANGE_TWO, vip.enviromentTwoText);
    vip.enviromentPanelBG = &background;
}

// The VIP panel: the tier's picture under a drifting fog, what the tier gives, the banner of the
// next tier with its shine, the note that tiers are free, the tier button and the range chooser's.
void BuildVipPanel(eng::Node& root, const game::ShopValues& shop)
{
    eng::Node& canvas = Canvas(root, "VipCanvas", VIP_SORTING_ORDER);
    eng::Node& holder = root.CreateChild("VipPanelManager"); // stays active: its routines outlive a close
    // Off until the last step of this function; otherwise the component added next would be active
    // while its pointers are still unset.
    holder.SetActive(false);
    auto& vip = holder.AddComponent<game::VipPanel>();

    eng::Node& view = canvas.CreateChild("VipPanel");
    Stretch(view);
    view.AddComponent<eng::Image>().color = DIM; // dims the game and catches taps
    eng::Node& box = view.CreateChild("VipPanelBox");
    vip.panel = &Rect(box, {960.0f, 1640.0f}, {0.0f, 0.0f});
    Picture(box, "panel", true);
    Label(box, "Title", "VIP", {600.0f, 130.0f}, {0.0f, 720.0f}, 96.0f).color = GOLD;
    vip.closeButton = &PushButton(box, "VipCloseButton", "button/close", "", {110.0f, 110.0f}, {415.0f, 745.0f});

    // The tier's picture, one per tier, with the fog drifting over it.
    for (std::size_t tier = 0; tier < shop.vipTierNames.size(); ++tier)
    {
        // The pictures of all tiers lie on the same spot and none is hidden here. The list is
        // filled in tier order, so a position in enviromentIMGList is the tier's number.
        eng::Node& picture = box.CreateChild("VipEnviromentIMG" + std::to_string(tier));
        Rect(picture, {880.0f, 300.0f}, {0.0f, 470.0f});
        // Indexed by the position in vipTierNames, so vipBannerSprites needs at least as many
        // entries as there are tier names.
        Picture(picture, shop.vipBannerSprites[tier], false);
        Label(picture, "TierName", shop.vipTierNames[tier], {640.0f, 110.0f}, {0.0f, 0.0f}, 64.0f).color =
            eng::Color::White();
        vip.enviromentIMGList.push_back(&picture);
    }
    // Created after the tier pictures, because later siblings draw on top; made before them, the
    // fog would be hidden behind the pictures.
    eng::Node& fog = box.CreateChild("VipFog");
    Rect(fog, {560.0f, 150.0f}, {0.0f, 490.0f});
    vip.fogIMG = &Picture(fog, "", false);
    vip.fogIMG->color = {1.0f, 1.0f, 1.0f, 0.08f};

    // What each tier gives.
    for (std::size_t tier = 0; tier < shop.vipTierDetails.size(); ++tier)
    {
        // These also share one spot, in tier order. Their count follows vipTierDetails and not
        // vipTierNames, so the two tables must keep the same length and order for an index to mean
        // the same tier in both.
        eng::Node& detail = box.CreateChild("VipDetail" + std::to_string(tier));
        Rect(detail, {860.0f, 330.0f}, {0.0f, 140.0f});
        Paragraph(detail, "Text", shop.vipTierDetails[tier], {860.0f, 330.0f}, {0.0f, 0.0f}, 40.0f);
        vip.vipDetailList.push_back(&detail);
    }

    // The next tier's banner, a shine sweeping across it.
    eng::Node& banner = box.CreateChild("VipBanner");
    Rect(banner, {820.0f, 200.0f}, {0.0f, -170.0f});
    // Starts with the first tier's sprite, which means vipBannerSprites must not be empty even if
    // there are no tiers to show.
    vip.bannerIMG = &Picture(banner, shop.vipBannerSprites[0], false);
    eng::Node& shine = banner.CreateChild("VipShine");
    // The shine starts at x -290 and shineEndPos lies at 290, a path of 580. Being 36 wide it
    // covers -308 to 308, well inside the banner's half width of 410, so it does not stick out at
    // either end. Change both ends together if the banner is resized.
    vip.shineRectTransform = &Rect(shine, {36.0f, 150.0f}, {-290.0f, 10.0f});
    Picture(shine, "", false).color = {1.0f, 1.0f, 1.0f, 0.25f};
    vip.shineEndPos = {290.0f, 10.0f};
    // Added after the shine, so the text stays on top while the strip passes beneath it.
    vip.bannerText = &Label(banner, "VipBannerText", "", {560.0f, 90.0f}, {0.0f, 10.0f}, 48.0f);
    // The names and the sprites are handed over whole and share the tier as their index; an entry
    // added to one list needs its partner in the other.
    vip.vipTierNameList = shop.vipTierNames;
    vip.vipBannerSpriteList = shop.vipBannerSprites;

    Paragraph(box, "VipFreeNote", shop.vipFreeNote, {840.0f, 150.0f}, {0.0f, -370.0f}, 34.0f).color = GOLD;
    vip.buyButton = &PushButton(box, "VipBuyButton", "button/buy", "", {620.0f, 140.0f}, {0.0f, -545.0f});
    // The caption is made here as a separate label because PushButton returns only the button,
    // while the panel needs the text itself to change it per offer.
    vip.buyButtonText = &Label(vip.buyButton->GetNode(), "VipBuyCaption", "", {600.0f, 140.0f}, {0.0f, 0.0f}, 50.0f);
    vip.vipOfferCaptionList = shop.vipOfferCaptions;
    vip.showEnviromentPanelButton =
        &PushButton(box, "VipEnviromentButton", "button/plain", "CHOOSE RANGE", {520.0f, 110.0f}, {0.0f, -700.0f});

    BuildEnviromentChooser(canvas, vip, shop);
    vip.vipCanvas = &canvas;
    // Hiding the canvas leaves the holder untouched, since the holder is a child of the root and
    // not of the canvas.
    canvas.SetActive(false);
    holder.SetActive(true);
}

// Over the game's panels, under the VIP panel (opened from it) and the loading curtain.
constexpr int GALLERY_SORTING_ORDER = 560;
// Used both for the entry's rectangle and for its preferred height in the column, so the two
// cannot drift apart.
constexpr float ENTRY_HEIGHT = 200.0f;

// One entry of the gallery: the type's picture (a padlock with the type that opens it while
// locked), its advertisement offers, and its buy button with the price.
game::GallerySoldier& BuildGalleryEntry(eng::Node& content, const game::ShopValues& shop)
{
    eng::Node& node = content.CreateChild("GalleryEntry");
    Rect(node, {880.0f, ENTRY_HEIGHT}, {0.0f, 0.0f});
    // The gallery's column controls its children's heights, so it goes by this preferred height
    // and not by the rectangle's own.
    node.AddComponent<eng::LayoutElement>().preferredHeight = ENTRY_HEIGHT;
    // The tile takes no touches, so a drag that begins on it goes to the scroll area's image
    // behind, and the list can be pulled from anywhere but the buttons.
    Picture(node, "tile/normal", false);
    auto& entry = node.AddComponent<game::GallerySoldier>();

    eng::Node& picture = node.CreateChild("GallerySoldierIMG");
    Rect(picture, {170.0f, 170.0f}, {-330.0f, 0.0f});
    entry.gallerySoldierIMG = &Picture(picture, "soldier/1", false);
    // Placed over the soldier's picture as a later sibling. The level text is its child, so
    // switching the lock off removes both together.
    eng::Node& lock = node.CreateChild("GalleryLock");
    Rect(lock, {120.0f, 120.0f}, {-330.0f, 10.0f});
    Picture(lock, "lock", false);
    entry.lockIMG = &lock;
    entry.lockLevelText = &Label(lock, "LockLevelText", "", {120.0f, 60.0f}, {0.0f, -75.0f}, 40.0f);

    entry.discountButton = &PushButton(node, "GalleryDiscountButton", "button/ad_double", shop.galleryDiscountCaption,
                                       {230.0f, 110.0f}, {-60.0f, 0.0f});
    // Has exactly the rectangle of the discount button and is created later, so it covers that
    // button whenever both are active.
    entry.freeButton = &PushButton(node, "GalleryFreeButton", "button/ad_double", shop.galleryFreeCaption,
                                   {230.0f, 110.0f}, {-60.0f, 0.0f});
    // The captions clear the play mark at the buttons' left.
    for (eng::Button* ad : {entry.discountButton, entry.freeButton})
    {
        // PushButton adds the child named Label only when it gets a caption, so both advertisement
        // captions in the shop table must have text; without it there would be no rectangle here
        // to move. The shift is 22 units to the right.
        eng::RectTransform::Of(*ad->GetNode().Find("Label"))->anchoredPosition = {22.0f, 0.0f};
    }

    eng::Node& buy = node.CreateChild("GalleryBuyButton");
    Rect(buy, {330.0f, 130.0f}, {250.0f, 0.0f});
    Picture(buy, "button/buy", true);
    auto& button = buy.AddComponent<game::GalleryBuySoldierButton>();
    buy.AddComponent<game::ButtonAnimation>();
    button.goldText = &Label(buy, "GalleryPriceText", "", {310.0f, 110.0f}, {0.0f, 0.0f}, 42.0f);
    eng::Node& badge = buy.CreateChild("GalleryDiscountBadge");
    // Sits across the buy button's top right corner: the button reaches 165 to the right and 65 up
    // from its centre, the badge 195 and 88, so it overhangs by 30 and 23.
    Rect(badge, {110.0f, 56.0f}, {140.0f, 60.0f});
    Picture(badge, "", false).color = {0.85f, 0.15f, 0.15f, 1.0f};
    Label(badge, "Text", shop.galleryDiscountCaption, {110.0f, 56.0f}, {0.0f, 0.0f}, 32.0f);
    // Fetches the image Picture has just added to the badge, so the button component can reach the
    // badge through it.
    button.discountIMG = badge.GetComponent<eng::Image>();
    entry.gallerySoldierButton = &button;
    return entry;
}

// The gallery: a scrolling column of the older soldier types.
void BuildGallery(eng::Node& root, const game::ShopValues& shop)
{
    eng::Node& canvas = Canvas(root, "GalleryCanvas", GALLERY_SORTING_ORDER);
    eng::Node& holder = root.CreateChild("GalleryPanelManager"); // stays active: its routines outlive a close
    holder.SetActive(false);
    auto& gallery = holder.AddComponent<game::GalleryPanel>();

    eng::Node& view = canvas.CreateChild("GalleryPanel");
    Stretch(view);
    view.AddComponent<eng::Image>().color = DIM;
    eng::Node& box = view.CreateChild("GalleryPanelBox");
    gallery.myRectTransform = &Rect(box, {960.0f, 1640.0f}, {0.0f, 0.0f});
    Picture(box, "panel", true);
    Label(box, "Title", "GALLERY", {600.0f, 120.0f}, {0.0f, 730.0f}, 84.0f).color = GOLD;
    Paragraph(box, "GallerySubtitle", "Older soldier types at the shared price", {860.0f, 60.0f}, {0.0f, 640.0f},
              34.0f);
    gallery.exitButton = &PushButton(box, "GalleryCloseButton", "button/close", "", {110.0f, 110.0f}, {415.0f, 745.0f});

    eng::Node& scroll = box.CreateChild("GalleryScroll");
    // Centred 100 below the box's middle and 1360 high, the list spans 580 down to -780, which
    // leaves 30 units under the subtitle, whose lower edge is at 610.
    Rect(scroll, {900.0f, 1360.0f}, {0.0f, -100.0f});
    scroll.AddComponent<eng::Image>().color = {0.0f, 0.0f, 0.0f, 0.2f}; // catches the drags
    scroll.AddComponent<eng::RectMask2D>();
    eng::Node& content = scroll.CreateChild("GalleryContent");
    // Anchor and pivot are both at the top middle, so the content hangs from the upper edge of the
    // scroll area and grows downwards. Its height starts at 0 and is set by the size fitter below.
    auto& contentRect = Rect(content, {880.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 1.0f}, {0.5f, 1.0f});
    auto& column = content.AddComponent<eng::VerticalLayoutGroup>();
    column.spacing = 16.0f;
    // Without forced expansion the entries keep their preferred height and are set 16 apart: three
    // of them take 3 × 200 + 2 × 16 = 632 units, and seven take 1496, more than the 1360 visible.
    column.childForceExpandHeight = false;
    column.childControlHeight = true;
    content.AddComponent<eng::ContentSizeFitter>().verticalFit = eng::FitMode::PreferredSize;
    auto& scrollView = scroll.AddComponent<eng::ScrollRect>();
    scrollView.content = &contentRect;
    scrollView.horizontal = false;
    // Built switched off; the list cannot be scrolled until something enables the view through
    // gallery.scrollRect.
    scrollView.SetEnabled(false);
    gallery.scrollRect = &scrollView;
    gallery.galleryScrollRect = &contentRect;
    // The panel makes its entries through this function. It keeps a reference to the shop table,
    // not a copy, so the table must live as long as the gallery can still ask for entries.
    gallery.entryTemplate = [&shop](eng::Node& parent) -> game::GallerySoldier&
    { return BuildGalleryEntry(parent, shop); };

    gallery.ourCanvas = &canvas;
    canvas.SetActive(false);
    if (game::GameManager* gm = game::GameManager::TryGet())
    {
        gm->galleryPanel = &gallery;
        gm->galleryCanvas = &canvas;
    }
    if (game::Barracks* barracks = game::Barracks::TryGet())
    {
        // Lets the barracks ask whether the gallery is open without holding the panel itself. The
        // function refers to the gallery component, so it must not be called once that component
        // is gone.
        barracks->isGalleryOpen = [&gallery] { return gallery.isCurrentlyOpen; };
    }
    holder.SetActive(true);
}

// Over the game's panels, like the gallery.
constexpr int CODEX_SORTING_ORDER = 560;
// The codex's soldier poses alone far under the range, away from every other pop-up's model.
constexpr const char* CODEX_TEXTURE = "CodexSoldierView";
const kit::PopUpView CODEX_VIEW{"CodexViewCamera",  CODEX_TEXTURE, {60.0f, -50.0f, 0.0f}, {0.0f, 1.0f, -9.5f},
                                {0.0f, 0.8f, 0.0f}, 11.0f,         {512.0f, 512.0f},      {0.20f, 0.25f, 0.36f, 1.0f}};

game::Codex& BuildCodexEntry(eng::Node& content)
{
    eng::Node& node = content.CreateChild("CodexEntry");
    Rect(node, {150.0f, 170.0f}, {0.0f, 0.0f});
    // Unlike a gallery tile this one takes touches, because the whole tile is the button; the
    // pictures and labels on it let taps through.
    Picture(node, "tile/normal", true);
    auto& entry = node.AddComponent<game::Codex>();
    entry.codexButton = &node.AddComponent<eng::Button>();
    eng::Node& picture = node.CreateChild("CodexIMG");
    Rect(picture, {120.0f, 120.0f}, {0.0f, 15.0f});
    entry.codexIMG = &Picture(picture, "soldier/1", false);
    eng::Node& locked = node.CreateChild("CodexLockedBadge");
    Rect(locked, {60.0f, 60.0f}, {45.0f, 50.0f});
    Picture(locked, "lock", false);
    entry.codexSoldierLevelIMG = &locked;
    // The level text and the unlocked strip below lie over the same lower edge of the tile. The
    // strip is the later sibling and covers the level text while it is active.
    entry.codexLevelText = &Label(node, "CodexLevelText", "", {140.0f, 40.0f}, {0.0f, -60.0f}, 30.0f);
    eng::Node& unlocked = node.CreateChild("CodexUnlocked");
    Rect(unlocked, {150.0f, 40.0f}, {0.0f, -65.0f});
    entry.soldierUnlockedColor = &Picture(unlocked, "", false);
    entry.soldierUnlockedText = &Label(unlocked, "CodexUnlockedText", "", {140.0f, 40.0f}, {0.0f, 0.0f}, 30.0f);
    // The strip is the parent of its own text, so this one node shows or hides both.
    entry.unlockedDecoration = &unlocked;
    return entry;
}

// Wraps content that already exists in a masked, vertical scroll area. The caller must have given
// the content its rectangle; its node is then moved from wherever it was to below the new scroll
// node, where the mask crops it.
eng::ScrollRect& ScrollPage(eng::Node& page, const std::string& name, eng::Vec2 size, eng::Vec2 position,
                            eng::RectTransform& content)
{
    eng::Node& scroll = page.CreateChild(name);
    Rect(scroll, size, position);
    scroll.AddComponent<eng::Image>().color = {0.0f, 0.0f, 0.0f, 0.2f}; // catches the drags
    scroll.AddComponent<eng::RectMask2D>();
    content.GetNode().SetParent(scroll);
    auto& view = scroll.AddComponent<eng::ScrollRect>();
    view.content = &content;
    view.horizontal = false;
    return view;
}

// The codex: its tabs, the targets page hosting the target rows, the soldiers page with the
// viewer over the list of every type.
void BuildCodex(eng::Node& root, const game::ShopValues& shop)
{
    eng::Node& canvas = Canvas(root, "CodexCanvas", CODEX_SORTING_ORDER);
    eng::Node& holder = root.CreateChild("CodexPanelManager"); // stays active: its routines outlive a close
    holder.SetActive(false);
    auto& control = holder.AddComponent<game::CodexPanelControl>();
    // Both codex components share one holder, so they are activated together by the last line of
    // the function.
    auto& soldiers = holder.AddComponent<game::CodexSoldierPanel>();

    eng::Node& view = canvas.CreateChild("CodexPanel");
    Stretch(view);
    view.AddComponent<eng::Image>().color = DIM;
    eng::Node& box = view.CreateChild("CodexPanelBox");
    control.codexPanel = &Rect(box, {960.0f, 1640.0f}, {0.0f, 0.0f});
    Picture(box, "panel", true);
    Label(box, "Title", "CODEX", {600.0f, 120.0f}, {0.0f, 730.0f}, 84.0f).color = GOLD;
    control.exitButton = &PushButton(box, "CodexCloseButton", "button/close", "", {110.0f, 110.0f}, {415.0f, 745.0f});
    control.litSprite = "button/plain";
    control.unlitSprite = "tile/normal";
    control.litColor = GOLD;
    // The tabs start with the lit sprite on the targets and the unlit one on the soldiers, the
    // same names as litSprite and unlitSprite above. Change them in both places.
    control.targetsCodexPanelControlButton =
        &PushButton(box, "CodexTargetsTabButton", "button/plain", "", {420.0f, 110.0f}, {-220.0f, 610.0f});
    control.targetCodexText = &Label(control.targetsCodexPanelControlButton->GetNode(), "CodexTargetsTabText",
                                     "TARGETS", {400.0f, 100.0f}, {0.0f, 0.0f}, 46.0f);
    control.soldiersCodexPanelControlButton =
        &PushButton(box, "CodexSoldiersTabButton", "tile/normal", "", {420.0f, 110.0f}, {220.0f, 610.0f});
    control.soldiersCodexText = &Label(control.soldiersCodexPanelControlButton->GetNode(), "CodexSoldiersTabText",
                                       "SOLDIERS", {400.0f, 100.0f}, {0.0f, 0.0f}, 46.0f);

    // The targets page: the target rows, named for the range in use.
    eng::Node& targets = box.CreateChild("CodexTargetsPage");
    Rect(targets, {920.0f, 1400.0f}, {0.0f, -130.0f});
    control.targetsCodexPanel = &targets;
    game::TargetManager* manager = game::TargetManager::TryGet();
    // With no target manager, or one without rows, the targets page stays empty and its scroll
    // view and row list are left unset.
    if (manager != nullptr && !manager->unlockerRows.empty())
    {
        // The rows are not copied: the node that holds them is taken from its present place and
        // moved into the codex. This relies on all rows sharing the first row's parent, and on
        // that parent having a rectangle.
        eng::Node& list = *manager->unlockerRows.front()->GetNode().Parent();
        auto& listRect = *eng::RectTransform::Of(list);
        listRect.anchorMin = listRect.anchorMax = {0.5f, 1.0f};
        listRect.pivot = {0.5f, 1.0f};
        listRect.anchoredPosition = {0.0f, 0.0f};
        // Allows 150 units a row: eight rows make 1200 and fit the 1400 high page, while ten make
        // 1500 and leave 100 to scroll.
        listRect.sizeDelta = {900.0f, 150.0f * static_cast<float>(manager->unlockerRows.size())};
        control.targetPageScrollRect =
            &ScrollPage(targets, "CodexTargetsScroll", {920.0f, 1400.0f}, {0.0f, 0.0f}, listRect);
        // Starts disabled, unlike the soldiers' scroll view further down, which is left on.
        control.targetPageScrollRect->SetEnabled(false);
        control.targetRows = manager->unlockerRows;
        for (game::TargetUnlocker* row : control.targetRows)
        {
            // Either text of a row may be missing, so each is checked on its own.
            if (row->targetUnlockTargetHeader != nullptr)
            {
                // The header must stay on one line, so a long name is shrunk from 36 down to 24
                // instead of wrapping.
                row->targetUnlockTargetHeader->wordWrapping = false;
                row->targetUnlockTargetHeader->enableAutoSizing = true;
                row->targetUnlockTargetHeader->fontSizeMin = 24.0f;
                row->targetUnlockTargetHeader->fontSizeMax = 36.0f;
            }
            if (row->targetUnlockTargetSub != nullptr)
            {
                row->targetUnlockTargetSub->enableAutoSizing = true;
                row->targetUnlockTargetSub->fontSizeMin = 18.0f;
                row->targetUnlockTargetSub->fontSizeMax = 26.0f;
            }
        }
    }
    control.enviromentOneKinds = shop.codexEnviromentOneTargets;
    control.enviromentTwoKinds = shop.codexEnviromentTwoTargets;
    control.targetNames = shop.codexTargetNames;
    control.targetTexts = shop.codexTargetTexts;

    // The soldiers page: the viewer, the names and the text of the type shown, then the list.
    eng::Node& page = box.CreateChild("CodexSoldiersPage");
    Rect(page, {920.0f, 1400.0f}, {0.0f, -130.0f});
    control.soldiersCodexPanel = &page;
    eng::Node& model = page.CreateChild("CodexSoldier3DView");
    // In page units the viewer spans 680 to 160, the three texts follow down to -35, and the list
    // spans -50 to -690, all within the page's half height of 700. Making one part taller means
    // moving the others.
    Rect(model, {520.0f, 520.0f}, {0.0f, 420.0f});
    soldiers.soldierModelIMG = &model.AddComponent<eng::RawImage>();
    soldiers.spinController = &model.AddComponent<game::SpinControl>();
    // The same name the codex camera renders into; the view stays connected to the camera only
    // while both use this constant.
    soldiers.codexRenderTexture = CODEX_TEXTURE;
    soldiers.headerText = &Label(page, "CodexGunNameText", "", {860.0f, 70.0f}, {0.0f, 120.0f}, 54.0f);
    soldiers.headerText->color = GOLD;
    soldiers.subtitleText = &Label(page, "CodexSoldierNameText", "", {860.0f, 56.0f}, {0.0f, 60.0f}, 40.0f);
    soldiers.detailText = &Paragraph(page, "CodexSoldierText", "", {860.0f, 70.0f}, {0.0f, 0.0f}, 32.0f);
    soldiers.soldierTexts = shop.codexSoldierTexts;
    eng::Node& content = page.CreateChild("CodexSoldierContent");
    auto& contentRect = Rect(content, {900.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 1.0f}, {0.5f, 1.0f});
    auto& grid = content.AddComponent<eng::GridLayoutGroup>();
    grid.cellSize = {160.0f, 180.0f};
    grid.spacing = {14.0f, 14.0f};
    grid.constraint = eng::GridConstraint::FixedColumnCount;
    // Five cells of 160 with four gaps of 14 take 856 of the 900 units. Three rows are 568 high
    // and fit the 640 high list; a fourth makes 762 and has to be scrolled to.
    grid.constraintCount = 5;
    content.AddComponent<eng::ContentSizeFitter>().verticalFit = eng::FitMode::PreferredSize;
    ScrollPage(page, "CodexSoldierScroll", {900.0f, 640.0f}, {0.0f, -370.0f}, contentRect);
    soldiers.codexScrollRect = &contentRect;
    soldiers.entryTemplate = [](eng::Node& parent) -> game::Codex& { return BuildCodexEntry(parent); };

    eng::Node& stand = root.CreateChild("CodexSoldierPosForCamera");
    // The stand and the camera take their place from the same view description, so moving
    // modelPosition keeps the model in the picture.
    stand.localPosition = CODEX_VIEW.modelPosition;
    soldiers.soldierPosForCamera = &stand;
    soldiers.renderTextureCamera = &kit::PopUpCamera(root, CODEX_VIEW);
    // Links the two components, so the soldiers page can reach the control that owns the tabs.
    soldiers.control = &control;
    control.ourCanvas = &canvas;
    canvas.SetActive(false);
    if (game::GameManager* gm = game::GameManager::TryGet())
    {
        gm->codexControl = &control;
        gm->codexSoldierPanel = &soldiers;
        gm->codexCanvas = &canvas;
    }
    // Last on purpose: by now the canvas is hidden and the game manager, if there is one, knows
    // both components.
    holder.SetActive(true);
}

} // namespace

// Call it once the target manager has its rows, since the codex takes them over while it is being
// built, and keep the context's tables alive afterwards for the gallery's entries.
void BuildShopScene(eng::Node& root, const game::GameContext& context)
{
    BuildVipPanel(root, context.tables.shop);
    BuildGallery(root, context.tables.shop);
    BuildCodex(root, context.tables.shop);
}

} // namespace content

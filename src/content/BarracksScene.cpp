/*
 * Builds the lower part of the screen: the grid of cells, the bottom bar with the buy button and
 * trash can, and the drag ghost. BuildBarracksScene first fills the object pools with functions
 * that make soldiers, boxes and models on demand, then lays out one canvas. BuildGrid returns the
 * Barracks component, and the bar and drag steps write their nodes into it, so the grid has to
 * come before them. Rect, Stretch and Picture are the shared helpers that give a node its
 * rectangle and image.
 */
#include "content/BarracksScene.h"

#include "barracks/Barracks.h"
#include "barracks/BuySoldierButton.h"
#include "barracks/DragManager.h"
#include "barracks/Dragger.h"
#include "barracks/FreeBox.h"
#include "barracks/GiftBox.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/Soldier.h"
#include "barracks/Tiles.h"
#include "content/EmbeddedData.h"
#include "content/SoldierModels.h"
#include "core/Const.h"
#include "core/GameContext.h"
#include "core/GameManager.h"
#include "platform/Animator.h"
#include "platform/AnimatorController.h"
#include "platform/ModelRenderer.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>

namespace content
{

namespace
{

// Layout of the lower screen on the 1080 × 1920 canvas (y from the bottom edge).
constexpr float GRID_WIDTH = 1060.0f;
// Two rows take 2 × 280 + 40 = 600 of this, and three across take 3 × 280 + 2 × 40 = 920 of the
// width; a fourth would need 1240.
constexpr float GRID_HEIGHT = 760.0f;
constexpr float GRID_BOTTOM = 300.0f;
// The cells' size until the grid outgrows four to six of them. On most screens the growth table
// keeps it and sizes the items to 280, so it is 280 too: a soldier fills its cell whether it was
// bought, restored, merged or called back from the range. Three in a row and two rows fit the
// panel, above the buy button and the trash can.
constexpr float FIRST_CELL_SIZE = 280.0f;
constexpr float BADGE_SHARE = 0.32f;    // of the cell's side, the level badge's side
constexpr float BADGE_OVERHANG = 0.02f; // of the cell's side, how far the badge pokes out of the corner
constexpr int INITIAL_CELLS = 4;

// Both anchors sit on one point of the parent and the pivot is the centre, so size is absolute and
// position is the offset of the node's centre from that point.
eng::RectTransform& Rect(eng::Node& node, eng::Vec2 size, eng::Vec2 anchor = {0.5f, 0.5f},
                         eng::Vec2 position = {0.0f, 0.0f})
{
    auto& rect = node.AddComponent<eng::RectTransform>();
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

// With the anchors on the parent's corners and a zero sizeDelta, the node keeps the parent's size
// as it changes.
eng::RectTransform& Stretch(eng::Node& node)
{
    auto& rect = node.AddComponent<eng::RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    return rect;
}

// touch decides whether the image catches pointers; decoration passes false so that the element
// under it gets them.
eng::Image& Picture(eng::Node& node, const std::string& sprite, bool touch)
{
    auto& image = node.AddComponent<eng::Image>();
    image.sprite = sprite;
    image.raycastTarget = touch;
    return image;
}

// Also handed to Barracks as tilePrefab, so cells added later are built just like the first ones.
eng::Node& BuildTile(eng::Node& parent)
{
    eng::Node& node = parent.CreateChild("Tile");
    node.tag = game::Const::TILESTAG;
    Rect(node, {FIRST_CELL_SIZE, FIRST_CELL_SIZE});
    auto& background = Picture(node, "tile/normal", true);
    auto& element = node.AddComponent<eng::LayoutElement>();
    element.preferredWidth = FIRST_CELL_SIZE;
    element.preferredHeight = FIRST_CELL_SIZE;

    // The badge keeps its share of the cell's corner as the cells shrink, so it never covers the face.
    eng::Node& badge = node.CreateChild("LevelBadge");
    auto& badgeRect = Stretch(badge);
    // With the shares above the badge spans -0.02 to 0.30 across and 0.70 to 1.02 up. On a 280
    // cell that is a square of about 90 that pokes out 5.6 to the left and top.
    badgeRect.anchorMin = {-BADGE_OVERHANG, 1.0f - BADGE_SHARE + BADGE_OVERHANG};
    badgeRect.anchorMax = {BADGE_SHARE - BADGE_OVERHANG, 1.0f + BADGE_OVERHANG};
    auto& badgeImage = Picture(badge, "badge", false);
    eng::Node& label = badge.CreateChild("LevelText");
    Stretch(label);
    auto& text = label.AddComponent<eng::Text>();
    text.raycastTarget = false;
    text.alignment = eng::TextAlignment::Center;
    text.enableAutoSizing = true;
    text.fontSizeMin = 18.0f;
    text.fontSizeMax = 36.0f;
    badge.SetActive(false);

    auto& tile = node.AddComponent<game::Tiles>();
    // Linked here, so CacheParts finds these references filled. The badge node serves both as the
    // part shown and as the part tinted.
    tile.tileRectTransform = eng::RectTransform::Of(node);
    tile.tileImage = &background;
    tile.layoutElement = &element;
    tile.soldierLevelBadge = &badge;
    tile.soldierLevelColor = &badge;
    tile.soldierBadgeIMG = &badgeImage;
    tile.soldierLevelBadgeText = &text;
    return node;
}

// A grid item: its own (invisible) image takes the touches, a child draws it.
template <typename T> T& BuildItem(eng::Node& parent, const std::string& name, const std::string& sprite)
{
    eng::Node& node = parent.CreateChild(name);
    Rect(node, {FIRST_CELL_SIZE, FIRST_CELL_SIZE});
    auto& touch = Picture(node, "", true);
    // Clear, yet still a raycast target: the item is touched through this image while the Visual
    // child ignores pointers.
    touch.color = eng::Color::Clear();
    eng::Node& visual = node.CreateChild("Visual");
    auto& visualRect = Stretch(visual);
    auto& picture = Picture(visual, sprite, false);
    auto& item = node.AddComponent<T>();
    item.visualRectTransform = &visualRect;
    item.visualImage = &picture;
    return item;
}

void BuildTemplates(game::ObjectPoolManager& pools, const game::GameContext& context)
{
    // Loaded once and shared by the models of every level.
    const SoldierControllers controllers =
        LoadSoldierControllers(eng::Resources(EmbeddedResources(), context.options.resourceDir));
    // In this list and in soldierPrefabs the index is the soldier level, so both are emptied
    // before being filled in order.
    pools.soldier3DPrefabs.clear();
    for (int level = 0; level < game::Const::MAX_SOLDIER_LEVEL; ++level)
    {
        pools.soldier3DPrefabs.push_back(SoldierModelPrefab(level, controllers));
    }
    pools.soldierPrefabs.clear();
    for (int level = 0; level < game::Const::MAX_SOLDIER_LEVEL; ++level)
    {
        // Names and sprites count from 1 while soldierLevel counts from 0: level 0 is Soldier1
        // with sprite soldier/1.
        const std::string shown = std::to_string(level + 1);
        // level and shown are captured by value, as the function runs after this loop iteration
        // has ended.
        pools.soldierPrefabs.push_back(
            [level, shown](eng::Node& parent) -> eng::Node&
            {
                auto& soldier = BuildItem<game::Soldier>(parent, "Soldier" + shown, "soldier/" + shown);
                soldier.soldierLevel = level;
                // The white flash over a soldier just merged, clear until then.
                eng::Node& mask = soldier.GetNode().CreateChild("Mask");
                Stretch(mask);
                soldier.maskIMG = &Picture(mask, "", false);
                soldier.maskIMG->color = eng::Color{1.0f, 1.0f, 1.0f, 0.0f};
                return soldier.GetNode();
            });
        // The sprite table is not grown here, so a level beyond its size is skipped.
        if (static_cast<std::size_t>(level) < pools.soldierSprites.size())
        {
            pools.soldierSprites[static_cast<std::size_t>(level)] = "soldier/" + shown;
        }
    }
    pools.giftPrefab = [](eng::Node& parent) -> eng::Node&
    { return BuildItem<game::GiftBox>(parent, "GiftBox", "box/gift").GetNode(); };
    pools.freeBoxPrefab = [](eng::Node& parent) -> eng::Node&
    { return BuildItem<game::FreeBox>(parent, "FreeBox", "box/free").GetNode(); };
}

game::Barracks& BuildGrid(eng::Node& canvas)
{
    eng::Node& panel = canvas.CreateChild("BarracksPanel");
    // The anchor is the middle of the bottom edge and the pivot the centre, so y is 300 + 760 / 2
    // = 680.
    Rect(panel, {GRID_WIDTH, GRID_HEIGHT}, {0.5f, 0.0f}, {0.0f, GRID_BOTTOM + GRID_HEIGHT * 0.5f});
    auto& layout = panel.AddComponent<eng::GridLayoutGroup>();
    layout.cellSize = {FIRST_CELL_SIZE, FIRST_CELL_SIZE};
    layout.spacing = {40.0f, 40.0f};
    layout.childAlignment = eng::TextAlignment::Center;
    for (int i = 0; i < INITIAL_CELLS; ++i)
    {
        BuildTile(panel);
    }
    auto& barracks = panel.AddComponent<game::Barracks>();
    barracks.tilePrefab = BuildTile;
    barracks.flowLayout = &layout;
    barracks.highLightTileImg = "tile/highlight";
    barracks.normalTileImg = "tile/normal";
    barracks.howerTileImg = "tile/hover";
    return barracks;
}

void BuildBottomBar(eng::Node& canvas, game::Barracks& barracks)
{
    eng::Node& buy = canvas.CreateChild("BuySoldierButton");
    Rect(buy, {520.0f, 200.0f}, {0.5f, 0.0f}, {0.0f, 150.0f});
    Picture(buy, "button/buy", true);
    eng::Node& gun = buy.CreateChild("Gun");
    // Centred 100 in from the left edge, the gun takes 25 to 175 of the 520 width; the price,
    // centred 170 in from the right, takes 200 to 500.
    Rect(gun, {150.0f, 150.0f}, {0.0f, 0.5f}, {100.0f, 0.0f});
    auto& gunImage = Picture(gun, "soldier/1", false);
    eng::Node& plus = buy.CreateChild("Plus");
    Rect(plus, {60.0f, 60.0f}, {0.0f, 1.0f}, {160.0f, -40.0f});
    auto& plusImage = Picture(plus, "plus", false);
    eng::Node& price = buy.CreateChild("Price");
    Rect(price, {300.0f, 120.0f}, {1.0f, 0.5f}, {-170.0f, 0.0f});
    auto& priceText = price.AddComponent<eng::Text>();
    priceText.raycastTarget = false;
    auto& button = buy.AddComponent<game::BuySoldierButton>();
    button.goldText = &priceText;
    button.gunIMG = &gunImage;
    button.plusSymbol = &plusImage;
    button.litGunSprite = "button/buy-lit";
    barracks.purchaseButton = &button;

    eng::Node& trash = canvas.CreateChild("UnitGarbage");
    trash.tag = game::Const::UNIT_TRASH_TAG;
    // On a 1080 canvas this spans x 850 to 1030, clear of the buy button, which ends at 800.
    Rect(trash, {180.0f, 180.0f}, {1.0f, 0.0f}, {-140.0f, 150.0f});
    Picture(trash, "trash", true);
}

void BuildDragging(eng::Node& root, eng::Node& canvas, game::Barracks& barracks)
{
    eng::Node& swapper = canvas.CreateChild("Swapper");
    Stretch(swapper);
    barracks.swapper = &swapper;

    eng::Node& ghost = canvas.CreateChild("Dragger");
    auto& ghostRect = Rect(ghost, {FIRST_CELL_SIZE, FIRST_CELL_SIZE});
    // No raycast target, so the cells under the ghost still get the pointer while a soldier is
    // dragged.
    auto& ghostImage = Picture(ghost, "", false);
    auto& dragger = ghost.AddComponent<game::Dragger>();
    dragger.draggerRectTransform = &ghostRect;
    dragger.draggerImage = &ghostImage;
    ghost.SetActive(false);
    root.CreateChild("DragManager").AddComponent<game::DragManager>().dragger = &dragger;
}

} // namespace

void BuildBarracksScene(eng::Node& root, const game::GameContext& context)
{
    BuildTemplates(game::ObjectPoolManager::Get(), context);
    eng::Node& canvas = root.CreateChild("BarracksCanvas");
    canvas.AddComponent<eng::Canvas>();
    canvas.AddComponent<eng::CanvasScaler>();
    game::GameManager::Get().canvasScalers.push_back(&canvas);
    game::Barracks& barracks = BuildGrid(canvas);
    BuildBottomBar(canvas, barracks);
    BuildDragging(root, canvas, barracks);
}

} // namespace content

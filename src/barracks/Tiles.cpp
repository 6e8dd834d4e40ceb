/*
 * Moves items in and out of a grid cell and swaps the cell's background as a dragged soldier
 * passes over it. SetItemInPlace writes both sides of the link, the cell's itemInPlace and the
 * item's ownTile, then refreshes the badge and tells Barracks about a soldier. The pointer
 * handlers read that link and the shared DragManager state to tell whether the cell could merge.
 */
#include "barracks/Tiles.h"

#include "barracks/Barracks.h"
#include "barracks/DragManager.h"
#include "barracks/Dragger.h"
#include "barracks/Placeable.h"
#include "barracks/Soldier.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace game
{

void Tiles::Start()
{
    CacheParts();
}

void Tiles::CacheParts()
{
    if (tileRectTransform == nullptr)
    {
        tileRectTransform = GetNode().GetComponent<eng::RectTransform>();
    }
    if (tileImage == nullptr)
    {
        tileImage = GetNode().GetComponent<eng::Image>();
    }
    if (layoutElement == nullptr)
    {
        layoutElement = GetNode().GetComponent<eng::LayoutElement>();
    }
    // The badge image sits on another node than the cell, so it can only be looked up once
    // soldierLevelColor is set.
    if (soldierBadgeIMG == nullptr && soldierLevelColor != nullptr)
    {
        soldierBadgeIMG = soldierLevelColor->GetComponent<eng::Image>();
    }
}

void Tiles::SetItemInPlace(Placeable* value)
{
    // A cell filled before its first frame has not run its start hook yet.
    CacheParts();
    if (value == nullptr)
    {
        // An item already put in another cell points there, and emptying this one must not cut
        // that newer link.
        if (itemInPlace != nullptr && itemInPlace->ownTile == this)
        {
            itemInPlace->ownTile = nullptr;
        }
        isTaken = false;
        if (soldierLevelBadge != nullptr)
        {
            soldierLevelBadge->SetActive(false);
        }
        if (tileImage != nullptr)
        {
            tileImage->color = eng::Color::White();
        }
        itemInPlace = nullptr;
        return;
    }
    isTaken = true;
    value->ownTile = this;
    if (auto* rect = value->colliderRectTransform)
    {
        rect->SetParent(GetNode(), false);
        value->GetNode().SetAsFirstSibling();
        rect->anchoredPosition = {0.0f, 0.0f};
        if (tileRectTransform != nullptr)
        {
            rect->sizeDelta = tileRectTransform->Size();
        }
    }
    else
    {
        value->GetNode().SetParent(GetNode());
        value->GetNode().SetAsFirstSibling();
    }
    itemInPlace = value;
    if (auto* soldier = dynamic_cast<Soldier*>(value))
    {
        if (soldierLevelBadge != nullptr)
        {
            soldierLevelBadge->SetActive(true);
        }
        if (soldierLevelBadgeText != nullptr)
        {
            soldierLevelBadgeText->text = std::to_string(soldier->soldierLevel + 1);
        }
        Barracks* barracks = Barracks::TryGet();
        if (barracks != nullptr)
        {
            // Raised after isTaken, ownTile and itemInPlace are written, so listeners find the
            // cell filled.
            barracks->RaiseOnTileChangedEvent(soldier);
            // A negative level would turn into a huge index here and fail the size check below.
            const auto level = static_cast<std::size_t>(soldier->soldierLevel);
            if (soldierBadgeIMG != nullptr && level < barracks->soldierColor.size())
            {
                soldierBadgeIMG->color = barracks->soldierColor[level];
            }
        }
    }
}

namespace
{
// The soldier in `tile` when a different soldier of its level is being dragged.
bool IsMergeCandidateUnderDrag(const Tiles& tile)
{
    // The cast gives null for an empty cell as well as for an item that is no soldier, so neither
    // counts.
    auto* soldier = dynamic_cast<Soldier*>(tile.itemInPlace);
    Dragger* dragger = DragManager::Get().dragger;
    if (soldier == nullptr || dragger == nullptr || !dragger->isDragging || dragger->soldierInDrag == nullptr)
    {
        return false;
    }
    return dragger->soldierInDrag != soldier && dragger->soldierInDrag->soldierLevel == soldier->soldierLevel;
}
} // namespace

void Tiles::OnPointerEnter(eng::PointerEventData&)
{
    if (IsMergeCandidateUnderDrag(*this) && tileImage != nullptr)
    {
        tileImage->sprite = Barracks::Get().howerTileImg;
    }
}

void Tiles::OnPointerExit(eng::PointerEventData&)
{
    // Back to the highlight, not the normal background, since the drag goes on and the cell is
    // still a candidate. After the drag ends the sprite is left alone.
    if (IsMergeCandidateUnderDrag(*this) && tileImage != nullptr)
    {
        tileImage->sprite = Barracks::Get().highLightTileImg;
    }
}

} // namespace game

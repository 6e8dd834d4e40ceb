/*
 * Takes a grid soldier through dragging, drops on cells, merging, swapping, sending to the
 * shooting range and selling. A drag moves a shared ghost picture while the soldier itself stays
 * in its cell, dimmed. The release is resolved to a tile, the trash or the range, and a refused
 * drop flies the ghost home. The isTraining flag and ownTile decide which outcomes are allowed. A
 * merge takes both soldiers off the barracks' map, slides them together, then gives their cell to
 * a soldier one level higher and returns the pair to the pools.
 */
#include "barracks/Soldier.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/DragManager.h"
#include "barracks/Dragger.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "barracks/Tiles.h"
#include "core/Const.h"
#include "core/GameManager.h"
#include "economy/Player.h"
#include "panels/NotificationPanelScript.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "targets/Target.h"
#include "targets/TargetManager.h"

#include <cstring>

namespace game
{

namespace
{
// The clip comes as a pointer to member, so it is read from the current AudioManager at the moment
// of playing.
void PlaySFX(const eng::AudioClipPtr AudioManager::*clip)
{
    AudioManager& audio = AudioManager::Get();
    audio.PlaySFX(audio.*clip);
}

// Prefers the rectangle the cell has cached and otherwise looks it up on the node. A null tile
// gives null, which the callers test for.
eng::RectTransform* RectOf(Tiles* tile)
{
    if (tile == nullptr)
    {
        return nullptr;
    }
    return tile->tileRectTransform != nullptr ? tile->tileRectTransform : eng::RectTransform::Of(tile->GetNode());
}
} // namespace

// ---- creation ----

void Soldier::Awake()
{
    Placeable::Awake();
    // A soldier also stands alone, in the marketing staging scene: no barracks, no player.
    if (const DragManager* drags = DragManager::TryGet())
    {
        dragger = drags->dragger;
    }
    // Null when there is no pool manager; a merge then does nothing, and selling skips the return
    // to the pool.
    poolInstance = ObjectPoolManager::TryGet();
    previousAnimationString = "Running";
    if (Barracks* barracks = Barracks::TryGet())
    {
        timeMultiplyerHandler =
            barracks->onTimeMultiplyerChange.Subscribe([this](float value) { Instance_onTimeMultiplyerChange(value); });
    }
    if (Player* player = Player::TryGet())
    {
        timeScaleHandler = player->onAdBoostTimeScaleChange.Subscribe([this](float value)
                                                                      { Instance_onAdBoostTimeScaleChange(value); });
    }
    SubscribeRangeEvents();
}

// The callbacks capture `this`, so their subscriptions must end no later than the soldier does.
void Soldier::OnDestroy()
{
    timeMultiplyerHandler.Reset();
    timeScaleHandler.Reset();
    UnsubscribeRangeEvents();
}

eng::Graphic* Soldier::PooledVisual()
{
    return visualImage;
}

// ---- look and touch ----

void Soldier::SetVisualAlpha(float alpha)
{
    if (visualImage != nullptr)
    {
        // Writes the whole colour, so a tint other than white is lost together with the old alpha.
        visualImage->color = eng::Color{1.0f, 1.0f, 1.0f, alpha};
    }
}

// Used to keep a soldier from being picked up while a swap, a merge or a returning ghost is under
// way.
void Soldier::SetTouch(bool on)
{
    if (colliderImage != nullptr)
    {
        colliderImage->raycastTarget = on;
    }
}

void Soldier::DoSpawnAnimation()
{
    if (visualRectTransform == nullptr)
    {
        return;
    }
    eng::Node& visual = visualRectTransform->GetNode();
    visual.localScale = eng::Vec3{0.0f, 0.0f, 0.0f};
    eng::Node* node = &visual;
    // If the tween is killed midway, the scale jumps to 1 instead of staying at, say, 0.4.
    eng::DOScale(*visualRectTransform, 1.0f, 0.2f)
        .SetEase(eng::Ease::OutBack)
        .OnKill([node] { node->localScale = eng::Vec3::One(); });
}

// ---- dragging ----

void Soldier::OnBeginDrag(eng::PointerEventData& eventData)
{
    if (dragger == nullptr)
    {
        return;
    }
    // A ghost still flying back for an earlier drop lands at once, so its soldier is whole again.
    if (dragger->draggerRectTransform != nullptr)
    {
        // ReturnGhost registers its tween under the dragger, which is how it is found here.
        // Completing it runs the landing callback, which restores the earlier soldier's touch and
        // alpha. That callback also hides the ghost, so this must come before Show(true) below.
        GetEngine().tweens.KillTweensOf(dragger, true);
    }
    dragger->soldierInDrag = this;
    dragger->isDragging = true;
    if (dragger->draggerRectTransform != nullptr && visualRectTransform != nullptr)
    {
        dragger->draggerRectTransform->sizeDelta = visualRectTransform->Size();
    }
    if (dragger->draggerImage != nullptr && visualImage != nullptr)
    {
        dragger->draggerImage->sprite = visualImage->sprite;
    }
    dragger->Show(true);
    MoveGhostTo(eventData.position);
    SetVisualAlpha(DIMMED_ALPHA);
    Barracks::Get().SetRelatedTileHighlightOn(this);
}

void Soldier::OnDrag(eng::PointerEventData& eventData)
{
    MoveGhostTo(eventData.position);
}

void Soldier::MoveGhostTo(eng::Vec2 screen)
{
    if (dragger == nullptr || dragger->draggerRectTransform == nullptr)
    {
        return;
    }
    eng::RectTransform& ghost = *dragger->draggerRectTransform;
    if (eng::Canvas* canvas = ghost.GetCanvas())
    {
        // Pointer events carry screen pixels, while the ghost is placed in canvas coordinates.
        const eng::Vec2 point = canvas->ScreenToCanvas(screen);
        globalMousePos = eng::Vec3{point.x, point.y, 0.0f};
        ghost.SetPosition(point);
    }
}

// Clears the drag state, then walks the pointer's hits in order and acts on the first one tagged
// as a tile or as the trash; other hits are passed over. With neither, the drop is tried on the
// range.
void Soldier::OnEndDrag(eng::PointerEventData& eventData)
{
    if (dragger != nullptr)
    {
        dragger->soldierInDrag = nullptr;
        dragger->isDragging = false;
    }
    Barracks::Get().SetRelatedTileHighlightOff(this);
    if (dragger != nullptr)
    {
        // Hidden before the drop is resolved, because a refusal shows the ghost again for its
        // flight home.
        dragger->Show(false);
    }
    for (const eng::RaycastResult& hit : GetEngine().pointer.RaycastAll(eventData.position))
    {
        if (hit.node == nullptr)
        {
            continue;
        }
        if (hit.node->tag == Const::TILESTAG)
        {
            // A tagged node without a Tiles component passes null, which MoveTile refuses.
            MoveTile(hit.node->GetComponent<Tiles>());
            return;
        }
        if (hit.node->tag == Const::UNIT_TRASH_TAG)
        {
            AskDelete();
            return;
        }
    }
    DropOnRange(eventData.position);
}

// A soldier already in training is refused and stays dimmed. Otherwise the release needs the
// training ground on and a y of at least half the screen height, 960 on a screen 1920 high. A
// single free spot under the pointer takes precedence over the stand's own choice. Returns the
// spot used, or null when the drop was refused.
SoldierSpot* Soldier::DropOnRange(eng::Vec2 screen)
{
    if (isTraining)
    {
        OnDragTrainingFail();
        return nullptr;
    }
    if (screen.y < GetEngine().ScreenSize().y * 0.5f || !Barracks::IsTrainingGroundOn())
    {
        OnDragNormalFail();
        return nullptr;
    }
    SoldierSpot* spot = SpotUnderPointer(screen);
    if (spot == nullptr)
    {
        spot = FirstFreeSpot();
    }
    if (spot == nullptr)
    {
        OnDragNormalFail();
        return nullptr;
    }
    SendToTrainingGround(spot);
    PlaySFX(&AudioManager::rangeDropSFX);
    return spot;
}

// A tap calls a training soldier back from the range; with the board in another state, or the
// soldier not training, it does nothing.
void Soldier::OnPointerClick(eng::PointerEventData& eventData)
{
    if (!isTraining || !Barracks::IsNormalBoardState())
    {
        return;
    }
    OnDragNormalFail();
    eventData.pointerDrag = nullptr;
    PullBackSoldier();
    if (dragger != nullptr)
    {
        dragger->soldierInDrag = nullptr;
        dragger->isDragging = false;
    }
    Barracks::Get().SetRelatedTileHighlightOff(this);
    if (dragger != nullptr)
    {
        // OnDragNormalFail may have shown the ghost for its flight. Hiding it here leaves the
        // landing callback to restore touch and full opacity without a visible ghost.
        dragger->Show(false);
    }
}

// ---- drops on a cell ----

void Soldier::MoveTile(Tiles* target)
{
    // Decides how a refusal ends: a training soldier stays dimmed, another one becomes opaque
    // again.
    const bool training = isTraining;
    auto refuse = [this, training] { training ? OnDragTrainingFail() : OnDragNormalFail(); };
    if (target == nullptr || ownTile == nullptr)
    {
        refuse();
        return;
    }
    // What the cell holds decides the outcome. An empty cell takes a soldier that is not training,
    // on a normal board; a box refuses. A soldier of another level swaps if neither of the two is
    // training. One of the same level merges, with the result standing in the target cell.
    Placeable* item = target->ItemInPlace();
    if (item == nullptr)
    {
        if (training || !Barracks::IsNormalBoardState())
        {
            refuse();
            return;
        }
        SetVisualAlpha(1.0f);
        ownTile->SetItemInPlace(nullptr);
        target->SetItemInPlace(this);
        return;
    }
    auto* other = dynamic_cast<Soldier*>(item);
    if (other == nullptr)
    {
        refuse(); // a gift or free box
        return;
    }
    if (other->soldierLevel != soldierLevel)
    {
        if (training)
        {
            OnDragTrainingFail();
        }
        else if (other->isTraining)
        {
            OnDragNormalFail();
        }
        else
        {
            Swap(other);
        }
        return;
    }
    // A training soldier dropped back on its own cell stays dimmed: it is still on the range.
    if (other == this || soldierLevel + 1 >= SoldierTemplateCount())
    {
        // With 10 templates the level indexes run from 0 to 9, so two soldiers of level 9 cannot
        // merge: 9 + 1 reaches the count.
        refuse();
        return;
    }
    if (other->isTraining)
    {
        // Both soldiers are called back before the merge, since it ends by handing them to the
        // pools.
        other->PullBackSoldier();
    }
    if (isTraining)
    {
        PullBackSoldier();
    }
    LevelUpSoldier(this, other);
}

int Soldier::SoldierTemplateCount() const
{
    return Barracks::Get().SoldierTemplateCount();
}

// This soldier jumps into the target cell at once, while the other slides to the cell this one
// left. The two tiles learn of their new items when the slide completes, so both soldiers refuse
// touch until then.
void Soldier::Swap(Soldier* other)
{
    Tiles* oldTile = ownTile;
    Tiles* targetTile = other->ownTile;
    eng::RectTransform* otherRect = other->colliderRectTransform;
    eng::RectTransform* oldRect = RectOf(oldTile);
    if (targetTile == nullptr || otherRect == nullptr || oldRect == nullptr || colliderRectTransform == nullptr)
    {
        OnDragNormalFail();
        return;
    }
    SetTouch(false);
    other->SetTouch(false);
    SetVisualAlpha(1.0f);
    eng::Node* parking = Barracks::Get().swapper;
    // Lifted out of its cell with its position kept, so the slide starts from where the soldier is
    // seen.
    otherRect->SetParent(parking != nullptr ? *parking : GetEngine().Root(), true);
    colliderRectTransform->SetParent(targetTile->GetNode(), false);
    colliderRectTransform->anchoredPosition = {0.0f, 0.0f};
    Soldier* self = this;
    // SetSpeedBased makes RETURN_SPEED a speed and not a duration: at 3000 units per second, a
    // distance of 600 would take 0.2 s.
    GetEngine()
        .tweens
        .To<eng::Vec2>([otherRect] { return otherRect->Position(); },
                       [otherRect](eng::Vec2 p) { otherRect->SetPosition(p); }, oldRect->Position(), RETURN_SPEED,
                       &other->GetNode())
        .SetSpeedBased()
        .SetEase(eng::Ease::Linear)
        .SetLink(&other->GetNode())
        .OnComplete(
            [self, other, oldTile, targetTile]
            {
                self->SetTouch(true);
                other->SetTouch(true);
                oldTile->SetItemInPlace(other);
                targetTile->SetItemInPlace(self);
            });
}

// ---- fail returns ----

void Soldier::OnDragNormalFail()
{
    ReturnGhost(1.0f);
}

void Soldier::OnDragTrainingFail()
{
    ReturnGhost(DIMMED_ALPHA);
}

// Flies the shared ghost from its present position to the soldier's cell, then restores the
// soldier's touch and sets its final alpha. Without a ghost or a cell the landing step runs at
// once, so touch is not left switched off.
void Soldier::ReturnGhost(float endAlpha)
{
    SetTouch(false);
    eng::RectTransform* cell = RectOf(ownTile);
    Dragger* ghost = dragger;
    Soldier* self = this;
    auto land = [self, ghost, endAlpha]
    {
        self->SetTouch(true);
        self->SetVisualAlpha(endAlpha);
        if (ghost != nullptr)
        {
            ghost->Show(false);
        }
    };
    // The ghost pointer is tested first, as the landing step accepts a null ghost but the flight
    // does not.
    if (ghost == nullptr || ghost->draggerRectTransform == nullptr || cell == nullptr)
    {
        land();
        return;
    }
    ghost->Show(true);
    eng::RectTransform* rect = ghost->draggerRectTransform;
    GetEngine()
        .tweens
        .To<eng::Vec2>([rect] { return rect->Position(); }, [rect](eng::Vec2 p) { rect->SetPosition(p); },
                       cell->Position(), RETURN_SPEED, ghost)
        .SetSpeedBased()
        .SetEase(eng::Ease::Linear)
        .SetLink(&GetNode())
        .OnComplete(land);
}

// ---- merging ----

void Soldier::LevelUpSoldier(Soldier* s1, Soldier* s2)
{
    Barracks* barracks = Barracks::TryGet();
    if (s1 == nullptr || s2 == nullptr || barracks == nullptr || poolInstance == nullptr ||
        s1->soldierLevel != s2->soldierLevel || s1->soldierLevel + 1 >= SoldierTemplateCount() ||
        s2->ownTile == nullptr)
    {
        return;
    }
    // Both leave the map before the higher soldier is spawned; FinishMerge adds that one once the
    // animation is over.
    barracks->RemoveSoldierFromMap(s1);
    barracks->RemoveSoldierFromMap(s2);
    Soldier* s3 = barracks->SpawnSoldier(s1->soldierLevel + 1, &s2->ownTile->GetNode());
    if (s3 == nullptr)
    {
        return;
    }
    // With newSoldierIndex at 5, a result of level 5 or more raises the event and one of level 4
    // does not. It is raised before the animation plays.
    if (s3->soldierLevel >= barracks->newSoldierIndex)
    {
        barracks->RaiseNewSoldierTypeEvent(s3);
    }
    // The result already exists under the cell, so it stays hidden until FinishMerge to keep it
    // from showing beneath the merging pair.
    s3->ShowImages(false);
    MergeAnimation(s1, s2, [s1, s2, s3] { FinishMerge(s1, s2, s3); });
}

// Switches the drawing of both images and leaves the node's active state alone.
void Soldier::ShowImages(bool shown)
{
    if (visualImage != nullptr)
    {
        visualImage->SetEnabled(shown);
    }
    if (colliderImage != nullptr)
    {
        colliderImage->SetEnabled(shown);
    }
}

// Moves s1 into s2's cell and slides the two together from either side. `finish` runs when s1's
// slide completes, or at once if a rectangle or the cell is missing.
void Soldier::MergeAnimation(Soldier* s1, Soldier* s2, std::function<void()> finish)
{
    if (s1->ownTile != nullptr && s1->ownTile->soldierLevelBadge != nullptr)
    {
        s1->ownTile->soldierLevelBadge->SetActive(false);
    }
    s1->SetTouch(false);
    s2->SetTouch(false);
    eng::RectTransform* r1 = s1->colliderRectTransform;
    eng::RectTransform* r2 = s2->colliderRectTransform;
    if (r1 == nullptr || r2 == nullptr || s2->ownTile == nullptr)
    {
        finish();
        return;
    }
    r1->SetParent(s2->ownTile->GetNode(), false);
    r1->anchoredPosition = {-MERGE_OFFSET, 0.0f};
    r2->anchoredPosition = {MERGE_OFFSET, 0.0f};
    s1->SetVisualAlpha(1.0f);
    // Both slides take MERGE_DURATION, so the completion of one serves for the pair.
    eng::DOAnchorPosX(*r2, 0.0f, MERGE_DURATION);
    eng::DOAnchorPosX(*r1, 0.0f, MERGE_DURATION)
        .OnComplete(
            [s1, s2, finish = std::move(finish)]
            {
                s1->SetTouch(true);
                s2->SetTouch(true);
                finish();
            });
}

void Soldier::FinishMerge(Soldier* s1, Soldier* s2, Soldier* s3)
{
    ObjectPoolManager* pools = s1->poolInstance;
    Barracks* barracks = Barracks::TryGet();
    if (pools == nullptr || barracks == nullptr)
    {
        return;
    }
    s1->ReturnModel();
    s2->ReturnModel();
    // Kept in a local because s2's ownTile is cleared before the cell receives its new item.
    Tiles* cell = s2->ownTile;
    if (s1->ownTile != nullptr)
    {
        s1->ownTile->SetItemInPlace(nullptr);
    }
    pools->PoolSoldierUI(s1->soldierLevel, s1->GetNode());
    if (eng::RectTransform* rect = RectOf(cell))
    {
        s3->ResizeItem(rect->Size().x, rect->Size().y);
    }
    // Cut before the cell changes hands, so s2 goes to the pool without a link to a cell that now
    // belongs to s3.
    s2->ownTile = nullptr;
    cell->SetItemInPlace(s3);
    s3->ShowImages(true);
    if (s3->maskIMG != nullptr)
    {
        // The mask starts opaque white and fades within a quarter of a second, a flash over the
        // new soldier.
        s3->maskIMG->color = eng::Color::White();
        eng::DOFade(*s3->maskIMG, 0.0f, 0.25f);
        barracks->ShowMergeBurst(*cell);
    }
    // Experience grows by the result's level index: two soldiers of level 2 become one of level 3
    // and add 3.
    Player::Get().SetPlayerCurrentExp(Player::Get().PlayerCurrentExp() + s3->soldierLevel);
    barracks->AddSoldierToMap(s3);
    pools->PoolSoldierUI(s2->soldierLevel, s2->GetNode());
    if (Barracks::IsTutorialOn())
    {
        barracks->tutorialMerge = true;
    }
    PlaySFX(&AudioManager::mergeSFX);
}

// Tweens are killed before the model is parked, so none goes on moving it in the pool. The link is
// cleared last, because pooling still needs it; a repeated call then finds nothing to return.
void Soldier::ReturnModel()
{
    if (spawned3DPrefab == nullptr)
    {
        return;
    }
    eng::DOKill(*spawned3DPrefab);
    if (poolInstance != nullptr)
    {
        poolInstance->Pool3DSoldier(soldierLevel, *spawned3DPrefab);
    }
    SetSpawned3DPrefab(nullptr);
}

// Upgrades the soldier in its cell without a partner, an animation or experience. Both the
// upgraded and the highest-level outcome add a soldier to the barracks' map, and nothing here
// takes this one off it.
void Soldier::LevelUpSoldier()
{
    Barracks* barracks = Barracks::TryGet();
    if (barracks == nullptr || ownTile == nullptr)
    {
        return;
    }
    Tiles* cell = ownTile;
    Soldier* next = soldierLevel + 1 < SoldierTemplateCount()
                        ? barracks->SpawnSoldier(soldierLevel + 1, &cell->GetNode())
                        : nullptr;
    if (next == nullptr)
    {
        // Already the highest level: the soldier stays as it is.
        barracks->AddSoldierToMap(this);
        return;
    }
    if (eng::RectTransform* rect = RectOf(cell))
    {
        next->ResizeItem(rect->Size().x, rect->Size().y);
    }
    ownTile = nullptr;
    cell->SetItemInPlace(next);
    barracks->AddSoldierToMap(next);
    if (poolInstance != nullptr)
    {
        poolInstance->PoolSoldierUI(soldierLevel, GetNode());
    }
}

// ---- delete ----

void Soldier::SellThisUnit()
{
    // Called back while the soldier still has its cell and its model, which are given up below.
    if (isTraining)
    {
        PullBackSoldier();
    }
    ReturnModel();
    Barracks::Get().RemoveSoldierFromMap(this);
    if (ownTile != nullptr)
    {
        ownTile->SetItemInPlace(nullptr);
    }
    if (poolInstance != nullptr)
    {
        // Comes last, after the model, the map and the cell have been dealt with, because a later
        // spawn may reuse this object.
        poolInstance->PoolSoldierUI(soldierLevel, GetNode());
    }
}

// The 3D model, its animation and its aim live in SoldierFiring.cpp.

} // namespace game

// ---- the range: spots, targets and the 3D model's animation ----
// These reach the shooting stand, the target manager, the physics ray cast and the delete
// confirmation; each answers "none" until its part is in the scene.

namespace game
{

namespace
{
// The camera that shows the range under a screen point: the game's main camera, or else the first
// camera drawing that point.
const eng::Camera* RangeCamera(eng::Engine& engine, eng::Vec2 screen)
{
    if (GameManager::Get().mainCamera != nullptr)
    {
        if (auto* camera = GameManager::Get().mainCamera->GetComponent<eng::Camera>())
        {
            return camera;
        }
    }
    for (const eng::Camera* camera : eng::Camera::CamerasInDrawOrder(engine.Root()))
    {
        // A camera with a target texture draws into that texture and not onto the screen, so it is
        // passed over.
        if (camera->targetTexture.empty() && camera->ContainsScreenPoint(screen))
        {
            return camera;
        }
    }
    return nullptr;
}

} // namespace

SoldierSpot* Soldier::SpotUnderPointer(eng::Vec2 screen) const
{
    const eng::Camera* camera = RangeCamera(GetEngine(), screen);
    if (camera == nullptr)
    {
        return nullptr;
    }
    // From the far clip plane back towards the near one, so everything on the line is met.
    const eng::Vec3 nearPoint = camera->ScreenToWorldPoint({screen.x, screen.y, camera->nearClipPlane});
    const eng::Vec3 farPoint = camera->ScreenToWorldPoint({screen.x, screen.y, camera->farClipPlane});
    const std::vector<eng::RaycastHit> hits =
        GetEngine().physics.RaycastAll(farPoint, nearPoint - farPoint, RANGE_RAY_LENGTH, Const::SHOOTING_RANGE_LAYER);
    // A release over exactly one free spot picks it; anything else leaves the choice to the stand.
    SoldierSpot* found = nullptr;
    int freeSpots = 0;
    for (const eng::RaycastHit& hit : hits)
    {
        SoldierSpot* spot = SoldierSpot::Owning(hit.node);
        // Comparing with `found` counts repeated hits on one spot once. Hits A, A give 1 and pick
        // A; hits A, B, A give 3, which is still not 1, so the answer stays null.
        if (spot != nullptr && !spot->isTaken && spot != found)
        {
            found = spot;
            ++freeSpots;
        }
    }
    return freeSpots == 1 ? found : nullptr;
}

SoldierSpot* Soldier::FirstFreeSpot() const
{
    return SoldierStand::Get().SetSoldierToEmptyStand();
}

// Leaves the decision to the notification panel; with no panel the drop counts as refused and the
// ghost flies home.
void Soldier::AskDelete()
{
    if (GameManager::Get().notification != nullptr)
    {
        GameManager::Get().notification->ShowDelete(this);
        return;
    }
    OnDragNormalFail();
}

// Does nothing without a target manager or when already subscribed, so it can be called again
// later. Testing one handler is enough, as both are set and reset together. The two events lead to
// the same reaction.
void Soldier::SubscribeRangeEvents()
{
    TargetManager* manager = TargetManager::TryGet();
    if (manager != nullptr && !targetRespawnHandler.Active())
    {
        targetRespawnHandler = manager->onNewTargetRespawn.Subscribe([this] { Instance_targetRespawn(); });
        targetAvailableHandler = manager->onTargetAvailable.Subscribe([this] { Instance_targetRespawn(); });
    }
}

void Soldier::UnsubscribeRangeEvents()
{
    targetRespawnHandler.Reset();
    targetAvailableHandler.Reset();
}

} // namespace game

namespace game
{
// Undoes what earlier use can leave on a soldier: images hidden for a merge, touch switched off, a
// dimmed picture, or a scale below 1 from the spawn animation.
void Soldier::ShowImagesForUse()
{
    ShowImages(true);
    SetTouch(true);
    SetVisualAlpha(1.0f);
    if (visualRectTransform != nullptr)
    {
        visualRectTransform->GetNode().localScale = eng::Vec3::One();
    }
}
} // namespace game

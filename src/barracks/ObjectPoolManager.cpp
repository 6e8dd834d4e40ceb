/*
 * Lends out soldiers, models, boxes, targets, bullets and effects and takes them back for reuse. A
 * spawn looks for a switched-off member in the list of its kind and builds a new object from a
 * template when none is free; switching the object on marks it as taken. A return adds the object
 * to its list if absent and hides it, usually under a holder node. Bullets and tournament tap
 * effects come back through a queue of timed returns that a routine checks once a frame.
 * Initialize must run before soldiers and 3D models can be spawned, as it makes their level lists.
 */
#include "barracks/ObjectPoolManager.h"

#include "barracks/PoolHooks.h"
#include "platform/Engine.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cstdio>

namespace game
{

// ---- Start-up and life cycle -------------------------------------------------------------------

void ObjectPoolManager::Awake()
{
    Manager::Awake();
    if (OwnsInstance())
    {
        // Pooled objects are never destroyed by the pools, but a bullet may destroy itself (a timed
        // explosion) and a parent may take parked objects with it: forget such members at once.
        destroyedHandler = GetEngine().onNodeDestroyed.Subscribe([this](eng::Node* node) { OnNodeDestroyed(node); });
    }
}

void ObjectPoolManager::OnEnable()
{
    // Routines end when their node is switched off; timed returns resume when it is back on.
    if (OwnsInstance())
    {
        // The queue is kept apart from the routine, so returns that fell due while the node was
        // off are carried out on the new routine's first pass.
        timedReturns = StartRoutine(TimedReturns());
    }
}

void ObjectPoolManager::OnDestroy()
{
    destroyedHandler.Reset();
}

void ObjectPoolManager::Initialize()
{
    // A second run would push the level lists again, and a list's index must stay equal to its
    // level.
    if (initialized)
    {
        return;
    }
    initialized = true;
    soldier3DPoolList.reserve(soldier3DPrefabs.size());
    for (std::size_t i = 0; i < soldier3DPrefabs.size(); ++i)
    {
        int level = static_cast<int>(i);
        soldier3DPoolList.push_back({level, {}});
        // The level's list must be pushed first, since Spawn3DSoldier looks it up: for level 2
        // there are now 3 lists, so LevelList accepts it. The new list is empty, so a model is
        // built and pooled as a spare.
        if (eng::Node* model = Spawn3DSoldier(level))
        {
            Pool3DSoldier(level, *model);
        }
    }
    soldierUIPoolList.reserve(soldierPrefabs.size());
    for (std::size_t i = 0; i < soldierPrefabs.size(); ++i)
    {
        soldierUIPoolList.push_back({static_cast<int>(i), {}});
    }
}

// ---- Grid soldiers and 3D models ----------------------------------------------------------------

eng::Node* ObjectPoolManager::SpawnSoldierUI(int level, eng::Node* parent)
{
    // Null before Initialize has made the lists, and for a negative or too high level.
    LevelPool<eng::Node>* list = LevelList(soldierUIPoolList, level);
    if (list == nullptr)
    {
        std::fprintf(stderr, "ObjectPoolManager: no grid soldier of level %d\n", level);
        return nullptr;
    }
    if (auto* free = list->objects.FirstFree())
    {
        // A reused soldier comes back under the root; `parent` counts only for a newly built one,
        // so callers cannot rely on it for placement.
        Detach(*free->node);
        free->node->SetActive(true);
        return free->node;
    }
    return Instantiate(soldierPrefabs[static_cast<std::size_t>(level)], parent, "grid soldier");
}

void ObjectPoolManager::PoolSoldierUI(int level, eng::Node& soldier)
{
    // The caller must pass the level the soldier was spawned at: the list alone decides as which
    // level it is handed out again.
    if (LevelPool<eng::Node>* list = LevelList(soldierUIPoolList, level))
    {
        list->objects.AddIfAbsent(soldier, soldier);
    }
    else
    {
        std::fprintf(stderr, "ObjectPoolManager: grid soldier returned at unknown level %d\n", level);
    }
    if (auto* hook = soldier.GetComponent<PooledSoldierUI>())
    {
        if (eng::Graphic* visual = hook->PooledVisual())
        {
            // The picture's own tweens (colour, fade) and those of its node (scale, move).
            GetEngine().tweens.KillTweensOf(visual);
            StopTweens(visual->GetNode());
            // A killed colour or fade tween leaves the picture at whatever tint it had reached, so
            // the next user gets plain white.
            visual->color = eng::Color::White();
        }
    }
    Park(soldier, parentUIPoolTransform);
    soldier.SetActive(false);
}

eng::Node* ObjectPoolManager::Spawn3DSoldier(int level)
{
    LevelPool<eng::Node>* list = LevelList(soldier3DPoolList, level);
    if (list == nullptr || static_cast<std::size_t>(level) >= soldier3DPrefabs.size())
    {
        std::fprintf(stderr, "ObjectPoolManager: no 3D soldier of level %d\n", level);
        return nullptr;
    }
    if (auto* free = list->objects.FirstFree())
    {
        // Keep the node itself: Remove below erases the member that `free` points at.
        eng::Node* model = free->node;
        Detach(*model);
        model->SetActive(true);
        // A lent model leaves its list, so only its own level can ever take it back.
        list->objects.Remove(*model);
        return model;
    }
    return Instantiate(soldier3DPrefabs[static_cast<std::size_t>(level)], nullptr, "3D soldier");
}

void ObjectPoolManager::Pool3DSoldier(int level, eng::Node& model)
{
    if (LevelPool<eng::Node>* list = LevelList(soldier3DPoolList, level))
    {
        list->objects.AddIfAbsent(model, model);
    }
    else
    {
        std::fprintf(stderr, "ObjectPoolManager: 3D soldier returned at unknown level %d\n", level);
    }
    StopTweens(model);
    model.localRotation = eng::Quat::Identity();
    Park(model, parent3DPoolTransform);
    model.SetActive(false);
}

// ---- Boxes and special targets ------------------------------------------------------------------

eng::Node* ObjectPoolManager::SpawnGiftBox(eng::Node* parent)
{
    if (auto* free = giftBoxPoolList.FirstFree())
    {
        Detach(*free->node);
        free->node->SetActive(true);
        return free->node;
    }
    return Instantiate(giftPrefab, parent, "gift box");
}

// Serves new and reused boxes alike: AddIfAbsent leaves a known box at its place in the list, and
// switching it off is what makes it free again.
void ObjectPoolManager::PoolGiftBox(eng::Node& box)
{
    giftBoxPoolList.AddIfAbsent(box, box);
    Park(box, parentUIPoolTransform);
    box.SetActive(false);
}

eng::Node* ObjectPoolManager::SpawnFreeBox(int level, eng::Node* parent)
{
    eng::Node* box = nullptr;
    if (auto* free = freeBoxPoolList.FirstFree())
    {
        box = free->node;
        Detach(*box);
    }
    else
    {
        box = Instantiate(freeBoxPrefab, parent, "free box");
    }
    if (box == nullptr)
    {
        return nullptr;
    }
    // Both paths meet here, so a reused box loses its former level and a new one gets its first,
    // before the box is switched on.
    if (auto* hook = box->GetComponent<PooledFreeBox>())
    {
        hook->SetFreeBoxLevel(level);
    }
    box->SetActive(true);
    return box;
}

void ObjectPoolManager::PoolFreeBox(eng::Node& box)
{
    freeBoxPoolList.AddIfAbsent(box, box);
    Park(box, parentUIPoolTransform);
    box.SetActive(false);
}

eng::Node* ObjectPoolManager::SpawnSpecialTarget(eng::Vec3 position, bool isUI)
{
    if (auto* free = specialTargetList.FirstFree())
    {
        eng::Node* target = free->node;
        Detach(*target);
        target->localPosition = position;
        target->SetActive(true);
        if (auto* hook = target->GetComponent<PooledSpecialTarget>())
        {
            hook->Initialize(isUI);
            if (eng::Node* visuals = hook->PooledVisuals())
            {
                // The visuals have their own active flag, which may have been left off in the last
                // use; switching on the target alone would not show them.
                visuals->SetActive(true);
            }
        }
        return target;
    }
    eng::Node* target = Instantiate(specialTargetPrefab, nullptr, "special target");
    if (target == nullptr)
    {
        return nullptr;
    }
    target->localPosition = position;
    target->localRotation = eng::Quat::Identity();
    if (auto* hook = target->GetComponent<PooledSpecialTarget>())
    {
        hook->Initialize(isUI);
    }
    return target;
}

void ObjectPoolManager::PoolSpecialTarget(eng::Node& target)
{
    specialTargetList.AddIfAbsent(target, target);
    StopTweens(target);
    Park(target, parent3DPoolTransform);
    target.SetActive(false);
}

// ---- Bullets, muzzle flashes and impacts --------------------------------------------------------

PooledProjectile* ObjectPoolManager::SpawnSoldierBullet(int level, int damage, const Prefab& bulletPrefab,
                                                        const Prefab& impactPrefab, float /*deathTimer*/)
{
    // Bullets of all levels share one list, so the level has to match: a free level 3 bullet is
    // passed over when level 5 is asked for.
    auto sameLevel = [level](const PooledProjectile& p) { return p.level == level; };
    if (auto* free = bulletExplosionPool.FirstFree(sameLevel))
    {
        PooledProjectile& bullet = *free->item;
        // A return still pending from the bullet's last flight must not pull it out of this one.
        CancelPending(*free->node);
        // Position, impact and damage are renewed while the bullet is still off, so it does not
        // wake with the last flight's values. Placing it is up to the caller.
        ResetBulletMotion(bullet);
        // Only the address is kept: the caller's template must outlive the bullet's use of it.
        bullet.impactPrefab = &impactPrefab;
        bullet.SetDamageValue(damage);
        Detach(*free->node);
        free->node->SetActive(true);
        return &bullet;
    }
    eng::Node* node = Instantiate(bulletPrefab, nullptr, "bullet");
    if (node == nullptr)
    {
        return nullptr;
    }
    auto* bullet = node->GetComponent<PooledProjectile>();
    if (bullet == nullptr)
    {
        std::fprintf(stderr, "ObjectPoolManager: bullet template \"%s\" has no projectile\n", node->name.c_str());
        return nullptr;
    }
    // Once the bullet is back in the shared list, sameLevel finds it by this value.
    bullet->level = level;
    bullet->SetDamageValue(damage);
    bullet->impactPrefab = &impactPrefab;
    return bullet;
}

// Queues the return even for a delay of zero; the bullet stays in use until RunDueReturns hands it
// to ParkBullet in a later frame.
void ObjectPoolManager::PoolSoldierBullet(PooledProjectile& projectile, float delay)
{
    AskReturn(projectile.GetNode(), &projectile, delay);
}

// Ends the flight at once, without the queue. The bullet is switched off before it is moved, so
// its jump to the origin is not seen.
void ObjectPoolManager::ParkBullet(PooledProjectile& projectile)
{
    eng::Node& node = projectile.GetNode();
    bulletExplosionPool.AddIfAbsent(node, projectile);
    node.SetActive(false);
    ResetBulletMotion(projectile);
    Park(node, bulletParentTransform);
}

void ObjectPoolManager::ResetBulletMotion(PooledProjectile& projectile)
{
    eng::Node& node = projectile.GetNode();
    node.SetPosition(eng::Vec3::Zero());
    node.SetRotation(eng::Quat::Identity());
    // Linear and angular velocity are zeroed here as well once bullets carry a rigid body.
}

PooledEffect* ObjectPoolManager::SpawnMuzzleFX(int level, const eng::Node& spawnPos, const Prefab& muzzleFXPrefab)
{
    auto sameLevel = [level](const PooledEffect& e) { return e.level == level; };
    if (auto* free = muzzlePool.FirstFree(sameLevel))
    {
        Detach(*free->node);
        free->node->SetPosition(spawnPos.Position());
        free->node->SetRotation(spawnPos.Rotation());
        free->node->SetActive(true);
        return free->item;
    }
    eng::Node* node = Instantiate(muzzleFXPrefab, nullptr, "muzzle flash");
    if (node == nullptr)
    {
        return nullptr;
    }
    node->localPosition = spawnPos.Position();
    node->localRotation = eng::Quat::Identity();
    auto* effect = node->GetComponent<PooledEffect>();
    if (effect == nullptr)
    {
        std::fprintf(stderr, "ObjectPoolManager: muzzle template \"%s\" has no effect\n", node->name.c_str());
        return nullptr;
    }
    // PoolMuzzleFX puts all levels into one list, so without this stamp a later sameLevel search
    // could not tell them apart.
    effect->level = level;
    return effect;
}

void ObjectPoolManager::PoolMuzzleFX(PooledEffect& muzzle)
{
    eng::Node& node = muzzle.GetNode();
    muzzlePool.AddIfAbsent(node, muzzle);
    Park(node, bulletParentMuzzlePool);
    node.SetActive(false);
}

PooledEffect* ObjectPoolManager::SpawnImpactFX(int level, eng::Vec3 position, const Prefab& impactPrefab,
                                               eng::Quat rotation)
{
    auto sameLevel = [level](const PooledEffect& e) { return e.level == level; };
    if (auto* free = bulletImpactPool.FirstFree(sameLevel))
    {
        Detach(*free->node);
        free->node->SetPosition(position);
        // A reused impact faces its new hit as a fresh one does, not the surface it last hit.
        free->node->SetRotation(rotation);
        free->node->SetActive(true);
        return free->item;
    }
    eng::Node* node = Instantiate(impactPrefab, nullptr, "impact");
    if (node == nullptr)
    {
        return nullptr;
    }
    node->localPosition = position;
    node->localRotation = rotation;
    auto* effect = node->GetComponent<PooledEffect>();
    if (effect == nullptr)
    {
        std::fprintf(stderr, "ObjectPoolManager: impact template \"%s\" has no effect\n", node->name.c_str());
        return nullptr;
    }
    effect->level = level;
    return effect;
}

void ObjectPoolManager::PoolImpactFX(PooledEffect& impact)
{
    eng::Node& node = impact.GetNode();
    bulletImpactPool.AddIfAbsent(node, impact);
    Park(node, bulletParentImpactPool);
    node.SetActive(false);
}

// ---- Income texts and tap effects ---------------------------------------------------------------

eng::Node* ObjectPoolManager::SpawnIncomeText(const std::string& text, eng::Vec3 position, float scale)
{
    // No labels are given out during a tournament, so callers must accept null here as well as for
    // an empty template.
    if (IsTournamentOn())
    {
        return nullptr;
    }
    eng::Node* label = nullptr;
    if (auto* free = incomeTextPool.FirstFree())
    {
        label = free->node;
        // PoolIncomeText reset the scale to one, so the wanted scale is applied on each reuse.
        label->localScale = {scale, scale, scale};
        Detach(*label);
        label->SetPosition(position);
        label->SetActive(true);
    }
    else
    {
        label = Instantiate(incomeTextPrefab, nullptr, "income text");
        if (label == nullptr)
        {
            return nullptr;
        }
        label->localPosition = position;
        label->localScale = {scale, scale, scale};
    }
    if (auto* hook = label->GetComponent<PooledIncomeText>())
    {
        hook->PopulateIncomeData(text);
    }
    return label;
}

void ObjectPoolManager::PoolIncomeText(eng::Node& incomeText)
{
    incomeTextPool.AddIfAbsent(incomeText, incomeText);
    incomeText.localScale = eng::Vec3::One();
    incomeText.SetActive(false);
    Park(incomeText, parentIncomePoolTransform);
}

// Shows a tap effect under `parent` and queues its return itself, so the caller has nothing to
// give back.
eng::Node* ObjectPoolManager::SpawnTournamentTapVFX(eng::Vec3 position, eng::Node& parent)
{
    eng::Node* vfx = nullptr;
    if (auto* free = tournamentTapVFXPool.FirstFree())
    {
        vfx = free->node;
        // An old return still queued for this node would switch the effect off early, as AskReturn
        // keeps the earlier of two due times.
        CancelPending(*vfx);
        vfx->SetParent(parent);
        vfx->SetPosition(position);
        vfx->SetActive(true);
    }
    else
    {
        vfx = Instantiate(tournamentTapVFXPrefab, &parent, "tournament tap effect");
        if (vfx == nullptr)
        {
            return nullptr;
        }
        vfx->SetPosition(position);
    }
    // The null bullet makes RunDueReturns take its tap effect branch.
    AskReturn(*vfx, nullptr, TOURNAMENT_TAP_VFX_DURATION);
    return vfx;
}

// Shows the effect at the origin of `parent`. No return is queued here, so PoolTapSpecialTargetVFX
// has to be called to give it back.
eng::Node* ObjectPoolManager::SpawnTapSpecialTargetVFX(eng::Node& parent)
{
    if (auto* free = specialCoinVFXPool.FirstFree())
    {
        eng::Node* vfx = free->node;
        vfx->SetParent(parent);
        vfx->localPosition = eng::Vec3::Zero();
        vfx->SetActive(true);
        return vfx;
    }
    eng::Node* vfx = Instantiate(tapSpecialCoinVFXPrefab, &parent, "special target tap effect");
    if (vfx != nullptr)
    {
        vfx->localPosition = eng::Vec3::Zero();
    }
    return vfx;
}

void ObjectPoolManager::PoolTapSpecialTargetVFX(eng::Node& vfx)
{
    specialCoinVFXPool.AddIfAbsent(vfx, vfx);
    vfx.SetActive(false);
    Park(vfx, parent3DPoolTransform);
}

// ---- Helpers ------------------------------------------------------------------------------------

eng::Node& ObjectPoolManager::Root() const
{
    return GetEngine().Root();
}

eng::Node* ObjectPoolManager::Instantiate(const Prefab& prefab, eng::Node* parent, const char* what)
{
    if (!prefab)
    {
        std::fprintf(stderr, "ObjectPoolManager: no %s template\n", what);
        return nullptr;
    }
    return &prefab(parent != nullptr ? *parent : Root());
}

void ObjectPoolManager::Detach(eng::Node& node)
{
    if (node.Parent() != &Root())
    {
        node.SetParent(Root(), true);
    }
}

// Holders are optional: with none set, or once OnNodeDestroyed has cleared it, the root takes the
// object.
void ObjectPoolManager::Park(eng::Node& node, eng::Node* parent)
{
    eng::Node& target = parent != nullptr ? *parent : Root();
    if (node.Parent() != &target)
    {
        node.SetParent(target, true);
    }
}

// Reaches the tweens registered on the node itself; those on a component, such as a Graphic, have
// to be killed through that component's pointer, as PoolSoldierUI does.
void ObjectPoolManager::StopTweens(eng::Node& node)
{
    GetEngine().tweens.KillTweensOf(&node);
}

LevelPool<eng::Node>* ObjectPoolManager::LevelList(std::vector<LevelPool<eng::Node>>& lists, int level)
{
    // Level and index agree because Initialize pushes list i for level i. With 5 lists, levels 0
    // to 4 pass, while -1 and 5 give null.
    if (level < 0 || static_cast<std::size_t>(level) >= lists.size())
    {
        return nullptr;
    }
    return &lists[static_cast<std::size_t>(level)];
}

// ---- Timed returns ------------------------------------------------------------------------------

void ObjectPoolManager::AskReturn(eng::Node& node, PooledProjectile* bullet, float delay)
{
    const eng::Time& time = GetEngine().time;
    double due = time.time + static_cast<double>(std::max(delay, 0.0f));
    // A node has at most one entry. If it is due at 12.0, asking again for 11.0 moves it to 11.0,
    // while asking for 13.0 leaves it at 12.0.
    if (PendingReturn* pending = FindPending(node))
    {
        // Whichever return comes first parks the object; a later one would find it parked already.
        pending->due = std::min(pending->due, due);
        return;
    }
    pendingReturns.push_back({&node, bullet, due, time.frameCount});
}

eng::Routine ObjectPoolManager::TimedReturns()
{
    for (;;)
    {
        co_await eng::WaitFrame();
        RunDueReturns();
    }
}

void ObjectPoolManager::RunDueReturns()
{
    // Game time as timed waits read it: due on the first later frame whose time has reached it.
    constexpr double TIME_EPSILON = 1e-7;
    const eng::Time& time = GetEngine().time;
    std::size_t i = 0;
    while (i < pendingReturns.size())
    {
        // A copy, because after the erase below a reference would no longer show this entry.
        PendingReturn pending = pendingReturns[i];
        // The frame test holds back entries asked for in this same frame, including those added
        // while this loop parks others. The epsilon absorbs rounding: with due at 2.5, a frame at
        // 2.49999995 counts as reached, one at 2.4999 does not.
        if (pending.askedOnFrame >= time.frameCount || time.time + TIME_EPSILON < pending.due)
        {
            // Step on only past an entry that stays; after an erase the next entry has moved into
            // index i.
            ++i;
            continue;
        }
        // Out of the list before parking: hiding an object may ask for other returns.
        pendingReturns.erase(pendingReturns.begin() + static_cast<std::ptrdiff_t>(i));
        if (pending.bullet != nullptr)
        {
            ParkBullet(*pending.bullet);
        }
        else
        {
            // A tap effect is only hidden and stays under its last parent. Should that parent take
            // it along when destroyed, OnNodeDestroyed drops it from the list.
            tournamentTapVFXPool.AddIfAbsent(*pending.node, *pending.node);
            pending.node->SetActive(false);
        }
    }
}

ObjectPoolManager::PendingReturn* ObjectPoolManager::FindPending(const eng::Node& node)
{
    auto it = std::find_if(pendingReturns.begin(), pendingReturns.end(),
                           [&node](const PendingReturn& p) { return p.node == &node; });
    return it != pendingReturns.end() ? &*it : nullptr;
}

void ObjectPoolManager::CancelPending(const eng::Node& node)
{
    std::erase_if(pendingReturns, [&node](const PendingReturn& p) { return p.node == &node; });
}

void ObjectPoolManager::OnNodeDestroyed(eng::Node* node)
{
    // The queue holds bare pointers to node and bullet; an entry left here would have
    // RunDueReturns park a destroyed object.
    CancelPending(*node);
    // The node's kind is not known here, so each list is tried; Remove leaves a list without the
    // node unchanged.
    for (auto& list : soldier3DPoolList)
    {
        list.objects.Remove(*node);
    }
    for (auto& list : soldierUIPoolList)
    {
        list.objects.Remove(*node);
    }
    giftBoxPoolList.Remove(*node);
    freeBoxPoolList.Remove(*node);
    specialTargetList.Remove(*node);
    muzzlePool.Remove(*node);
    bulletImpactPool.Remove(*node);
    bulletExplosionPool.Remove(*node);
    incomeTextPool.Remove(*node);
    tournamentTapVFXPool.Remove(*node);
    specialCoinVFXPool.Remove(*node);
    for (eng::Node** parent : {&bulletParentTransform, &bulletParentImpactPool, &bulletParentMuzzlePool,
                               &parent3DPoolTransform, &parentUIPoolTransform, &parentIncomePoolTransform})
    {
        // With the pointer cleared, Park falls back to the root instead of using a destroyed
        // holder.
        if (*parent == node)
        {
            *parent = nullptr;
        }
    }
}

} // namespace game

#include "content/ObjectPoolContent.h"

#include "barracks/ObjectPoolManager.h"
#include "core/Const.h"
#include "economy/IncomeText.h"
#include "platform/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace content
{

namespace
{

// A template that builds a plain node named `name` under the parent it is given. The game's own
// components join these templates as they are built.
game::Prefab Plain(std::string name)
{
    return [name = std::move(name)](eng::Node& parent) -> eng::Node& { return parent.CreateChild(name); };
}

// A world-space canvas whose pivot is the spot it is spawned at (its node keeps the spawner's scale,
// so its units are world units); the label sits above the soldier's head, drawn at a hundredth of a
// world unit per canvas unit so that font sizes read as on the screen's canvas.
eng::Node& BuildIncomeText(eng::Node& parent)
{
    constexpr float LABEL_HEIGHT = 1.35f; // world units above the spot
    constexpr float CANVAS_UNIT = 0.01f;  // world units
    eng::Node& node = parent.CreateChild("IncomeText");
    auto& rect = node.AddComponent<eng::RectTransform>();
    rect.sizeDelta = {3.0f, 3.0f};
    rect.pivot = {0.5f, 0.0f};
    node.AddComponent<eng::Canvas>().renderMode = eng::RenderMode::WorldSpace;
    eng::Node& label = node.CreateChild("Label");
    auto& labelRect = label.AddComponent<eng::RectTransform>();
    labelRect.anchorMin = {0.5f, 0.0f};
    labelRect.anchorMax = {0.5f, 0.0f};
    labelRect.pivot = {0.5f, 0.0f};
    labelRect.anchoredPosition = {0.0f, LABEL_HEIGHT};
    labelRect.sizeDelta = {320.0f, 64.0f};
    label.localScale = {CANVAS_UNIT, CANVAS_UNIT, 1.0f};
    auto& text = label.AddComponent<eng::Text>();
    text.raycastTarget = false;
    // Small enough that the labels of spots paying at once fit in the tiers the stand gives them.
    text.fontSize = 28.0f;
    text.fontStyle = eng::FontStyle::Bold;
    text.wordWrapping = false;
    text.color = {1.0f, 0.86f, 0.25f, 1.0f};
    text.outlineWidth = 3.0f;
    text.outlineColor = {0.25f, 0.15f, 0.02f, 1.0f};
    node.AddComponent<game::IncomeText>().incomeText = &text;
    return node;
}

void BuildSoldierTemplates(game::ObjectPoolManager& pools)
{
    for (int level = 0; level < game::Const::MAX_SOLDIER_LEVEL; ++level)
    {
        std::string shown = std::to_string(level + 1);
        pools.soldierPrefabs.push_back(Plain("Soldier" + shown));
        pools.soldier3DPrefabs.push_back(Plain("Soldier3D" + shown));
        pools.soldierSprites.push_back("soldier_" + shown);
    }
}

} // namespace

void BuildObjectPoolManager(eng::Node& root)
{
    eng::Node& node = root.CreateChild("ObjectPoolManager");
    auto& pools = node.AddComponent<game::ObjectPoolManager>();
    pools.bulletParentTransform = &node.CreateChild("BulletPool");
    pools.bulletParentImpactPool = &node.CreateChild("ImpactPool");
    pools.bulletParentMuzzlePool = &node.CreateChild("MuzzlePool");
    pools.parent3DPoolTransform = &node.CreateChild("Pool3D");
    pools.parentUIPoolTransform = &node.CreateChild("PoolUI");
    pools.parentIncomePoolTransform = &node.CreateChild("IncomePool");

    pools.giftPrefab = Plain("GiftBox");
    pools.freeBoxPrefab = Plain("FreeBox");
    pools.specialTargetPrefab = Plain("SpecialTarget");
    pools.incomeTextPrefab = BuildIncomeText;
    pools.tournamentTapVFXPrefab = Plain("TournamentTapVFX");
    pools.tapSpecialCoinVFXPrefab = Plain("SpecialCoinTapVFX");
    BuildSoldierTemplates(pools);
}

} // namespace content

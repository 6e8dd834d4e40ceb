#pragma once
// The game scene with its shop panels, pressed by name at their centres on the screen, and saves
// of a player with a soldier on the range, for restarts with a VIP tier or an environment.

#include "../barracks/StandFixture.h"
#include "core/PlayerSaveData.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace testsupport
{

class ShopFixture : public StandFixture
{
protected:
    static eng::Node* FindIn(eng::Node& node, const std::string& name)
    {
        if (node.name == name)
        {
            return &node;
        }
        for (const auto& child : node.Children())
        {
            if (eng::Node* found = FindIn(*child, name))
            {
                return found;
            }
        }
        return nullptr;
    }
    eng::Node& Named(const std::string& name)
    {
        eng::Node* node = FindIn(game->engine.Root(), name);
        EXPECT_NE(node, nullptr) << name;
        return *node;
    }
    // Taps the element at its centre, as a player would; it must be on the screen.
    void Press(const std::string& name)
    {
        eng::Node& node = Named(name);
        ASSERT_TRUE(node.ActiveInHierarchy()) << name << " is not on the screen";
        Tap(eng::RectTransform::Of(node)->ScreenCenter());
    }
    bool Shown(const std::string& name) { return Named(name).ActiveInHierarchy(); }
    bool Takes(const std::string& name)
    {
        eng::Node& node = Named(name);
        return node.ActiveInHierarchy() && node.GetComponent<eng::Button>()->Interactable();
    }
    std::string TextOf(const std::string& name) { return Named(name).GetComponent<eng::Text>()->text; }

    // A player at `level` with `types` soldier types, one soldier of level 0 on spot 0.
    game::PlayerSaveData Record(int level = 6, int types = 1, double secondsAgo = 60.0)
    {
        game::PlayerSaveData d;
        d.playerCurrency = 500.0f;
        d.playerCurrentStats = {level, 100 * level};
        d.incomeMultiplyer = 1.0f;
        d.newSoldierIndex = types;
        d.soldierPurchaseCountList.assign(30, 0);
        d.soldierLevelList = {0};
        d.soldierTileIndexList = {0};
        d.soldierTrainingIndex = {0};
        d.soldierTrainingSpot = {0};
        d.lastActiveTime = clock->Now().AddSeconds(-secondsAgo).ToInvariantString();
        d.tutorialData.isTutorialOn = false;
        return d;
    }
    void StartFrom(const game::PlayerSaveData& record)
    {
        WriteSave(record);
        Build(true);
        game->Advance(2.0); // past the start-up loading screen
    }
};

} // namespace testsupport

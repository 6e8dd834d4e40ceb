// Every model the game names has a shape of its own: a misspelt or forgotten id would show as the
// grey stand-in block on the range. Checked on the game at full load after its soldiers have fired
// (so bullets, shells, flashes and impacts exist, in play or parked in their pools).

#include "../../bench/FullRangeScene.h"
#include "TestFolders.h"
#include "platform/ModelRenderer.h"
#include "platform/sdl/Models.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{

TEST(GameModelsTest, EveryModelTheGameNamesHasItsOwnShape)
{
    // Levels 1 to 9 include the shotgun and the grenade launcher.
    auto game = benchscene::FullRange(testing_support::FreshTestFolder("game-models"), 9, 20.0);
    std::vector<eng::ModelRenderer*> renderers;
    game->engine.Root().GetComponentsInChildren(renderers, true);
    std::set<std::string> ids;
    for (const eng::ModelRenderer* renderer : renderers)
    {
        ids.insert(renderer->modelId);
    }
    for (const char* expected : {"projectile/bullet", "projectile/grenade", "fx/muzzle", "fx/impact", "soldier/9"})
    {
        EXPECT_EQ(ids.count(expected), 1u) << expected << " never appeared: the scene did not fire as expected";
    }
    eng::Models models;
    for (const std::string& id : ids)
    {
        EXPECT_FALSE(models.Get(id).placeholder) << id;
    }
}

} // namespace

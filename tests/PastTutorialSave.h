#pragma once
// A new player's save with the whole tutorial behind it: an empty grid on the open board, as a
// fresh game played before the tutorial existed. For the runs from outside that test the rest of
// the game from its first purchase (no designer switch reaches a run made as the command line makes
// it); the tutorial's own runs start from no save at all.

#include "core/PlayerSaveData.h"
#include "platform/LocalClock.h"
#include "platform/Storage.h"

#include <gtest/gtest.h>
#include <string>

namespace testing_support
{

inline game::PlayerSaveData PastTutorialRecord(eng::DateTime now)
{
    game::PlayerSaveData d;
    d.playerCurrency = 100.0f; // the designer's starting gold
    d.playerCurrentStats = {1, 3};
    d.incomeMultiplyer = 1.0f;
    d.newSoldierIndex = 1;
    d.soldierPurchaseCountList.assign(30, 0);
    d.lastActiveTime = now.ToInvariantString(); // just saved: nothing earned away
    d.tutorialData.isTutorialOn = false;
    d.tutorialData.steps.fill(true);
    d.tutorialData.galleryTute = true;
    d.tutorialData.tournamentTute = true;
    return d;
}

inline void WritePastTutorialSave(const std::string& dataDir, eng::DateTime now)
{
    ASSERT_TRUE(eng::AtomicWriteFile(dataDir + "/PlayerSave", game::SerializePlayerSaveData(PastTutorialRecord(now))));
}

} // namespace testing_support

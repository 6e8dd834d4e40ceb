// The codex played through the pointer: its two tabs, the soldier entries in colour up to the types
// reached, the 3D viewer borrowing one model at a time, the close event, and the target rows named
// for the range in use.

#include "shop/Codex.h"

#include "ShopFixture.h"
#include "barracks/ObjectPoolManager.h"
#include "core/GameManager.h"
#include "platform/ui/Image.h"
#include "services/ServiceLinks.h"
#include "shop/VipPanel.h"
#include "targets/TargetManager.h"
#include "targets/TargetUnlocker.h"

#include <gtest/gtest.h>

namespace
{

class CodexTest : public testsupport::ShopFixture
{
protected:
    game::CodexPanelControl& Control() { return *Manager().codexControl; }
    game::CodexSoldierPanel& Soldiers() { return *Manager().codexSoldierPanel; }
    // Levels count from 0, and a level outside the list throws.
    game::Codex& Entry(int level) { return *Soldiers().entries.at(static_cast<std::size_t>(level)); }
    void Open()
    {
        game::ServiceLinks::OpenCodex();
        // Leaves time for the codex to come up before its close button is looked for.
        game->Advance(0.6);
        ASSERT_TRUE(Shown("CodexCloseButton"));
    }
    void Close()
    {
        Press("CodexCloseButton");
        game->Advance(0.6);
        ASSERT_FALSE(Shown("CodexCanvas"));
    }
    std::string Header(int row)
    {
        return Control().targetRows.at(static_cast<std::size_t>(row))->targetUnlockTargetHeader->text;
    }
};

} // namespace

// Walks one codex through its whole life: tabs, entries, viewer, a new type reached while it is
// open, closing and opening again. The steps build on each other, so their order matters.
TEST_F(CodexTest, EntriesAreInColourUpToTheTypesReachedAndOpenTheViewer)
{
    StartFrom(Record(8, 3));
    ASSERT_EQ(Soldiers().entries.size(), 30u);
    Open();
    EXPECT_TRUE(Shown("CodexTargetsPage")) << "the codex opens on the targets tab";
    Press("CodexSoldiersTabButton");
    EXPECT_TRUE(Shown("CodexSoldiersPage"));
    EXPECT_FALSE(Shown("CodexTargetsPage"));
    EXPECT_FALSE(Takes("CodexSoldiersTabButton"));
    for (int level = 0; level < 30; ++level)
    {
        // With three types reached, levels 0, 1 and 2 are open and 3 to 29 are locked. The red
        // channel stands for the whole tint, 1 in colour and 0 when darkened, and the label counts
        // from 1, so level 0 reads 1.
        const bool reached = level < 3;
        EXPECT_EQ(Entry(level).Unlocked(), reached) << level;
        EXPECT_EQ(Entry(level).codexButton->Interactable(), reached) << level;
        EXPECT_EQ(Entry(level).codexIMG->color.r, reached ? 1.0f : 0.0f) << level;
        EXPECT_EQ(Entry(level).codexLevelText->text, std::to_string(level + 1));
    }

    game::ObjectPoolManager& pools = game::ObjectPoolManager::Get();
    Entry(1).codexButton->onClick.Raise();
    // Kept to compare with the next model. It can still be read after the switch because the pool
    // only deactivates the node.
    eng::Node* first = Soldiers().newSoldierGO;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Manager().codexSoldierPanel->renderTextureCamera->ActiveSelf());
    game->Advance(0.25);
    EXPECT_NE(Soldiers().headerText->text, "") << "the gun name types itself in";
    game->Advance(0.5);
    // The earlier check accepts blanks, since the text may have begun with nothing else; by now a
    // visible character must have been typed.
    EXPECT_NE(Soldiers().headerText->text.find_first_not_of(" "), std::string::npos);
    Entry(2).codexButton->onClick.Raise();
    EXPECT_NE(Soldiers().newSoldierGO, first);
    EXPECT_FALSE(first->ActiveSelf()) << "the first model went back to its pool";
    EXPECT_EQ(Soldiers().oldLevel, 2);

    // A new type lights every entry up to it.
    Grid().newSoldierIndex = 6;
    // The index is a count while levels start at 0, so six types reached go with a soldier of
    // level 5. Levels 3 and 4 open along with it, although no event was raised for them.
    Grid().RaiseNewSoldierTypeEvent(game::Barracks::Get().SpawnSoldier(5, &Cell(5).GetNode()));
    for (int level = 0; level < 30; ++level)
    {
        EXPECT_EQ(Entry(level).Unlocked(), level <= 5) << level;
    }

    game->Advance(3.0);
    Press("NewSoldierOkButton"); // the new type's pop-up comes up over the codex
    game->Advance(1.0);
    Close();
    EXPECT_EQ(Soldiers().newSoldierGO, nullptr) << "the close event returned the model";
    EXPECT_FALSE(Shown("CodexGunNameText"));
    (void)pools;
    Open();
    EXPECT_TRUE(Shown("CodexSoldiersPage")) << "the codex opens on the tab selected last";
}

// The range is changed while the codex is closed, so the names must be right at the next opening.
// Both ranges give 10 % here, and only the names tell them apart.
TEST_F(CodexTest, TheTargetRowsAreNamedForTheRangeInUse)
{
    game::PlayerSaveData d = Record(8, 3);
    d.playerVIPLevel = 1;
    d.enviromentInUse = 1;
    StartFrom(d);
    Open();
    EXPECT_EQ(Header(0), "Paper stand  +10% income");
    EXPECT_EQ(Header(1), "Bottle row  +10% income");
    Close();
    game::VipPanel::Get().SwapToEnviromentTwo();
    Open();
    EXPECT_EQ(Header(0), "Standing man  +10% income");
    EXPECT_EQ(Header(1), "Animal boards  +10% income");
    // The second line of a row must also be filled after the change.
    EXPECT_FALSE(Control().targetRows.at(0)->targetUnlockTargetSub->text.empty());
}

#include "content/TutorialScene.h"

#include "content/SceneKit.h"
#include "core/GameManager.h"
#include "economy/TopPanel.h"
#include "events/DailyTournamentPanel.h"
#include "panels/UnitPanel.h"
#include "panels/UnitTopPanel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "tutorial/TutorialManager.h"

namespace content
{

using namespace kit;

namespace
{
constexpr int SORTING_ORDER = 400; // over the grid and the top panel, under the panels and pop-ups
constexpr eng::Color DIM{0.0f, 0.0f, 0.0f, 0.55f};
constexpr eng::Color FINGER_COLOR{1.0f, 0.93f, 0.80f, 1.0f};
constexpr eng::Color FINGER_RIM{0.20f, 0.12f, 0.05f, 1.0f};
// Where the grid's trash can stands (the barracks canvas, matched the same way as this one).
constexpr eng::Vec2 TRASH_SIZE{180.0f, 180.0f};
constexpr eng::Vec2 TRASH_ANCHOR{1.0f, 0.0f};
constexpr eng::Vec2 TRASH_POSITION{-140.0f, 150.0f};
// The tutorial's gift box drops in this long after the soldier reached the range.
constexpr float GIFT_SPAWN_SECONDS = 3.0f;
// The unit panel's bar buttons, which the dummy codex button stands in for.
constexpr eng::Vec2 BAR_BUTTON_SIZE{150.0f, 150.0f};

// A pointing finger, hidden until a guide moves it; it never takes a tap.
eng::Node& Finger(eng::Node& parent, const char* name, float size)
{
    eng::Node& finger = parent.CreateChild(name);
    Rect(finger, {size, size}, {0.0f, 0.0f});
    eng::Text& hand = finger.AddComponent<eng::Text>();
    hand.text = "\u261D";
    hand.fontSize = size - 20.0f;
    hand.color = FINGER_COLOR;
    hand.outlineWidth = 6.0f;
    hand.outlineColor = FINGER_RIM;
    hand.raycastTarget = false;
    finger.SetActive(false);
    return finger;
}

void BuildDeleteGuide(eng::Node& canvas, game::TutorialManager& tutorial)
{
    eng::Node& dummyTrash = canvas.CreateChild("DummyTrash");
    Rect(dummyTrash, TRASH_SIZE, TRASH_POSITION, TRASH_ANCHOR);
    Picture(dummyTrash, "trash", false);
    dummyTrash.SetActive(false);
    tutorial.dummyTrash = &dummyTrash;

    eng::Node& panel = canvas.CreateChild("DeleteTutePanel");
    Rect(panel, {900.0f, 600.0f}, {0.0f, 80.0f});
    Picture(panel, "panel", true);
    Label(panel, "DeleteTuteTitle", "Grid full!", {800.0f, 110.0f}, {0.0f, 200.0f}, 68.0f);
    eng::Text& message = Label(panel, "DeleteTuteMessage",
                               "No two soldiers match and no box is left.\n"
                               "Drag a soldier onto the trash can\nto make room for a new one.",
                               {820.0f, 260.0f}, {0.0f, 20.0f}, 42.0f);
    message.fontStyle = eng::FontStyle::Normal;
    message.wordWrapping = true;
    tutorial.deleteOkButton =
        &PushButton(panel, "DeleteOkButton", "button/plain", "OK", {320.0f, 120.0f}, {0.0f, -200.0f});
    panel.SetActive(false);
    tutorial.deleteTutePanel = &panel;
}
// The tournament and gallery guides' stand-ins, laid over the real buttons when their pointer
// shows, and the finger the ladder shows under its play button while the tournament guide runs.
void BuildSideGuides(eng::Node& root, eng::Node& canvas, game::TutorialManager& tutorial)
{
    eng::Node& layer = canvas.CreateChild("TutorialGuides");
    Stretch(layer);

    eng::Node& glow = layer.CreateChild("DummyGlow");
    Rect(glow, {180.0f, 180.0f}, {0.0f, 0.0f});
    Picture(glow, "glow", false);
    glow.SetActive(false);
    tutorial.dummyGlow = &glow;
    tutorial.dummyTournamentButton =
        &PushButton(layer, "DummyTournamentButton", "button/tournament", "", {140.0f, 140.0f}, {0.0f, 0.0f});
    tutorial.dummyTournamentButton->GetNode().SetActive(false);

    eng::Button& gallery = PushButton(layer, "DummyGalleryButton", "button/plain", "", {150.0f, 150.0f}, {0.0f, 0.0f});
    eng::Node& shelf = gallery.GetNode().CreateChild("DummyGalleryPicture");
    Rect(shelf, {84.0f, 84.0f}, {0.0f, 16.0f});
    Picture(shelf, "soldier/6", false);
    Label(gallery.GetNode(), "Caption", "GALLERY", {170.0f, 40.0f}, {0.0f, -51.0f}, 30.0f);
    gallery.GetNode().SetActive(false);
    tutorial.dummyGalleryButton = &gallery;

    game::GameManager* gm = game::GameManager::TryGet();
    if (gm != nullptr && gm->topPanel != nullptr && gm->topPanel->shootingTournamentEventButton != nullptr)
    {
        tutorial.tournamentButton = &gm->topPanel->shootingTournamentEventButton->GetNode();
    }
    if (gm != nullptr && gm->unitPanel != nullptr && gm->unitPanel->galleryButton != nullptr)
    {
        tutorial.galleryButton = &gm->unitPanel->galleryButton->GetNode();
    }
    tutorial.tournamentPanel = root.GetComponentInChildren<game::DailyTournamentPanel>(true);
    if (tutorial.tournamentPanel != nullptr && tutorial.tournamentPanel->panelRect != nullptr)
    {
        // Between the last rank and the play button, pointing down at it.
        eng::Node& finger = Finger(tutorial.tournamentPanel->panelRect->GetNode(), "TournamentTuteFinger", 140.0f);
        eng::RectTransform::Of(finger)->anchoredPosition = {0.0f, -535.0f};
        finger.GetComponent<eng::Text>()->text = "\u261F";
        tutorial.tournamentTuteFinger = &finger;
    }
}

// The codex guide: a stand-in for the codex button over the overlay, placed over the real one
// when it shows, and the finger inside the codex with the anchor it hangs from.
void BuildCodexGuide(eng::Node& root, eng::Node& canvas, game::TutorialManager& tutorial)
{
    const game::GameManager* gm = game::GameManager::TryGet();
    const game::UnitPanel* unitPanel = gm != nullptr ? gm->unitPanel : nullptr;
    eng::Vec2 size = BAR_BUTTON_SIZE;
    if (unitPanel != nullptr && unitPanel->codexButton != nullptr)
    {
        tutorial.codexButton = &unitPanel->codexButton->GetNode();
        if (const auto* real = eng::RectTransform::Of(*tutorial.codexButton))
        {
            size = real->sizeDelta;
        }
    }
    if (unitPanel != nullptr && unitPanel->adsTimeBoostButton != nullptr)
    {
        tutorial.adBoostButton = &unitPanel->adsTimeBoostButton->GetNode();
    }
    // Placed over the real button through the screen when it shows: its layer covers the screen.
    eng::Node& layer = canvas.CreateChild("CodexGuideLayer");
    Stretch(layer);
    eng::Button& dummy = PushButton(layer, "DummyCodexButton", "button/plain", "", size, {0.0f, 0.0f});
    // Drawn as the real one: the caption inside, along the bottom of the picture.
    Label(dummy.GetNode(), "Caption", "CODEX", {size.x + 20.0f, 40.0f}, {0.0f, -size.y * 0.5f + 24.0f}, 30.0f);
    dummy.GetNode().SetActive(false);
    tutorial.dummyCodexButton = &dummy;

    eng::Node* box = root.Find("CodexCanvas/CodexPanel/CodexPanelBox");
    if (box == nullptr)
    {
        return;
    }
    eng::Node& placement = box->CreateChild("CodexFingerPlacement");
    Rect(placement, {10.0f, 10.0f}, {0.0f, 0.0f});
    tutorial.dummyFingerPlacement = &placement;
    tutorial.codexFingerGO = &Finger(*box, "CodexTuteFinger", 120.0f);
}
} // namespace

void BuildTutorialScene(eng::Node& root)
{
    auto& tutorial = root.CreateChild("TutorialManager").AddComponent<game::TutorialManager>();
    eng::Node& canvas = root.CreateChild("TutorialCanvas");
    canvas.AddComponent<eng::Canvas>().sortingOrder = SORTING_ORDER;
    canvas.AddComponent<eng::CanvasScaler>();

    eng::Node& overlay = canvas.CreateChild("TutorialPanel");
    Stretch(overlay);
    Picture(overlay, "", true).color = DIM; // takes every tap the guide does not
    overlay.SetActive(false);
    tutorial.tutorialPanelGO = &overlay;

    BuildDeleteGuide(canvas, tutorial);
    BuildSideGuides(root, canvas, tutorial);
    BuildCodexGuide(root, canvas, tutorial);
    tutorial.tutorialTimeGiftSpawn = GIFT_SPAWN_SECONDS;

    // The fingers move between points anywhere on the screen: their layers cover it.
    eng::Node& fingerLayer = canvas.CreateChild("TutorialFingerLayer");
    Stretch(fingerLayer);
    tutorial.fingerGO = &Finger(fingerLayer, "TutorialFinger", 170.0f);

    eng::Node& hintLayer = canvas.CreateChild("RangeHintLayer");
    Stretch(hintLayer);
    tutorial.encouragementFingerGO = &Finger(hintLayer, "RangeHintFinger", 150.0f);

    tutorial.trashCan = root.Find("BarracksCanvas/UnitGarbage");
    if (game::GameManager* gm = game::GameManager::TryGet())
    {
        gm->canvasScalers.push_back(&canvas);
        // The settings button belongs to the unit top panel where there is one.
        const game::UnitTopPanel* top = game::UnitTopPanel::TryGet();
        if (top != nullptr && top->settingButton != nullptr)
        {
            tutorial.settingButton = &top->settingButton->GetNode();
        }
        else if (gm->topPanel != nullptr && gm->topPanel->settingsButton != nullptr)
        {
            tutorial.settingButton = &gm->topPanel->settingsButton->GetNode();
        }
    }
}

} // namespace content

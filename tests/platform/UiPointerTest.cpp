/*
 * Sends queued pointer and key events through the engine and checks what they hit, which handlers
 * run and in which order. The fixture makes canvases and images at known pixel positions, and
 * Recorder components write the events they receive into one shared log. A test queues input, runs
 * a frame to deliver it and then takes the log, which empties it for the next step. The button
 * tests read clicks, tint and sprite instead. The last test covers keyboard input with an engine
 * of its own.
 */
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using eng::Vec2;

// Logs every pointer event it gets as "name:event".
struct Recorder : eng::Component,
                  eng::IPointerEnterHandler,
                  eng::IPointerExitHandler,
                  eng::IPointerDownHandler,
                  eng::IPointerUpHandler,
                  eng::IPointerClickHandler,
                  eng::IBeginDragHandler,
                  eng::IDragHandler,
                  eng::IEndDragHandler,
                  eng::IDropHandler
{
    // The log is held by reference and shared by the recorders of a test, so one list shows the
    // order of events between different nodes.
    Recorder(std::vector<std::string>& events, bool cancelOnDown = false) : log(events), cancelDragOnDown(cancelOnDown)
    {
    }
    void Note(const char* what) { log.push_back(GetNode().name + ":" + what); }
    void OnPointerEnter(eng::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(eng::PointerEventData&) override { Note("exit"); }
    void OnPointerDown(eng::PointerEventData& e) override
    {
        Note("down");
        if (cancelDragOnDown)
        {
            // Clearing the drag target during the press gives up the drag: later moves start none,
            // and a release on the same element still counts as a click.
            e.pointerDrag = nullptr;
        }
    }
    void OnPointerUp(eng::PointerEventData&) override { Note("up"); }
    void OnPointerClick(eng::PointerEventData&) override { Note("click"); }
    void OnBeginDrag(eng::PointerEventData& e) override
    {
        Note("begin");
        // Kept so that a test can tell the point of the press from the point where the drag began.
        pressPosition = e.pressPosition;
    }
    void OnDrag(eng::PointerEventData&) override { Note("drag"); }
    void OnEndDrag(eng::PointerEventData& e) override
    {
        Note("end");
        // The node under the pointer at the moment of release, which need not be the one being
        // dragged.
        endHit = e.pointerCurrentRaycast.node;
    }
    void OnDrop(eng::PointerEventData&) override { Note("drop"); }

    std::vector<std::string>& log;
    bool cancelDragOnDown;
    Vec2 pressPosition;
    eng::Node* endHit = nullptr;
};

// A 1080 × 1920 screen, one canvas at scale 1 (canvas units = pixels, both with origin bottom-left).
struct UiPointerFixture : ::testing::Test
{
    eng::Engine engine;
    std::vector<std::string> log;

    eng::Canvas& MakeCanvas(const char* name, int order)
    {
        eng::Node& node = engine.Root().CreateChild(name);
        // Left at its defaults, the scaler gives the scale of 1 that lets the tests use one set of
        // numbers for pixels and canvas units.
        node.AddComponent<eng::CanvasScaler>();
        eng::Canvas& canvas = node.AddComponent<eng::Canvas>();
        canvas.sortingOrder = order;
        return canvas;
    }

    // An image whose bottom-left corner is at canvas point `min` in a canvas-sized parent.
    eng::Node& MakeImage(eng::Node& parent, const char* name, Vec2 min, Vec2 size)
    {
        eng::Node& node = parent.CreateChild(name);
        auto& rt = node.AddComponent<eng::RectTransform>();
        rt.sizeDelta = size;
        // Passes the centre of the image, so {100, 100} with a size of 300 becomes {250, 250}. The
        // point counts from the canvas corner even under a smaller parent: FrontChild at {150,
        // 150} inside Front is hit at {160, 160}.
        rt.SetPosition(min + size * 0.5f);
        node.AddComponent<eng::Image>();
        return node;
    }

    // Keeps the order of the raycast, topmost first, so tests can compare stacking as well as
    // membership.
    std::vector<std::string> HitNames(Vec2 screen)
    {
        std::vector<std::string> names;
        for (const auto& hit : engine.pointer.RaycastAll(screen))
        {
            names.push_back(hit.node->name);
        }
        return names;
    }

    // Swapping empties the log in place. The recorders' references to it stay valid, and the next
    // call returns only what was logged since this one.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(UiPointerFixture, RaycastListsTopmostFirstAcrossCanvasesAndSiblings)
{
    eng::Canvas& low = MakeCanvas("Low", 0);
    eng::Canvas& high = MakeCanvas("High", 5);
    MakeImage(low.GetNode(), "Back", {0, 0}, {500, 500});
    eng::Node& front = MakeImage(low.GetNode(), "Front", {100, 100}, {300, 300});
    MakeImage(front, "FrontChild", {150, 150}, {50, 50});
    MakeImage(high.GetNode(), "Popup", {0, 0}, {200, 200});

    // All four images cover this point. The canvas of higher order comes first, then a child
    // before its parent, then a later sibling before an earlier one.
    EXPECT_EQ(HitNames({160, 160}), (Names{"Popup", "FrontChild", "Front", "Back"}));
    // Popup and FrontChild both end at 200, so only the two larger images are left.
    EXPECT_EQ(HitNames({300, 300}), (Names{"Front", "Back"}));
    EXPECT_EQ(HitNames({900, 1800}), Names{});

    // Equal orders: the canvas later in the hierarchy is on top; raising an order reorders.
    high.sortingOrder = 0;
    EXPECT_EQ(HitNames({160, 160}).front(), "Popup");
    low.sortingOrder = 1;
    EXPECT_EQ(HitNames({160, 160}).front(), "FrontChild");
    // Draw order runs from back to front, the reverse of the raycast list: High with order 0 is
    // drawn before Low with order 1.
    EXPECT_EQ(engine.pointer.CanvasesInDrawOrder(), (std::vector<eng::Canvas*>{&high, &low}));
}

TEST_F(UiPointerFixture, RaycastSkipsWhatCannotBeHit)
{
    eng::Canvas& canvas = MakeCanvas("Canvas", 0);
    eng::Node& root = canvas.GetNode();
    // This image and the next two cover the probe point {50, 25}, and each is ruled out for a
    // different reason: an inactive node, a graphic that is no raycast target, a disabled
    // component.
    MakeImage(root, "Hidden", {0, 0}, {100, 100}).SetActive(false);
    MakeImage(root, "Decor", {0, 0}, {100, 100}).GetComponent<eng::Image>()->raycastTarget = false;
    MakeImage(root, "Disabled", {0, 0}, {100, 100}).GetComponent<eng::Image>()->SetEnabled(false);
    eng::Node& viewport = MakeImage(root, "Viewport", {0, 0}, {100, 100});
    viewport.AddComponent<eng::Mask>();
    MakeImage(viewport, "RowInside", {0, 0}, {300, 50});
    eng::Node& blocked = MakeImage(root, "Faded", {0, 0}, {300, 300});
    // The setting reaches the children too. Faded is the last sibling, so it and FadedChild would
    // head the list if they could be hit.
    blocked.AddComponent<eng::CanvasGroup>().blocksRaycasts = false;
    MakeImage(blocked, "FadedChild", {0, 0}, {300, 300});

    // The mask clips its children but can itself still be hit through its own image.
    EXPECT_EQ(HitNames({50, 25}), (Names{"RowInside", "Viewport"}));
    // The row reaches past the mask: the part outside is clipped away.
    EXPECT_EQ(HitNames({200, 25}), Names{});

    // Disabling the canvas component alone takes every image under it out of the raycast, though
    // the nodes stay active.
    canvas.SetEnabled(false);
    EXPECT_EQ(HitNames({50, 25}), Names{});
}

TEST_F(UiPointerFixture, TapIsPressThenReleaseOnTheSameElement)
{
    eng::Node& root = MakeCanvas("Canvas", 0).GetNode();
    eng::Node& a = MakeImage(root, "A", {0, 0}, {200, 200});
    a.AddComponent<Recorder>(log);
    // Queued input reaches the handlers only when a frame runs.
    engine.pointer.QueueTap({100, 100});
    engine.RunFrames(1);
    EXPECT_EQ(TakeLog(), (Names{"A:enter", "A:down", "A:up", "A:click"}));

    // A wobble under the drag threshold is still a tap.
    engine.pointer.QueueDown(0, {100, 100});
    engine.pointer.QueueMove(0, {105, 104});
    engine.pointer.QueueUp(0, {106, 104});
    engine.RunFrames(1);
    // There is no second enter, because the pointer has been over A since the first tap ended.
    EXPECT_EQ(TakeLog(), (Names{"A:down", "A:up", "A:click"}));

    // Pressed on A, released elsewhere without a drag: no click, and the pointer left A.
    a.GetComponent<Recorder>()->cancelDragOnDown = true;
    // With the drag given up on the press, the far release is tested on its own. Hover moves to
    // the release point first, which is why the exit comes before the up.
    engine.pointer.QueueDown(0, {100, 100});
    engine.pointer.QueueUp(0, {900, 900});
    engine.RunFrames(1);
    EXPECT_EQ(TakeLog(), (Names{"A:down", "A:exit", "A:up"}));
}

TEST_F(UiPointerFixture, DragRunsBeginDragEndAndNeverClicks)
{
    eng::Node& root = MakeCanvas("Canvas", 0).GetNode();
    eng::Node& soldier = MakeImage(root, "Soldier", {0, 0}, {200, 200});
    eng::Node& cell = MakeImage(root, "Cell", {400, 0}, {200, 200});
    auto& recorder = soldier.AddComponent<Recorder>(log);
    cell.AddComponent<Recorder>(log);

    // Four steps go to x 200, 300, 400 and 500. At 200 the pointer is on the soldier's right edge
    // and at 400 on the cell's left edge, and both edges count as inside.
    engine.pointer.QueueDrag({100, 100}, {500, 100}, 4);
    engine.RunFrames(1);
    // Moves of 100 px: the first crosses the threshold. Hover follows the pointer during the drag:
    // out of the soldier at x 300, into the cell at x 400.
    EXPECT_EQ(TakeLog(),
              (Names{"Soldier:enter", "Soldier:down", "Soldier:begin", "Soldier:drag", "Soldier:exit", "Soldier:drag",
                     "Cell:enter", "Soldier:drag", "Soldier:drag", "Soldier:up", "Cell:drop", "Soldier:end"}));
    // This is where the finger went down, not {200, 100}, where the move crossed the threshold and
    // the drag began.
    EXPECT_EQ(recorder.pressPosition, (Vec2{100, 100}));
    // On release the up comes first, then the drop on the cell, then the end on the soldier, so
    // the end handler can still see what lies under the pointer.
    EXPECT_EQ(recorder.endHit, &cell);
    EXPECT_FALSE(engine.pointer.AnyPressed());
}

TEST_F(UiPointerFixture, DownHandlerCanRefuseTheDrag)
{
    eng::Node& root = MakeCanvas("Canvas", 0).GetNode();
    eng::Node& a = MakeImage(root, "A", {0, 0}, {400, 400});
    a.AddComponent<Recorder>(log, true);
    // The pointer travels 300 px on each axis but stays on A. With the drag refused, the distance
    // does not matter and the release is a click.
    engine.pointer.QueueDrag({50, 50}, {350, 350}, 3);
    engine.RunFrames(1);
    EXPECT_EQ(TakeLog(), (Names{"A:enter", "A:down", "A:up", "A:click"}));
}

TEST_F(UiPointerFixture, DragOwnedByAParentReleasesTheChildButton)
{
    // A button inside a dragged list: dragging from the button scrolls the list, no click.
    eng::Node& root = MakeCanvas("Canvas", 0).GetNode();
    eng::Node& list = MakeImage(root, "List", {0, 0}, {600, 600});
    // Item has no drag handler of its own, so the drag goes to the nearest parent that has one.
    // Handling the drag alone is enough; no begin or end handler is needed.
    struct ListDrag : eng::Component, eng::IDragHandler
    {
        int drags = 0;
        void OnDrag(eng::PointerEventData&) override { ++drags; }
    };
    auto& listDrag = list.AddComponent<ListDrag>();
    eng::Node& item = MakeImage(list, "Item", {0, 0}, {200, 200});
    auto& button = item.AddComponent<eng::Button>();
    int clicks = 0;
    auto clickListener = button.onClick.Subscribe([&clicks] { ++clicks; });

    engine.pointer.QueueDown(0, {100, 100});
    engine.pointer.QueueMove(0, {100, 150});
    engine.RunFrames(1);
    EXPECT_EQ(listDrag.drags, 1);
    // The pointer is still down here. The start of the parent's drag has already taken the press
    // away from the button.
    EXPECT_EQ(button.CurrentState(), eng::SelectionState::Highlighted); // released, still hovered
    // The release is back over the button, at the very point of the press, so the missing click
    // must come from the drag and not from where the pointer ended.
    engine.pointer.QueueUp(0, {100, 100});
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiPointerFixture, EnterAndExitFollowTheHierarchy)
{
    eng::Node& root = MakeCanvas("Canvas", 0).GetNode();
    eng::Node& panel = MakeImage(root, "Panel", {0, 0}, {600, 600});
    panel.AddComponent<Recorder>(log);
    eng::Node& inner = MakeImage(panel, "Inner", {0, 0}, {200, 200});
    inner.AddComponent<Recorder>(log);
    eng::Node& other = MakeImage(root, "Other", {700, 0}, {200, 200});
    other.AddComponent<Recorder>(log);

    // Entering Inner also enters Panel, because a child counts as part of its parent. The inner
    // node is told first.
    engine.pointer.QueueMove(0, {100, 100}); // mouse hover, no press
    // Only Inner gets an exit. Panel has been hovered all along and must not get a second enter.
    engine.pointer.QueueMove(0, {400, 400}); // still in Panel, out of Inner
    engine.pointer.QueueMove(0, {800, 100});
    // Leaving sends an exit to whatever is still hovered, here Other.
    engine.pointer.QueueLeave(0);
    engine.RunFrames(1);
    EXPECT_EQ(TakeLog(),
              (Names{"Inner:enter", "Panel:enter", "Inner:exit", "Panel:exit", "Other:enter", "Other:exit"}));
}

TEST_F(UiPointerFixture, ButtonClicksOnlyWhileInteractableAndActive)
{
    eng::Node& root = MakeCanvas("Canvas", 0).GetNode();
    eng::Node& node = MakeImage(root, "Buy", {0, 0}, {200, 100});
    auto& button = node.AddComponent<eng::Button>();
    int clicks = 0;
    auto clickListener2 = button.onClick.Subscribe([&clicks] { ++clicks; });
    // Press and release arrive within a single frame, so a button that reacts wrongly would change
    // the count at once.
    auto tap = [this]
    {
        engine.pointer.QueueTap({100, 50});
        engine.RunFrames(1);
    };

    tap();
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    tap();
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(true);
    // The group sits on the canvas node, above the button, and still blocks its clicks.
    auto& group = root.AddComponent<eng::CanvasGroup>();
    group.interactable = false;
    tap();
    EXPECT_EQ(clicks, 1);
    group.interactable = true;
    button.SetEnabled(false);
    tap();
    EXPECT_EQ(clicks, 1);
    button.SetEnabled(true);
    // All three switches are back on. A second click shows that none of them left the button stuck
    // and that the blocked taps were not saved up.
    tap();
    EXPECT_EQ(clicks, 2);
}

// The button looks up the groups above it once: each way the groups change still shows in its
// tint by the next frame.
TEST_F(UiPointerFixture, ButtonTintFollowsTheGroupsAboveIt)
{
    eng::Node& root = MakeCanvas("Canvas", 0).GetNode();
    eng::Node& panel = MakeImage(root, "Panel", {0, 0}, {1080, 1920});
    eng::Node& node = MakeImage(panel, "Buy", {0, 0}, {200, 100});
    auto& image = *node.GetComponent<eng::Image>();
    node.AddComponent<eng::Button>();
    // The button refreshes its tint during the frame, so one has to run before the alpha is read.
    // The check relies on no other state used here having an alpha of 0.5.
    auto disabled = [&]
    {
        engine.RunFrames(1);
        return image.tint.a == 0.5f; // the disabled tint's alpha
    };
    EXPECT_FALSE(disabled());

    auto& group = panel.AddComponent<eng::CanvasGroup>();
    group.interactable = false;
    EXPECT_TRUE(disabled()) << "a group joins";
    group.interactable = true;
    EXPECT_FALSE(disabled()) << "its setting";
    group.interactable = false;
    // The group still says it is not interactable, but a disabled group has no say.
    group.SetEnabled(false);
    EXPECT_FALSE(disabled()) << "disabled";
    group.SetEnabled(true);
    EXPECT_TRUE(disabled());

    auto& own = node.AddComponent<eng::CanvasGroup>();
    // The search upwards stops at the button's own group, so the panel's setting is never reached.
    own.ignoreParentGroups = true;
    EXPECT_FALSE(disabled()) << "a group nearer the button that ignores its parents";
    own.ignoreParentGroups = false;
    EXPECT_TRUE(disabled());
    // Both groups go before the next check, which then finds nothing above the button to hold it
    // back.
    node.DestroyComponent(own);
    panel.DestroyComponent(group);
    EXPECT_FALSE(disabled()) << "the groups leave";

    eng::Node& locked = MakeImage(root, "Locked", {0, 0}, {1080, 1920});
    auto& lockedGroup = locked.AddComponent<eng::CanvasGroup>();
    lockedGroup.interactable = false;
    // Changing the parent must make the button look up its groups again, since no group setting
    // changes at this moment.
    node.SetParent(locked);
    EXPECT_TRUE(disabled()) << "moved under a locked panel";

    // The drawn colour keeps the groups above in the same way.
    lockedGroup.alpha = 0.5f;
    // The button is disabled here, so this is 0.5. The drawn alpha is then 0.5 × 0.5 = 0.25, and
    // 0.5 × 0.25 = 0.125 once the group fades further.
    const float tintAlpha = image.tint.a;
    EXPECT_FLOAT_EQ(image.DrawColor().a, tintAlpha * 0.5f);
    lockedGroup.alpha = 0.25f;
    EXPECT_FLOAT_EQ(image.DrawColor().a, tintAlpha * 0.25f);
    // Panel's group was destroyed above, so the move back leaves the button without any group.
    node.SetParent(panel);
    EXPECT_FALSE(disabled());
    EXPECT_FLOAT_EQ(image.DrawColor().a, image.tint.a) << "no group above any more";
}

TEST_F(UiPointerFixture, ButtonShowsItsStateThroughTintOrSprite)
{
    eng::Node& root = MakeCanvas("Canvas", 0).GetNode();
    eng::Node& node = MakeImage(root, "Env", {0, 0}, {200, 100});
    auto& image = *node.GetComponent<eng::Image>();
    image.sprite = "button_green";
    auto& button = node.AddComponent<eng::Button>();
    // The test never sets this: the button takes the image on its own node.
    EXPECT_EQ(button.targetGraphic, &image);

    engine.pointer.QueueDown(0, {100, 50});
    engine.RunFrames(1);
    EXPECT_EQ(button.CurrentState(), eng::SelectionState::Pressed);
    EXPECT_EQ(image.tint, button.colors.pressedColor);
    engine.pointer.QueueUp(0, {100, 50});
    // Without the leave, the pointer would still hover over the button after the release, and the
    // button would be highlighted instead of normal.
    engine.pointer.QueueLeave(0);
    engine.RunFrames(1);
    EXPECT_EQ(image.tint, button.colors.normalColor);

    button.transition = eng::Transition::SpriteSwap;
    button.spriteState.disabledSprite = "button_grey";
    button.SetInteractable(false);
    // No frame runs in between, so the sprite must change as soon as the button is disabled.
    EXPECT_EQ(image.ActiveSprite(), "button_grey");
    button.SetInteractable(true);
    // The swap lies over the image's own sprite and does not overwrite it, so the old one shows
    // again.
    EXPECT_EQ(image.ActiveSprite(), "button_green");
}

TEST_F(UiPointerFixture, DestroyingThePressedElementMidDragIsSafe)
{
    eng::Node& root = MakeCanvas("Canvas", 0).GetNode();
    eng::Node& a = MakeImage(root, "A", {0, 0}, {200, 200});
    a.AddComponent<Recorder>(log);
    engine.pointer.QueueDown(0, {100, 100});
    // A move of 50 px on each axis is past the threshold, so A is being dragged when it is
    // destroyed.
    engine.pointer.QueueMove(0, {150, 150});
    engine.RunFrames(1);
    a.Destroy();
    engine.RunFrames(1);
    const eng::PointerEventData* data = engine.pointer.Pointer(0);
    // The pointer is still down and must stay known to the engine. Only its links to A have to be
    // cleared, or the next move would follow them to a destroyed node.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->pointerDrag, nullptr);
    EXPECT_EQ(data->pointerEnter, nullptr);
    // Drops what was logged up to here, so the last check covers only the input that comes after
    // the destruction.
    TakeLog();
    engine.pointer.QueueMove(0, {160, 160});
    engine.pointer.QueueUp(0, {160, 160});
    engine.RunFrames(1);
    EXPECT_EQ(TakeLog(), Names{});
}

TEST_F(UiPointerFixture, CancelledPressNeitherClicksNorDrops)
{
    eng::Node& root = MakeCanvas("Canvas", 0).GetNode();
    eng::Node& a = MakeImage(root, "A", {0, 0}, {200, 200});
    a.AddComponent<Recorder>(log);
    eng::Node& b = MakeImage(root, "B", {300, 0}, {200, 200});
    b.AddComponent<Recorder>(log);

    engine.pointer.QueueDown(0, {100, 100});
    // The pointer is still on A, yet the press ends with an up and no click. The exit follows the
    // up.
    engine.pointer.QueueLeaveAll(); // focus lost mid-press
    engine.RunFrames(1);
    EXPECT_EQ(TakeLog(), (Names{"A:enter", "A:down", "A:up", "A:exit"}));

    engine.pointer.QueueDown(0, {100, 100});
    engine.pointer.QueueMove(0, {400, 100});
    // The drag is cancelled over B. A gets its up and end so that it can tidy up, but B gets no
    // drop.
    engine.pointer.QueueLeave(0);
    engine.RunFrames(1);
    // Within one move, hover changes come before the drag step.
    EXPECT_EQ(TakeLog(),
              (Names{"A:enter", "A:down", "A:exit", "B:enter", "A:begin", "A:drag", "A:up", "A:end", "B:exit"}));
    // A pointer that has left is forgotten, so looking it up gives null.
    EXPECT_EQ(engine.pointer.Pointer(0), nullptr);
}

TEST_F(UiPointerFixture, TwoPointersAreTrackedApart)
{
    eng::Node& root = MakeCanvas("Canvas", 0).GetNode();
    eng::Node& soldier = MakeImage(root, "Soldier", {0, 0}, {200, 200});
    soldier.AddComponent<Recorder>(log);
    eng::Node& buy = MakeImage(root, "Buy", {600, 0}, {200, 200});
    int clicks = 0;
    auto clickListener3 = buy.AddComponent<eng::Button>().onClick.Subscribe([&clicks] { ++clicks; });

    engine.pointer.QueueDown(0, {100, 100});
    // The point lies above the soldier's 200 px, so the exit comes before the drag begins.
    engine.pointer.QueueMove(0, {100, 300});
    // The second argument is the pointer's id, which keeps this tap's press and hover apart from
    // those of pointer 0.
    engine.pointer.QueueTap({700, 100}, 1); // a second finger taps while the first drags
    engine.pointer.QueueUp(0, {100, 300});
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 1);
    // Buy has no recorder, so the log holds only the soldier's events. They form one unbroken drag
    // that the tap neither ended nor repeated.
    EXPECT_EQ(TakeLog(), (Names{"Soldier:enter", "Soldier:down", "Soldier:exit", "Soldier:begin", "Soldier:drag",
                                "Soldier:up", "Soldier:end"}));
}

TEST_F(UiPointerFixture, NestedCanvasSortsOnItsOwnAndWorldCanvasesAreNotHit)
{
    eng::Canvas& main = MakeCanvas("Main", 0);
    eng::Canvas& overlay = MakeCanvas("Overlay", 3);
    MakeImage(overlay.GetNode(), "OverlayImage", {0, 0}, {400, 400});
    eng::Node& popupNode = MakeImage(main.GetNode(), "Popup", {0, 0}, {300, 300});
    auto& popupCanvas = popupNode.AddComponent<eng::Canvas>();
    // Without overrideSorting the nested canvas sorts with Main at 0, below Overlay at 3.
    EXPECT_EQ(HitNames({100, 100}), (Names{"OverlayImage", "Popup"}));
    popupCanvas.overrideSorting = true;
    // The order counts only together with overrideSorting. 10 beats Overlay's 3, although the
    // parent canvas stays at 0.
    popupCanvas.sortingOrder = 10;
    EXPECT_EQ(HitNames({100, 100}), (Names{"Popup", "OverlayImage"}));

    // A world-space canvas drops out of the raycast altogether, whatever its sorting order.
    overlay.renderMode = eng::RenderMode::WorldSpace;
    EXPECT_EQ(HitNames({100, 100}), (Names{"Popup"}));
}

TEST(UiInputTest, KeyDownAndUpLastExactlyOneFrame)
{
    eng::Engine engine;
    eng::Input& input = engine.input;
    // Key events wait in a queue like pointer events, so every query within one frame sees the
    // same state.
    input.QueueKeyDown(eng::Key::F1);
    EXPECT_FALSE(input.GetKey(eng::Key::F1)); // nothing changes before the frame
    engine.RunFrames(1);
    EXPECT_TRUE(input.GetKeyDown(eng::Key::F1));
    EXPECT_TRUE(input.GetKey(eng::Key::F1));
    input.QueueKeyDown(eng::Key::F1); // key repeat from the platform is not a new press
    engine.RunFrames(1);
    EXPECT_FALSE(input.GetKeyDown(eng::Key::F1));
    EXPECT_TRUE(input.GetKey(eng::Key::F1));
    input.QueueKeyUp(eng::Key::F1);
    engine.RunFrames(1);
    EXPECT_TRUE(input.GetKeyUp(eng::Key::F1));
    EXPECT_FALSE(input.GetKey(eng::Key::F1));
    // The up edge has to go away by itself, with no new event, after one frame.
    engine.RunFrames(1);
    EXPECT_FALSE(input.GetKeyUp(eng::Key::F1));

    // Pressed and released inside one frame: both edges are seen once.
    input.QueueKeyDown(eng::Key::Space);
    input.QueueKeyUp(eng::Key::Space);
    engine.RunFrames(1);
    EXPECT_TRUE(input.GetKeyDown(eng::Key::Space));
    EXPECT_TRUE(input.GetKeyUp(eng::Key::Space));
    // The held state is the one after the frame's last event, so it is already false while both
    // edges are reported.
    EXPECT_FALSE(input.GetKey(eng::Key::Space));

    input.QueueKeyDown(eng::Key::LeftShift);
    engine.RunFrames(1);
    // Held keys get a normal up edge, so code that waits for the release still sees it.
    input.QueueReleaseAll();
    engine.RunFrames(1);
    EXPECT_TRUE(input.GetKeyUp(eng::Key::LeftShift));
    EXPECT_FALSE(input.AnyKey());
}

} // namespace

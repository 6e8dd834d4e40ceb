/*
 * Builds the advertisement's node tree once, when the component awakes, and afterwards copies the
 * kit's overlay state into it on each update. Build stores the pointers that Update dereferences
 * without a check, so it has to run before the first Update. Input goes the other way by a single
 * path: a click on the close button calls the kit's PressClose, and its effect appears when Update
 * next reads the overlay state.
 */
#include "platform/kits/HouseAdView.h"

#include "platform/kits/DesktopAdsKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

namespace eng
{

namespace
{
// Anchors on opposite corners with a zero size delta make the rectangle follow its parent's size
// exactly.
RectTransform& Stretch(Node& node)
{
    auto& rt = node.AddComponent<RectTransform>();
    rt.anchorMin = {0.0f, 0.0f};
    rt.anchorMax = {1.0f, 1.0f};
    rt.sizeDelta = {0.0f, 0.0f};
    return rt;
}

// Both anchors sit on the same point, so `size` is the text's own size and does not stretch with
// the parent.
Text& AddText(Node& parent, const char* name, Vec2 anchor, Vec2 size, float fontSize)
{
    Node& node = parent.CreateChild(name);
    auto& rt = node.AddComponent<RectTransform>();
    rt.anchorMin = anchor;
    rt.anchorMax = anchor;
    rt.sizeDelta = size;
    auto& text = node.AddComponent<Text>();
    text.fontSize = fontSize;
    text.color = Color::White();
    return text;
}
} // namespace

HouseAdView::HouseAdView(DesktopAdsKit& adsKit) : kit(adsKit)
{
    ReceiveUpdates();
}

void HouseAdView::Awake()
{
    Build();
}

void HouseAdView::Build()
{
    Node& root = GetNode();
    // A root that already has a canvas keeps its own scaler and sorting order; SORTING_ORDER is
    // then not applied.
    if (root.GetComponent<Canvas>() == nullptr)
    {
        auto& scaler = root.AddComponent<CanvasScaler>();
        scaler.matchWidthOrHeight = 0.5f;
        root.AddComponent<Canvas>().sortingOrder = SORTING_ORDER;
    }

    Node& backdrop = root.CreateChild("HouseAd");
    Stretch(backdrop);
    // The backdrop is a graphic too, so taps on it stop here and never reach the game below.
    backdrop.AddComponent<Image>().color = Color{0.06f, 0.07f, 0.09f, 0.96f};
    panel = &backdrop;

    title = &AddText(backdrop, "Title", {0.5f, 0.62f}, {900.0f, 200.0f}, 64.0f);
    countdown = &AddText(backdrop, "Countdown", {0.5f, 0.45f}, {700.0f, 120.0f}, 48.0f);

    Node& close = backdrop.CreateChild("CloseButton");
    auto& closeRect = close.AddComponent<RectTransform>();
    closeRect.anchorMin = {1.0f, 1.0f};
    closeRect.anchorMax = {1.0f, 1.0f};
    // With the pivot in the same corner as the anchors, the offset of -40 leaves a 40-unit gap
    // between the button's top and right edges and the screen's.
    closeRect.pivot = {1.0f, 1.0f};
    closeRect.anchoredPosition = {-40.0f, -40.0f};
    closeRect.sizeDelta = {140.0f, 140.0f};
    close.AddComponent<Image>().color = Color{0.85f, 0.2f, 0.2f, 1.0f};
    closeButton = &close.AddComponent<Button>();
    // Built from a char: assigning the one-letter literal trips a false g++ 12 -Wrestrict at -O3.
    AddText(close, "Label", {0.5f, 0.5f}, {140.0f, 140.0f}, 72.0f).text = std::string(1, 'X');
    closeListener = closeButton->onClick.Subscribe([this] { kit.PressClose(); });

    // Only the backdrop is deactivated. This component sits on the root above it, so Update can
    // still run and show the panel later.
    backdrop.SetActive(false);
}

std::string HouseAdView::CountdownText(float remainingSeconds, bool canClose, bool rewarded)
{
    if (canClose)
    {
        return rewarded ? "Reward earned: close to collect" : "You can close this now";
    }
    std::string text = "Close in ";
    // Rounding up keeps the text from reaching 0 while time is left: 2.1 seconds shows 3, and 0.2
    // still shows 1.
    text += std::to_string(static_cast<int>(std::ceil(remainingSeconds)));
    return text;
}

void HouseAdView::Update()
{
    // A local copy, so the panel, texts and button of this update all follow the same snapshot.
    HouseAdOverlay::State state = kit.Overlay();
    if (panel->ActiveSelf() != state.visible)
    {
        panel->SetActive(state.visible);
    }
    // Texts and button go stale while hidden, but the update that shows the panel again also
    // refreshes them.
    if (!state.visible)
    {
        return;
    }
    bool rewarded = state.kind == AdKind::Rewarded;
    // Texts re-lay themselves out when changed: assign only what differs.
    std::string heading = rewarded ? "Watch to the end for your reward" : "Advertisement";
    if (title->text != heading)
    {
        title->text = heading;
    }
    std::string count = CountdownText(state.remainingSeconds, state.canClose, rewarded);
    if (countdown->text != count)
    {
        countdown->text = count;
    }
    if (closeButton->Interactable() != state.canClose)
    {
        closeButton->SetInteractable(state.canClose);
    }
}

} // namespace eng

/*
 * Runs a two-stage offer whose state lives in one shared ShowingState. PopulateData resets the
 * parts, stores the three callbacks and subscribes the buttons; from there next goes straight to
 * Close, while a watched advertisement goes through Watched, which swaps both buttons for claim,
 * and claim then leads to Close. `current` marks the open offer, and the advertisement listener
 * carries its own copy of the pointer so that a report can be matched to the offer it came from.
 */
#include "panels/FreeSoldierUpgradePanel.h"

#include "audio/AudioManager.h"
#include "core/Util.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace game
{

namespace
{
void PlayButtonSound()
{
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->PlaySFX(audio->buttonSFX);
    }
}

eng::Node* NodeOf(eng::Button* button)
{
    return button != nullptr ? &button->GetNode() : nullptr;
}

void Collapse(eng::Node* node)
{
    if (node != nullptr)
    {
        node->localScale = eng::Vec3::Zero();
    }
}
} // namespace

void FreeSoldierUpgradePanel::Awake()
{
    ResetButtons();
    if (freeSoldierRawIMG != nullptr)
    {
        freeSoldierRawIMG->texture = freeSoldierRenderTexture;
    }
}

void FreeSoldierUpgradePanel::ResetButtons()
{
    // Scale and active state are handled apart: these parts are active at scale 0 so the pop-in
    // can grow them, including the two buttons Watched switches off, while claim stays inactive
    // until Watched needs it.
    for (eng::Node* part : {freeUpgradeHeader, NodeOf(adsButton), NodeOf(nextButton)})
    {
        Collapse(part);
    }
    if (adsButton != nullptr)
    {
        adsButton->GetNode().SetActive(true);
    }
    if (nextButton != nullptr)
    {
        nextButton->GetNode().SetActive(true);
    }
    if (claimButton != nullptr)
    {
        claimButton->GetNode().SetActive(false);
    }
}

void FreeSoldierUpgradePanel::PopulateData(std::function<void()> adsFunction, std::function<void()> nextFunction,
                                           std::function<void()> postWatchAds)
{
    if (particleGO != nullptr)
    {
        particleGO->SetActive(true);
    }
    ResetButtons();
    current = std::make_shared<ShowingState>(
        ShowingState{std::move(adsFunction), std::move(nextFunction), std::move(postWatchAds), false, false});
    // The header, then the advertisement button, then next, one after the other.
    eng::Node* header = freeUpgradeHeader;
    eng::Node* ads = NodeOf(adsButton);
    eng::Node* next = NodeOf(nextButton);
    // Each delay is the sum of the pops before it: the header starts at 0 s, the advertisement
    // button at 0.55 s and next at 1.1 s, so the last is done at 1.65 s.
    auto pop = [](eng::Node* node, float delay)
    {
        if (eng::RectTransform* rect = node != nullptr ? eng::RectTransform::Of(*node) : nullptr)
        {
            eng::DOScale(*rect, 1.0f, POP_SECONDS).SetEase(eng::Ease::OutBack).SetDelay(delay).SetLink(node);
        }
    };
    pop(header, 0.0f);
    pop(ads, POP_SECONDS);
    pop(next, 2.0f * POP_SECONDS);

    adListener.Reset();
    nextListener.Reset();
    claimListener.Reset();
    if (adsButton != nullptr)
    {
        adListener = Util::AdsButton(*adsButton, [this, showing = current] { Watched(showing); });
    }
    if (nextButton != nullptr)
    {
        nextListener = nextButton->onClick.Subscribe([this] { Close(false); });
    }
}

void FreeSoldierUpgradePanel::Watched(const std::shared_ptr<ShowingState>& showing)
{
    // Bound to its own showing, once: a report after next took the soldier as bought changes
    // nothing, and a second report does not arm the claim again.
    if (showing->closed || showing->watched || showing != current)
    {
        return;
    }
    showing->watched = true;
    PlayButtonSound();
    if (nextButton != nullptr)
    {
        nextButton->GetNode().SetActive(false);
    }
    if (adsButton != nullptr)
    {
        adsButton->GetNode().SetActive(false);
    }
    if (claimButton != nullptr)
    {
        eng::Button* claim = claimButton;
        claim->GetNode().SetActive(true);
        claim->GetNode().localScale = eng::Vec3::Zero();
        // Claim takes no presses until its 0.5 s pop has completed.
        claim->SetInteractable(false);
        if (eng::RectTransform* rect = eng::RectTransform::Of(claim->GetNode()))
        {
            eng::DOScale(*rect, 1.0f, CLAIM_SECONDS)
                .SetEase(eng::Ease::OutBack)
                .OnComplete([claim] { claim->SetInteractable(true); })
                .SetLink(&claim->GetNode());
        }
        claimListener = claim->onClick.Subscribe([this] { Close(true); });
    }
    if (showing->postWatchAds)
    {
        showing->postWatchAds();
    }
    if (particleGO != nullptr)
    {
        particleGO->SetActive(false);
    }
}

void FreeSoldierUpgradePanel::Close(bool claimed)
{
    // Taking `current` out first makes IsShowing false while the rest runs. A refused call, such
    // as a claim with `watched` still false, puts it back so the offer stays open.
    std::shared_ptr<ShowingState> showing = std::move(current);
    if (showing == nullptr || showing->closed || (claimed && !showing->watched))
    {
        current = std::move(showing);
        return;
    }
    showing->closed = true;
    PlayButtonSound();
    if (claimButton != nullptr)
    {
        claimButton->GetNode().SetActive(false);
    }
    ResetButtons();
    if (particleGO != nullptr)
    {
        particleGO->SetActive(false);
    }
    adListener.Reset();
    nextListener.Reset();
    claimListener.Reset();
    // The action runs last, after the listeners and `current` are cleared, so a callback that
    // calls PopulateData opens a new offer that nothing here then tears down.
    auto action = claimed ? std::move(showing->adsFunction) : std::move(showing->nextFunction);
    if (action)
    {
        action();
    }
}

void FreeSoldierUpgradePanel::OnDestroy()
{
    // The listeners capture `this`, so they are dropped along with the panel.
    adListener.Reset();
    nextListener.Reset();
    claimListener.Reset();
}

} // namespace game

/*
 * Runs a gift box from its drop-in to its opening: the visual falls into its cell, and a tap
 * trades the box for a soldier and sends it back to its pool.
 */
#include "barracks/GiftBox.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/ObjectPoolManager.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace game
{

void GiftBox::Awake()
{
    Placeable::Awake();
}

void GiftBox::DoSpawnAnimation()
{
    if (visualRectTransform == nullptr)
    {
        return;
    }
    // Taken as the resting place: with 10, the visual starts at 50 and falls back to 10.
    const float restY = visualRectTransform->anchoredPosition.y;
    visualRectTransform->anchoredPosition.y = restY + 40.0f;
    eng::DOAnchorPosY(*visualRectTransform, restY, 0.5f).SetEase(animationGraph);
}

void GiftBox::ResizeItem(float size)
{
    Placeable::ResizeItem(size);
    glowStartSize = size;
    pulseStartSize = size;
    for (eng::Node* effect : {glow, pulse})
    {
        if (auto* rect = effect != nullptr ? effect->GetComponent<eng::RectTransform>() : nullptr)
        {
            rect->sizeDelta = {size, size};
        }
    }
}

void GiftBox::OnPointerClick(eng::PointerEventData&)
{
    if (visualRectTransform != nullptr)
    {
        // A drop-in still running would go on moving the visual of the pooled box.
        eng::DOKill(visualRectTransform->GetNode());
    }
    Barracks::Get().AddSoldier(this);
    ObjectPoolManager::Get().PoolGiftBox(GetNode());
    AudioManager& audio = AudioManager::Get();
    audio.PlaySFX(audio.openBoxSFX);
}

} // namespace game

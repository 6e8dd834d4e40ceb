/*
 * Ties the bar's fill tween to the screen's visibility: enabling restarts it from empty, disabling
 * stops it.
 */
#include "core/LoadingScreen.h"

#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

namespace game
{

void LoadingScreen::OnEnable()
{
    if (progressBar == nullptr)
    {
        return;
    }
    // Two live tweens would both write fillAmount, so any older one goes first.
    GetEngine().tweens.KillTweensOf(progressBar);
    progressBar->fillAmount = 0.0f;
    eng::DOFillAmount(*progressBar, 1.0f, fillSeconds).SetEase(eng::Ease::OutQuad);
}

void LoadingScreen::OnDisable()
{
    if (progressBar != nullptr)
    {
        GetEngine().tweens.KillTweensOf(progressBar);
    }
}

} // namespace game

/*
 * Plays a timed banner by running two things side by side: a routine that sets the total lifetime,
 * and a pair of tweens that open and then close the picture. DoAnimation stops what is left of an
 * earlier run, collapses the picture and starts the routine; StartStep launches the tweens and
 * EndStep hides the node. The handles kept in the members are what let a new call cut the previous
 * run short.
 */
#include "panels/DoubleFireRatePanel.h"

#include "core/Util.h"
#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace game
{

void DoubleFireRatePanel::DoAnimation()
{
    if (mainIMG == nullptr)
    {
        return;
    }
    // A banner still playing stops here: its end step would hide this one early.
    StopRunning();
    // Measured only while it still holds zero, and before the collapse below: a later call may
    // find the picture half open, and that would become the full size.
    if (oriMainIMGSize == eng::Vec2{0.0f, 0.0f})
    {
        oriMainIMGSize = mainIMG->sizeDelta;
    }
    if (fireRateText != nullptr)
    {
        fireRateText->GetNode().SetActive(true);
    }
    mainIMG->sizeDelta = eng::Vec2{0.0f, 0.0f};
    SetBulletsState(false);
    routine = StartRoutine(Util::WaitTime([this] { StartStep(); }, [this] { EndStep(); }, LIFETIME_SECONDS));
}

void DoubleFireRatePanel::StartStep()
{
    eng::RectTransform* banner = mainIMG;
    const eng::Vec2 full = oriMainIMGSize;
    // The close tween is made only once the opening completes, so killing the opening also
    // prevents the close. Opening ends at 0.1 s, closing starts near 1.1 s and ends near 1.2 s,
    // inside the 1.4 s lifetime.
    openTween = eng::DOSizeDelta(*banner, full, OPEN_SECONDS)
                    .SetEase(eng::Ease::OutExpo)
                    .OnComplete(
                        [this, banner, full]
                        {
                            SetBulletsState(true);
                            closeTween = eng::DOSizeDelta(*banner, eng::Vec2{full.x, 0.0f}, OPEN_SECONDS)
                                             .SetEase(eng::Ease::OutExpo)
                                             .SetDelay(SHOWN_SECONDS)
                                             .OnStart(
                                                 [this]
                                                 {
                                                     if (fireRateText != nullptr)
                                                     {
                                                         fireRateText->GetNode().SetActive(false);
                                                     }
                                                     if (particle != nullptr)
                                                     {
                                                         particle->SetActive(false);
                                                     }
                                                 })
                                             .SetLink(&banner->GetNode());
                        })
                    .SetLink(&banner->GetNode());
}

void DoubleFireRatePanel::EndStep()
{
    routine = {};
    if (mainIMG != nullptr)
    {
        // Gives back the height that the closing tween took to 0.
        mainIMG->sizeDelta = oriMainIMGSize;
    }
    GetNode().SetActive(false);
}

void DoubleFireRatePanel::StopRunning()
{
    if (GetEngine().routines.IsRunning(routine))
    {
        GetEngine().routines.Stop(routine);
    }
    routine = {};
    openTween.Kill();
    closeTween.Kill();
}

void DoubleFireRatePanel::SetBulletsState(bool shown)
{
    for (eng::Node* part : {particle, bullet1, bullet2, bullet3})
    {
        if (part != nullptr)
        {
            part->SetActive(shown);
        }
    }
}

} // namespace game

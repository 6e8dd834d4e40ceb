/*
 * Accumulates payout time as a fraction of a period and mirrors it on the bar image. AddTime
 * counts full bars but leaves them in the fill. Its caller has to run CompleteBar once per counted
 * bar, or the next call counts them again.
 */
#include "barracks/SoldierTimer.h"

#include "barracks/SoldierSpot.h"
#include "platform/ParticleSystem.h"
#include "platform/ui/Image.h"

namespace game
{

void SoldierTimer::SetFill(float value)
{
    fill = value > 0.0f ? value : 0.0f;
    if (timerFill != nullptr)
    {
        timerFill->SetFillAmount(fill);
    }
}

int SoldierTimer::AddTime(float deltaTime, float period, float speed)
{
    if (period <= 0.0f || deltaTime <= 0.0f || speed <= 0.0f)
    {
        // A level without a period never pays rather than paying every frame.
        return 0;
    }
    // Fill 0.9 plus 0.5 s of a 1 s period at speed 2 makes 1.9, so one bar is returned.
    SetFill(fill + deltaTime / period * speed);
    int bars = 0;
    float left = fill;
    while (left >= 1.0f)
    {
        left -= 1.0f;
        ++bars;
    }
    return bars;
}

void SoldierTimer::CompleteBar()
{
    SetFill(fill >= 1.0f ? fill - 1.0f : 0.0f);
    if (coinParticle != nullptr)
    {
        coinParticle->Play();
    }
}

void SoldierTimer::Show(bool shown)
{
    GetNode().SetActive(shown);
}

bool SoldierTimer::IsShown() const
{
    return GetNode().ActiveSelf();
}

void SoldierTimer::OnPointerClick(eng::PointerEventData& eventData)
{
    if (spot != nullptr)
    {
        spot->OnPointerClick(eventData);
    }
}

} // namespace game

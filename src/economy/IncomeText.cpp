/*
 * Runs the label through a chain of tweens in which each completion starts the next step: rise,
 * Fade, Finish. One flight takes about 0.2 + 0.35 + 0.5 = 1.05 s. The node must be at its spot
 * before PopulateIncomeData, which measures the rise from there.
 */
#include "economy/IncomeText.h"

#include "barracks/ObjectPoolManager.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace game
{

void IncomeText::PopulateIncomeData(const std::string& text)
{
    if (incomeText == nullptr)
    {
        return;
    }
    // A label taken from the pool starts afresh, whatever its last flight left running.
    eng::DOKill(GetNode());
    // The fade runs on the text, not the node, so it is ended separately.
    GetEngine().tweens.KillTweensOf(incomeText);
    incomeText->color.a = 1.0f;
    incomeText->SetText("<sprite=0> ", text);
    eng::DOMoveY(GetNode(), GetNode().Position().y + RISE, RISE_SPEED).SetSpeedBased().OnComplete([this] { Fade(); });
}

void IncomeText::Fade()
{
    eng::DOFade(*incomeText, 0.0f, FADE_DURATION).SetDelay(FADE_DELAY).OnComplete([this] { Finish(); });
}

void IncomeText::Finish()
{
    incomeText->color.a = 1.0f;
    if (auto* pools = ObjectPoolManager::TryGet())
    {
        pools->PoolIncomeText(GetNode());
    }
    else
    {
        // Without a pool the label is only hidden.
        GetNode().SetActive(false);
    }
}

} // namespace game

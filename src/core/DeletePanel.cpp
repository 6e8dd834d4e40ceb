/*
 * Runs the question whether a dropped soldier is to be sold. DoDelete remembers the soldier, shows
 * the panel and subscribes both buttons; a tap leads to Answer, which sells the soldier or sends
 * it back and then closes the panel through ResetPanel. The soldier is held by plain pointer and
 * not owned.
 */
#include "core/DeletePanel.h"

#include "audio/AudioManager.h"
#include "barracks/Soldier.h"
#include "core/Util.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace game
{

namespace
{
void Play(eng::AudioClipPtr AudioManager::*clip)
{
    AudioManager& audio = AudioManager::Get();
    audio.PlaySFX(audio.*clip);
}
} // namespace

void DeletePanel::Awake()
{
    myRectTransform = eng::RectTransform::Of(GetNode());
}

void DeletePanel::DoDelete(Soldier* soldier)
{
    if (soldier == nullptr)
    {
        return;
    }
    // Asking again about the same soldier does not send it back; the buttons are only wired anew.
    if (pendingSoldier != nullptr && pendingSoldier != soldier)
    {
        SendBack(*pendingSoldier);
    }
    RemoveListeners();
    pendingSoldier = soldier;
    if (mainDeletePanel != nullptr)
    {
        mainDeletePanel->SetActive(true);
    }
    Play(&AudioManager::deleteSFX);
    if (myRectTransform != nullptr)
    {
        Util::DoOpenPanelAnimation(*myRectTransform);
    }
    if (noButton != nullptr)
    {
        noListener = noButton->onClick.Subscribe([this] { Answer(false); });
    }
    if (yesButton != nullptr)
    {
        yesListener = yesButton->onClick.Subscribe([this] { Answer(true); });
    }
}

void DeletePanel::Answer(bool yes)
{
    // Cleared before the soldier is touched, so code reached from the sale or the return finds no
    // question pending.
    Soldier* soldier = pendingSoldier;
    pendingSoldier = nullptr;
    // One answer per question: a second tap during the closing animation does nothing.
    RemoveListeners();
    if (soldier != nullptr)
    {
        if (yes)
        {
            soldier->SellThisUnit();
        }
        else
        {
            SendBack(*soldier);
        }
    }
    if (myRectTransform != nullptr)
    {
        // The panel stays active until the animation reports its end; without a transform it is
        // hidden at once.
        Util::DOClosePanelAnimation(*myRectTransform, [this] { ResetPanel(); });
    }
    else
    {
        ResetPanel();
    }
    Play(yes ? &AudioManager::buttonSFX : &AudioManager::buttonBackSFX);
}

void DeletePanel::SendBack(Soldier& soldier)
{
    if (soldier.IsTraining())
    {
        soldier.OnDragTrainingFail();
    }
    else
    {
        soldier.OnDragNormalFail();
    }
}

void DeletePanel::RemoveListeners()
{
    noListener.Reset();
    yesListener.Reset();
}

void DeletePanel::ResetPanel()
{
    if (mainDeletePanel != nullptr)
    {
        mainDeletePanel->SetActive(false);
    }
    RemoveListeners();
}

} // namespace game

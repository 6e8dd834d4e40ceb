/*
 * Ties the pop-up's button listener and opening animation to the component being enabled, and
 * leaves hiding the pop-up to the closing animation's callback.
 */
#include "services/FailLoadAds.h"

#include "platform/ui/Button.h"
#include "services/ServiceLinks.h"

namespace game
{

void FailLoadAds::OnEnable()
{
    if (loadFailButton != nullptr)
    {
        buttonListener = loadFailButton->onClick.Subscribe([this] { OnLoadFailButton(); });
    }
    ServiceLinks::OpenPanelAnimation(panelToAnimate);
}

void FailLoadAds::OnDisable()
{
    buttonListener.Reset();
}

void FailLoadAds::OnLoadFailButton()
{
    // A copy of the pointer lets the callback run without reading this component; ServiceLinks
    // calls it at once when there is no panel.
    eng::Node* popUp = failGO;
    ServiceLinks::ClosePanelAnimation(panelToAnimate,
                                      [popUp]
                                      {
                                          if (popUp != nullptr)
                                          {
                                              popUp->SetActive(false);
                                          }
                                      });
}

} // namespace game

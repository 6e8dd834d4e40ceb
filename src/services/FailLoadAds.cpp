#include "services/FailLoadAds.h"

#include "services/ServiceLinks.h"

namespace game
{

void FailLoadAds::OnEnable()
{
    ServiceLinks::OpenPanelAnimation(panelToAnimate);
}

void FailLoadAds::OnLoadFailButton()
{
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

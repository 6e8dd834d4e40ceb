#pragma once
// A group of range objects of which as many are on show as the player level.

#include "platform/Event.h"
#include "platform/Node.h"

#include <vector>

namespace game
{

class Level1Targets : public eng::Component
{
public:
    std::vector<eng::Node*> objectsToControl;

    void Instance_playerLevelUpEvent();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    eng::Subscription levelUpHandler;
};

} // namespace game

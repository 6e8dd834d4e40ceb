#pragma once
// Sends one special target across the range for each of the scheduler's shooting events, from the
// start point and along the path of the range environment in use, and keeps the interface layer
// over the range where the figures' tap areas follow them.

#include "core/Manager.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "targets/SpecialTargetPath.h"

#include <vector>

namespace eng
{
class Canvas;
class Node;
class RectTransform;
} // namespace eng

namespace game
{

class SpecialTarget;

class SpecialTargetManager : public Manager<SpecialTargetManager>
{
public:
    // Designer-set, one per environment: element 0 for environment one, element 1 for two.
    std::vector<eng::Vec3> spawnPos;
    std::vector<SpecialTargetPath> specialTargetEndPosList;
    // The parents the figures run in (the environments' target areas), in the same order.
    std::vector<eng::Node*> rangeParents;
    // The interface layer over the range that holds the tap areas, and a tap area's least size.
    eng::Canvas* tapCanvas = nullptr;
    eng::Vec2 minTapAreaSize = {140.0f, 200.0f};

    // Start-up step: listens to the scheduler's shooting event.
    void Initialize();
    // Starts a special target's run in the environment in use; the figure, or null without a template.
    SpecialTarget* Spawn();

    // The list element of environment `enviroment`: 0 and 1 are the first range, 2 the second.
    static std::size_t EnviromentIndex(int enviroment)
    {
        return enviroment <= 1 ? 0u : static_cast<std::size_t>(enviroment - 1);
    }
    const SpecialTargetPath* PathFor(int enviroment) const;
    eng::Node* RangeParentFor(int enviroment) const;
    // A new tap area on the tap layer for `target` (null without a layer).
    eng::RectTransform* CreateTapArea(SpecialTarget& target);

protected:
    void OnDestroy() override;

private:
    eng::Subscription shootingHandler;
};

} // namespace game

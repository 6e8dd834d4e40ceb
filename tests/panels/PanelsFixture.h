#pragma once
// The game scene with its panels, played through the pointer: nodes are found by name and pressed
// at their centre on the screen, as a player would.

#include "../barracks/BarracksFixture.h"
#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace testsupport
{

class PanelsFixture : public BarracksFixture
{
protected:
    static eng::Node* FindIn(eng::Node& node, const std::string& name)
    {
        if (node.name == name)
        {
            return &node;
        }
        for (const auto& child : node.Children())
        {
            if (eng::Node* found = FindIn(*child, name))
            {
                return found;
            }
        }
        return nullptr;
    }
    eng::Node& Named(const std::string& name)
    {
        eng::Node* node = FindIn(game->engine.Root(), name);
        EXPECT_NE(node, nullptr) << name;
        return *node;
    }
    eng::Vec2 PointOf(const std::string& name) { return eng::RectTransform::Of(Named(name))->ScreenCenter(); }
    void Press(const std::string& name) { Tap(PointOf(name)); }
};

} // namespace testsupport

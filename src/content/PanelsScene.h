#pragma once
// The small panels of the game screen: settings, the delete confirmation, the no-slot banner, the
// away-earnings panel with its VIP part and coin flight, the merge bursts. Hidden until shown.

namespace eng
{
class Node;
}

namespace content
{

void BuildPanelsScene(eng::Node& root);

} // namespace content

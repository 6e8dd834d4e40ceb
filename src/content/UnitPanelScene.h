#pragma once
// The two bars around the barracks: the unit panel under it (buy, codex, gallery and fire-rate
// boost buttons, with the codex's target row) and the unit top panel over it (stand icons, the
// filled-range bonus, the VIP and settings buttons).

namespace eng
{
class Node;
}

namespace content
{

// Built last: the bars take the buy button, the trash can, the settings button and the codex's
// target row from the scenes built before them.
void BuildUnitPanelScene(eng::Node& root);

} // namespace content

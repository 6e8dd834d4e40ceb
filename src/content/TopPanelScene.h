#pragma once
// The heads-up display over the top of the range: gold, level and progress, gold per second, the
// VIP badge, the settings button and the daily tournament button with its glow and timer.

namespace eng
{
class Node;
}

namespace content
{

// Built after the panels (the settings panel and the reward coins it links to).
void BuildTopPanelScene(eng::Node& root);

} // namespace content

#pragma once
// The queued celebration pop-ups of the notification panel: the level-up panel and the new
// soldier panel with its 3D view.

namespace eng
{
class Node;
}

namespace content
{

// Built after the panels and the events (the special-target pop-up lends its flying coins).
void BuildPopUpsScene(eng::Node& root);

} // namespace content

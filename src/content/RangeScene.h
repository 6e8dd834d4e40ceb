#pragma once
// The range's part of the game screen: the 3D range (its floor, the two environments, the stand with
// its first spots) and, over the upper part of the screen, the panel of payout timers and the
// background that scrolls the range.

namespace eng
{
class Node;
}

namespace content
{

// Needs the game manager in the scene: the environments are handed to it.
void BuildRangeScene(eng::Node& root);

} // namespace content

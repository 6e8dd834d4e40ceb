#pragma once
// The designer's tutorial objects: the overlay that holds the game while a guide shows, the
// pointing finger, and the delete guide's panel over a stand-in for the trash can.

namespace eng
{
class Node;
}

namespace content
{

// Creates the tutorial manager and its objects under `root`; after the grid and the top panel,
// whose trash can and settings button the guides hide and show.
void BuildTutorialScene(eng::Node& root);

} // namespace content

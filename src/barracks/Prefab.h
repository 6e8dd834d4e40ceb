#pragma once
// A template the designer provides for objects the game creates at run time: a function that builds
// a fresh copy as the last child of `parent` and returns it. Game code holds templates by reference
// (or pointer) to the designer's copy and never writes them.

#include <functional>

namespace eng
{
class Node;
}

namespace game
{

using Prefab = std::function<eng::Node&(eng::Node& parent)>;

} // namespace game

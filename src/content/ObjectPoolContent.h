#pragma once
// The designer's object pool manager: its parking parents, templates and soldier pictures.

namespace eng
{
class Node;
}

namespace content
{

void BuildObjectPoolManager(eng::Node& root);

} // namespace content

#pragma once
// The board of a pop-up figure: laid flat about its right axis, or upright.

#include "platform/Node.h"
#include "platform/NodeTweens.h"

namespace game::kinds
{

inline void LayFlat(eng::Node* board, float angle)
{
    if (board != nullptr)
    {
        eng::DOKill(*board);
        board->localRotation = eng::Quat::Euler({angle, 0.0f, 0.0f});
    }
}

inline void TurnBoard(eng::Node* board, float angle, float seconds)
{
    if (board != nullptr)
    {
        eng::DOKill(*board);
        eng::DOLocalRotate(*board, {angle, 0.0f, 0.0f}, seconds);
    }
}

} // namespace game::kinds

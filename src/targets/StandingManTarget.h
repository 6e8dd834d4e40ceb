#pragma once
// A pop-up figure that stays where it stands: its board falls flat when shot and rises again.

#include "targets/PopUpManTarget.h"

namespace game
{

class StandingManTarget : public PopUpManTarget
{
};

} // namespace game

#include "platform/physics/Rigidbody.h"

#include "platform/Engine.h"
#include "platform/physics/Physics.h"

namespace eng
{

void Rigidbody::OnEnable()
{
    hasLastPosition = false; // a body that comes back has not moved from anywhere
    GetEngine().physics.Add(*this);
}

void Rigidbody::OnDisable()
{
    GetEngine().physics.Remove(*this);
}

} // namespace eng

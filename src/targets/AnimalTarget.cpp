/*
 * Joins the alive list before the base class revives it after a tournament.
 */
#include "targets/AnimalTarget.h"

#include "targets/KindSupport.h"

namespace game
{

void AnimalTarget::Awake()
{
    BottleTarget::Awake();
    health = 1;
}

void AnimalTarget::PostTourRespawn()
{
    kinds::JoinIfAbsent(this);
    BottleTarget::PostTourRespawn();
}

} // namespace game

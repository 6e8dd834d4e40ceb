#include "barracks/FreeBox.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/ObjectPoolManager.h"

namespace game
{

void FreeBox::OnPointerClick(eng::PointerEventData&)
{
    if (Barracks::instance != nullptr)
    {
        Barracks::instance->AddSoldier(this);
    }
    if (ObjectPoolManager::instance != nullptr)
    {
        ObjectPoolManager::instance->PoolFreeBox(GetNode());
    }
    if (AudioManager::instance != nullptr)
    {
        AudioManager::instance->PlaySFX(AudioManager::instance->openBoxSFX);
    }
}

} // namespace game

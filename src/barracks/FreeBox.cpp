/*
 * Turns a tap into a soldier, then hands the box to PoolFreeBox so that it rejoins the free-box
 * list.
 */
#include "barracks/FreeBox.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/ObjectPoolManager.h"

namespace game
{

void FreeBox::OnPointerClick(eng::PointerEventData&)
{
    Barracks::Get().AddSoldier(this);
    ObjectPoolManager::Get().PoolFreeBox(GetNode());
    AudioManager& audio = AudioManager::Get();
    audio.PlaySFX(audio.openBoxSFX);
}

} // namespace game

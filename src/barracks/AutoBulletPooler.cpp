/*
 * Both contact callbacks hand the touching node to one helper, which sends it back to its pool if
 * it carries an ExplodingProjectile and ignores everything else, null included.
 */
#include "barracks/AutoBulletPooler.h"

#include "barracks/ExplodingProjectile.h"
#include "platform/physics/Collider.h"

namespace game
{

namespace
{
void ReturnBulletOn(eng::Node* node)
{
    if (node == nullptr)
    {
        return;
    }
    if (auto* bullet = node->GetComponent<ExplodingProjectile>())
    {
        bullet->ReturnToPool();
    }
}
} // namespace

void AutoBulletPooler::OnCollisionEnter(const eng::Collision& collision)
{
    ReturnBulletOn(collision.node);
}

void AutoBulletPooler::OnTriggerEnter(eng::Collider& other)
{
    ReturnBulletOn(&other.GetNode());
}

} // namespace game

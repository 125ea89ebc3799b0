/*
 * Slides a barrel to its destination and, on contact with a collider tagged
 * BarrelDestinationLocation, credits the container and destroys the barrel's object, whether or
 * not oil was added.
 */
#include "oil/BarrelContainer.h"

#include "core/GameManager.h"
#include "oil/Container.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/Player.h"

namespace game {

void BarrelContainer::Update() {
    // MoveTowards does not overshoot; at 2 units per second a distance of 3 takes 1.5 s at any
    // frame rate.
    if (engine::Transform* d = destination.get())
        transform().SetPosition(engine::Vector3::MoveTowards(transform().position(), d->position(), slideSpeed * engine::Time::deltaTime));
}

void BarrelContainer::OnTriggerEnter(engine::Collider& other) {
    // The object may outlive the Destroy call for a while, and a second contact must not add the
    // oil twice.
    if (gameObject().IsDestroyed() || !other.CompareTag(engine::ETag::BarrelDestinationLocation)) return;
    GameManager* gm = GameManager::singleton.get();
    Player* player = Player::singleton.get();
    // While the station is dry and the player waits at a pump, assistants' barrels are lost.
    const bool dryWhileServing = gm && gm->oilAmount <= 0 && player && player->currentFillupArea;
    // By default a player's barrel adds 25 and an assistant's 15; in the dry case the player's 25
    // still count.
    if (Container* c = container.get(); c && !(dryWhileServing && isOwnedByAssistant))
        c->AddOil(isOwnedByAssistant ? assistantAmount : playerAmount, isOwnedByAssistant);
    engine::Object::Destroy(&gameObject());
}

FORECOURT_TYPE(BarrelContainer, engine::Behaviour) {
    t.Field("playerAmount", &BarrelContainer::playerAmount).Unit("oil");
    t.Field("assistantAmount", &BarrelContainer::assistantAmount).Unit("oil");
    t.Field("container", &BarrelContainer::container);
    t.Field("destination", &BarrelContainer::destination);
    t.Field("isOwnedByAssistant", &BarrelContainer::isOwnedByAssistant);
}

}  // namespace game

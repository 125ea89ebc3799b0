/*
 * Keeps isInside current from the trigger events; the player is looked up through the parents, so
 * a collider on a child object counts too.
 */
#include "construction/SafeArea.h"

#include "platform/reflect/TypeRegistry.h"
#include "player/Player.h"

namespace game {

void SafeArea::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().GetComponentInParent<Player>()) isInside = true;
}

void SafeArea::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().GetComponentInParent<Player>()) isInside = false;
}

FORECOURT_TYPE(SafeArea, engine::Behaviour) { t.Field("collider", &SafeArea::collider); }

}  // namespace game

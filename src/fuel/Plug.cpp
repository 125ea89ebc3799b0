/*
 * Restores a cable end to its hanging pose and controls its rope. Awake records the local pose
 * that Clear and PutBack return to, so it must run before the cable is first moved. SetGuidance
 * stands apart from the class and writes the arrow target for callers.
 */
#include "fuel/Plug.h"

#include "fuel/PlugArea.h"
#include "persistence/Profile.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void Plug::Awake() {
    startPosition = transform().localPosition();
    startRotation = transform().localRotation();
}

void Plug::PutBack() {
    if (rope) {
        rope->SetEnabled(true);
        rope->ResetToRest();
    }
    // The stored pose is local, so the parent has to be back in place before Clear applies it.
    if (PlugArea* a = area.get()) transform().SetParent(&a->transform(), false);
    Clear();
}

void Plug::Clear() {
    transform().SetLocalPosition(startPosition);
    transform().SetLocalRotation(startRotation);
}

void Plug::DeactivateRope() {
    // Only schedules the switch-off; the rope is looked up when the delay ends.
    Invoke("DeactivateRope", [this] {
        if (rope) rope->SetEnabled(false);
    }, ropeDeactivationCooldown);
}

void SetGuidance(const engine::Vector3& at) {
    // The arrow reads its target from the level cache every frame.
    if (LevelCache* cache = Profile::instance().levelCache()) cache->SetArrowTarget(at.x, at.y, at.z);
}

FORECOURT_TYPE(Plug, engine::Behaviour) {
    t.Field("ropeDeactivationCooldown", &Plug::ropeDeactivationCooldown).Unit("s");
    t.Field("area", &Plug::area);
    t.Field("rope", &Plug::rope);
}

}  // namespace game

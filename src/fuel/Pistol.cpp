#include "fuel/Pistol.h"

#include "fuel/IPumpLocationEntity.h"
#include "fuel/Pump.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "traffic/BaseVehicle.h"

namespace game {

namespace {
const char* const kRopeOff = "DeactivateRope";
}

void Pistol::Awake() {
    originalScale = transform().localScale();
    if (!rope && particleRenderer) rope = particleRenderer->GetComponent<engine::Rope>();
}

void Pistol::Start() { ScheduleRopeOff(); }

void Pistol::SetParent(engine::Transform* parent) {
    transform().SetParent(parent, false);
    ResetLocalTransform();
}

void Pistol::ResetLocalTransform() {
    transform().SetLocalPosition(engine::Vector3::zero);
    transform().SetLocalRotation(engine::Quaternion::identity);
    if (pump && transform().parent() == &pump->transform()) {
        transform().SetLocalScale(originalScale);
        if (rope) rope->ResetToRest();
        ScheduleRopeOff();
    } else {
        CancelInvoke(kRopeOff);
    }
}

void Pistol::ScheduleRopeOff() {
    // A dry pump hangs its nozzle back every step: re-arming each time would never let the
    // switch-off come, so a pending one is kept.
    if (IsInvoking(kRopeOff)) return;
    Invoke(kRopeOff, [this] { DeactivateRope(); }, ropeDeactivationCooldown);
}

void Pistol::DeactivateRope() {
    if (rope) rope->SetEnabled(false);
}

void Pistol::EnableRope() {
    if (rope) rope->SetEnabled(true);
    // Switched on for a carrier that then leaves it hanging (one holding another pump's
    // nozzle, say): nothing else would switch it off again.
    if (pump && transform().parent() == &pump->transform()) ScheduleRopeOff();
}

void Pistol::OnOilRelease() {
    if (BaseVehicle* v = currentVehicle.get()) v->OnOilHit();
}

FORECOURT_TYPE(Pistol, engine::Behaviour) {
    t.Field("pump", &Pistol::pump);
    t.Field("particleRenderer", &Pistol::particleRenderer);
    t.Field("ropeDeactivationCooldown", &Pistol::ropeDeactivationCooldown).Unit("s");
    t.Field("rope", &Pistol::rope);
    t.Method("OnOilRelease", &Pistol::OnOilRelease);
}

}  // namespace game

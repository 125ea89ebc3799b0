/*
 * Gives the entering player a cable or hangs the carried one back, using the cable's parent as the
 * record of whether it is available. The player's currentPlug is the state shared with the target
 * area and with the rope rules installed here during static initialisation. Once the target is
 * solved, this area neither guides nor reacts.
 */
#include "fuel/PlugArea.h"

#include "core/SoundManager.h"
#include "core/Vibration.h"
#include "fuel/Plug.h"
#include "fuel/PlugTargetArea.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/Player.h"
#include "player/PlayerController.h"

namespace game {

namespace {
constexpr float kCableReach = 10.0f;

// The player's rope rules for a carried cable: it reaches so far from its area, and a
// snapped one goes back there.
const bool ropeRulesInstalled = [] {
    // The limit itself counts as out of reach: a point 10 units from the area is out, one at 9.9
    // is not. Without a cable or its area the answer is false.
    PlayerController::isPlugOutOfBounds = [](const Player& p, const engine::Vector3& ahead) {
        Plug* plug = p.currentPlug.get();
        PlugArea* a = plug ? plug->area.get() : nullptr;
        return a && engine::Vector3::Distance(ahead, a->transform().position()) >= kCableReach;
    };
    PlayerController::snapPlug = [](Player& p) {
        if (Plug* plug = p.currentPlug.get()) plug->PutBack();
        p.currentPlug = nullptr;
    };
    return true;
}();
}  // namespace

Plug* PlugArea::GetAvailablePlug() const {
    // Taking a cable moves it under the hand and plugging it in leaves it without a parent, so
    // both drop out of this test until PutBack.
    for (const auto& p : plugs)
        if (p && p->transform().parent() == &transform()) return p.get();
    return nullptr;
}

void PlugArea::Update() {
    PlugTargetArea* target = targetArea.get();
    Player* player = Player::singleton.get();
    // Needs empty hands, whereas the target area needs a carried cable, so the two never guide the
    // same player at once.
    bool show = !(target && target->isSolved) && GetAvailablePlug() && player && !player->currentPlug;
    // Nothing is written when hidden, which leaves a target set by the other area intact.
    if (show) SetGuidance(transform().position());
    if (arrow) arrow->SetActive(show);
}

void PlugArea::OnTriggerEnter(engine::Collider& other) {
    if (PlugTargetArea* target = targetArea.get(); target && target->isSolved) return;
    Player* player = other.gameObject().GetComponent<Player>();
    if (!player) return;
    if (Plug* carried = player->currentPlug.get()) {
        // PutBack uses the cable's own area, so one taken elsewhere goes back there.
        carried->PutBack();
        player->currentPlug = nullptr;
    } else {
        Plug* plug = GetAvailablePlug();
        if (!plug) return;
        player->currentPlug = plug;
        plug->transform().SetParent(player->plugHandLocation.get(), false);
        plug->transform().SetLocalPosition(engine::Vector3::zero);
        plug->transform().SetLocalRotation(engine::Quaternion::identity);
    }
    // Reached after taking and after hanging back, but not when no cable was left to take.
    SoundManager::Play(&SoundManager::pistolPickupSound);
    Vibration::LightImpact();
}

FORECOURT_TYPE(PlugArea, engine::Behaviour) {
    t.Field("plugs", &PlugArea::plugs);
    t.Field("targetArea", &PlugArea::targetArea);
    t.Field("arrow", &PlugArea::arrow);
}

}  // namespace game

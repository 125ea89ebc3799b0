/*
 * Places the carried cable in the next free socket and marks the task solved when none remains.
 * The locations list holds only free sockets: GetAvailableLocation reads its first valid entry and
 * PlugInto removes the one it fills. Only isSolved is saved, not which sockets are filled. For a
 * solved save, Start repeats the placement without effects and raises onRestored, while
 * onCompletion is raised only by the player's last cable.
 */
#include "fuel/PlugTargetArea.h"

#include "core/GameManager.h"
#include "core/Level.h"
#include "core/SoundManager.h"
#include "core/Vibration.h"
#include "fuel/Plug.h"
#include "fuel/PlugArea.h"
#include "persistence/Profile.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/Player.h"

namespace game {

void PlugTargetArea::Start() {
    if (Level* level = Level::singleton.get(); level && level->database) uniqueId = level->database->GetId(&gameObject());
    Load();
    if (!isSolved) return;
    // Lay the cables again without the ceremony: the completion already happened.
    if (PlugArea* a = area.get())
        for (const auto& p : a->plugs) {
            // Asked anew for each cable, since PlugInto removes the socket it used. With three
            // cables and two sockets the third stays at its area.
            engine::Transform* socket = GetAvailableLocation();
            if (!socket) break;
            if (p) PlugInto(*p, *socket);
        }
    onRestored.Invoke();
}

void PlugTargetArea::Load() {
    LevelCache* cache = Profile::instance().levelCache();
    if (!cache || uniqueId.empty()) return;
    if (SaveEntity* e = cache->GetOrSet(uniqueId).Get("isSolved"); e && e->value == "1") isSolved = true;
}

void PlugTargetArea::Save() {
    Profile& p = Profile::instance();
    LevelCache* cache = p.levelCache();
    if (!p.canSaveToCache || !cache || uniqueId.empty()) return;
    cache->GetOrSet(uniqueId).Add("isSolved", isSolved ? "1" : "0");
}

engine::Transform* PlugTargetArea::GetAvailableLocation() const {
    for (const auto& l : locations)
        if (l) return l.get();
    return nullptr;
}

void PlugTargetArea::PlugInto(Plug& plug, engine::Transform& socket) {
    // Detaching also tells PlugArea the cable is no longer hanging there, as it looks for cables
    // parented to itself.
    plug.transform().SetParent(nullptr, true);
    plug.transform().SetPositionAndRotation(socket.position(), socket.rotation());
    plug.DeactivateRope();
    // Null entries go as well, so what stays in the list is usable sockets.
    std::erase_if(locations, [&socket](const engine::Ref<engine::Transform>& l) { return !l || l.get() == &socket; });
}

void PlugTargetArea::Update() {
    // Running this on each update carries a newly solved task into the cache without a save call
    // in the trigger.
    Save();
    Player* player = Player::singleton.get();
    bool show = !isSolved && player && player->currentPlug;
    if (show) SetGuidance(transform().position());
    if (arrow) arrow->SetActive(show);
}

void PlugTargetArea::OnTriggerEnter(engine::Collider& other) {
    if (isSolved) return;
    Player* player = other.gameObject().GetComponent<Player>();
    Plug* plug = player ? player->currentPlug.get() : nullptr;
    engine::Transform* socket = GetAvailableLocation();
    // Both are checked before anything changes, so entering without a cable has no effect.
    if (!plug || !socket) return;
    const engine::Vector3 at = socket->position();
    PlugInto(*plug, *socket);
    player->currentPlug = nullptr;

    GameManager* gm = GameManager::singleton.get();
    if (gm && gm->pistolAttachFx) engine::Instantiate(*gm->pistolAttachFx, at, engine::Quaternion::identity);
    SoundManager::Play(&SoundManager::ropeAttachSound);
    Vibration::LightImpact();
    // With two sockets, the first cable returns here and the second goes on to complete the task.
    if (GetAvailableLocation()) return;

    if (gm && gm->pistolDeattachFx) engine::Instantiate(*gm->pistolDeattachFx, at, engine::Quaternion::identity);
    // Clears the last arrow target; isSolved then keeps this Update, and that of an area linked to
    // this target, from setting it again.
    SetGuidance(engine::Vector3::zero);
    // Set before the event, so listeners already find the task solved and a further entry cannot
    // raise it again.
    isSolved = true;
    onCompletion.Invoke();
}

FORECOURT_TYPE(PlugTargetArea, engine::Behaviour) {
    t.Field("locations", &PlugTargetArea::locations);
    t.Field("arrow", &PlugTargetArea::arrow);
    t.Field("onCompletion", &PlugTargetArea::onCompletion);
    t.Field("onRestored", &PlugTargetArea::onRestored);
    t.Field("area", &PlugTargetArea::area);
}

}  // namespace game

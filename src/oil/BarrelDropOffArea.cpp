/*
 * Keeps barrels dropped by carriers on a fixed set of places. A place with its object inactive is
 * free, active with the renderer off it is reserved for a barrel in flight, and active with the
 * renderer on it holds a waiting barrel. Receive takes a place from free to reserved, and the
 * flight's callback makes it waiting. Start empties the places and restores the saved number;
 * Update saves it each frame.
 */
#include "oil/BarrelDropOffArea.h"

#include <algorithm>
#include <cstdlib>

#include "core/Level.h"
#include "oil/BarrelPlaceholder.h"
#include "oil/Container.h"
#include "oil/IOilLocationEntity.h"
#include "persistence/Profile.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/EntityBackpack.h"

namespace game {

namespace {
bool IsLive(const engine::Ref<BarrelPlaceholder>& p) { return p && p->gameObject().activeSelf(); }
}  // namespace

int BarrelDropOffArea::Capacity() const {
    LevelCache* c = Profile::instance().levelCache();
    return c ? c->maxPlayerBackpackSize : 4;
}

void BarrelDropOffArea::SetWaiting(BarrelPlaceholder& place, bool waiting) {
    if (place.renderer) place.renderer->SetEnabled(waiting);
}

void BarrelDropOffArea::Awake() {
    placeholders.clear();
    // The argument true includes inactive children; free places are inactive and would otherwise
    // be missed.
    if (content)
        for (BarrelPlaceholder* p : content->gameObject().GetComponentsInChildren<BarrelPlaceholder>(true)) placeholders.push_back(p);
}

void BarrelDropOffArea::Start() {
    for (auto& p : placeholders)
        if (p) {
            SetWaiting(*p, false);
            p->gameObject().SetActive(false);
        }
    // The id must be set before Load, which does nothing while it is empty.
    if (Level* level = Level::singleton.get(); level && level->database) uniqueId = level->database->GetId(&gameObject());
    Load();
}

void BarrelDropOffArea::Load() {
    LevelCache* cache = Profile::instance().levelCache();
    if (!cache || uniqueId.empty()) return;
    SaveEntity* e = cache->GetOrSet(uniqueId).Get("amount");
    if (!e) return;
    // Text that is no number reads as 0 in atoi and restores nothing; a saved 7 with 5 places
    // restores 5.
    const int n = std::min(std::atoi(e->value.c_str()), static_cast<int>(placeholders.size()));
    for (int i = 0; i < n; ++i)
        if (BarrelPlaceholder* p = placeholders[static_cast<size_t>(i)].get()) {
            p->gameObject().SetActive(true);
            SetWaiting(*p, true);
        }
}

void BarrelDropOffArea::Save() {
    Profile& p = Profile::instance();
    LevelCache* cache = p.levelCache();
    if (!p.canSaveToCache || !cache || uniqueId.empty()) return;
    // Barrels still in flight count too, so after a reload they are waiting on places and not
    // lost.
    cache->GetOrSet(uniqueId).Add("amount", std::to_string(GetProcessableBarrelCount()));
}

void BarrelDropOffArea::Update() { Save(); }

// Only the first Capacity() places are offered. With 6 places, a capacity of 4 and places 0 and 2
// in use, this returns place 1, and the count below is 2.
BarrelPlaceholder* BarrelDropOffArea::GetAvailableBarrelLocation() const {
    const size_t n = std::min(placeholders.size(), static_cast<size_t>(std::max(Capacity(), 0)));
    for (size_t i = 0; i < n; ++i)
        if (placeholders[i] && !IsLive(placeholders[i])) return placeholders[i].get();
    return nullptr;
}

int BarrelDropOffArea::GetAvailableBarrelLocationCount() const {
    const size_t n = std::min(placeholders.size(), static_cast<size_t>(std::max(Capacity(), 0)));
    return static_cast<int>(std::count_if(placeholders.begin(), placeholders.begin() + static_cast<std::ptrdiff_t>(n),
                                          [](const auto& p) { return p && !IsLive(p); }));
}

BarrelPlaceholder* BarrelDropOffArea::GetProcessableBarrel() const {
    // Searched from the end, so the last filled place empties first; a barrel in flight is skipped
    // because its place's renderer is off.
    for (size_t i = placeholders.size(); i-- > 0;) {
        BarrelPlaceholder* p = placeholders[i].get();
        if (IsLive(placeholders[i]) && p->renderer && p->renderer->enabled()) return p;
    }
    return nullptr;
}

// Counts reserved places as well as waiting ones, so it can be above 0 while GetProcessableBarrel
// returns null.
int BarrelDropOffArea::GetProcessableBarrelCount() const {
    return static_cast<int>(std::count_if(placeholders.begin(), placeholders.end(), IsLive));
}

BarrelPlaceholder* BarrelDropOffArea::Receive(EntityBackpack& backpack, BackpackSlot& slot, bool byAssistant) {
    BarrelPlaceholder* place = GetAvailableBarrelLocation();
    // The second check covers barrels beyond the capacity: with capacity 4 and places 0, 1, 2 and
    // 4 in use, place 3 is free but 4 barrels are already here. On null the backpack is unchanged.
    if (!place || GetProcessableBarrelCount() >= Capacity()) return nullptr;
    BarrelPlaceholder* flight = BarrelPlaceholder::Spawn(slot.transform().position(), slot.transform().rotation(), place->transform(), 0.1f);
    backpack.Remove(slot);
    // Activating the place reserves it at once, so the next Receive picks another while this
    // barrel is in the air.
    place->gameObject().SetActive(true);
    SetWaiting(*place, false);
    place->isOwnedByAssistant = byAssistant;
    if (flight) {
        engine::Ref<BarrelPlaceholder> target(place);
        flight->callback = [target](BarrelPlaceholder&) {
            if (BarrelPlaceholder* p = target.get()) SetWaiting(*p, true);
        };
    }
    return place;
}

void BarrelDropOffArea::OnTriggerEnter(engine::Collider& other) {
    IOilLocationEntity* carrier = other.gameObject().GetComponentInParent<IOilLocationEntity>();
    if (!carrier) return;
    auto& areas = carrier->GetDropOffAreas();
    // A carrier with several colliders can enter more than once but must be listed once.
    if (std::none_of(areas.begin(), areas.end(), [this](const engine::Ref<BarrelDropOffArea>& a) { return a.get() == this; }))
        areas.push_back(this);
}

void BarrelDropOffArea::OnTriggerExit(engine::Collider& other) {
    // Leaving any area forgets them all, until the carrier walks into one again.
    if (IOilLocationEntity* carrier = other.gameObject().GetComponentInParent<IOilLocationEntity>()) carrier->GetDropOffAreas().clear();
}

FORECOURT_TYPE(BarrelDropOffArea, engine::Behaviour) {
    t.Field("container", &BarrelDropOffArea::container);
    t.Field("content", &BarrelDropOffArea::content);
}

}  // namespace game

/*
 * Runs the wash's animation, water and brushes from one flag, isOccupied, which the wash spot sets
 * and clears as cars come and go. Whether the wash is open is a separate matter, kept in the level
 * cache rather than in this object.
 */
#include "traffic/Washer.h"

#include "economy/Bank.h"
#include "persistence/Profile.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void Washer::Update() {
    if (animator) {
        animator->SetBool("isWashing", isOccupied);
        animator->SetEnabled(isOccupied);
    }
    // Water objects are switched only when their state differs from the flag, so most frames
    // change nothing.
    for (const auto& w : water)
        if (w && w->activeSelf() != isOccupied) w->SetActive(isOccupied);
    if (!isOccupied) return;
    // Scaling by frame time keeps the speed independent of frame rate: 360 degrees per second over
    // 0.02 s turns a brush 7.2 degrees.
    const float turn = brushTurningSpeed * engine::Time::deltaTime;
    for (const auto& b : brushes)
        if (b) b->Rotate(engine::Vector3(0.0f, turn, 0.0f), engine::Space::Self);
}

void Washer::Activate() {
    if (LevelCache* cache = Profile::instance().levelCache()) cache->isWasherActive = true;
}

// With no level cache the wash counts as closed, and Activate then records nothing.
bool Washer::IsActive() {
    const LevelCache* cache = Profile::instance().levelCache();
    return cache && cache->isWasherActive;
}

FORECOURT_TYPE(Washer, engine::Behaviour) {
    t.Method("Activate", &Washer::Activate);
    t.Field("animator", &Washer::animator).Doc("runs only while a car is inside; its bool isWashing follows");
    t.Field("water", &Washer::water).Doc("shown exactly while a car is inside");
    t.Field("bank", &Washer::bank).Doc("washed cars pay its charge amount here");
    t.Field("brushes", &Washer::brushes).Doc("turned about their own vertical while a car is inside");
    t.Field("brushTurningSpeed", &Washer::brushTurningSpeed).Unit("degrees/s");
}

}  // namespace game

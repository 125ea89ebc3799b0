/*
 * Plays effects as one-shots on a single shared source, and mutes music or effects by disabling
 * their sources. Callers without a reference go through the static Play, which finds the manager
 * in the singleton and hands the chosen clip to PlayEffect, where the checks are made.
 */
#include "core/SoundManager.h"

#include "persistence/Profile.h"
#include "platform/core/Random.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void SoundManager::Awake() {
    // An existing manager is not replaced, so Play keeps using the first one while it lives.
    if (!singleton) singleton = this;
}

void SoundManager::PlayEffect(const engine::AudioClipPtr& clip) {
    engine::AudioSource* fx = effectsAudioSource.get();
    // The isMusicEnabled setting gates effects too. A disabled source means effects are muted, and
    // a request made then is dropped rather than played later.
    if (!Profile::instance().settings.isMusicEnabled || !fx || !fx->enabled() || !clip) return;
    fx->PlayOneShot(clip);
}

void SoundManager::MuteMusic(bool mute) {
    if (musicAudioSource) musicAudioSource->SetEnabled(!mute);
}

void SoundManager::MuteEffects(bool mute) {
    if (effectsAudioSource) effectsAudioSource->SetEnabled(!mute);
}

void SoundManager::MuteEverything(bool mute) {
    MuteMusic(mute);
    MuteEffects(mute);
}

engine::AudioClipPtr SoundManager::GetRandomFootstep() const {
    // An empty list gives null, which PlayEffect ignores, so callers can pass the result straight
    // on.
    if (footsteps.empty()) return nullptr;
    return footsteps[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(footsteps.size())))];
}

// Takes a pointer to member, such as &SoundManager::buttonSound, so the clip is read only after a
// manager has been found and the call does nothing when there is none.
void SoundManager::Play(engine::AudioClipPtr SoundManager::*clip) {
    if (SoundManager* s = singleton.get()) s->PlayEffect(s->*clip);
}

FORECOURT_TYPE(SoundManager, engine::Behaviour) {
    t.Field("musicAudioSource", &SoundManager::musicAudioSource);
    t.Field("effectsAudioSource", &SoundManager::effectsAudioSource);
    t.Field("buttonSound", &SoundManager::buttonSound);
    t.Field("upgradeSound", &SoundManager::upgradeSound);
    t.Field("barrelPickupSound", &SoundManager::barrelPickupSound);
    t.Field("barrelDropOffSound", &SoundManager::barrelDropOffSound);
    t.Field("notificationSound", &SoundManager::notificationSound);
    t.Field("ropeAttachSound", &SoundManager::ropeAttachSound);
    t.Field("onBuildSound", &SoundManager::onBuildSound);
    t.Field("moneyPlaceSound", &SoundManager::moneyPlaceSound);
    t.Field("moneyPickupSpecialSound", &SoundManager::moneyPickupSpecialSound);
    t.Field("moneyPickupRegularSound", &SoundManager::moneyPickupRegularSound);
    t.Field("pistolPickupSound", &SoundManager::pistolPickupSound);
    t.Field("rewardSound", &SoundManager::rewardSound);
    t.Field("vehicleFillupSound", &SoundManager::vehicleFillupSound);
    t.Field("footsteps", &SoundManager::footsteps);
    t.Field("soundWhitelist", &SoundManager::soundWhitelist);
    t.Method("MuteMusic", &SoundManager::MuteMusic);
    t.Method("MuteEffects", &SoundManager::MuteEffects);
    t.Method("MuteEverything", &SoundManager::MuteEverything);
}

}  // namespace game

#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace game {

// Every sound effect of the game goes through here; all of it is silent while the player has
// sound switched off.
class SoundManager : public engine::Behaviour {
public:
    static inline engine::Ref<SoundManager> singleton;

    engine::Ref<engine::AudioSource> musicAudioSource;
    engine::Ref<engine::AudioSource> effectsAudioSource;
    engine::AudioClipPtr buttonSound, upgradeSound, barrelPickupSound, barrelDropOffSound, notificationSound,
        ropeAttachSound, onBuildSound, moneyPlaceSound, moneyPickupSpecialSound, moneyPickupRegularSound,
        pistolPickupSound, rewardSound, vehicleFillupSound;
    std::vector<engine::AudioClipPtr> footsteps;
    std::vector<engine::AudioClipPtr> soundWhitelist;

    void Awake() override;

    void PlayEffect(const engine::AudioClipPtr& clip);
    void MuteMusic(bool mute);
    void MuteEffects(bool mute);
    void MuteEverything(bool mute);
    engine::AudioClipPtr GetRandomFootstep() const;

    // Plays `clip` when a sound manager exists; for callers that hold no reference to one.
    static void Play(engine::AudioClipPtr SoundManager::*clip);
};

}  // namespace game

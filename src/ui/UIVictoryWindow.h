#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace game {

// Shown when the level's last spot is built; its button goes on to the next level (the level
// number has already moved on).
class UIVictoryWindow : public engine::Behaviour {
public:
    static inline engine::Ref<UIVictoryWindow> instance;

    engine::Ref<engine::GameObject> panel;

    void Awake() override;

    // On the level's window, if there is one.
    static void Open();
    static bool IsOpen();
    void Continue();
};

}  // namespace game

#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace game {

// A window that is one panel: opening shows it with the native message strip under it,
// closing hides both.
class UIPanelWindow : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;

    void Open();
    void Close();
    bool IsOpen() const { return panel && panel->activeSelf(); }
};

}  // namespace game

#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace game {

// Our own exit dialog, for channels without one: the back key (Escape) opens it, "sure"
// ends the game, "cancel" closes it. Sits on the dialog's root, which level data leaves
// active so the dialog can register itself with the facade; it then hides until needed.
class ExitPanelScript : public engine::Behaviour {
public:
    // The dialog waiting for a facade that comes up after it.
    static inline engine::Ref<engine::GameObject> dialog;

    engine::Ref<engine::Button> m_sureBtn;
    engine::Ref<engine::Button> m_cancelBtn;
    // While this is shown, closing the dialog leaves the main screen's ads off.
    engine::Ref<engine::GameObject> settingsPanel;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Close();

private:
    bool ready_ = false;
};

}  // namespace game

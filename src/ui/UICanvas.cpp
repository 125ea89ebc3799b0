/*
 * Sorts each click into one of three outcomes, tested in this order: a button sound, nothing while
 * a panel is open, or the start of the run.
 */
#include "ui/UICanvas.h"

#include <algorithm>

#include "core/ControllerManager.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "monetization/VexorManager.h"
#include "platform/input/Input.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace game {

void UICanvas::Update() {
    IInputController* input = ControllerManager::input.get();
    if (!input || !input->IsClickButtonPressed()) return;
    engine::EventSystem* es = engine::EventSystem::current();
    // Without a touch this stays false, so the button branch needs a real touch over the UI as
    // well as a selected object that carries a Button.
    bool overUi = engine::Input::touchCount() > 0 && engine::EventSystem::IsPointerOverUI(engine::Input::GetTouch(0).position);
    engine::GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    if (overUi && selected && selected->GetComponent<engine::Button>()) {
        SoundManager::Play(&SoundManager::buttonSound);
        return;
    }
    // A panel under an inactive parent counts as closed, and empty entries are skipped.
    if (std::any_of(panels.begin(), panels.end(), [](const engine::Ref<engine::GameObject>& p) { return p && p->activeInHierarchy(); }))
        return;
    if (VexorManager* v = VexorManager::instance.get()) v->OnHideWb();
    if (GameManager* gm = GameManager::singleton.get()) gm->Play();
}

FORECOURT_TYPE(UICanvas, engine::Behaviour) { t.Field("panels", &UICanvas::panels); }

}  // namespace game

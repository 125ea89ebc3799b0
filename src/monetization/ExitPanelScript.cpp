/*
 * Wires the exit dialog's buttons, registers the dialog with the facade and then hides it. From
 * then on, showing and hiding the object is what switches the ads: OnEnable swaps the main
 * screen's ads for the dialog's own, and OnDisable reverses that if the main screen is what
 * returns.
 */
#include "monetization/ExitPanelScript.h"

#include "core/GameManager.h"
#include "monetization/VexorManager.h"
#include "monetization/VideoData.h"
#include "platform/core/Transform.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/kvel/ToolManager.h"

namespace game {

namespace {
// Null when the path does not exist or its object has no button; Awake then leaves that button
// unwired.
engine::Button* ButtonAt(engine::Transform& root, const char* path) {
    engine::Transform* t = root.Find(path);
    return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
}
}  // namespace

void ExitPanelScript::Awake() {
    m_sureBtn = ButtonAt(transform(), "bg/sure");
    m_cancelBtn = ButtonAt(transform(), "bg/cancel");
    if (engine::Button* sure = m_sureBtn.get()) {
        sure->onClick.RemoveAllListeners();
        sure->onClick.AddListener([] { engine::Kvel::ToolManager::ApplicationExit(); });
    }
    if (engine::Button* cancel = m_cancelBtn.get()) {
        cancel->onClick.RemoveAllListeners();
        engine::Ref<ExitPanelScript> self(this);
        cancel->onClick.AddListener([self] {
            if (ExitPanelScript* s = self.get()) s->Close();
        });
    }
    // Stored as well as handed over, so registration works whichever of the dialog and the facade
    // comes up first.
    dialog = &gameObject();
    if (VexorManager* facade = VexorManager::instance.get()) facade->m_exitPanel = &gameObject();
    // Registered; hidden until the back key asks for it. The hide is not a closing.
    gameObject().SetActive(false);
    // Set after the hide, so the OnDisable it causes returns early and does not bring up the main
    // screen's ads.
    ready_ = true;
}

void ExitPanelScript::OnEnable() {
    VexorManager* facade = VexorManager::instance.get();
    if (!ready_ || !facade) return;
    facade->OnHideWb();
    facade->OnShowMSG(VideoData::load_msg);
}

void ExitPanelScript::OnDisable() {
    VexorManager* facade = VexorManager::instance.get();
    if (!ready_ || !facade) return;
    facade->OnHideMSG(VideoData::load_msg);
    GameManager* gm = GameManager::singleton.get();
    const bool startHint = gm && gm->IsWaiting();
    const bool settingsOpen = settingsPanel && settingsPanel->activeInHierarchy();
    // The main screen's ads return only while the game still waits to start and the settings panel
    // is not covering it.
    if (startHint && !settingsOpen) {
        facade->OnShowWb();
        facade->ShowAdBanner();
    }
}

void ExitPanelScript::Close() { gameObject().SetActive(false); }

FORECOURT_TYPE(ExitPanelScript, engine::Behaviour) {
    t.Field("settingsPanel", &ExitPanelScript::settingsPanel);
    t.Method("Close", &ExitPanelScript::Close);
}

}  // namespace game

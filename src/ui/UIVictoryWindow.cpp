/*
 * Shows the victory panel through static calls on the first instance to wake, and leaves the level
 * through Continue. Open and IsOpen cope with a missing window or panel.
 */
#include "ui/UIVictoryWindow.h"

#include "monetization/VexorManager.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace game {

void UIVictoryWindow::Awake() {
    if (!instance) instance = this;
    if (panel) panel->SetActive(false);
}

void UIVictoryWindow::Open() {
    UIVictoryWindow* w = instance.get();
    if (w && w->panel) w->panel->SetActive(true);
    if (VexorManager* ads = VexorManager::instance.get()) ads->OnShowMSG("load_msg");
}

bool UIVictoryWindow::IsOpen() {
    UIVictoryWindow* w = instance.get();
    // Tests the whole parent chain, so a panel under an inactive parent does not count as open.
    return w && w->panel && w->panel->activeInHierarchy();
}

void UIVictoryWindow::Continue() {
    if (VexorManager* ads = VexorManager::instance.get()) {
        ads->OnHideMSG("load_msg");
        // Read before Main is loaded, so the plaque is given the finished level's index, or -1
        // without an active scene.
        const engine::Scene* scene = engine::SceneManager::GetActiveScene();
        ads->OnShowAdPlaqueNoOppo("activity_win", scene ? scene->buildIndex : -1);
    }
    engine::SceneManager::LoadScene("Main");
}

FORECOURT_TYPE(UIVictoryWindow, engine::Behaviour) {
    t.Field("panel", &UIVictoryWindow::panel);
    t.Method("Continue", &UIVictoryWindow::Continue);
}

}  // namespace game

/*
 * Loads a small interface from JSON text and checks that the components, their fields and the
 * links between objects come out as written. It then taps the close button to prove that the click
 * binding from the data works, and that it runs before a listener added in code. The order is
 * load, activate, find the objects by path, then touch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/SceneFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "UiFixture.h"

using namespace engine;

namespace {

class UiLevelDataTest : public engine::testing::UiFixture {};

// Level data builds the widgets by type name, binds the button's click to a call and links
// the joystick's parts by path; a click then runs the bound call before run-time listeners.
TEST_F(UiLevelDataTest, WidgetsAndBindingsComeFromLevelData) {
    // The binding on Close names its target by path and carries the argument false, so a click
    // hides Hud/Panel. The joystick names its base and knob by path too, although those objects
    // are its own children and appear later in the text.
    const char* text = R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas", "sortingOrder": 2},
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
      "children": [
        {"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled"}]},
        {"name": "Close", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [80, 40]},
            {"type": "Image", "sprite": "btn_close", "fillAmount": 0.25},
            {"type": "Button", "onClick": [{"target": "Hud/Panel", "component": "GameObject", "method": "SetActive", "arg": false}]}]},
        {"name": "Stick", "components": [{"type": "RectTransform"},
            {"type": "Joystick", "joystickType": "Dynamic", "deadZone": 0.1, "background": "Hud/Stick/Base", "handle": "Hud/Stick/Base/Knob"}],
         "children": [{"name": "Base", "components": [{"type": "RectTransform"}],
                       "children": [{"name": "Knob", "components": [{"type": "RectTransform"}]}]}]}]}]})";
    std::vector<GameObject*> roots;
    std::vector<std::string> errors;
    Scene* scene = world.CreateScene("Hud", "", -1);
    ASSERT_TRUE(SceneFile::LoadText(text, "hud.json", scene, roots, errors)) << (errors.empty() ? "" : errors[0]);
    SceneFile::Activate(roots);

    GameObject* panel = GameObject::Find("Hud/Panel");
    auto* close = GameObject::Find("Hud/Close")->GetComponent<Button>();
    auto* stick = GameObject::Find("Hud/Stick")->GetComponent<Joystick>();
    ASSERT_TRUE(panel && close && stick);
    EXPECT_EQ(close->GetComponent<Image>()->sprite, "btn_close");
    EXPECT_EQ(panel->GetComponent<Image>()->type, ImageType::Filled);
    EXPECT_EQ(stick->joystickType, JoystickType::Dynamic);
    EXPECT_EQ(stick->handle.get(), GameObject::Find("Hud/Stick/Base/Knob")->GetComponent<RectTransform>());

    // Starts as true so that the last check also fails if the listener never runs.
    bool panelActiveWhenListenerRan = true;
    close->onClick.AddListener([&] { panelActiveWhenListenerRan = panel->activeSelf(); });
    // Hud fills the 1280x720 screen, so Close is centred at (640 + 300, 360) = (940, 360).
    // Pressing and releasing at that same point counts as a click.
    Touch(0, TouchPhase::Began, {940, 360});
    Touch(0, TouchPhase::Ended, {940, 360});
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(panelActiveWhenListenerRan);
}

}  // namespace

#pragma once
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/World.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

// Routes touches and the primary mouse button to the UI, once per frame after the physics
// steps and before Update: a press goes to the top-most pointer handler under it (a Button,
// the joystick) and selects the pressed button; moves drag it; the release ends it and
// clicks a button still under the pointer. The first one enabled becomes `current`.
class EventSystem : public Behaviour {
public:
    EventSystem();
    ~EventSystem() override;
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go) { selected_ = go; }

    // Whether the mouse (pointerId -1) or the finger with that id is over a UI element.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // Whether an active raycast target (an Image or Text with raycastTarget, a Button, a
    // joystick) on an enabled canvas contains the screen point.
    static bool IsPointerOverUI(Vector2 screenPoint);
    // The top-most such target's object, or null.
    static GameObject* RaycastUI(Vector2 screenPoint);

    // Dispatches this frame's pointer changes; run by the world before Update.
    void Process();

    void OnEnable() override;
    void OnDisable() override;

private:
    class Pump;
    struct Press {
        int pointerId;
        Ref<Component> handler;  // the component implementing IPointerHandler
        Vector2 pressPosition;
        Vector2 lastPosition;
    };
    Press* FindPress(int pointerId);
    void Down(int pointerId, Vector2 position);
    void Drag(int pointerId, Vector2 position);
    void Up(int pointerId, Vector2 position, bool mayClick);

    std::unique_ptr<Pump> pump_;
    World* world_ = nullptr;
    Ref<GameObject> selected_;
    std::vector<Press> presses_;
};

}  // namespace engine

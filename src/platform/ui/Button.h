#pragma once
#include "platform/core/Behaviour.h"
#include "platform/reflect/Event.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

// A pressable UI control. A press released over the same button clicks it; so does
// Click() from code or an input script. A button that is not interactable, or not active
// and enabled, ignores both but still blocks the pointer.
class Button : public Behaviour, public IPointerHandler {
public:
    bool interactable = true;
    Event<> onClick;

    void Click();
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    bool pressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData&) override { pressed_ = true; }
    void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine

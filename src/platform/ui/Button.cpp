/*
 * Invokes onClick only while the button is interactable, and registers its fields and Click for
 * reflection.
 */
#include "platform/ui/Button.h"

#include "platform/reflect/TypeRegistry.h"

namespace engine {

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

FORECOURT_TYPE(Button, Behaviour) {
    t.Field("interactable", &Button::interactable);
    t.Field("onClick", &Button::onClick);
    t.Method("Click", &Button::Click);
}

}  // namespace engine

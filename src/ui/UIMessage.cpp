/*
 * Static calls reach one banner: the first instance to wake becomes the target and starts hidden,
 * and Show and Hide do nothing when there is no such instance or its panel is not bound.
 */
#include "ui/UIMessage.h"

#include "platform/reflect/TypeRegistry.h"

namespace game {

void UIMessage::Awake() {
    if (!singleton) singleton = this;
    if (panel) panel->SetActive(false);
}

void UIMessage::Show(const std::string& message) {
    UIMessage* m = singleton.get();
    if (!m) return;
    if (m->textMessage) m->textMessage->text = message;
    if (m->panel) m->panel->SetActive(true);
}

void UIMessage::Hide() {
    UIMessage* m = singleton.get();
    if (m && m->panel) m->panel->SetActive(false);
}

FORECOURT_TYPE(UIMessage, engine::Behaviour) {
    t.Field("panel", &UIMessage::panel);
    t.Field("textMessage", &UIMessage::textMessage);
}

}  // namespace game

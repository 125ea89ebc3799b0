#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace game {

// The on-screen message banner: a text on a panel, shown during camera tours.
class UIMessage : public engine::Behaviour {
public:
    static inline engine::Ref<UIMessage> singleton;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> textMessage;

    void Awake() override;

    // On the level's banner, if there is one.
    static void Show(const std::string& message);
    static void Hide();
};

}  // namespace game

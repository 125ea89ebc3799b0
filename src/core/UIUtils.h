#pragma once

namespace engine {
class GameObject;
class Transform;
}

namespace game {

struct UIUtils {
    // Makes `parent` hold exactly `amount` children, copying `tmpl` for missing ones.
    static void BalanceTemplates(const engine::GameObject& tmpl, int amount, engine::Transform& parent);
};

}  // namespace game

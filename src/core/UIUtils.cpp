#include "core/UIUtils.h"

#include "platform/reflect/Instantiate.h"

namespace game {

void UIUtils::BalanceTemplates(const engine::GameObject& tmpl, int amount, engine::Transform& parent) {
    // Children already being destroyed do not count.
    auto live = [&parent] {
        std::vector<engine::Transform*> kids;
        for (engine::Transform* c : parent.children())
            if (!c->IsDestroyed()) kids.push_back(c);
        return kids;
    };
    for (int n = static_cast<int>(live().size()); n < amount; ++n) engine::Instantiate(tmpl, &parent, false);
    std::vector<engine::Transform*> kids = live();
    for (int i = static_cast<int>(kids.size()) - 1; i >= amount && i >= 0; --i)
        engine::Object::Destroy(&kids[static_cast<size_t>(i)]->gameObject());
}

}  // namespace game

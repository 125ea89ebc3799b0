#include "core/UIUtils.h"

#include "platform/reflect/Instantiate.h"

namespace game {

void UIUtils::BalanceTemplates(const engine::GameObject& tmpl, int amount, engine::Transform& parent) {
    // Children already being destroyed do not count. Counted in place rather than listed, so
    // a balanced list costs no allocation.
    auto live = [&parent] {
        int n = 0;
        for (engine::Transform* c : parent.children())
            if (!c->IsDestroyed()) ++n;
        return n;
    };
    for (int n = live(); n < amount; ++n) engine::Instantiate(tmpl, &parent, false);
    // The extra ones go from the last back; a destroy only marks, so the list holds still.
    const auto& kids = parent.children();
    int index = live();
    for (size_t k = kids.size(); k-- > 0 && index > amount && index > 0;) {
        engine::Transform* c = kids[k];
        if (c->IsDestroyed()) continue;
        --index;
        engine::Object::Destroy(&c->gameObject());
    }
}

}  // namespace game

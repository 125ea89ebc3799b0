#include "core/ObjectPool.h"

#include <algorithm>

#include "core/IPoolable.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

using engine::GameObject;

GameObject* ObjectPool::Create(const engine::Ref<GameObject>& tmpl, const engine::Ref<engine::Transform>& parent) {
    if (!tmpl) return nullptr;
    return engine::Instantiate(*tmpl, parent.get(), false);
}

void ObjectPool::Awake() {
    if (!singleton) singleton = this;
    for (int i = 0; i < moneyPlaceholderPoolCount; ++i)
        if (GameObject* b = Create(moneyPlaceholderTemplate, moneyPlaceholderParent)) {
            b->SetActive(false);
            moneyPlaceholders.push_back(b);
        }
    for (int i = 0; i < moneyPoolCount; ++i)
        if (GameObject* b = Create(moneyTemplate, moneyParent)) {
            b->SetActive(false);
            money.push_back(b);
        }
}

GameObject* ObjectPool::Take(std::vector<engine::Ref<GameObject>>& list, const engine::Ref<GameObject>& tmpl,
                             const engine::Ref<engine::Transform>& parent) {
    // Bills destroyed with their parent (a scene change) drop out of the list.
    std::erase_if(list, [](const engine::Ref<GameObject>& r) { return !r; });
    GameObject* b = nullptr;
    if (!list.empty()) {
        b = list.front().get();
        list.erase(list.begin());
    } else {
        b = Create(tmpl, parent);
    }
    if (b) b->SetActive(true);
    return b;
}

void ObjectPool::Return(std::vector<engine::Ref<GameObject>>& list, engine::Component& bill) {
    if (auto* p = dynamic_cast<IPoolable*>(&bill)) p->PrepareForPool();
    GameObject* go = &bill.gameObject();
    go->SetActive(false);
    if (std::none_of(list.begin(), list.end(), [go](const engine::Ref<GameObject>& r) { return r.get() == go; }))
        list.push_back(go);
}

GameObject* ObjectPool::GetMoney() { return Take(money, moneyTemplate, moneyParent); }
void ObjectPool::AddMoney(engine::Component& bill) { Return(money, bill); }
GameObject* ObjectPool::GetMoneyPlaceholder() { return Take(moneyPlaceholders, moneyPlaceholderTemplate, moneyPlaceholderParent); }
void ObjectPool::AddMoneyPlaceholder(engine::Component& bill) { Return(moneyPlaceholders, bill); }

FORECOURT_TYPE(ObjectPool, engine::Behaviour) {
    t.Field("moneyTemplate", &ObjectPool::moneyTemplate);
    t.Field("moneyParent", &ObjectPool::moneyParent);
    t.Field("moneyPoolCount", &ObjectPool::moneyPoolCount);
    t.Field("moneyPlaceholderTemplate", &ObjectPool::moneyPlaceholderTemplate);
    t.Field("moneyPlaceholderParent", &ObjectPool::moneyPlaceholderParent);
    t.Field("moneyPlaceholderPoolCount", &ObjectPool::moneyPlaceholderPoolCount);
}

}  // namespace game

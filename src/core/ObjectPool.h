#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/IPoolable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace game {

// A first-in first-out list that keeps its memory once grown: taking from the front moves a
// start mark, and the taken room is given back to the list once it is half of it.
template <class T>
class KeptQueue {
public:
    bool empty() const { return head_ == items_.size(); }
    size_t size() const { return items_.size() - head_; }
    T& front() { return items_[head_]; }
    void pop_front() {
        items_[head_++] = T{};
        if (head_ * 2 >= items_.size()) {
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
    }
    template <class... Args>
    void emplace_back(Args&&... args) {
        items_.emplace_back(std::forward<Args>(args)...);
    }
    auto begin() const { return items_.begin() + static_cast<std::ptrdiff_t>(head_); }
    auto end() const { return items_.end(); }

private:
    std::vector<T> items_;
    size_t head_ = 0;
};

// The level's stock of bills: loose ones that pay the player and carried ones that deposit
// into banks and build spots. Made when the level starts, so paying never instantiates in
// the common case; a dry pool makes bills on demand, which join it when returned.
class ObjectPool : public engine::Behaviour {
public:
    static inline engine::Ref<ObjectPool> singleton;

    engine::Ref<engine::GameObject> moneyTemplate;
    engine::Ref<engine::Transform> moneyParent;
    int moneyPoolCount = 500;
    engine::Ref<engine::GameObject> moneyPlaceholderTemplate;
    engine::Ref<engine::Transform> moneyPlaceholderParent;
    int moneyPlaceholderPoolCount = 100;

    // Free bills, taken from the front and returned to the back.
    KeptQueue<engine::Ref<engine::GameObject>> money;
    KeptQueue<engine::Ref<engine::GameObject>> moneyPlaceholders;

    void Awake() override;

    // An active bill, taken from the free list or made new.
    engine::GameObject* GetMoney();
    void AddMoney(engine::Component& bill);
    engine::GameObject* GetMoneyPlaceholder();
    void AddMoneyPlaceholder(engine::Component& bill);
    // The same for callers whose type says they can be prepared for the pool: no type lookup.
    template <class T>
        requires(std::is_base_of_v<engine::Component, T> && std::is_base_of_v<IPoolable, T>)
    void AddMoney(T& bill) { Return(money, moneyListed_, bill, &bill); }
    template <class T>
        requires(std::is_base_of_v<engine::Component, T> && std::is_base_of_v<IPoolable, T>)
    void AddMoneyPlaceholder(T& bill) { Return(moneyPlaceholders, placeholdersListed_, bill, &bill); }

private:
    using FreeList = KeptQueue<engine::Ref<engine::GameObject>>;
    // Which objects a free list holds, by handle slot (the generation held there, 0 for
    // none), so a return need not search the list.
    using Listed = std::vector<uint32_t>;
    engine::GameObject* Create(const engine::Ref<engine::GameObject>& tmpl, const engine::Ref<engine::Transform>& parent);
    engine::GameObject* Take(FreeList& list, Listed& listed, const engine::Ref<engine::GameObject>& tmpl,
                             const engine::Ref<engine::Transform>& parent);
    void Return(FreeList& list, Listed& listed, engine::Component& bill, IPoolable* poolable);
    static void Push(FreeList& list, Listed& listed, engine::GameObject* go);
    static void StockEffects(const engine::Ref<engine::GameObject>& tmpl, int copies);

    Listed moneyListed_;
    Listed placeholdersListed_;
};

}  // namespace game

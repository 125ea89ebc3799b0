/*
 * Shows income on the HUD in two ways, both reachable through HudFeedback's hooks: amounts gather
 * in one pop-up whose removal timer restarts with each of them, and pickup points each take a
 * money icon from a pool. Awake fills the pool and sets the hooks, and OnDestroy clears them. A
 * shown icon is out of the pool until ReturnToPool is called with it.
 */
#include "ui/UIAnnouncements.h"

#include "core/HudFeedback.h"
#include "core/Utils.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "ui/PlayerView.h"
#include "ui/UIGame.h"

namespace game {

void UIAnnouncements::Awake() {
    if (!singleton) singleton = this;
    if (pickupMoney && moneyParent) {
        objectPool.reserve(static_cast<size_t>(std::max(0, maxPoolCount)));
        for (int i = 0; i < maxPoolCount; ++i) {
            engine::GameObject* go = engine::Instantiate(pickupMoney->gameObject(), &moneyParent->transform());
            if (!go) break;
            go->SetActive(false);
            objectPool.emplace_back(go->GetComponent<UIPickupMoney>());
        }
    }
    if (singleton.get() != this) return;
    // The hooks look the singleton up when they are called instead of capturing this, so they hold
    // no pointer to the object.
    HudFeedback::onMoneyAnnouncement = [](int amount) {
        if (UIAnnouncements* a = singleton.get()) a->Show(amount);
    };
    HudFeedback::onPickupIcon = [](const engine::Vector3& at) {
        if (UIAnnouncements* a = singleton.get()) a->SpawnPickupMoney(at);
    };
}

void UIAnnouncements::OnDestroy() {
    // Keeps a duplicate instance from clearing the hooks that belong to the one in use.
    if (singleton.raw() != this) return;
    HudFeedback::onMoneyAnnouncement = nullptr;
    HudFeedback::onPickupIcon = nullptr;
}

void UIAnnouncements::Show(int amount) {
    if (PlayerView::IsTraveling()) return;
    const UIGame* hud = UIGame::instance.get();
    // With a doubleCoin of 2 an amount of 50 shows as 100; without a HUD it shows unchanged.
    const int shown = amount * (hud ? hud->doubleCoin : 1);
    if (UISlotAnnounce* current = currentAnnouncement.get()) {
        current->amount += shown;
        current->Restart();
        // The pending removal is dropped and set again below, so amounts at 0 s and 1.5 s keep the
        // pop-up until 3.5 s.
        CancelInvoke("remove");
    } else if (slot) {
        engine::GameObject* go = engine::Instantiate(slot->gameObject(), content.get());
        if (!go) return;
        go->SetActive(true);
        currentAnnouncement = go->GetComponent<UISlotAnnounce>();
        if (currentAnnouncement) currentAnnouncement->amount = shown;
    }
    Invoke("remove", [this] {
        if (UISlotAnnounce* current = currentAnnouncement.get()) engine::Object::Destroy(&current->gameObject());
        currentAnnouncement = nullptr;
    }, kStreakSeconds);
}

void UIAnnouncements::SpawnPickupMoney(const engine::Vector3& position) {
    // No icon is created here: when the pool has run dry, the pickup goes without one.
    if (PlayerView::IsTraveling() || objectPool.empty()) return;
    const engine::Camera* camera = PlayerView::Camera();
    // Icons leave at the front and return at the back, so the one that has rested longest is used
    // next.
    UIPickupMoney* icon = objectPool.front().get();
    objectPool.erase(objectPool.begin());
    if (!icon) return;
    if (camera && icon->rect) {
        const engine::Vector3 s = Utils::GetScreenPosition(*camera, position);
        icon->rect->SetScreenPosition({s.x, s.y});
    }
    icon->gameObject().SetActive(true);
}

void UIAnnouncements::ReturnToPool(UIPickupMoney* icon) {
    objectPool.emplace_back(icon);
    icon->gameObject().SetActive(false);
}

FORECOURT_TYPE(UIAnnouncements, engine::Behaviour) {
    t.Field("panel", &UIAnnouncements::panel);
    t.Field("slot", &UIAnnouncements::slot);
    t.Field("pickupMoney", &UIAnnouncements::pickupMoney);
    t.Field("content", &UIAnnouncements::content);
    t.Field("moneyParent", &UIAnnouncements::moneyParent);
    t.Field("maxPoolCount", &UIAnnouncements::maxPoolCount);
}

}  // namespace game

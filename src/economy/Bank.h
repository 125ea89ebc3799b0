#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/KeptFloatText.h"
#include "core/TurnCache.h"
#include "persistence/ICacheEntity.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/TextMesh.h"

namespace game {

// A stack of cash that earns while the player is away. Deposits fly to a cash slot and are
// credited when they land; walking into the pickup sensor moves the whole amount to the
// profile. Full means no new customers and no more income.
class Bank : public engine::Behaviour, public ICacheEntity {
public:
    engine::Ref<engine::TextMesh> textAmount;
    engine::Ref<engine::Transform> cash;  // its children are the cash slots
    engine::Ref<engine::GameObject> graphics;
    engine::Ref<engine::Transform> moneySpawnLocation;
    bool isGraphicsLookingAtPlayer = false;
    bool spawnMoneyInBackground = true;
    bool isUsingSimpleCapacity = false;
    int backgroundChargeAmount = 1;
    int capacity = 1;
    int chargeAmount = 1;
    float currentAmount = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void AddCash(float amount);
    void RemoveCash();
    engine::Transform* GetAvailableCashSlot() const;
    bool IsFull() const { return currentAmount >= static_cast<float>(GetCapacity()); }
    int GetCapacity() const;
    int GetChargeAmount() const;
    bool CanUpgradeCapacity() const;
    bool CanUpgradeChargeAmount() const;
    void UpgradeCapacity();
    void UpgradeChargeAmount();
    // One flying deposit, credited on arrival.
    void SpawnMoney(const engine::Vector3& origin, float amount, bool isFiredAt);
    std::string LabelText() const;

    // A charge split into `bills` deposits 0.1 s apart, owned by `payer` so they stop with it.
    // `origin` gives each bill's start when it leaves, or false to skip that bill. The bank's
    // fullness is tested once, here; the remainder of the split is not paid.
    static void PayInBills(engine::Behaviour& payer, Bank& bank, int bills,
                           std::function<bool(engine::Vector3&)> origin);
    // The same with the amount of each bill given, in the order they leave.
    static void PayInBills(engine::Behaviour& payer, Bank& bank, const std::vector<float>& amounts,
                           std::function<bool(engine::Vector3&)> origin);
    // Icons a pickup of `amount` spawns: one per started dollar, at most 100.
    static int PickupIconCount(float amount);

    void Save() override;
    void Load() override;
    engine::GameObject* GetSceneObject() override { return &gameObject(); }

private:
    TurnCache facing_;  // the stack turned to the camera
    KeptFloatText savedAmount_;
    void SpawnMoneyInBackground();
    std::string uniqueId;
};

}  // namespace game

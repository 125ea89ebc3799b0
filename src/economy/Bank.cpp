/*
 * Keeps one stack of cash: its balance, its two upgrade levels and its visible slots. Start
 * restores the stored state and then schedules background income; from then on Update writes the
 * state back and refreshes the label. Background income and PayInBills both end in SpawnMoney,
 * which reserves a slot and hands the amount to a flying bill without touching currentAmount.
 * AddCash raises the balance, and RemoveCash clears it together with the slots. Money still in
 * flight is therefore not counted by the fullness tests.
 */
#include "economy/Bank.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Level.h"
#include "core/ObjectPool.h"
#include "core/Utils.h"
#include "economy/MoneyPlaceholder.h"
#include "persistence/GlobalGameConfig.h"
#include "persistence/Profile.h"
#include "platform/core/Random.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace game {

using engine::Vector3;

namespace {

// Upgrade levels start at 1 and grow by one per purchase; anything outside a sane range
// comes from a damaged record.
int LevelText(const std::string& text) {
    // Text that is not a number parses as 0 and becomes level 1, while 5000 becomes 1000. A level
    // of 0 would make the capacity 0, and IsFull would then hold even for an empty bank.
    const long v = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp(v, 1L, 1000L));
}

// The parameters are taken by value because the coroutine outlives the call that started it. The
// bank is looked up again after the wait, since it may be gone by then, and `origin` is asked only
// at that moment, so the bill starts from where the payer is now.
engine::Coroutine PayBill(float delay, engine::Ref<Bank> bank, float amount, std::function<bool(Vector3&)> origin) {
    co_await engine::WaitForSeconds{delay};
    Vector3 at;
    if (Bank* b = bank.get(); b && origin(at)) b->SpawnMoney(at, amount, true);
}

}  // namespace

// All slots start hidden; Load, called later from Start, shows those the stored balance needs.
void Bank::Awake() {
    if (!cash) return;
    for (engine::Transform* slot : cash->children()) slot->gameObject().SetActive(false);
}

void Bank::Start() {
    // Without a level database the id stays empty, and both Load and Save then do nothing.
    if (Level* level = Level::singleton.get(); level && level->database) uniqueId = level->database->GetId(&gameObject());
    // Loading has to come before the first Save under this id, which would otherwise overwrite the
    // stored record with the defaults. It also lets the first income tick test fullness against
    // the restored balance.
    Load();
    InvokeRepeating("SpawnMoneyInBackground", [this] { SpawnMoneyInBackground(); }, 0.0f, 1.0f);
}

void Bank::Update() {
    Save();
    if (isGraphicsLookingAtPlayer && graphics)
        if (engine::Camera* cam = engine::Camera::main()) graphics->transform().SetRotation(facing_.LookRotation(cam->transform().forward()));
    if (textAmount) textAmount->text = LabelText();
}

std::string Bank::LabelText() const {
    if (IsFull()) return "已满";
    // The balance is cut to whole dollars before formatting, so 12.9 out of 50 reads 12/50.
    return Utils::AbbreviateNumber(static_cast<float>(static_cast<int>(currentAmount))) + "/" +
           Utils::AbbreviateNumber(static_cast<float>(GetCapacity()));
}

int Bank::GetCapacity() const {
    if (isUsingSimpleCapacity) return capacity;
    Level* level = Level::singleton.get();
    // At level 2 with a level bank size of 50 the capacity is 100. The fallback of 50 applies
    // while there is no level.
    return capacity * (level ? level->maxBankCapacity : 50);
}

int Bank::GetChargeAmount() const {
    Level* level = Level::singleton.get();
    return chargeAmount * (level ? level->maxBankChargeAmount : 10);
}

bool Bank::CanUpgradeCapacity() const {
    return static_cast<float>(capacity) <= GlobalGameConfig::GetMaximum(EUpgradeType::BankCapacity);
}

bool Bank::CanUpgradeChargeAmount() const {
    return static_cast<float>(chargeAmount) <= GlobalGameConfig::GetMaximum(EUpgradeType::BankChargeAmount);
}

void Bank::UpgradeCapacity() {
    if (CanUpgradeCapacity()) ++capacity;
}

void Bank::UpgradeChargeAmount() {
    if (CanUpgradeChargeAmount()) ++chargeAmount;
}

void Bank::AddCash(float amount) {
    // A full bank drops the deposit and any overshoot of the last one.
    if (currentAmount >= static_cast<float>(GetCapacity())) currentAmount = static_cast<float>(GetCapacity());
    else currentAmount += amount;
}

// Releases every slot, including those reserved for bills still in the air.
void Bank::RemoveCash() {
    currentAmount = 0.0f;
    if (!cash) return;
    for (engine::Transform* slot : cash->children()) slot->gameObject().SetActive(false);
}

// Prefers the first hidden slot in child order, so the stack fills in sequence. When all are taken
// a random one is shared, which lets the balance grow past the number of slots. Null means there
// are no slots at all, and SpawnMoney then drops the deposit.
engine::Transform* Bank::GetAvailableCashSlot() const {
    if (!cash || cash->childCount() == 0) return nullptr;
    for (engine::Transform* slot : cash->children())
        if (!slot->gameObject().activeSelf()) return slot;
    return cash->GetChild(engine::Random::Range(0, cash->childCount()));
}

void Bank::SpawnMoney(const Vector3& origin, float amount, bool isFiredAt) {
    engine::Transform* slot = GetAvailableCashSlot();
    ObjectPool* pool = ObjectPool::singleton.get();
    engine::GameObject* bill = pool ? pool->GetMoneyPlaceholder() : nullptr;
    MoneyPlaceholder* placeholder = bill ? bill->GetComponent<MoneyPlaceholder>() : nullptr;
    if (!slot || !placeholder) return;
    engine::Renderer* renderer = slot->gameObject().GetComponentInChildren<engine::Renderer>(true);
    bill->transform().SetPositionAndRotation(origin, engine::Quaternion::identity);
    placeholder->destinationThreshhold = 0.3f;
    placeholder->destination = slot;
    if (isFiredAt) placeholder->FireAtPoint(slot->position(), 60.0f);
    // The slot is taken now but shows only once its bill has landed.
    if (renderer) renderer->SetEnabled(false);
    // Activating the slot is what reserves it: GetAvailableCashSlot skips active slots, so the
    // next bill picks another one while this one is still flying.
    slot->gameObject().SetActive(true);
    placeholder->bank = this;
    placeholder->slotShown = renderer;
    // The amount travels with the bill; currentAmount does not change here.
    placeholder->amount = amount;
}

void Bank::SpawnMoneyInBackground() {
    // The flag is tested on every tick, so background income can be switched on and off while the
    // bank runs.
    if (!spawnMoneyInBackground || currentAmount >= static_cast<float>(GetCapacity())) return;
    Vector3 from = moneySpawnLocation ? moneySpawnLocation->position() : transform().position();
    SpawnMoney(from, static_cast<float>(backgroundChargeAmount), false);
}

void Bank::PayInBills(engine::Behaviour& payer, Bank& bank, int bills, std::function<bool(Vector3&)> origin) {
    // The test for zero bills also protects the division below.
    if (bills <= 0 || bank.IsFull()) return;
    // Equal bills, started as the list form would start them, without the list.
    const float perBill = static_cast<float>(bank.GetChargeAmount() / bills);
    // The division above is between integers: a charge of 10 in 3 bills gives 3 each, 9 in total.
    // Five bills leave at 0, 0.1, 0.2, 0.3 and 0.4 seconds, each coroutine holding its own copy of
    // `origin`.
    for (int i = 0; i < bills; ++i) payer.StartCoroutine(PayBill(0.1f * static_cast<float>(i), engine::Ref<Bank>(&bank), perBill, origin));
}

void Bank::PayInBills(engine::Behaviour& payer, Bank& bank, const std::vector<float>& amounts,
                      std::function<bool(Vector3&)> origin) {
    if (bank.IsFull()) return;
    for (size_t i = 0; i < amounts.size(); ++i)
        payer.StartCoroutine(PayBill(0.1f * static_cast<float>(i), engine::Ref<Bank>(&bank), amounts[i], origin));
}

int Bank::PickupIconCount(float amount) {
    // For 2.5 the loop counts 0, 1 and 2, giving 3 icons; zero or a negative amount gives none.
    // The clamp also bounds the loop for a very large balance.
    const float limit = std::clamp(amount, 0.0f, 100.0f);
    int n = 0;
    for (int i = 0; static_cast<float>(i) < limit; ++i) ++n;
    return n;
}

void Bank::Load() {
    LevelCache* cache = Profile::instance().levelCache();
    if (!cache || uniqueId.empty()) return;
    SaveObject& so = cache->GetOrSet(uniqueId);
    if (SaveEntity* e = so.Get("currentAmount")) {
        // A damaged record must not become a balance the pickup cannot turn into dollars.
        const float stored = std::strtof(e->value.c_str(), nullptr);
        // The upper limit stays below the largest int, so the casts to whole dollars in the label
        // and the pickup remain defined. Text such as "nan" or "inf" parses to a non-finite value
        // and becomes 0.
        currentAmount = std::isfinite(stored) ? std::clamp(stored, 0.0f, 1e9f) : 0.0f;
        if (cash) {
            int i = 0;
            for (engine::Transform* slot : cash->children()) {
                // One slot is shown per started dollar: a balance of 2.5 shows three. A balance
                // above the slot count simply shows them all.
                if (static_cast<float>(i) >= currentAmount) break;
                slot->gameObject().SetActive(true);
                ++i;
            }
        }
    }
    // A key with no stored entry leaves the field at the value it already had.
    if (SaveEntity* e = so.Get("capacity")) {
        // A simple capacity is a price in dollars, not a level.
        if (isUsingSimpleCapacity) capacity = static_cast<int>(std::clamp(std::strtol(e->value.c_str(), nullptr, 10), 1L, 1000000000L));
        else capacity = LevelText(e->value);
    }
    if (SaveEntity* e = so.Get("chargeAmount")) chargeAmount = LevelText(e->value);
}

void Bank::Save() {
    Profile& p = Profile::instance();
    LevelCache* cache = p.levelCache();
    // The keys written below must match those Load reads, or the value falls back to its default
    // at the next start.
    if (!p.canSaveToCache || !cache || uniqueId.empty()) return;
    SaveObject& so = cache->GetOrSet(uniqueId);
    so.Add("currentAmount", savedAmount_.Of(currentAmount, [](float v) { return SaveObject::FloatText(v); }));
    so.Add("capacity", std::to_string(capacity));
    so.Add("chargeAmount", std::to_string(chargeAmount));
}

FORECOURT_TYPE(Bank, engine::Behaviour) {
    t.Field("textAmount", &Bank::textAmount);
    t.Field("cash", &Bank::cash).Doc("parent of the cash slots, in stacking order");
    t.Field("graphics", &Bank::graphics);
    t.Field("moneySpawnLocation", &Bank::moneySpawnLocation).Doc("where background income starts");
    t.Field("isGraphicsLookingAtPlayer", &Bank::isGraphicsLookingAtPlayer);
    t.Field("spawnMoneyInBackground", &Bank::spawnMoneyInBackground);
    t.Field("isUsingSimpleCapacity", &Bank::isUsingSimpleCapacity).Doc("capacity in dollars, not times the level's bank size");
    t.Field("backgroundChargeAmount", &Bank::backgroundChargeAmount).Unit("dollars per second");
    t.Field("capacity", &Bank::capacity).Doc("capacity level");
    t.Field("chargeAmount", &Bank::chargeAmount).Doc("charge level");
    t.Field("currentAmount", &Bank::currentAmount).Unit("dollars");
    t.Method("UpgradeCapacity", &Bank::UpgradeCapacity);
    t.Method("UpgradeChargeAmount", &Bank::UpgradeChargeAmount);
    t.Method("RemoveCash", &Bank::RemoveCash);
}

}  // namespace game

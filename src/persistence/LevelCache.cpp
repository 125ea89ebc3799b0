/*
 * Keeps what one level remembers and turns it into JSON and back. Save objects are found or
 * created by key, upgrades are bought step by step up to a configured maximum, and quests measure
 * themselves against the counters in LevelStatistics. Quest progress and two of the upgrade
 * queries go through Profile::instance() to the current level's cache, so they follow the profile
 * and not the object in hand. One counter table serves the quest lookup, Write and Read alike, and
 * Write and Read must agree on member names.
 */
#include "persistence/LevelCache.h"

#include <algorithm>

#include "persistence/GlobalGameConfig.h"
#include "persistence/JsonRead.h"
#include "persistence/JsonText.h"
#include "persistence/Profile.h"
#include "platform/core/Debug.h"

namespace game {

// A row's position is the index GetByType uses, and its name is the JSON key used by Write and
// Read. Inserting or moving a row would make later quest types follow the wrong counter, and
// renaming one would make Read miss the count in profiles already stored.
const std::array<LevelStatistics::Counter, 10>& LevelStatistics::Counters() {
    static const std::array<Counter, 10> counters{{
        {"vehiclesFilledUp", &LevelStatistics::vehiclesFilledUp},
        {"oilTanksFilledUp", &LevelStatistics::oilTanksFilledUp},
        {"vipVehiclesFilledUp", &LevelStatistics::vipVehiclesFilledUp},
        {"dieselVehiclesFilledUp", &LevelStatistics::dieselVehiclesFilledUp},
        {"totalUpgrades", &LevelStatistics::totalUpgrades},
        {"gasKiosksBuilt", &LevelStatistics::gasKiosksBuilt},
        {"oilTanksBuilt", &LevelStatistics::oilTanksBuilt},
        {"billboardAdCampaigns", &LevelStatistics::billboardAdCampaigns},
        {"helicoptersFilledUp", &LevelStatistics::helicoptersFilledUp},
        {"airplanesFilledUp", &LevelStatistics::airplanesFilledUp},
    }};
    return counters;
}

int LevelStatistics::GetByType(EQuestType type) const {
    const size_t i = static_cast<size_t>(type);
    // Index 4, for example, reads totalUpgrades. A negative value has become a huge size_t by now,
    // so the one upper-bound test turns it away too.
    return i < Counters().size() ? this->*Counters()[i].member : 0;
}

std::string QuestItem::GetName() const {
    std::string out;
    GetName(out);
    return out;
}

void QuestItem::GetName(std::string& out) const {
    static const std::string token = "{amount}";
    out = name;
    const std::string amount = std::to_string(targetAmount);
    // The search resumes behind the inserted digits. With "Fill {amount} cars" and a target of 20
    // the token is found at 5, becomes "20", and the next search starts at 7.
    for (size_t at = out.find(token); at != std::string::npos; at = out.find(token, at + amount.size()))
        out.replace(at, token.size(), amount);
}

// With no current cache the count is 0, so a quest with a target above 0 cannot be claimed then.
int QuestItem::GetCurrentAmount() const {
    const LevelCache* cache = Profile::instance().levelCache();
    return cache ? cache->statistics.GetByType(type) : 0;
}

std::string QuestItem::GetProgress() const {
    // std::clamp needs an upper bound no smaller than the lower one, so a negative target is
    // raised to 0 for the bound alone. A count of 25 against a target of 20 shows as "20/20".
    const int shown = std::clamp(GetCurrentAmount(), 0, std::max(targetAmount, 0));
    return std::to_string(shown) + "/" + std::to_string(targetAmount);
}

bool LevelQuests::HasByType(EQuestType type) const {
    return std::any_of(active.begin(), active.end(), [type](const QuestItem& q) { return q.type == type; });
}

SaveObject* LevelCache::Get(const std::string& key) {
    for (SaveObject& so : saveObjects)
        if (so.key == key) return &so;
    return nullptr;
}

SaveObject& LevelCache::GetOrSet(const std::string& key) {
    if (key.empty()) {
        engine::Debug::LogException("Empty cache key!");
        static SaveObject scratch;
        // The one static object answers empty keys on every call, so it is cleared here to keep
        // data left by the previous caller from being handed on.
        scratch = SaveObject{};
        return scratch;
    }
    if (SaveObject* so = Get(key)) return *so;
    // push_back may move the elements, so a reference from an earlier call must not be used after
    // a call that adds a new key.
    saveObjects.push_back(SaveObject{key, {}});
    return saveObjects.back();
}

Upgrade* LevelCache::GetUpgradeByType(EUpgradeType type) {
    for (Upgrade& u : upgrades)
        if (u.type == type) return &u;
    return nullptr;
}

// The first purchase adds an entry at its starting amount and later ones raise that entry by
// upgradeAddNum, so a type gets no second entry here. False means the maximum was already reached
// and nothing changed. The equipped scooter is not looked at, which is CanUpgrade's part, and
// neither the statistics nor the speed fields are touched.
bool LevelCache::AddUpgrade(EUpgradeType type) {
    if (Upgrade* u = GetUpgradeByType(type)) {
        if (u->amount >= GlobalGameConfig::GetMaximum(type)) return false;
        u->amount = u->amount + GlobalGameConfig::upgradeAddNum;
        return true;
    }
    Upgrade u;
    u.type = type;
    if (GlobalGameConfig::IsStaffKind(type) || type == EUpgradeType::Scooter) u.amount = 1.0f;
    upgrades.push_back(u);
    return true;
}

// Drops the whole entry whatever its amount, so buying the type again starts from the first
// amount. Entries behind it move up, which makes pointers to them from GetUpgradeByType stale.
void LevelCache::RemoveUpgrade(EUpgradeType type) {
    auto it = std::find_if(upgrades.begin(), upgrades.end(), [type](const Upgrade& u) { return u.type == type; });
    if (it != upgrades.end()) upgrades.erase(it);
}

bool LevelCache::CanUpgrade(EUpgradeType type) {
    // The equipped scooter belongs to the profile, so it rules out the purchase in any level's
    // cache, even one with no scooter entry.
    if (type == EUpgradeType::Scooter && Profile::instance().hasEquippedScooter) return false;
    if (Upgrade* u = GetUpgradeByType(type)) return u->amount < GlobalGameConfig::GetMaximum(type);
    return true;
}

bool LevelCache::IsUpgraded(EUpgradeType type) const {
    Profile& p = Profile::instance();
    if (type == EUpgradeType::Scooter && p.hasEquippedScooter) return true;
    LevelCache* current = p.levelCache();
    if (!current) return false;
    Upgrade* u = current->GetUpgradeByType(type);
    // The test is >= and not ==, since adding float steps need not land exactly on the maximum.
    return u && u->amount >= GlobalGameConfig::GetMaximum(type);
}

float LevelCache::GetUpgradeProgress(EUpgradeType type) const {
    LevelCache* current = Profile::instance().levelCache();
    Upgrade* u = current ? current->GetUpgradeByType(type) : nullptr;
    return u ? u->amount : 0.0f;
}

// Looks at the profile's level number and not at this cache, so it is true again once
// IncrementLevel has wrapped to 1.
bool LevelCache::ShouldShowOnboardingInstructions() const { return Profile::instance().level == 1; }

// Counters and quests go together, since new quests would otherwise start with the progress of the
// old ones. totalUpgrades drops to 0 while the upgrades themselves stay, and activeQuestBatchId
// and hasOpenedQuests are left alone.
void LevelCache::ResetQuests() {
    statistics = LevelStatistics{};
    quests = LevelQuests{};
}

// ---- JSON ---------------------------------------------------------------------------------

void LevelCache::Write(JsonText& o) const {
    o.BeginObject();
    o.Key("saveObjects").BeginArray();
    for (const SaveObject& so : saveObjects) {
        o.BeginObject().Key("key").String(so.key).Key("values").BeginArray();
        for (const SaveEntity& e : so.values) o.BeginObject().Key("key").String(e.key).Key("value").String(e.value).EndObject();
        o.EndArray().EndObject();
    }
    o.EndArray();
    o.Key("upgrades").BeginArray();
    // Enums are stored by number, so renumbering EUpgradeType would change the meaning of stored
    // profiles. A single entry reads like {"type":0,"amount":0.3}.
    for (const Upgrade& u : upgrades)
        o.BeginObject().Key("type").Int(static_cast<int>(u.type)).Key("amount").Float(u.amount).EndObject();
    o.EndArray();
    o.Key("cameraTravels").BeginArray();
    for (ECameraTravelType t : cameraTravels) o.Int(static_cast<int>(t));
    o.EndArray();
    o.Key("cameraPointerHistory").BeginArray();
    for (const std::string& s : cameraPointerHistory) o.String(s);
    o.EndArray();
    o.Key("statistics").BeginObject();
    for (const LevelStatistics::Counter& c : LevelStatistics::Counters()) o.Key(c.name).Int(statistics.*c.member);
    o.EndObject();
    o.Key("quests").BeginObject().Key("timeUntilNext").Int(quests.timeUntilNext).Key("active").BeginArray();
    for (const QuestItem& q : quests.active)
        o.BeginObject()
            .Key("type").Int(static_cast<int>(q.type))
            .Key("name").String(q.name)
            .Key("dollarReward").Int(q.dollarReward)
            .Key("targetAmount").Int(q.targetAmount)
            .EndObject();
    o.EndArray().EndObject();
    o.Key("peopleList").BeginArray();
    for (const PeopleInfo& p : peopleList)
        o.BeginObject()
            .Key("id").Int(p.id)
            .Key("type").Int(static_cast<int>(p.type))
            .Key("name").String(p.name)
            .Key("level").Int(p.level)
            .Key("qinheli").Int(p.qinheli)
            .Key("meili").Int(p.meili)
            .Key("sudu").Int(p.sudu)
            .Key("isSpecail").Bool(p.isSpecail)
            .EndObject();
    o.EndArray();
    o.Key("timePlayed").Float(timePlayed);
    o.Key("pumpAssistantSpeed").Float(pumpAssistantSpeed);
    o.Key("oilAssistantSpeed").Float(oilAssistantSpeed);
    o.Key("maxPlayerBackpackSize").Int(maxPlayerBackpackSize);
    o.Key("maxAssistantBackpackSize").Int(maxAssistantBackpackSize);
    o.Key("oilContainerFloors").Int(oilContainerFloors);
    o.Key("gasQuality").Int(gasQuality);
    o.Key("customerSpawnInterval").Int(customerSpawnInterval);
    o.Key("barrelUnloadSpeed").Int(barrelUnloadSpeed);
    o.Key("vipPopularity").Int(vipPopularity);
    o.Key("vipTips").Int(vipTips);
    o.Key("isShopActivated").Bool(isShopActivated);
    o.Key("buildingsBuilt").Int(buildingsBuilt);
    o.Key("hasSpawnedInitialWasherVehicles").Bool(hasSpawnedInitialWasherVehicles);
    o.Key("hasCompletedWasherOnboarding").Bool(hasCompletedWasherOnboarding);
    o.Key("isWasherActive").Bool(isWasherActive);
    o.Key("arrowTargetX").Float(arrowTargetX);
    o.Key("arrowTargetY").Float(arrowTargetY);
    o.Key("arrowTargetZ").Float(arrowTargetZ);
    o.Key("isCompleted").Bool(isCompleted);
    o.Key("activeQuestBatchId").Int(activeQuestBatchId);
    o.Key("hasOpenedQuests").Bool(hasOpenedQuests);
    o.EndObject();
}

namespace {
// Nested objects present in the text replace the constructed ones whole.
template <class T, class F>
bool ReadNested(const engine::Json& j, T& out, std::string& error, const std::string& where, F fields) {
    if (j.is_null()) {
        out = T{};
        return true;
    }
    if (!j.is_object()) {
        error = where + ": expected an object";
        return false;
    }
    // Filling a fresh object means a field missing from the text gets its default and not the old
    // value: {"amount":0.6} gives an Upgrade of type PumpAssistant. It also leaves `out` unchanged
    // when a field fails.
    T fresh{};
    JsonRead r(j, error, where);
    fields(r, fresh);
    if (!r.ok()) return false;
    out = std::move(fresh);
    return true;
}
}  // namespace

bool LevelCache::Read(const engine::Json& j, std::string& error) {
    // Members are applied one after another, so a failure part way leaves the earlier ones already
    // changed. The object must then be thrown away, as Profile::Parse does with the whole profile.
    const std::string where = "levelCache";
    JsonRead r(j, error, where);
    r.GetList("saveObjects", saveObjects, [&](const engine::Json& e, SaveObject& so) {
        return ReadNested(e, so, error, where + ".saveObjects", [&](JsonRead& rr, SaveObject& s) {
            rr.Get("key", s.key);
            rr.GetList("values", s.values, [&](const engine::Json& v, SaveEntity& se) {
                return ReadNested(v, se, error, where + ".saveObjects.values", [](JsonRead& r3, SaveEntity& x) {
                    r3.Get("key", x.key);
                    r3.Get("value", x.value);
                });
            });
        });
    });
    r.GetList("upgrades", upgrades, [&](const engine::Json& e, Upgrade& u) {
        return ReadNested(e, u, error, where + ".upgrades", [](JsonRead& rr, Upgrade& x) {
            rr.GetEnum("type", x.type);
            rr.Get("amount", x.amount);
        });
    });
    r.GetList("cameraTravels", cameraTravels, [&](const engine::Json& e, ECameraTravelType& t) {
        int i = 0;
        // The comma expression stores the reason first and then yields false as the lambda's
        // result.
        if (!ReadInt(e, i)) return error = where + ".cameraTravels: expected whole numbers", false;
        t = static_cast<ECameraTravelType>(i);
        return true;
    });
    r.GetList("cameraPointerHistory", cameraPointerHistory, [&](const engine::Json& e, std::string& s) {
        if (!e.is_string()) return error = where + ".cameraPointerHistory: expected texts", false;
        s = e.get<std::string>();
        return true;
    });
    // Skipped once an earlier member has failed, so this block cannot replace the earlier reason.
    // Statistics that are present replace the old ones whole, and a counter missing from them
    // becomes 0.
    if (const engine::Json* m = r.Member("statistics"); m && r.ok()) {
        if (!ReadNested(*m, statistics, error, where + ".statistics", [](JsonRead& rr, LevelStatistics& s) {
                for (const LevelStatistics::Counter& c : LevelStatistics::Counters()) rr.Get(c.name, s.*c.member);
            }))
            return false;
    }
    if (const engine::Json* m = r.Member("quests"); m && r.ok()) {
        if (!ReadNested(*m, quests, error, where + ".quests", [&](JsonRead& rr, LevelQuests& q) {
                rr.Get("timeUntilNext", q.timeUntilNext);
                rr.GetList("active", q.active, [&](const engine::Json& e, QuestItem& item) {
                    return ReadNested(e, item, error, where + ".quests.active", [](JsonRead& r3, QuestItem& x) {
                        r3.GetEnum("type", x.type);
                        r3.Get("name", x.name);
                        r3.Get("dollarReward", x.dollarReward);
                        r3.Get("targetAmount", x.targetAmount);
                    });
                });
            }))
            return false;
    }
    // The keys must keep the spelling Write uses, isSpecail included, or the flag would be lost on
    // loading.
    r.GetList("peopleList", peopleList, [&](const engine::Json& e, PeopleInfo& p) {
        return ReadNested(e, p, error, where + ".peopleList", [](JsonRead& rr, PeopleInfo& x) {
            rr.Get("id", x.id);
            rr.GetEnum("type", x.type);
            rr.Get("name", x.name);
            rr.Get("level", x.level);
            rr.Get("qinheli", x.qinheli);
            rr.Get("meili", x.meili);
            rr.Get("sudu", x.sudu);
            rr.Get("isSpecail", x.isSpecail);
        });
    });
    r.Get("timePlayed", timePlayed);
    r.Get("pumpAssistantSpeed", pumpAssistantSpeed);
    r.Get("oilAssistantSpeed", oilAssistantSpeed);
    r.Get("maxPlayerBackpackSize", maxPlayerBackpackSize);
    r.Get("maxAssistantBackpackSize", maxAssistantBackpackSize);
    r.Get("oilContainerFloors", oilContainerFloors);
    r.Get("gasQuality", gasQuality);
    r.Get("customerSpawnInterval", customerSpawnInterval);
    r.Get("barrelUnloadSpeed", barrelUnloadSpeed);
    r.Get("vipPopularity", vipPopularity);
    r.Get("vipTips", vipTips);
    r.Get("isShopActivated", isShopActivated);
    r.Get("buildingsBuilt", buildingsBuilt);
    r.Get("hasSpawnedInitialWasherVehicles", hasSpawnedInitialWasherVehicles);
    r.Get("hasCompletedWasherOnboarding", hasCompletedWasherOnboarding);
    r.Get("isWasherActive", isWasherActive);
    r.Get("arrowTargetX", arrowTargetX);
    r.Get("arrowTargetY", arrowTargetY);
    r.Get("arrowTargetZ", arrowTargetZ);
    r.Get("isCompleted", isCompleted);
    r.Get("activeQuestBatchId", activeQuestBatchId);
    r.Get("hasOpenedQuests", hasOpenedQuests);
    return r.ok();
}

}  // namespace game

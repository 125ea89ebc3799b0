/*
 * Holds the level's shared lists of lanes, helipads, containers, barrels and assistants, and
 * answers questions about them. The queries scan a list, skip empty references and hand out
 * borrowed pointers. Several come in two forms: one returns a new list, the other refills a list
 * the caller keeps and so can reuse its memory. Update stores the oil total in oilAmount, which
 * the occupied pump query reads. SpawnAssistant adds to the assistants list and DeleteAssistants
 * removes from it.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <cstdio>

#include "core/Level.h"
#include "core/SoundManager.h"
#include "fuel/Pump.h"
#include "oil/Barrel.h"
#include "player/CameraTravelManager.h"
#include "oil/Container.h"
#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/reflect/JsonParse.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/QuarnKit.h"
#include "platform/reflect/Instantiate.h"
#include "platform/sdk/kvel/CoreManager.h"
#include "staff/Assistant.h"
#include "staff/AssistantController.h"
#include "staff/PumpAssistant.h"
#include "traffic/Helipad.h"
#include "traffic/HelipadSector.h"
#include "traffic/VehiclePath.h"
#include "traffic/WasherVehiclePath.h"

namespace game {

// Starts from the default settings and replaces a value only when its key is present with the
// expected type. Text that does not parse, or is not an object, gives the defaults. An
// afterGameAdChance of 30 is taken, while "30" in quotes is a string and is ignored.
GameConfig GameConfig::CreateFromJSON(const std::string& json) {
    GameConfig c;
    engine::Json j;
    std::string problem;
    if (!engine::ParseJson(json, j, problem) || !j.is_object()) return c;
    if (auto it = j.find("shouldDisplayAds"); it != j.end() && it->is_boolean()) c.shouldDisplayAds = it->get<bool>();
    if (auto it = j.find("afterGameAdChance"); it != j.end() && it->is_number_integer()) c.afterGameAdChance = it->get<int>();
    return c;
}

// The first manager to wake becomes the singleton, and only the singleton installs the dollar
// callback. The callback looks the singleton up on each call instead of capturing this, so it does
// nothing when there is none.
void GameManager::Awake() {
    if (!singleton) singleton = this;
    if (singleton.get() == this) Profile::dollarsChanged = [] {
        if (GameManager* gm = singleton.get()) gm->m_changeDollar.Raise();
    };
}

void GameManager::OnDestroy() {
    // Another copy being destroyed must not remove the callback that the singleton installed.
    if (singleton.raw() == this) Profile::dollarsChanged = nullptr;
}

void GameManager::Start() {
    state = EGameState::Waiting;
    if (IsTestMoneyChannel(engine::Kvel::CoreManager::GetChannel())) Profile::instance().AddDollars(999999);
}

// A snapshot taken once per frame: oil removed later in the frame shows up in it at the next
// Update.
void GameManager::Update() { oilAmount = GetAllContainerOilAmount(); }

void GameManager::RemoveOil(float amount) {
    for (const engine::Ref<Container>& c : containers) {
        if (!c || c->amount <= 0.0f) continue;
        if (c->amount - amount > 0.0f) {
            c->amount -= amount;
            break;
        }
        c->amount = 0.0f;
    }
    LevelCache* cache = Profile::instance().levelCache();
    if (!cache || !cache->ShouldShowOnboardingInstructions()) return;
    // The level is told of empty tanks only during onboarding, and only while the oil tank tour is
    // not yet among the recorded ones.
    bool toured = std::find(cache->cameraTravels.begin(), cache->cameraTravels.end(), ECameraTravelType::OilTanks) !=
                  cache->cameraTravels.end();
    if (!toured && GetAllContainerOilAmount() <= 0)
        if (Level* level = Level::singleton.get()) level->OnOilTanksEmpty();
}

void GameManager::EmptyAllContainers() {
    for (const engine::Ref<Container>& c : containers)
        if (c) c->amount = 0.0f;
}

void GameManager::UpdateContainerMaxAmount() {
    if (LevelCache* c = Profile::instance().levelCache()) c->oilContainerFloors++;
}

// Each amount is cut to a whole number before it is added, so the sum can be below the real total:
// 2.9 and 3.8 give 2 + 3 = 5, not 6.
int GameManager::GetAllContainerOilAmount() const {
    int sum = 0;
    for (const engine::Ref<Container>& c : containers)
        if (c) sum += static_cast<int>(c->amount);
    return sum;
}

// With no containers at all the answer is true.
bool GameManager::AreAllContainersFull() const {
    for (const engine::Ref<Container>& c : containers)
        if (c && !c->IsFull()) return false;
    return true;
}

std::vector<Container*> GameManager::GetAttendableContainers() const {
    std::vector<Container*> out;
    GetAttendableContainers(out);
    return out;
}

// Refills the caller's list with the containers that still have room, in the order set by
// Container::SortByFuel. Whatever the list held before is dropped.
void GameManager::GetAttendableContainers(std::vector<Container*>& out) const {
    out.clear();
    for (const engine::Ref<Container>& c : containers)
        if (c && !c->IsFull()) out.push_back(c.get());
    std::sort(out.begin(), out.end(), Container::SortByFuel);
}

void GameManager::Play() {
    if (state != EGameState::Waiting) return;
    // The state changes before the report and the hook run, so a call to Play made from within
    // either one is turned away by the check above.
    state = EGameState::InProgress;
    engine::QuarnKit::OnGameStarted(std::to_string(Profile::instance().level));
    if (onCheckShowTuHao) onCheckShowTuHao();
}

// Assistant upgrades are matched by the text of their enum name, so a whole family shares one
// icon; other types go through the switch, and an unlisted one gives an empty string. The special
// names must be tested first: "PumpAssistant_Specal" also contains "PumpAssistant" and would
// otherwise get the plain icon. The searched spelling has to stay equal to the one in the enum.
std::string GameManager::GetUpgradeIconByType(EUpgradeType type) const {
    const std::string* name = EnumTableOf(static_cast<EUpgradeType*>(nullptr)).NameOf(static_cast<int>(type));
    if (name) {
        if (name->find("PumpAssistant_Specal") != std::string::npos) return spritePumpAssistantSpecail;
        if (name->find("PumpAssistant") != std::string::npos) return spritePumpAssistant;
        if (name->find("OilAssistant_Specal") != std::string::npos) return spriteOilAssistantSpecial;
        if (name->find("OilAssistant") != std::string::npos) return spriteOilAssistant;
    }
    switch (type) {
        case EUpgradeType::AssistantSpeed: return spriteAssistantSpeed;
        case EUpgradeType::OilContainerSize: return spriteOilTankCapacity;
        case EUpgradeType::GasQuality: return spriteGasQuality;
        case EUpgradeType::VipPopularity: return spriteVipPopularity;
        case EUpgradeType::VipTips: return spriteVipTips;
        case EUpgradeType::BankCapacity: return spriteBankCapacity;
        case EUpgradeType::BankChargeAmount: return spriteBankChargeAmount;
        case EUpgradeType::Scooter: return spriteScooter;
        case EUpgradeType::Capacity: return spriteCapacity;
        case EUpgradeType::AssistantCapacity: return spriteAssistantCapacity;
        case EUpgradeType::BarrelSpawnSpeed: return spriteBarrelSpawnSpeed;
        default: return {};
    }
}

void GameManager::ActivateQuests() {
    Profile& p = Profile::instance();
    // The flag in the profile keeps a repeated call from playing the sound again.
    if (p.hasActivatedQuests) return;
    SoundManager::Play(&SoundManager::notificationSound);
    p.hasActivatedQuests = true;
}

// A lane that has not had its first car is left out even if it has an active pump.
std::vector<VehiclePath*> GameManager::GetAvailableVehiclePathsWithPumps() const {
    std::vector<VehiclePath*> out;
    for (const auto& p : paths)
        if (p && p->hasSpawnedInitialVehicle && p->HasActivePumps()) out.push_back(p.get());
    std::sort(out.begin(), out.end(), [](const VehiclePath* a, const VehiclePath* b) { return VehiclePath::SortByQueueCount(a, b); });
    return out;
}

std::vector<Pump*> GameManager::GetOccupiedPumps() const {
    std::vector<Pump*> out;
    GetOccupiedPumps(out);
    return out;
}

void GameManager::GetOccupiedPumps(std::vector<Pump*>& out) const {
    out.clear();
    // Without oil the list is empty even when pumps are occupied. The test reads Update's
    // snapshot, not the containers themselves.
    if (oilAmount <= 0) return;
    // Counts the slots of lanes and pads, busy or not, as an upper bound for the result: two lanes
    // of 3 pumps and a sector of 2 pads give 8.
    size_t listed = 0;
    for (const auto& path : paths) {
        if (!path) continue;
        listed += path->pumps.size();
        for (const auto& pump : path->pumps)
            if (pump && pump->isOccupied) out.push_back(pump.get());
    }
    for (const auto& sector : helipadSectors) {
        if (!sector) continue;
        listed += sector->helipads.size();
        for (const auto& pad : sector->helipads)
            if (pad && pad->pump && pad->pump->isOccupied) out.push_back(pad->pump.get());
    }
    // Room for every pump the level has: a kept list then never grows when more get busy.
    if (out.capacity() < listed) out.reserve(listed);
}

std::vector<HelipadSector*> GameManager::GetAvailableHelipadSectorsWithPumps() const {
    std::vector<HelipadSector*> out;
    for (const auto& sector : helipadSectors)
        if (sector && sector->HasActivePumps()) out.push_back(sector.get());
    return out;
}

// Null entries do not count against the answer, and an empty list gives true.
bool GameManager::HasEveryPathActivePump() const {
    return std::all_of(paths.begin(), paths.end(), [](const auto& p) { return !p || p->HasActivePumps(); });
}

// Only sets flags, on lanes and pads alike and whether or not they have pumps; no vehicle is
// spawned here.
void GameManager::QueuePathsForVip() {
    for (const auto& p : paths)
        if (p) p->isQueuedVipVehicle = true;
    for (const auto& sector : helipadSectors) {
        if (!sector) continue;
        for (const auto& pad : sector->helipads)
            if (pad) pad->isQueuedVipVehicle = true;
    }
}

std::vector<WasherVehiclePath*> GameManager::GetAvailableWasherPaths() const {
    std::vector<WasherVehiclePath*> out;
    for (const auto& p : washerPaths)
        if (p && p->IsAvailable()) out.push_back(p.get());
    return out;
}

// A barrel can be inactive and yet reserved, so both flags are tested; null means that none is
// free.
Barrel* GameManager::GetReplaceableBarrel() const {
    for (const auto& b : barrels)
        if (b && !b->isReserved && !b->isActive) return b.get();
    return nullptr;
}

std::vector<Barrel*> GameManager::GetPickableBarrels() const {
    std::vector<Barrel*> out;
    GetPickableBarrels(out);
    return out;
}

void GameManager::GetPickableBarrels(std::vector<Barrel*>& out) const {
    out.clear();
    for (const auto& b : barrels)
        if (b && b->isActive) out.push_back(b.get());
}

int GameManager::GetActiveBarrelCount() const {
    return static_cast<int>(std::count_if(barrels.begin(), barrels.end(), [](const auto& b) { return b && b->isActive; }));
}

int GameManager::GetAssistantsCount() const {
    return static_cast<int>(std::count_if(assistants.begin(), assistants.end(), [](const auto& a) { return static_cast<bool>(a); }));
}

float GameManager::GetAssistantsQinhe() const {
    float sum = 0.0f;
    for (const auto& a : assistants)
        if (a) sum += static_cast<float>(a->qinheli);
    // Vehicle timers ask every frame; the line is written when the sum changes.
    static float lastLogged = -1.0f;
    // The starting value of -1 differs from 0, so a first call with no assistants still writes a
    // line.
    if (sum != lastLogged) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(sum));
        engine::Debug::LogError(std::string("所有人的亲和力") + text);
        lastLogged = sum;
    }
    return sum;
}

// Leaves out a itself, so that an assistant does not clash with its own destination. Transforms
// are compared by identity, so two different ones at the same position do not match. A null d
// matches assistants that have no destination.
bool GameManager::HasAssistantWithSameDestination(const Assistant* a, const engine::Transform* d) const {
    return std::any_of(assistants.begin(), assistants.end(), [&](const engine::Ref<Assistant>& other) {
        return other && other.get() != a && other->controller && other->controller->destination.get() == d;
    });
}

bool GameManager::HasAssistantWithDestination(const engine::Transform* d) const {
    return std::any_of(assistants.begin(), assistants.end(), [&](const engine::Ref<Assistant>& other) {
        return other && other->controller && other->controller->destination.get() == d;
    });
}

// Returns null and adds nothing to the list when the template, the location or the copy's
// Assistant component is missing. A null info is allowed and skips InitPeople.
Assistant* GameManager::SpawnAssistant(EAssistantType type, engine::Transform* location, bool isExtra, const PeopleInfo* info) {
    engine::GameObject* tmpl = type == EAssistantType::Pump ? pumpAssistant.get() : type == EAssistantType::Oil ? oilAssistant.get() : nullptr;
    if (!tmpl || !location) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*tmpl, location->position(), location->rotation());
    Assistant* a = copy ? copy->GetComponent<Assistant>() : nullptr;
    if (!a) return nullptr;
    // These values are set before SetActive, so code that runs when an inactive copy is switched
    // on already finds them.
    a->spawnLocation = location;
    a->isExtra = isExtra;
    if (info) a->InitPeople(*info);
    copy->SetActive(true);
    assistants.push_back(a);
    return a;
}

namespace {
Assistant* SpawnAtNextPoint(GameManager& gm, EAssistantType type, const PeopleInfo* info) {
    Level* level = Level::singleton.get();
    engine::Transform* at = level ? level->GetAssistantSpawnLocation(type) : nullptr;
    if (!at) {
        engine::Debug::LogWarning("The level has no spawn point for this assistant");
        return nullptr;
    }
    Assistant* a = gm.SpawnAssistant(type, at, false, info);
    // A spawn point can only come from a level, so level needs no test of its own here.
    level->takenAssistantPositions.push_back(at->position());
    return a;
}
}  // namespace

Assistant* GameManager::SpawnPumpAssistant(const PeopleInfo* info) { return SpawnAtNextPoint(*this, EAssistantType::Pump, info); }
Assistant* GameManager::SpawnOilAssistant(const PeopleInfo* info) { return SpawnAtNextPoint(*this, EAssistantType::Oil, info); }

// Matches by upgrade type, as DeleteAssistants does, so assistants that came from another upgrade
// keep their data.
void GameManager::UpgradeAssistants(const PeopleInfo& info) {
    for (const auto& a : assistants)
        if (a && a->type == info.type) a->InitPeople(info);
}

// Removes one assistant per call, the most recently added of that type, because the search runs
// from the back. With no match nothing happens.
void GameManager::DeleteAssistants(EUpgradeType type) {
    auto it = std::find_if(assistants.rbegin(), assistants.rend(), [type](const auto& a) { return a && a->type == type; });
    if (it == assistants.rend()) return;
    Assistant* a = it->get();
    const std::string* name = EnumTableOf(static_cast<EUpgradeType*>(nullptr)).NameOf(static_cast<int>(type));
    // GetBack runs while the assistant is still listed and its object has not yet been passed to
    // Destroy.
    if (name && name->find("PumpAssistant") != std::string::npos)
        if (auto* pump = dynamic_cast<PumpAssistant*>(a)) pump->GetBack();
    // Turns the reverse iterator into a forward one for the same element: for a match at index 2,
    // it.base() points at index 3 and std::next(it).base() at index 2. The pointer was copied to a
    // beforehand, since erasing invalidates it.
    assistants.erase(std::next(it).base());
    engine::Object::Destroy(&a->gameObject());
}

// The names registered here repeat the members letter for letter, odd spellings included; data
// that refers to a field by name depends on them.
FORECOURT_TYPE(GameManager, engine::Behaviour) {
    t.Field("paths", &GameManager::paths);
    t.Field("helipadSectors", &GameManager::helipadSectors).Doc("helipad groups; the spawn rule and the staff look here for built pad pumps");
    t.Field("washerPaths", &GameManager::washerPaths).Doc("car-wash lanes; new washable cars take the first free one");
    t.Field("cameraTravelManager", &GameManager::cameraTravelManager);
    t.Field("barrel", &GameManager::barrel);
    t.Field("tipMoney", &GameManager::tipMoney);
    t.Field("containerFullFx", &GameManager::containerFullFx);
    t.Field("pistolAttachFx", &GameManager::pistolAttachFx);
    t.Field("pistolDeattachFx", &GameManager::pistolDeattachFx);
    t.Field("buildFx", &GameManager::buildFx);
    t.Field("oilAssistant", &GameManager::oilAssistant);
    t.Field("pumpAssistant", &GameManager::pumpAssistant);
    t.Field("spriteOilAssistant", &GameManager::spriteOilAssistant);
    t.Field("spritePumpAssistant", &GameManager::spritePumpAssistant);
    t.Field("spriteOilAssistantSpecial", &GameManager::spriteOilAssistantSpecial);
    t.Field("spritePumpAssistantSpecail", &GameManager::spritePumpAssistantSpecail);
    t.Field("spriteAssistantSpeed", &GameManager::spriteAssistantSpeed);
    t.Field("spriteOilTankCapacity", &GameManager::spriteOilTankCapacity);
    t.Field("spriteGasQuality", &GameManager::spriteGasQuality);
    t.Field("spriteVipPopularity", &GameManager::spriteVipPopularity);
    t.Field("spriteVipTips", &GameManager::spriteVipTips);
    t.Field("spriteBankCapacity", &GameManager::spriteBankCapacity);
    t.Field("spriteBankChargeAmount", &GameManager::spriteBankChargeAmount);
    t.Field("spriteScooter", &GameManager::spriteScooter);
    t.Field("spriteCapacity", &GameManager::spriteCapacity);
    t.Field("spriteAssistantCapacity", &GameManager::spriteAssistantCapacity);
    t.Field("spriteBarrelSpawnSpeed", &GameManager::spriteBarrelSpawnSpeed);
    t.Field("addVipTime", &GameManager::addVipTime).Unit("s per affinity point");
    t.Field("addParmem", &GameManager::addParmem);
    t.Method("ActivateQuests", &GameManager::ActivateQuests);
    t.Method("Play", &GameManager::Play);
    t.Method("QueuePathsForVip", &GameManager::QueuePathsForVip);
}

}  // namespace game

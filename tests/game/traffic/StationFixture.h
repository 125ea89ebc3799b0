/*
 * Builds the objects that the lane and helipad tests share, out of code instead of a scene. SetUp
 * prepares the level's prices, the money pool and the tank, and tests then add templates, lanes
 * and pumps with the Make functions. Templates live under one inactive root and are listed in the
 * level, from where spawns copy them. Objects that depend on each other are assembled under an
 * inactive parent and activated last, so their components wake with the references already in
 * place.
 */
#pragma once
// A small station in code: one tank, a bill pool, vehicle templates and lanes along +x with
// pumps beside them. Lanes run from x = 0 to a last checkpoint at x = 60; pump i of a lane
// stands at x = 40 - 10 i (index 0 nearest the exit), its vehicle spot on the lane;
// a despawn point sits at x = 57, before the last checkpoint.
#include <string>
#include <vector>

#include "core/ObjectPool.h"
#include "economy/Money.h"
#include "fuel/Pistol.h"
#include "fuel/Pump.h"
#include "fuel/PumpPlayerLocation.h"
#include "fuel/PumpVehicleLocation.h"
#include "fuel/VehicleArea.h"
#include "game/GameFixture.h"
#include "oil/Container.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/reflect/Instantiate.h"
#include "platform/physics/SphereCollider.h"
#include "traffic/Checkpoint.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleDissapearancePoint.h"
#include "traffic/VehicleFrontSensor.h"
#include "traffic/VehiclePath.h"
#include "traffic/VehicleSpawnLocation.h"

namespace game::fixtures {

class StationFixture : public GameFixture {
protected:
    static constexpr int kVehicleLayer = 8;

    // Derived fixtures must call this before using the level, the templates or the tank. The fixed
    // seed makes the random picks repeatable.
    void SetUp() override {
        GameFixture::SetUp();
        engine::Random::InitState(7);
        // The level wants a bit mask while objects carry the layer's index: layer 8 becomes 1 << 8
        // = 256.
        level->vehicleLayer = 1 << kVehicleLayer;
        // At a price of 1, filling from 20 to 100 brings in 80, which at 10 a bill makes eight
        // bills. Tests that expect certain bills depend on these three settings together.
        level->gasPricePerLiter = 1.0f;
        level->moneyDivision = 10;
        level->startingFillAmount = 20.0f;

        templates = engine::GameObject::Create("Templates");
        // Children of an inactive root are inactive too, so templates do not move, touch triggers
        // or turn up in FindObjectsOfType; tests can count live vehicles without subtracting them.
        templates->SetActive(false);
        engine::GameObject* bill = Child(templates, "Bill");
        bill->AddComponent<engine::SphereCollider>()->radius = 0.1f;
        bill->AddComponent<engine::Rigidbody>()->isKinematic = true;
        bill->AddComponent<Money>();
        engine::GameObject* tip = Child(templates, "Tip");
        tip->AddComponent<engine::SphereCollider>()->radius = 0.1f;
        tip->AddComponent<engine::Rigidbody>()->isKinematic = true;
        tip->AddComponent<Money>();
        gm->tipMoney = tip;

        engine::GameObject* poolObject = engine::GameObject::Create("Pool");
        // Kept inactive until the template and counts are set, because the pool must not wake
        // before it knows what to create and how many.
        poolObject->SetActive(false);
        pool = poolObject->AddComponent<ObjectPool>();
        pool->moneyTemplate = bill;
        pool->moneyPoolCount = 30;
        pool->moneyPlaceholderPoolCount = 0;
        poolObject->SetActive(true);

        engine::GameObject* tankObject = engine::GameObject::Create("Tank");
        tankObject->SetActive(false);
        tank = tankObject->AddComponent<Container>();
        tank->textAmount = Child(tankObject, "Label")->AddComponent<engine::TextMesh>();
        tankObject->SetActive(true);
        tank->amount = 100.0f;
        world.Step(1 / 60.0f);  // the game manager totals the oil
    }

    // The position is relative to the parent: a pump at (40, 0, 3) in a lane at z = 20 stands at z
    // = 23 in the world.
    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name,
                                     engine::Vector3 at = {0, 0, 0}) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetParent(&parent->transform(), false);
        go->transform().SetLocalPosition(at);
        return go;
    }
    static engine::BoxCollider* Box(engine::GameObject* go, engine::Vector3 size, bool trigger) {
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }

    // A car facing +z in its own frame, 2 x 4; every sensor on the vehicle layer.
    Vehicle* MakeTemplate(const std::string& name, bool vip = false, EVehicleType type = EVehicleType::Regular) {
        // Returns the inactive template, not a vehicle in the world; use Place or a lane's spawn
        // to get a live copy. It is also entered in the level's list, so later spawns may pick it.
        engine::GameObject* root = Child(templates, name);
        root->AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto* v = root->AddComponent<Vehicle>();
        v->isVip = vip;
        v->type = type;
        auto sensor = [&](const std::string& n, engine::ETag tag, engine::Vector3 at, engine::Vector3 size, bool trigger) {
            engine::GameObject* go = Child(root, n, at);
            go->tag = tag;
            go->layer = kVehicleLayer;
            Box(go, size, trigger);
            return go;
        };
        root->layer = kVehicleLayer;
        // The body is the only solid collider; the others are triggers that detect without
        // blocking.
        sensor("Body", engine::ETag::Vehicle, {0, 0.5f, 0}, {2, 1, 4}, false);
        sensor("Center", engine::ETag::CenterSensor, {0, 0.5f, 0}, {0.4f, 0.4f, 0.4f}, true);
        sensor("PumpSensor", engine::ETag::PumpSensor, {0, 0.5f, 0}, {0.4f, 0.4f, 0.4f}, true);
        // Centred 2.6 ahead with a depth of 1, it covers 2.1 to 3.1 and so begins just 0.1 beyond
        // the body, which ends at 2.
        auto* front = sensor("Front", engine::ETag::Default, {0, 0.5f, 2.6f}, {1, 1, 1}, true)
                          ->AddComponent<VehicleFrontSensor>();
        front->vehicle = v;
        v->frontSensor = front;
        // Reaches 2.5 units to each side, 1.5 more than the body, so a player can stand next to
        // the car and still be inside it.
        auto* area = sensor("Area", engine::ETag::Default, {0, 0.5f, 0}, {5, 2, 5}, true)->AddComponent<VehicleArea>();
        area->vehicle = v;
        v->area = area;
        v->pistolLocation = &Child(root, "PistolPoint", {1, 1, 0})->transform();
        v->moneySpawnLocation = &Child(root, "MoneyPoint", {0, 1, 0})->transform();
        level->vehicles.push_back(v);
        return v;
    }

    // Plain pointers into the world, so copies of a Lane refer to the same objects.
    struct Lane {
        VehiclePath* path = nullptr;
        std::vector<Pump*> pumps;
        VehicleSpawnLocation* spawn = nullptr;
    };

    // Built inactive and woken at once, as a scene load does; pumps beyond `built` are unbuilt.
    Lane MakeLane(int pumpCount, float z = 0.0f, int built = -1) {
        Lane lane;
        engine::GameObject* root = engine::GameObject::Create("Lane");
        root->SetActive(false);
        root->transform().SetPosition({0, 0, z});
        lane.path = root->AddComponent<VehiclePath>();
        gm->paths.push_back(lane.path);

        engine::GameObject* spawnObject = Child(root, "Spawn");
        // Turns the spawn's forward direction from +z to +x, along the lane.
        spawnObject->transform().SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
        Box(spawnObject, {1, 2, 1}, true);
        lane.spawn = spawnObject->AddComponent<VehicleSpawnLocation>();
        lane.spawn->paths.push_back(lane.path);
        lane.path->spawnLocation = lane.spawn;
        lane.path->initialSpawnLocation = &spawnObject->transform();

        // Spans x = 5 to 45, which takes in the pumps at 40, 30 and 20, and only 2 units either
        // side of the lane, so lanes 20 apart do not share an area.
        engine::GameObject* area = Child(root, "FillupArea", {25, 0, 0});
        area->tag = engine::ETag::FillupArea;
        Box(area, {40, 2, 4}, true);
        lane.path->fillupArea = area;

        std::vector<engine::GameObject*> checkpoints;
        for (int x = 10; x <= 60; x += 10) {
            engine::GameObject* cp = Child(root, "Checkpoint " + std::to_string(x), {static_cast<float>(x), 0, 0});
            Box(cp, {0.5f, 2, 4}, true);
            cp->AddComponent<Checkpoint>();
            checkpoints.push_back(cp);
        }
        lane.path->initialSpawnCheckpoint = nullptr;
        Box(Child(root, "Despawn", {57, 0, 0}), {1, 2, 4}, true)->gameObject().AddComponent<VehicleDissapearancePoint>();

        for (int i = 0; i < pumpCount; ++i) {
            Pump* p = MakePump(root, {40.0f - 10.0f * static_cast<float>(i), 0, 3});
            // The default of -1 leaves the pumps built. With three pumps and built = 1, only index
            // 0 at the front stays active; built = 0 gives a lane without a usable pump.
            if (built >= 0 && i >= built) p->gameObject().SetActive(false);
            lane.pumps.push_back(p);
            // The order matters: the path receives the pumps from the exit backwards, so index 0
            // is the front one.
            lane.path->pumps.push_back(p);
        }
        root->SetActive(true);
        return lane;
    }

    // A pump with its nozzle, a vehicle spot 3 units toward the lane and a pickup pad 2 away.
    Pump* MakePump(engine::GameObject* parent, engine::Vector3 at) {
        // The parent should be inactive when this is called, as in MakeLane, so the pump wakes
        // after its nozzle, spot and pad are linked.
        engine::GameObject* go = Child(parent, "Pump", at);
        auto* pump = go->AddComponent<Pump>();
        pump->moneySpawnLocation = &Child(go, "MoneySpot", {0, 0, 2})->transform();
        auto* pistol = Child(go, "Nozzle", {0, 1, 0})->AddComponent<Pistol>();
        pistol->pump = pump;
        pump->pistol = pistol;
        engine::GameObject* spot = Child(go, "VehicleSpot", {0, 0.5f, -3});
        // The scale turns the unit box below into one of 3 x 2 x 3. Spots of neighbouring pumps,
        // 10 apart, are therefore 7 units clear of each other.
        spot->transform().SetLocalScale({3, 2, 3});
        auto* location = spot->AddComponent<PumpVehicleLocation>();
        location->collider = Box(spot, {1, 1, 1}, true);
        location->pump = pump;
        engine::GameObject* pad = Child(go, "Pad", {0, 0, 2});
        auto* pickup = pad->AddComponent<PumpPlayerLocation>();
        pickup->collider = Box(pad, {1, 2, 1}, true);
        pickup->pump = pump;
        return pump;
    }

    // A vehicle from a template placed by hand, off any lane.
    Vehicle* Place(Vehicle* tmpl, engine::Vector3 at) {
        auto* v = engine::Instantiate(*tmpl, at, engine::Quaternion::Euler(0, 90, 0));
        // A spawned vehicle gets its fill level from the lane; one placed by hand needs it set
        // here, with both values equal because nothing has been filled yet.
        v->startingFillable = v->currentFillable = level->startingFillAmount;
        return v;
    }

    // Values of the bills out in the level (not waiting in the pool).
    std::vector<int> BillsOut() const {
        // Pooled bills and the templates are inactive and so not found. Tips carry Money as well,
        // so one lying in the level would be listed too.
        std::vector<int> values;
        for (Money* m : world.FindObjectsOfType<Money>()) values.push_back(m->value);
        return values;
    }

    engine::GameObject* templates = nullptr;
    ObjectPool* pool = nullptr;
    // Tests write its amount directly to run the station dry or refill it.
    Container* tank = nullptr;
};

}  // namespace game::fixtures

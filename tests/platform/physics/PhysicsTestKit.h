/*
 * Builds the small scenes the physics tests share and records the trigger reports they produce.
 * MakeBox and MakeBall place an object and give it a collider, and Listen adds a TriggerLog that
 * appends to a vector held by the test.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine::testkit {

// Writes "<own object> enter|exit <other object>" for every report it receives.
struct TriggerLog : Behaviour {
    // Must be set before the first report arrives, because both callbacks write through it; Listen
    // sets it.
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override { log->push_back(gameObject().name() + " enter " + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { log->push_back(gameObject().name() + " exit " + other.gameObject().name()); }
};

inline GameObject* MakeBox(const std::string& name, Vector3 pos, Vector3 size, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(pos);
    auto* c = go->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return go;
}

// Unlike MakeBox this adds a Rigidbody as well, dynamic when kinematic is false.
inline GameObject* MakeBall(const std::string& name, Vector3 pos, float radius, bool kinematic) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(pos);
    go->AddComponent<SphereCollider>()->radius = radius;
    go->AddComponent<Rigidbody>()->isKinematic = kinematic;
    return go;
}

// Keeps the address of log, so the vector must outlive every report to this listener.
inline TriggerLog* Listen(GameObject* go, std::vector<std::string>& log) {
    auto* t = go->AddComponent<TriggerLog>();
    t->log = &log;
    return t;
}

}  // namespace engine::testkit

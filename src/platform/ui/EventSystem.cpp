/*
 * Turns touches and the primary mouse button into presses, drags, releases and clicks on UI
 * handlers. Enabling the system registers a Pump with the world, whose PreUpdate runs Process;
 * that sorts the input into Down, Drag and Up, which share one Press record per pointer in
 * presses_. RaycastUI picks the object hit and HandlerFor climbs from it to the component that
 * gets the events. The handler is fixed at the press, so later moves go to it wherever the pointer
 * is.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

Ref<EventSystem> currentSystem;

// A Behaviour must be active and enabled; other components only have to be alive.
bool IsLive(const Component* c) {
    auto* b = dynamic_cast<const Behaviour*>(c);
    return b ? b->isActiveAndEnabled() : IsAlive(c);
}

// The first live pointer handler on the object or its ancestors, as its component.
Component* HandlerFor(GameObject* go) {
    // Starts at the object itself, so a press on a label inside a button reaches the button.
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (dynamic_cast<IPointerHandler*>(c.get()) && !c->IsDestroyed() && IsLive(c.get())) return c.get();
    return nullptr;
}

// A raycast-target Graphic counts even with no handler above it, which is how a plain panel blocks
// what lies behind it.
bool CatchesPointer(const GameObject& go) {
    for (auto& c : go.components()) {
        if (c->IsDestroyed() || !IsLive(c.get())) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
        if (dynamic_cast<const IPointerHandler*>(c.get())) return true;
    }
    return false;
}

}  // namespace

class EventSystem::Pump final : public WorldSystem {
public:
    explicit Pump(EventSystem& owner) : owner_(owner) {}
    void PreUpdate() override {
        // Each enabled system has its own pump, so this check keeps one input from being
        // dispatched twice.
        if (EventSystem::current() == &owner_) owner_.Process();
    }

private:
    EventSystem& owner_;
};

EventSystem::EventSystem() = default;
// Unregisters the pump if the system is still enabled; after an earlier OnDisable, world_ is null
// and nothing is removed twice.
EventSystem::~EventSystem() { OnDisable(); }

EventSystem* EventSystem::current() { return currentSystem.get(); }

void EventSystem::OnEnable() {
    if (!currentSystem) currentSystem = this;
    pump_ = std::make_unique<Pump>(*this);
    world_ = &World::current();
    world_->AddSystem(pump_.get());
}

void EventSystem::OnDisable() {
    // The world holds a raw pointer to the pump, so this must come before the reset, and only if
    // that world is still the live instance.
    if (world_ && World::instance() == world_) world_->RemoveSystem(pump_.get());
    pump_.reset();
    world_ = nullptr;
    presses_.clear();
    if (currentSystem.raw() == this) currentSystem = nullptr;
}

GameObject* EventSystem::RaycastUI(Vector2 p) {
    GameObject* best = nullptr;
    int bestOrder = 0;
    // Later in hierarchy order draws on top, so a later hit of the same order wins.
    for (GameObject* go : World::current().AllObjects(false)) {
        auto* rect = go->GetComponent<RectTransform>();
        if (!rect || !CatchesPointer(*go)) continue;
        Canvas* canvas = go->GetComponentInParent<Canvas>();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        if (!rect->GetScreenRect().Contains(p)) continue;
        // With hits of order 0, 5, 5 and 1 in hierarchy order, the third wins: >= lets it replace
        // the second.
        if (!best || canvas->sortingOrder >= bestOrder) {
            best = go;
            bestOrder = canvas->sortingOrder;
        }
    }
    return best;
}

bool EventSystem::IsPointerOverUI(Vector2 p) { return RaycastUI(p) != nullptr; }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId < 0) {
        Vector3 m = Input::mousePosition();
        return IsPointerOverUI({m.x, m.y});
    }
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId) return IsPointerOverUI(t.position);
    return false;
}

EventSystem::Press* EventSystem::FindPress(int pointerId) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId; });
    return it == presses_.end() ? nullptr : &*it;
}

void EventSystem::Down(int pointerId, Vector2 position) {
    // A repeated press with the same id first ends the old one without a click, keeping one Press
    // per id.
    if (FindPress(pointerId)) Up(pointerId, position, false);
    Component* handler = HandlerFor(RaycastUI(position));
    auto* button = dynamic_cast<Button*>(handler);
    // Pressing anything but an interactable button clears the selection.
    selected_ = button && button->IsInteractable() ? &button->gameObject() : nullptr;
    // Recorded even when handler is null, so a press that began off the UI never starts acting on
    // a control it slides over.
    presses_.push_back({pointerId, handler, position, position});
    if (handler) dynamic_cast<IPointerHandler*>(handler)->OnPointerDown({pointerId, position, Vector2::zero, position});
}

void EventSystem::Drag(int pointerId, Vector2 position) {
    Press* p = FindPress(pointerId);
    if (!p || p->lastPosition == position) return;
    PointerEventData e{pointerId, position, position - p->lastPosition, p->pressPosition};
    p->lastPosition = position;
    if (Component* h = p->handler.get(); h && IsLive(h)) dynamic_cast<IPointerHandler*>(h)->OnDrag(e);
}

void EventSystem::Up(int pointerId, Vector2 position, bool mayClick) {
    Press* p = FindPress(pointerId);
    if (!p) return;
    // Copied and erased before any callback, since a callback that disables this system clears
    // presses_ and would leave p dangling.
    Press press = *p;
    presses_.erase(presses_.begin() + (p - presses_.data()));
    Component* h = press.handler.get();
    if (!h || !IsLive(h)) return;
    dynamic_cast<IPointerHandler*>(h)->OnPointerUp({pointerId, position, position - press.lastPosition, press.pressPosition});
    // Compares handlers, not hit objects, so pressing a button's label and releasing on its
    // background still clicks.
    if (auto* button = dynamic_cast<Button*>(h); button && mayClick && HandlerFor(RaycastUI(position)) == h)
        button->Click();
}

void EventSystem::Process() {
    for (const Touch& t : Input::touches()) {
        switch (t.phase) {
            case TouchPhase::Began: Down(t.fingerId, t.position); break;
            case TouchPhase::Moved: Drag(t.fingerId, t.position); break;
            // Dragging first delivers the final position to OnDrag and leaves OnPointerUp a zero
            // delta.
            case TouchPhase::Ended: Drag(t.fingerId, t.position); Up(t.fingerId, t.position, true); break;
            case TouchPhase::Canceled: Up(t.fingerId, t.position, false); break;
            case TouchPhase::Stationary: break;
        }
    }
    Vector3 m3 = Input::mousePosition();
    Vector2 mouse{m3.x, m3.y};
    if (Input::GetMouseButtonDown(0)) Down(-1, mouse);
    else if (Input::GetMouseButton(0)) Drag(-1, mouse);
    else if (Input::GetMouseButtonUp(0)) { Drag(-1, mouse); Up(-1, mouse, true); }
}

FORECOURT_TYPE(EventSystem, Behaviour) {}

}  // namespace engine

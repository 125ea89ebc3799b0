/*
 * Queues raw input under a mutex and turns it into the key, button, mouse and touch state of one
 * frame. The Feed calls append RawEvents; BeginFrame ages the old state once per frame, takes the
 * queue and runs its events through Apply. An event whose switch or finger is already settled for
 * this frame goes back to the front of the queue, and later events of its channel wait behind it.
 * The getters read the resulting state without taking the lock.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>

#include "platform/core/Time.h"

namespace engine {

namespace {

constexpr int kKeys = static_cast<int>(KeyCode::Count);
constexpr int kButtons = 3;

// Pressed state of one key or button within the current frame.
struct Switch {
    bool held = false;
    bool down = false;
    bool up = false;
    bool changed = false;  // already changed this frame; a second change waits a frame
};

// One struct serves all kinds, and Apply reads just the fields its kind uses. The feeders fill it
// by position, so reordering the fields means changing their braces too.
struct RawEvent {
    enum class Kind { Key, MouseButton, MouseMove, Touch } kind;
    int code = 0;  // key, button or finger id
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
};

struct FingerState {
    bool locked = false;  // began or ended this frame
};

struct State {
    std::mutex queueMutex;
    std::vector<RawEvent> queue;
    bool pointerHeld = false;  // as fed, ahead of the frames; guarded by queueMutex

    // Time::frameCount at the last Age, which lets BeginFrame be called repeatedly within a frame
    // without wiping its Down and Up flags.
    int64_t frame = -1;
    std::array<Switch, kKeys> keys{};
    std::array<Switch, kButtons> buttons{};
    bool flipped = false;  // some switch changed since they were last cleared
    Vector2 mouse;
    std::vector<Touch> touches;
    std::vector<FingerState> fingers;  // parallel to touches
};

State& S() {
    static State s;
    return s;
}

void Push(RawEvent e) {
    std::lock_guard lock(S().queueMutex);
    S().queue.push_back(e);
}

// Has to run before a new frame's events are applied: it releases the switches and fingers that
// Flip and ApplyTouch locked in the previous frame.
void Age() {
    State& s = S();
    // Most frames change no switch, and then every one is already clear.
    if (s.flipped || !Input::clearOnlyAfterChanges) {
        auto clear = [](Switch& k) { k.down = k.up = k.changed = false; };
        std::for_each(s.keys.begin(), s.keys.end(), clear);
        std::for_each(s.buttons.begin(), s.buttons.end(), clear);
        s.flipped = false;
    }
    // Compacts both vectors in place and in step, keeping the order. With fingers 5 (Ended), 6 and
    // 7, the last two move to slots 0 and 1 and the resize cuts the rest.
    size_t w = 0;
    for (size_t i = 0; i < s.touches.size(); ++i) {
        Touch t = s.touches[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero;
        s.touches[w] = t;
        s.fingers[w] = FingerState{};
        ++w;
    }
    s.touches.resize(w);
    s.fingers.resize(w);
}

// False when the switch already changed this frame and the event must wait.
bool Flip(Switch& k, bool down) {
    // For a down and an up queued together, the down sets held and changed, so the up gets false
    // here and stays queued. Next frame Age has cleared changed and the up goes through.
    if (k.changed) return false;
    if (k.held == down) return true;  // repeats and stray releases change nothing
    k.held = down;
    (down ? k.down : k.up) = true;
    k.changed = true;
    S().flipped = true;
    return true;
}

bool ApplyTouch(const RawEvent& e) {
    State& s = S();
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.code; });
    if (it == s.touches.end()) {
        if (e.phase != TouchPhase::Began) return true;  // moves of an unknown finger are dropped
        Touch t;
        t.fingerId = e.code;
        t.phase = TouchPhase::Began;
        t.position = t.rawPosition = e.position;
        s.touches.push_back(t);
        // Locked at once so that Began lasts the whole frame; a Moved from the same batch would
        // otherwise overwrite the phase before anyone reads it.
        s.fingers.push_back(FingerState{true});
        return true;
    }
    FingerState& f = s.fingers[static_cast<size_t>(it - s.touches.begin())];
    if (f.locked) return false;
    // Adds up over the frame: moves from x 10 to 13 and then 18 give 3 + 5 = 8. The position must
    // be updated after this, since the old one is the base.
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    switch (e.phase) {
        case TouchPhase::Began:  // a finger that is already down: treat as a move
        case TouchPhase::Moved:
            it->phase = TouchPhase::Moved;
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            it->phase = e.phase;
            // A new Began with the same id now waits until Age has dropped this touch. Without the
            // lock it would count as a move and overwrite the Ended phase.
            f.locked = true;
            break;
        case TouchPhase::Stationary:
            break;
    }
    return true;
}

bool Apply(const RawEvent& e) {
    State& s = S();
    switch (e.kind) {
        case RawEvent::Kind::Key:
            return Flip(s.keys[static_cast<size_t>(e.code)], e.down);
        case RawEvent::Kind::MouseButton:
            // Tested before the position is stored, because a click that has to wait must not move
            // the mouse in this frame. Flip alone would refuse it too late.
            if (s.buttons[static_cast<size_t>(e.code)].changed) return false;
            s.mouse = e.position;
            return Flip(s.buttons[static_cast<size_t>(e.code)], e.down);
        case RawEvent::Kind::MouseMove:
            s.mouse = e.position;
            return true;
        case RawEvent::Kind::Touch:
            return ApplyTouch(e);
    }
    return true;
}

// Events of one key, of the mouse, or of one finger keep their order: once one of them has
// to wait, every later one of the same channel waits too.
int64_t ChannelOf(const RawEvent& e) {
    // The ranges cannot meet: keys are 0 or more, the mouse is -1, and even the lowest int finger
    // id lands at 2^32 - 2^31 = 2147483648, above any int key code.
    switch (e.kind) {
        case RawEvent::Kind::Key: return e.code;
        case RawEvent::Kind::MouseButton:
        case RawEvent::Kind::MouseMove: return -1;
        case RawEvent::Kind::Touch: return (int64_t{1} << 32) + e.code;
    }
    return 0;
}

// Null for a code outside the table, which the getters report as false and FeedKey drops.
const Switch* KeySwitch(KeyCode key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < kKeys ? &S().keys[static_cast<size_t>(i)] : nullptr;
}

const Switch* ButtonSwitch(int button) {
    return button >= 0 && button < kButtons ? &S().buttons[static_cast<size_t>(button)] : nullptr;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}

// Refers to the live list, so its contents change with the next BeginFrame or Reset; copy it to
// keep it longer.
const std::vector<Touch>& Input::touches() { return S().touches; }

bool Input::GetKey(KeyCode key) { const Switch* k = KeySwitch(key); return k && k->held; }
bool Input::GetKeyDown(KeyCode key) { const Switch* k = KeySwitch(key); return k && k->down; }
bool Input::GetKeyUp(KeyCode key) { const Switch* k = KeySwitch(key); return k && k->up; }

bool Input::anyKey() {
    const auto& k = S().keys;
    return std::any_of(k.begin(), k.end(), [](const Switch& s) { return s.held; });
}

bool Input::anyKeyDown() {
    const auto& k = S().keys;
    return std::any_of(k.begin(), k.end(), [](const Switch& s) { return s.down; });
}

bool Input::GetMouseButton(int b) { const Switch* k = ButtonSwitch(b); return k && k->held; }
bool Input::GetMouseButtonDown(int b) { const Switch* k = ButtonSwitch(b); return k && k->down; }
bool Input::GetMouseButtonUp(int b) { const Switch* k = ButtonSwitch(b); return k && k->up; }

Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0.0f}; }

void Input::FeedKey(KeyCode key, bool down) {
    // Filtering happens before queueing because Apply indexes the key array without a check of its
    // own.
    if (!KeySwitch(key) || key == KeyCode::None) return;
    Push({RawEvent::Kind::Key, static_cast<int>(key), down, TouchPhase::Began, {}});
}

void Input::FeedMouseButton(int button, bool down, Vector2 position) {
    if (!ButtonSwitch(button)) return;
    Push({RawEvent::Kind::MouseButton, button, down, TouchPhase::Began, position});
}

void Input::FeedMouseMove(Vector2 position) { Push({RawEvent::Kind::MouseMove, 0, false, TouchPhase::Began, position}); }

void Input::FeedTouch(int fingerId, TouchPhase phase, Vector2 position) {
    if (phase == TouchPhase::Stationary) return;
    Push({RawEvent::Kind::Touch, fingerId, false, phase, position});
}

void Input::FeedPointerButton(int button, bool down, Vector2 position) {
    if (button != 0) {
        FeedMouseButton(button, down, position);
        return;
    }
    State& s = S();
    // One lock covers both the flag and the queue, so touches are queued in the order pointerHeld
    // changed. Push would lock the same non-recursive mutex again and deadlock, hence the direct
    // push_back.
    std::lock_guard lock(s.queueMutex);
    s.queue.push_back({RawEvent::Kind::MouseMove, 0, false, TouchPhase::Began, position});
    if (s.pointerHeld == down) return;  // a repeated press or a stray release
    s.pointerHeld = down;
    s.queue.push_back({RawEvent::Kind::Touch, kMouseFinger, false, down ? TouchPhase::Began : TouchPhase::Ended, position});
}

void Input::FeedPointerMove(Vector2 position) {
    State& s = S();
    std::lock_guard lock(s.queueMutex);
    s.queue.push_back({RawEvent::Kind::MouseMove, 0, false, TouchPhase::Began, position});
    if (s.pointerHeld) s.queue.push_back({RawEvent::Kind::Touch, kMouseFinger, false, TouchPhase::Moved, position});
}

void Input::BeginFrame() {
    State& s = S();
    if (s.frame != Time::frameCount) {
        Age();
        s.frame = Time::frameCount;
    }
    std::vector<RawEvent> events;
    {
        // Held just for the swap, so feeders are not stalled while events are applied. What they
        // add meanwhile stays in s.queue for a later call.
        std::lock_guard lock(s.queueMutex);
        events.swap(s.queue);
    }
    std::vector<RawEvent> waiting;
    std::vector<int64_t> blocked;
    for (const RawEvent& e : events) {
        int64_t channel = ChannelOf(e);
        // The blocked test comes first so that Apply never sees an event whose predecessor is
        // waiting. For down, up, down of one key, the up is refused and the second down waits
        // unseen behind it.
        if (std::find(blocked.begin(), blocked.end(), channel) != blocked.end() || !Apply(e)) {
            waiting.push_back(e);
            blocked.push_back(channel);
        }
    }
    if (waiting.empty()) return;
    std::lock_guard lock(s.queueMutex);
    // Goes in front because anything now in the queue was fed after these events.
    s.queue.insert(s.queue.begin(), waiting.begin(), waiting.end());
}

void Input::Reset() {
    State& s = S();
    std::lock_guard lock(s.queueMutex);
    s.queue.clear();
    // Cleared together with the queue, so a release arriving after the reset counts as stray and
    // queues no Ended for a finger that no longer exists.
    s.pointerHeld = false;
    s.frame = -1;
    s.keys = {};
    s.buttons = {};
    s.mouse = Vector2::zero;
    s.touches.clear();
    s.fingers.clear();
}

}  // namespace engine

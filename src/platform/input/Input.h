#pragma once
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

// Keys, mouse and touches as the running frame sees them.
//
// A front end (or a script) feeds raw events at any time from any thread; they are queued
// and take effect at the start of the next frame, so a press is visible as Down in that
// frame's FixedUpdate and Update and in no later frame. Each key, mouse button or finger
// changes state at most once per frame: a press and release that arrive together show as a
// Down frame followed by an Up frame, so quick taps are never lost.
class Input {
public:
    static int touchCount();
    // The touch at `index` in the order the fingers came down; a blank touch (fingerId -1)
    // when out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // Buttons 0 (primary), 1 (secondary), 2 (middle).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, origin bottom-left, z = 0.
    static Vector3 mousePosition();

    // ---- feeding --------------------------------------------------------------------
    static void FeedKey(KeyCode key, bool down);
    static void FeedMouseButton(int button, bool down, Vector2 position);
    static void FeedMouseMove(Vector2 position);
    // Began, Moved, Ended or Canceled; Stationary is implied and ignored.
    static void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);

    // The pointer as a window (or an input script) has it. The primary button is finger
    // kMouseFinger and only that, dragged by the pointer while held: the game reads touches,
    // and the event system reads touches and mouse button 0 alike, so feeding both would press
    // buttons twice. Buttons 1 and 2 are mouse buttons; the position is fed either way.
    static constexpr int kMouseFinger = 0;
    static void FeedPointerButton(int button, bool down, Vector2 position);
    static void FeedPointerMove(Vector2 position);

    // Applies queued events to the running frame. The first call in a frame first ages the
    // previous frame's state (Down/Up flags cleared, ended touches dropped), later calls in
    // the same frame only apply what was queued since. InputSystem calls it at frame start.
    static void BeginFrame();
    // Forgets all state and queued events (a new world).
    static void Reset();
    // Off makes every frame clear every key and button, to check frames that skip it.
    static inline bool clearOnlyAfterChanges = true;
};

}  // namespace engine

#pragma once
#include <cstdint>

namespace engine {

class Transform;

// Notices for the physics step, so that per step it looks only at what changed.
namespace watch {
// Called when a transform marked seen (Transform::MarkSeen) changes for the first time since.
inline void (*transformUnseen)(const Transform&) = nullptr;
// Counts objects marked destroyed: until their end-of-frame teardown nothing else tells.
inline uint64_t destroyMarks = 0;
}  // namespace watch

}  // namespace engine

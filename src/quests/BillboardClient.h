#pragma once
#include "platform/core/Behaviour.h"
#include "platform/ui/TextMesh.h"

namespace game {

// The figure beside the billboard; its speech bubble says what the billboard is doing.
class BillboardClient : public engine::Behaviour {
public:
    engine::Ref<engine::TextMesh> textSpeech;
};

}  // namespace game

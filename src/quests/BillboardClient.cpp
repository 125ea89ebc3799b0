/*
 * Registers textSpeech for reflection; the class has no behaviour of its own.
 */
#include "quests/BillboardClient.h"

#include "platform/reflect/TypeRegistry.h"

namespace game {

FORECOURT_TYPE(BillboardClient, engine::Behaviour) {
    t.Field("textSpeech", &BillboardClient::textSpeech);
}

}  // namespace game

/*
 * Registers the onStart event by name with the type registry.
 */
#include "core/StartCalls.h"

#include "platform/reflect/TypeRegistry.h"

namespace game {

FORECOURT_TYPE(StartCalls, engine::Behaviour) { t.Field("onStart", &StartCalls::onStart); }

}  // namespace game

/*
 * Lists the settings of a camera tour stop for the type registry, with units for duration and
 * speed; it has no behaviour here.
 */
#include "player/CameraTravelEntity.h"

#include "platform/reflect/TypeRegistry.h"

namespace game {

FORECOURT_TYPE(CameraTravelEntity, engine::Behaviour) {
    t.Field("location", &CameraTravelEntity::location);
    t.Field("type", &CameraTravelEntity::type);
    t.Field("duration", &CameraTravelEntity::duration).Unit("s");
    t.Field("speed", &CameraTravelEntity::speed).Unit("units/s");
    t.Field("message", &CameraTravelEntity::message);
}

}  // namespace game

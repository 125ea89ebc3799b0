/*
 * Registers Canvas as a Behaviour with sortingOrder as its reflected field.
 */
#include "platform/ui/Canvas.h"

#include "platform/reflect/TypeRegistry.h"

namespace engine {

FORECOURT_TYPE(Canvas, Behaviour) { t.Field("sortingOrder", &Canvas::sortingOrder); }

}  // namespace engine

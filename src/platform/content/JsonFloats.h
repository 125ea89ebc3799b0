#pragma once
#include "platform/reflect/Json.h"

namespace engine {

// Rewrites every number in `j` that came from a float as the shortest decimal that reads back
// as the same float (0.1f is written 0.1, not 0.10000000149011612), and -0 as 0.
void ShortenFloats(Json& j);

}  // namespace engine

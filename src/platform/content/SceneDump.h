#pragma once
#include <string>

#include "platform/reflect/Json.h"

namespace engine {

class Object;

// The live game as JSON, for comparing runs: every object in hierarchy order with its path,
// active flags, tag, layer, world pose, and every component's reflected fields. Nothing that
// changes from run to run (addresses, instance ids, clock time) is written.
class SceneDump {
public:
    static Json Capture();
    static bool Write(const std::string& path, std::string& error);
    // How a reference reads in a dump: the object's path, or {"prefab": name} for a template
    // (with "path" inside it for one of its children).
    static Json Describe(const Object* o);
};

}  // namespace engine

#pragma once
#include <string>

#include "platform/math/Color.h"

namespace engine {

// Surface look of a renderer. Held by value: assigning one renderer's material to another
// copies it, and changing a renderer's colour touches only that renderer.
struct Material {
    std::string name;  // shader look the front end picks ("Standard", "Unlit", ...)
    Color color = Color::white;
};

}  // namespace engine

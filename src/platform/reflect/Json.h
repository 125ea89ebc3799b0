#pragma once
#include <nlohmann/json.hpp>

namespace engine {
// Level data keeps member order so error reports and dumps follow the file.
using Json = nlohmann::ordered_json;
}

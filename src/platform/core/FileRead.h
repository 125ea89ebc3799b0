#pragma once
#include <fstream>
#include <string>

namespace engine {

// Opens a file the game reads as content or input. Devices, pipes and folders are refused up
// front: reading them would hang or never end. `problem` is one line naming the path.
bool OpenRegularFile(const std::string& path, std::ifstream& in, std::string& problem);

// The whole of a regular file.
bool ReadRegularFile(const std::string& path, std::string& text, std::string& problem);

}  // namespace engine

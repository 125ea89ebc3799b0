#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: its roots in hierarchy order.
class Scene {
public:
    std::string name;
    std::string path;
    int buildIndex = -1;
    bool isLoaded = false;
    std::vector<GameObject*> roots;

    int rootCount() const { return static_cast<int>(roots.size()); }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots; }
};

}  // namespace engine

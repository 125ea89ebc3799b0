#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Instantiate.h"

using namespace engine;

namespace {

// Clone names go into buffers of destroyed objects' names and into buffers made ahead: of
// whichever length, a name must read exactly as asked, with nothing of the buffer's last
// name showing.
TEST(ObjectNameTest, ClonesNamedInReusedAndStockedBuffersReadExactly) {
    World world;
    GameObject::StockNames(8, 63);
    std::mt19937 rng(5);
    std::vector<GameObject*> alive;
    for (int round = 0; round < 400; ++round) {
        if (!alive.empty() && rng() % 3 == 0) {
            const size_t k = rng() % alive.size();
            Object::Destroy(alive[k]);
            alive.erase(alive.begin() + static_cast<long>(k));
            world.Step(1 / 60.0f);
        }
        const std::string name(1 + rng() % 70, static_cast<char>('a' + round % 26));
        GameObject* original = GameObject::Create(name);
        GameObject* copy = Instantiate(*original);
        Object::Destroy(original);
        ASSERT_EQ(copy->name(), name + "(Clone)") << "round " << round;
        alive.push_back(copy);
        if (round % 100 == 0) GameObject::StockNames(8, 63);
    }
    for (GameObject* go : alive) ASSERT_EQ(go->name().back(), ')');
}

}  // namespace

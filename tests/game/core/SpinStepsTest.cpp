// Spins looked up in the shared table against spins worked out with the plain call, through
// disturbed spins, moved parents, changed steps, roots and more rotations than the table holds.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "core/SpinSteps.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

// Comparing bytes makes a last-bit rounding difference, or 0 against -0, count as a mismatch.
bool SameBits(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(SpinStepsTest, LookedUpSpinsMatchWorkedOutOnesThroughRandomDisturbances) {
    Debug::SetEcho(false);
    // Fixed seeds make a failure repeatable; the assertion message names the seed and frame.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        World world;
        std::mt19937 rng(seed);
        auto any = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        auto chance = [&](float p) { return any(0, 1) < p; };
        auto anyTurn = [&] { return Quaternion::Euler(any(0, 360), any(0, 360), any(0, 360)); };

        // Two identical worlds side by side: the looked-up spin and the plain one.
        GameObject* parents[2];
        // Each side gets its own Pool and Bills pair, so turning a Pool changes the world rotation
        // of everything below it without touching the bills' local rotation.
        for (GameObject*& p : parents) {
            GameObject* top = GameObject::Create("Pool");
            p = GameObject::Create("Bills");
            p->transform().SetParent(&top->transform());
        }
        // The hint is kept per bill and handed to Next on every frame. It starts at -1, outside
        // the slot range 0 to kSlots - 1.
        struct Bill {
            Transform* looked;
            Transform* plain;
            int hint = -1;
        };
        std::vector<Bill> bills;
        // Only three starting rotations serve 24 bills, so many bills pass through the same
        // rotations and can meet in the table.
        const Quaternion starts[] = {anyTurn(), anyTurn(), Quaternion::identity};
        for (int i = 0; i < 24; ++i) {
            Bill b{&GameObject::Create("a")->transform(), &GameObject::Create("b")->transform()};
            // Bills 5, 11, 17 and 23 have no parent. For each of them i % 3 is 2, so these roots
            // all start from the identity.
            const bool root = i % 6 == 5;
            if (!root) {
                b.looked->SetParent(&parents[0]->transform());
                b.plain->SetParent(&parents[1]->transform());
            }
            const Quaternion q = starts[i % 3];
            b.looked->SetRotation(q);
            b.plain->SetRotation(q);
            bills.push_back(b);
        }
        // The first two steps share an axis but not an angle, the first and third an angle but not
        // an axis. A lookup that ignored either part would give a wrong spin. The tilted axis has
        // unit length: 0.36 + 0.64 = 1.
        const Quaternion steps[] = {Quaternion::AngleAxis(0.3f, Vector3::up), Quaternion::AngleAxis(-1.7f, Vector3::up),
                                    Quaternion::AngleAxis(0.3f, Vector3{0.6f, 0.8f, 0.0f})};
        Quaternion step = steps[0];
        for (int frame = 0; frame < 1500; ++frame) {
            // At 1% a frame this happens about 15 times in 1500 frames, and the draw may pick the
            // current step again.
            if (chance(0.01f)) step = steps[std::uniform_int_distribution<int>(0, 2)(rng)];
            if (chance(0.005f)) {
                // The rotation is drawn once, outside the loop, so both Pools turn alike and the
                // pairs stay comparable.
                const Quaternion q = chance(0.5f) ? Quaternion::identity : anyTurn();
                for (GameObject* p : parents) p->transform().parent()->SetLocalRotation(q);
            }
            for (Bill& b : bills) {
                if (chance(0.01f)) {
                    // Turned by something else, now and then to a rotation never seen before.
                    const Quaternion q = chance(0.5f) ? starts[std::uniform_int_distribution<int>(0, 2)(rng)] : anyTurn();
                    b.looked->SetRotation(q);
                    b.plain->SetRotation(q);
                }
                // A hint pointing at the wrong slot, or at none, must not change the result.
                if (chance(0.002f)) b.hint = std::uniform_int_distribution<int>(-1, game::SpinSteps::kSlots - 1)(rng);
                b.looked->SetLocalRotation(game::SpinSteps::Next(*b.looked, step, b.hint));
                // The step multiplies the world rotation from the left, so the spin is about world
                // axes even under a turned parent. Next returns a local rotation, which is why the
                // two setters differ and the comparison uses localRotation.
                b.plain->SetRotation(step * b.plain->rotation());
                ASSERT_TRUE(SameBits(b.looked->localRotation(), b.plain->localRotation())) << "seed " << seed << " frame " << frame;
            }
            // Many rotations nobody will see again, so the table fills and is dropped.
            if (frame % 100 == 99) {
                // A separate hint leaves those of the bills untouched. This block runs every
                // hundredth frame, 15 times per seed, with kSlots new rotations each time.
                int hint = -1;
                for (int i = 0; i < game::SpinSteps::kSlots; ++i) {
                    Transform& t = *bills[0].looked;
                    const Quaternion keep = t.localRotation();
                    t.SetLocalRotation(anyTurn());
                    game::SpinSteps::Next(t, step, hint);
                    // Bill 0 is only borrowed: its rotation must be put back bit for bit, or it
                    // would part from its plain twin on the next frame.
                    t.SetLocalRotation(keep);
                }
            }
        }
    }
    Debug::SetEcho(true);
}

}  // namespace

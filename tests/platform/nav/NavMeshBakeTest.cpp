/*
 * Checks that navigation meshes handed out from a store, in memory or on disk, equal those baked
 * from scratch. Random inputs are drawn into a pool, edited in place now and then, and baked
 * through both BuildKept and Build; the two results are compared byte by byte and by path queries.
 * Fixed seeds make a failing step repeatable. The store's state is static, so the disk test
 * empties its memory to imitate a new process.
 */
#include <gtest/gtest.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/nav/NavMeshBuilder.h"

using namespace engine;

namespace {

// One or two raised floors and a few boxes cut out of them.
NavMeshBuildInput RandomInput(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    NavMeshBuildInput in;
    const int floors = 1 + static_cast<int>(rng() % 2);
    for (int f = 0; f < floors; ++f) {
        // The second floor lies 14 further along x and 0.2 higher. Half sizes run from 5 to 7, so
        // the first floor ends between x = 4 and 8 and the second begins between 6 and 10: they
        // may overlap or leave a gap.
        const float x = f * 14.0f + u(rng), z = u(rng), y = f * 0.2f, hx = 6 + u(rng), hz = 6 + u(rng);
        // Triangle indices count from the first corner of this floor, so the base must be read
        // before its corners are appended.
        const int base = static_cast<int>(in.vertices.size());
        in.vertices.insert(in.vertices.end(), {{x - hx, y, z - hz}, {x - hx, y, z + hz}, {x + hx, y, z + hz}, {x + hx, y, z - hz}});
        in.triangles.insert(in.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    const int cuts = static_cast<int>(rng() % 3);
    for (int c = 0; c < cuts; ++c) {
        const float x = 4 * u(rng), z = 4 * u(rng), h = 0.5f + std::fabs(u(rng));
        in.cutouts.push_back({NavMeshBuilder::ConvexHull({{x - h, z - h}, {x + h, z - h}, {x + h, z + 2 * h}, {x - h, z + h}}),
                              0.0f, 2.0f});
    }
    return in;
}

// One field changed (by as little as one float step), or a cutout less.
void Edit(NavMeshBuildInput& in, std::mt19937& rng) {
    // The edit stays in the pool, so later draws of this input see it too. The two cutout cases
    // change nothing when there are no cutouts, which simply makes the input a repeat.
    switch (rng() % 5) {
        case 0: {
            float& x = in.vertices[rng() % in.vertices.size()].x;
            // Moves the corner by the smallest step a float can take, which a store that rounds or
            // compares with a tolerance would take for the old input.
            x = std::nextafter(x, 1e9f);
            break;
        }
        case 1: in.vertices[rng() % in.vertices.size()].z += 0.5f; break;
        case 2: in.settings.agentRadius = in.settings.agentRadius == 0.5f ? 0.75f : 0.5f; break;
        case 3:
            // Below the floor a cutout cuts nothing.
            if (!in.cutouts.empty()) in.cutouts.back().maxY = in.cutouts.back().maxY > 0.0f ? -3.0f : 2.0f;
            break;
        default:
            if (!in.cutouts.empty()) in.cutouts.pop_back();
            break;
    }
}

// Detour's public getTile is the const overload; the non-const one is private, hence the cast.
const dtMeshTile& Tile(const NavMeshPtr& m) { return *static_cast<const dtNavMesh*>(m.get())->getTile(0); }

// The same tile bytes (links included) and the same answers to a few queries.
void ExpectSameMesh(const NavMeshPtr& kept, const NavMeshPtr& fresh, std::mt19937& rng) {
    // Sizes are compared first and fatally, so that the memcmp below stays within both buffers.
    ASSERT_EQ(Tile(kept).dataSize, Tile(fresh).dataSize);
    EXPECT_EQ(std::memcmp(Tile(kept).data, Tile(fresh).data, static_cast<size_t>(Tile(fresh).dataSize)), 0);

    dtNavMeshQuery* q[2] = {dtAllocNavMeshQuery(), dtAllocNavMeshQuery()};
    ASSERT_TRUE(dtStatusSucceed(q[0]->init(kept.get(), 2048)));
    ASSERT_TRUE(dtStatusSucceed(q[1]->init(fresh.get(), 2048)));
    std::uniform_real_distribution<float> u(-8.0f, 20.0f);
    dtQueryFilter filter;
    const float ext[3] = {2, 4, 2};
    for (int i = 0; i < 6; ++i) {
        const float from[3] = {u(rng), 0.0f, u(rng) * 0.5f}, to[3] = {u(rng), 0.0f, u(rng) * 0.5f};
        // Everything starts at zero, so when a point finds no polygon the path is not searched and
        // both counts stay 0, which compares as equal.
        dtPolyRef start[2] = {}, end[2] = {}, path[2][64] = {};
        float near[2][3] = {}, farPt[2][3] = {};
        int n[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            q[k]->findNearestPoly(from, ext, &filter, &start[k], near[k]);
            q[k]->findNearestPoly(to, ext, &filter, &end[k], farPt[k]);
            if (start[k] && end[k]) q[k]->findPath(start[k], end[k], near[k], farPt[k], &filter, path[k], &n[k], 64);
        }
        EXPECT_EQ(start[0], start[1]);
        // Compares the bits of the points, not their closeness: a kept mesh has to give the
        // identical floats.
        EXPECT_EQ(std::memcmp(near[0], near[1], sizeof near[0]), 0);
        ASSERT_EQ(n[0], n[1]);
        EXPECT_EQ(std::memcmp(path[0], path[1], sizeof(dtPolyRef) * static_cast<size_t>(n[0])), 0);
    }
    dtFreeNavMeshQuery(q[0]);
    dtFreeNavMeshQuery(q[1]);
}

}  // namespace

// Inputs come back, change by one float step or lose a cutout, and more of them pass than
// the store keeps: a kept mesh must always be the one a fresh bake of the input gives.
TEST(NavMeshBakeTest, AKeptBakeMatchesAFreshOneThroughRepeatsAndEdits) {
    std::mt19937 rng(20);
    std::vector<NavMeshBuildInput> pool;
    for (int i = 0; i < 12; ++i) pool.push_back(RandomInput(rng));
    for (int step = 0; step < 80; ++step) {
        // The first 40 steps draw from four inputs, so many come back while still kept; after that
        // all twelve take turns and push one another out.
        NavMeshBuildInput& in = pool[rng() % (step < 40 ? 4 : pool.size())];
        if (rng() % 3 == 0) Edit(in, rng);
        std::string keptError, freshError;
        NavMeshPtr kept = NavMeshBuilder::BuildKept(in, &keptError);
        NavMeshPtr fresh = NavMeshBuilder::Build(in, &freshError);
        ASSERT_EQ(kept != nullptr, fresh != nullptr) << "step " << step;
        // Failures are compared as well: a repeated bad input must return the same message as a
        // fresh bake.
        EXPECT_EQ(keptError, freshError);
        if (fresh) ExpectSameMesh(kept, fresh, rng);
    }
}

// Each run starts with nothing in memory and finds what earlier runs left on disk: more
// inputs than slots, edits, files cut short or of another build all give a fresh bake's mesh.
TEST(NavMeshBakeTest, ABakeKeptOnDiskMatchesAFreshOneThroughRunsEditsAndDamage) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("forecourt-bakes-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::mt19937 rng(21);
    std::vector<NavMeshBuildInput> pool;
    for (int i = 0; i < 12; ++i) pool.push_back(RandomInput(rng));
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        NavMeshBuildInput& in = pool[rng() % pool.size()];
        if (rng() % 4 == 0) Edit(in, rng);
        // Of six outcomes, 0 cuts the files to half, 1 overwrites their first byte, 2 asks under
        // another build's name and the other three leave things alone.
        const int damage = static_cast<int>(rng() % 6);
        // In the first steps the directory may not exist yet; with an error code the iterator is
        // then simply empty and does not throw.
        std::error_code ec;
        if (damage < 2)
            for (const auto& e : fs::directory_iterator(dir, ec)) {
                if (damage == 0) fs::resize_file(e.path(), fs::file_size(e.path()) / 2);
                else std::fstream(e.path(), std::ios::in | std::ios::out | std::ios::binary).write("x", 1);
            }
        NavMeshBuilder::KeepBakesIn(dir.string(), damage == 2 ? "build 2" : "build 1");
        // With the memory emptied, the kept mesh has to come from disk or from a new bake.
        NavMeshBuilder::ForgetKeptBakes();
        std::string keptError, freshError;
        NavMeshPtr kept = NavMeshBuilder::BuildKept(in, &keptError);
        NavMeshPtr fresh = NavMeshBuilder::Build(in, &freshError);
        ASSERT_EQ(kept != nullptr, fresh != nullptr);
        EXPECT_EQ(keptError, freshError);
        if (fresh) ExpectSameMesh(kept, fresh, rng);
    }
    // The last bake byte damaged under build 1's name: another build bakes for itself.
    NavMeshBuilder::KeepBakesIn(dir.string(), "build 1");
    NavMeshBuilder::ForgetKeptBakes();
    ASSERT_NE(NavMeshBuilder::BuildKept(pool[0]), nullptr);
    for (const auto& e : fs::directory_iterator(dir)) {
        std::fstream f(e.path(), std::ios::in | std::ios::out | std::ios::binary);
        // Opened for both reading and writing, the file keeps its contents, and a seek to one
        // before the end replaces just the last byte.
        f.seekp(-1, std::ios::end);
        f.write("\x7f", 1);
    }
    NavMeshBuilder::KeepBakesIn(dir.string(), "build 3");
    NavMeshBuilder::ForgetKeptBakes();
    NavMeshPtr kept = NavMeshBuilder::BuildKept(pool[0]);
    NavMeshPtr fresh = NavMeshBuilder::Build(pool[0]);
    ASSERT_NE(kept, nullptr);
    ExpectSameMesh(kept, fresh, rng);
    NavMeshBuilder::KeepBakesIn("", "");
    // The store outlives this test, so its memory is emptied before others use it.
    NavMeshBuilder::ForgetKeptBakes();
    fs::remove_all(dir);
}

TEST(NavMeshBakeTest, AnInputThatCannotBakeFailsEveryTime) {
    NavMeshBuildInput in;
    in.vertices = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}};
    in.triangles = {0, 1, 2, 0, 2, 3};
    // The cutout runs from -1 to 5 and covers the whole floor of 0 to 4, leaving nothing to walk
    // on.
    in.cutouts.push_back({{{-1, -1}, {5, -1}, {5, 5}, {-1, 5}}, 0.0f, 2.0f});
    // The second round meets an input that has already failed once and must fail in the same way,
    // message included.
    for (int i = 0; i < 2; ++i) {
        std::string error;
        EXPECT_EQ(NavMeshBuilder::BuildKept(in, &error), nullptr);
        EXPECT_EQ(error, "nothing walkable left after cutting and eroding");
    }
}

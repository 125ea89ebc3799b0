#pragma once
#include <cstdint>
#include <string>

#include "app/render/FontAtlas.h"
#include "app/render/GlProgram.h"

namespace app {

// The font atlas and its GPU copy, shared by the world and UI text passes.
class GlFont {
public:
    bool Load(const std::string& path, std::string& error) { return atlas.Load(path, error); }
    // Uploads the bitmap if it changed since the last call.
    void Sync() {
        if (uploaded_ == atlas.version()) return;
        texture.Upload(atlas.pixels().data(), atlas.size(), atlas.size(), true);
        uploaded_ = atlas.version();
    }

    FontAtlas atlas;
    GlMaskTexture texture;

private:
    uint64_t uploaded_ = ~0ull;
};

}  // namespace app

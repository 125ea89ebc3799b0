#pragma once
#include <string>

#include "platform/reflect/Enum.h"
#include "platform/ui/Graphic.h"

namespace engine {

FORECOURT_ENUM(ImageType, Simple = 0, Sliced = 1, Tiled = 2, Filled = 3)
FORECOURT_ENUM(FillMethod, Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4)

// A sprite drawn in its rectangle. A Filled image shows only fillAmount (0..1) of it, cut
// along fillMethod starting at fillOrigin: progress bars and countdown rings.
class Image : public Graphic {
public:
    std::string sprite;  // sprite asset name; empty draws a plain rectangle of `color`
    ImageType type = ImageType::Simple;  // "imageType" in level data
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // fillAmount as drawn: clamped to 0..1, and 1 for images that are not Filled.
    float visibleFill() const;
};

}  // namespace engine

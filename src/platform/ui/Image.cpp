/*
 * Computes the drawn fill of an image and registers its fields for reflection.
 */
#include "platform/ui/Image.h"

#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

// A Filled image with fillAmount 1.4 gives 1; a Simple one gives 1 even at 0.2.
float Image::visibleFill() const { return type == ImageType::Filled ? Mathf::Clamp01(fillAmount) : 1.0f; }

FORECOURT_TYPE(Image, Graphic) {
    t.Field("sprite", &Image::sprite);
    // "type" names the component itself in level data.
    t.Field("imageType", &Image::type);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace engine

/*
 * Walks a JSON value in place and replaces each floating-point number with the double whose
 * decimal form is the shortest that still reads back as the same float.
 */
#include "platform/content/JsonFloats.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

double Shortest(double d) {
    float f = static_cast<float>(d);
    if (!std::isfinite(f)) return d;
    if (f == 0.0f) return 0.0;
    char buf[32];
    // Nine significant digits identify any float; 0.1f already matches at one.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) return std::strtod(buf, nullptr);
    }
    return d;
}

}  // namespace

void ShortenFloats(Json& j) {
    if (j.is_number_float()) j = Shortest(j.get<double>());
    else if (j.is_structured())
        for (Json& e : j) ShortenFloats(e);
}

}  // namespace engine

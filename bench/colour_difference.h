// Colour differences as people see them: sRGB to CIELAB (D65) and the CIEDE2000 difference.
#pragma once

#include "platform/math.h"

namespace bs::colour {

struct Lab {
    double l = 0, a = 0, b = 0;
};

// An sRGB colour (channels 0..1, alpha ignored) in CIELAB.
Lab labFromSrgb(const Color& c);

// CIEDE2000 (Sharma, Wu and Dalal 2005), with the reference conditions' weights of 1.
double ciede2000(const Lab& x, const Lab& y);

}  // namespace bs::colour

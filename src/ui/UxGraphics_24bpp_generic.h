// The 24-bit back end: three bytes a pixel, lowest byte first.
#ifndef UI_UXGRAPHICS_24BPP_GENERIC_H
#define UI_UXGRAPHICS_24BPP_GENERIC_H

#include "ui/UxGraphicsShiftedRGB.h"

using UxGraphics_24bpp_generic = UxGraphicsShiftedRGB<3>;

#endif

// The 32-bit back end: one little-endian 32-bit word a pixel.
#ifndef UI_UXGRAPHICS_32BPP_GENERIC_H
#define UI_UXGRAPHICS_32BPP_GENERIC_H

#include "ui/UxGraphicsShiftedRGB.h"

using UxGraphics_32bpp_generic = UxGraphicsShiftedRGB<4>;

#endif

// The 32-bit back end: one little-endian 32-bit word a pixel.
#ifndef UI_UXGRAPHICS_32BPP_GENERIC_H
#define UI_UXGRAPHICS_32BPP_GENERIC_H

#include "ui/UxGraphicsShiftedRGB.h"

class UxGraphics_32bpp_generic : public UxGraphicsShiftedRGB<4>
{
public:
	UxGraphics_32bpp_generic(ux_int32 width, ux_int32 height, ux_int32 pitch, void* buffer) :
		UxGraphicsShiftedRGB<4>(width, height, pitch, buffer)
	{
	}
};

#endif

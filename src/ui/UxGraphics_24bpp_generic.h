// The 24-bit back end: three bytes a pixel, lowest byte first.
#ifndef UI_UXGRAPHICS_24BPP_GENERIC_H
#define UI_UXGRAPHICS_24BPP_GENERIC_H

#include "ui/UxGraphicsShiftedRGB.h"

class UxGraphics_24bpp_generic : public UxGraphicsShiftedRGB<3>
{
public:
	UxGraphics_24bpp_generic(ux_int32 width, ux_int32 height, ux_int32 pitch, void* buffer) :
		UxGraphicsShiftedRGB<3>(width, height, pitch, buffer)
	{
	}
};

#endif

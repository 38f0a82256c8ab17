// Graphics that draw into a frame buffer in memory: the row pitch in bytes
// and the first pixel. A display device points them at its pixels before
// every painting pass.
#ifndef UI_UXGRAPHICSFRAMEBUFFER_H
#define UI_UXGRAPHICSFRAMEBUFFER_H

#include "ui/UxGraphicsAbstract.h"

class UxGraphicsFrameBuffer : public UxGraphicsAbstract
{
public:
	UxGraphicsFrameBuffer(ux_int32 width, ux_int32 height, ux_int32 pitch, void* buffer) :
		UxGraphicsAbstract(width, height),
		pitch(pitch),
		buffer((ux_uint8*)buffer)
	{
	}

	void setBuffer(ux_int32 newPitch, void* newBuffer)
	{
		pitch = newPitch;
		buffer = (ux_uint8*)newBuffer;
	}

	ux_int32 getPitch() const { return pitch; }
	ux_uint8* getBuffer() const { return buffer; }
	virtual ux_int32 getBytesPerPixel() const = 0;

protected:
	ux_int32 pitch;
	ux_uint8* buffer;
};

#endif

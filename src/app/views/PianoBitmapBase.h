// What a piano draws from: a grey picture of eight octaves, the key lookup
// image of one octave, and two column tables that spare the paint loop the
// division and remainder by the octave width. Implementations are
// process-wide singletons, never deleted through this interface.
#ifndef TRACKER_PIANOBITMAPBASE_H
#define TRACKER_PIANOBITMAPBASE_H

#include "base/UxTypes.h"

class PianoBitmapBase
{
public:
	virtual const ux_uint8* getBitmap() const = 0;
	virtual const ux_uint8* getBitmapLUT() const = 0;
	virtual ux_int32 getBitmapWidth() const = 0;
	virtual ux_int32 getBitmapHeight() const = 0;
	virtual ux_int32 getBitmapLUTWidth() const = 0;
	virtual const ux_int32* getDIVLUT() const = 0;
	virtual const ux_int32* getMODLUT() const = 0;

protected:
	~PianoBitmapBase() = default;
};

#endif

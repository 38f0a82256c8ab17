// The place of a larger piano picture that no piano uses yet: every
// accessor gives 0 or null.
#ifndef TRACKER_PIANOBITMAPLARGE_H
#define TRACKER_PIANOBITMAPLARGE_H

#include "app/views/PianoBitmapBase.h"

#include "base/UxSingleton.h"

class PianoBitmapLarge : public PianoBitmapBase
{
public:
	const ux_uint8* getBitmap() const override { return nullptr; }
	const ux_uint8* getBitmapLUT() const override { return nullptr; }
	ux_int32 getBitmapWidth() const override { return 0; }
	ux_int32 getBitmapHeight() const override { return 0; }
	ux_int32 getBitmapLUTWidth() const override { return 0; }
	const ux_int32* getDIVLUT() const override { return nullptr; }
	const ux_int32* getMODLUT() const override { return nullptr; }

private:
	PianoBitmapLarge() = default;
	~PianoBitmapLarge() = default;
	friend class UxSingleton<PianoBitmapLarge>;
};

#endif

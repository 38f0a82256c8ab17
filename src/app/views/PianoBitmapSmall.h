// The piano picture every piano draws: eight octaves of keys, 448 x 25
// grey bytes, with the key lookup image of one octave (56 x 25, three
// bytes a pixel: (255, 0, 0) no key, else three equal bytes holding a
// black key's semitone or 240 plus a white key's).
#ifndef TRACKER_PIANOBITMAPSMALL_H
#define TRACKER_PIANOBITMAPSMALL_H

#include "app/views/PianoBitmapBase.h"

#include "base/UxSingleton.h"

#include <array>

class PianoBitmapSmall : public PianoBitmapBase
{
public:
	static constexpr ux_int32 WIDTH = 448;
	static constexpr ux_int32 HEIGHT = 25;
	static constexpr ux_int32 LUT_WIDTH = 56;
	static constexpr ux_uint8 WHITE_KEY_BASE = 240;
	// The grey levels of the picture.
	static constexpr ux_uint8 GREY_WHITE_KEY = 224;
	static constexpr ux_uint8 GREY_BLACK_KEY = 40;
	static constexpr ux_uint8 GREY_GAP = 112;

	static const std::array<ux_uint8, LUT_WIDTH * HEIGHT * 3> PIANO_LUT;
	static const std::array<ux_uint8, WIDTH * HEIGHT> PIANO;

	const ux_uint8* getBitmap() const override { return PIANO.data(); }
	const ux_uint8* getBitmapLUT() const override { return PIANO_LUT.data(); }
	ux_int32 getBitmapWidth() const override { return WIDTH; }
	ux_int32 getBitmapHeight() const override { return HEIGHT; }
	ux_int32 getBitmapLUTWidth() const override { return LUT_WIDTH; }
	const ux_int32* getDIVLUT() const override { return divLUT.data(); }
	const ux_int32* getMODLUT() const override { return modLUT.data(); }

private:
	std::array<ux_int32, WIDTH> divLUT;
	std::array<ux_int32, WIDTH> modLUT;

	PianoBitmapSmall();
	~PianoBitmapSmall() = default;
	friend class UxSingleton<PianoBitmapSmall>;
};

#endif

// The first "I/O" page: the audio driver, the buffer with its length, the
// power-of-two sizes, the mixer volume, the amplification, the resampler
// and volume ramping.
#ifndef TRACKER_TABPAGEIO_1_H
#define TRACKER_TABPAGEIO_1_H

#include "app/configuration/TabPage.h"

#include "base/UxString.h"

class TabPageIO_1 : public TabPage
{
public:
	static constexpr ux_int32 PAGE_ID = 162;
	static constexpr ux_int32 STATICTEXT_BUFFER = 79;
	static constexpr ux_int32 STATICTEXT_MIXER_VOLUME = 80;
	static constexpr ux_int32 SLIDER_BUFFER = 81;
	static constexpr ux_int32 SLIDER_MIXER_VOLUME = 82;
	static constexpr ux_int32 STATICTEXT_FORCE_POWER_OF_TWO = 83;
	static constexpr ux_int32 CHECKBOX_FORCE_POWER_OF_TWO = 84;
	static constexpr ux_int32 RADIOGROUP_AMPLIFY = 85;
	static constexpr ux_int32 BUTTON_RESAMPLER = 86;
	static constexpr ux_int32 CHECKBOX_RAMPING = 87;
	static constexpr ux_int32 BUTTON_DRIVER = 89;
	// The buffer slider steps by this many frames.
	static constexpr ux_int32 BUFFER_STEP = 32;

	explicit TabPageIO_1(SectionSettings& screen) : TabPage(PAGE_ID, screen) {}

	void init(UxScreen* screen) override;
	void update(UxScreen* screen, TrackerSettingsDatabase* database, ModuleEditor& editor) override;
	Outcome handleControl(UxControl& control, const UxEvent& event) override;

	// The buffer's length and size as the page shows them: the stored size,
	// or the power of two it is rounded up to when forced, at the rate.
	static UxString bufferText(ux_int32 size, bool forcePowerOfTwo, ux_int32 rate);
};

#endif

// The third "I/O" page: the channels that notes played from the keyboard
// use (the jam channels) and the multichannel switches.
#ifndef TRACKER_TABPAGEIO_3_H
#define TRACKER_TABPAGEIO_3_H

#include "app/configuration/TabPage.h"

class TabPageIO_3 : public TabPage
{
public:
	static constexpr ux_int32 PAGE_ID = 164;
	static constexpr ux_int32 CHECKBOX_JAM_CHANNELS = 90;
	static constexpr ux_int32 BUTTON_JAM_CHANNELS_PLUS = 91;
	static constexpr ux_int32 BUTTON_JAM_CHANNELS_MINUS = 92;
	static constexpr ux_int32 STATICTEXT_JAM_CHANNELS = 93;
	static constexpr ux_int32 CHECKBOX_MULTICHANNEL_RECORD = 94;
	static constexpr ux_int32 CHECKBOX_MULTICHANNEL_KEYJAZZ = 95;
	static constexpr ux_int32 CHECKBOX_MULTICHANNEL_EDIT = 96;
	static constexpr ux_int32 CHECKBOX_RECORD_KEY_OFF = 97;
	static constexpr ux_int32 CHECKBOX_RECORD_NOTE_DELAY = 98;
	// The jam channels a checked box gives, and the most there are.
	static constexpr ux_int32 JAM_CHANNELS_ON = 32;
	static constexpr ux_int32 MOST_JAM_CHANNELS = 99;

	explicit TabPageIO_3(SectionSettings& screen) : TabPage(PAGE_ID, screen) {}

	void init(UxScreen* screen) override;
	void update(UxScreen* screen, TrackerSettingsDatabase* database, ModuleEditor& editor) override;
	Outcome handleControl(UxControl& control, const UxEvent& event) override;
};

#endif

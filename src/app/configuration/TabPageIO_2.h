// The second "I/O" page: the mixing rate, and the frequency table of the
// current song, which changes at once.
#ifndef TRACKER_TABPAGEIO_2_H
#define TRACKER_TABPAGEIO_2_H

#include "app/configuration/TabPage.h"

class TabPageIO_2 : public TabPage
{
public:
	static constexpr ux_int32 PAGE_ID = 163;
	static constexpr ux_int32 RADIOGROUP_FREQUENCY_TABLE = 78;
	static constexpr ux_int32 RADIOGROUP_MIXING_RATE = 88;

	explicit TabPageIO_2(SectionSettings& screen) : TabPage(PAGE_ID, screen) {}

	void init(UxScreen* screen) override;
	void update(UxScreen* screen, TrackerSettingsDatabase* database, ModuleEditor& editor) override;
	Outcome handleControl(UxControl& control, const UxEvent& event) override;

private:
	// Stops the song, switches the table (the song is changed when the bit
	// is), refreshes the pages and lets the song play on.
	void setFrequencyTable(ux_int32 table);
};

#endif

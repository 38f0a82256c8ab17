// The transpose panel: moves notes by a number of semitones in a track,
// pattern, song or block, limited to instruments and notes. Its controls
// come with the panel itself; it already follows the current instrument.
#ifndef TRACKER_SECTIONTRANSPOSE_H
#define TRACKER_SECTIONTRANSPOSE_H

#include "app/sections/SectionUpperLeft.h"

class SectionTranspose : public SectionUpperLeft
{
public:
	static constexpr ux_int32 CONTAINER_ID = 3040;
	// C-4, 0-based.
	static constexpr ux_int32 DEFAULT_NOTE = 48;

	explicit SectionTranspose(Tracker& tracker);

	int handleEvent(UxObject* sender, UxEvent* event) override;
	void init(ux_int32 x, ux_int32 y) override;
	using SectionUpperLeft::init;
	// A panel never built starts again at C-4.
	void show(bool shown) override;
	void update(bool repaint) override;

	// 1-based; the single instrument and the range become that one.
	void setCurrentInstrument(ux_int32 instrument, bool repaint);

	// 0-based.
	ux_int32 getInstrument() const { return instrument; }
	ux_int32 getInstrumentFrom() const { return instrumentFrom; }
	ux_int32 getInstrumentTo() const { return instrumentTo; }
	ux_int32 getNote() const { return note; }
	ux_int32 getNoteFrom() const { return noteFrom; }
	ux_int32 getNoteTo() const { return noteTo; }
	ux_int32 getAmount() const { return amount; }

private:
	ux_int32 instrument;
	ux_int32 instrumentFrom;
	ux_int32 instrumentTo;
	ux_int32 note;
	ux_int32 noteFrom;
	ux_int32 noteTo;
	ux_int32 amount;
};

#endif

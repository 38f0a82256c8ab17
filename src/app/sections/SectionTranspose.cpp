#include "app/sections/SectionTranspose.h"

#include "app/screen/Tracker.h"
#include "ui/UxControl.h"

SectionTranspose::SectionTranspose(Tracker& tracker) :
	SectionUpperLeft(tracker),
	instrument(0),
	instrumentFrom(0),
	instrumentTo(0),
	note(DEFAULT_NOTE),
	noteFrom(DEFAULT_NOTE),
	noteTo(DEFAULT_NOTE),
	amount(1)
{
}

int SectionTranspose::handleEvent(UxObject*, UxEvent*)
{
	return 0;
}

void SectionTranspose::init(ux_int32 x, ux_int32 y)
{
	initEmptyPanel(CONTAINER_ID, x, y);
}

void SectionTranspose::show(bool shown)
{
	if (!initialised)
		note = noteFrom = noteTo = DEFAULT_NOTE;
	SectionUpperLeft::show(shown);
}

void SectionTranspose::update(bool)
{
	paintPanel(true);
}

void SectionTranspose::setCurrentInstrument(ux_int32 newInstrument, bool repaint)
{
	instrument = instrumentFrom = instrumentTo = newInstrument - 1;
	if (sectionContainer && sectionContainer->isVisible())
		update(repaint);
}

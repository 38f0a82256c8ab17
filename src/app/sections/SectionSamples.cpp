#include "app/sections/SectionSamples.h"

#include "app/screen/Tracker.h"

SectionSamples::SectionSamples(Tracker& tracker) :
	SectionAbstract(tracker),
	visible(false),
	offsetFormat(OffsetFormatHex)
{
}

int SectionSamples::handleEvent(UxObject*, UxEvent*)
{
	return 0;
}

void SectionSamples::showSection(bool)
{
}

void SectionSamples::init()
{
	init(0, tracker.MAXEDITORHEIGHT() - PANEL_HEIGHT);
}

void SectionSamples::init(ux_int32, ux_int32)
{
	initialised = true;
	showSection(false);
}

void SectionSamples::show(bool shown)
{
	SectionAbstract::show(shown);
	visible = shown;
	arrangeBottomPanel(shown, LIST_HEIGHT);
	showSection(shown);
}

void SectionSamples::update(bool)
{
}

void SectionSamples::setOffsetFormat(ux_uint32 format)
{
	if (format <= OffsetFormatMillis)
		offsetFormat = format;
}

SampleEditorControl* SectionSamples::getSampleEditorControl(bool)
{
	return nullptr;
}

#include "app/sections/SectionAdvancedEdit.h"

SectionAdvancedEdit::SectionAdvancedEdit(Tracker& tracker) :
	SectionUpperLeft(tracker)
{
}

int SectionAdvancedEdit::handleEvent(UxObject*, UxEvent*)
{
	return 0;
}

void SectionAdvancedEdit::init(ux_int32 x, ux_int32 y)
{
	initEmptyPanel(CONTAINER_ID, x, y);
}

void SectionAdvancedEdit::update(bool repaint)
{
	paintPanel(repaint);
}

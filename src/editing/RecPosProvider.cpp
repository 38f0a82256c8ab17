/*
 * Reports the recording position: the controller's order, row and tick, with order -1 while a
 * single pattern plays. When rounding is on, a tick in the second half of a row moves the position
 * to the start of the next row.
 */
#include "editing/RecPosProvider.h"

#include "editing/ModuleEditor.h"
#include "editing/PlayerController.h"

#include "quibbplay/model/XModule.h"

void RecPosProvider::getPosition(int& order, int& row)
{
	int tick = 0;
	getPosition(order, row, tick);
}

void RecPosProvider::getPosition(int& order, int& row, int& tick)
{
	controller.getPosition(order, row, tick);
	if (controller.isPlayingPattern())
		order = -1;
	if (roundToNearestRow)
		roundToNextRow(order, row, tick);
}

void RecPosProvider::roundToNextRow(int& order, int& row, int& tick)
{
	int bpm = 0;
	int ticksPerRow = 0;
	controller.getSpeed(bpm, ticksPerRow);
	// With 6 ticks per row, ticks 3 to 5 round up and ticks 0 to 2 stay on the row.
	if (tick < ticksPerRow / 2)
		return;
	tick = 0;
	row++;
	// Past the last row the position wraps to row 0 of the next order, or back to order 0 after
	// the last one. While a single pattern plays, order stays -1.
	if (row < rowsAt(order))
		return;
	row = 0;
	if (order < 0)
		return;
	const ModuleEditor* document = controller.getModuleEditor();
	const int orderCount = document ? document->getModule()->header.orderCount : 0;
	order = order + 1 < orderCount ? order + 1 : 0;
}

// Rows are read from the song as it is: fetching the pattern through the
// document could allocate or widen one the audio thread is playing.
int RecPosProvider::rowsAt(int order) const
{
	const ModuleEditor* document = controller.getModuleEditor();
	if (!document)
		return 0;
	const XModule& song = *document->getModule();
	int pattern = document->currentPatternIndex;
	// Order -1 reads the rows of the document's current pattern.
	if (order >= 0)
		pattern = order < (int)song.header.orderCount && order < ModuleEditor::MAX_ORDERS ? song.header.orders[order] : -1;
	if (pattern < 0 || pattern >= (int)XModule::MAX_PATTERNS)
		return 0;
	return song.patterns[pattern].rows;
}

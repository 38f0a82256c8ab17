/*
 * Builds a song of ORDERS patterns, one per order, each with a note on its first row, and attaches
 * it to a player controller and to a pattern editor view on a test screen. The play logic's
 * callbacks land here, and each one records its name in calls, which called() searches. Some
 * callbacks also move the document and the view, through selectOrder and selectPattern, which keep
 * both on the same order and pattern. startPlayback must run before mix steps the driver, and
 * heard() then reads where the controller is.
 */
#include "PlayLogicFixture.h"

#include "editing/PatternEditor.h"

#include "quibbplay/model/XModule.h"

#include <algorithm>

// When sdlAudio is set, nullptr is passed in place of the stepping driver.
PlayLogicFixture::PlayLogicFixture(bool sdlAudio) : master(2, sdlAudio ? nullptr : &driver)
{
	controller = master.createPlayerController(false);
	controller->attachModuleEditor(&document);
	// The document's edits and the player use the controller's critical section.
	document.setPlayerCriticalSection(controller->getCriticalSection());
	XModule& song = *document.getModule();
	for (int p = 0; p < ORDERS; p++)
	{
		TXMPattern* pattern = document.getPattern(p, false);
		pattern->allocate(ROWS, ModuleEditor::PATTERN_CHANNELS, 2);
		// Note 49 with instrument 1 on row 0, channel 0; order p plays pattern p.
		pattern->cell(0, 0)[0] = 49;
		pattern->cell(0, 0)[1] = 1;
		song.header.orders[p] = (qb_ubyte)p;
	}
	song.header.orderCount = ORDERS;
	song.header.patternCount = ORDERS;
	view = new PatternEditorControl(10000, &stage.screen, &owner, UxPoint(0, 0), UxSize(320, 121));
	stage.screen.addControl(view);
	view->attachPatternEditor(document.getPatternEditor());
	selectOrder(0);
	// The quiet focus event gives the view the focus.
	UxEvent focus(EventFocusInQuiet);
	view->dispatchEvent(&focus);
}

PlayLogicFixture::~PlayLogicFixture()
{
	master.stop(true);
}

void PlayLogicFixture::startPlayback()
{
	ASSERT_TRUE(master.start());
	// Tempo 125 and speed 6.
	controller->setSpeed(125, 6);
}

void PlayLogicFixture::mix(int buffers)
{
	for (int i = 0; i < buffers; i++)
		driver.advance();
}

PlayLogicFixture::Heard PlayLogicFixture::heard()
{
	Heard at{};
	controller->getPosition(at.order, at.row, at.tick);
	return at;
}

void PlayLogicFixture::selectOrder(int order)
{
	document.currentOrderIndex = order;
	selectPattern(document.getModule()->header.orders[order]);
	// The view's order is set too, so it stays in step with the document.
	view->editedOrderIndex = order;
}

void PlayLogicFixture::selectPattern(int pattern)
{
	document.currentPatternIndex = pattern;
	document.reloadCurrentPattern();
	// The view is attached again after the reload so that it shows the pattern just loaded.
	view->attachPatternEditor(document.getPatternEditor());
}

const qb_ubyte* PlayLogicFixture::cell(int pattern, int channel, int row)
{
	// XModule's cell takes the row first and then the channel, the reverse of this method's order.
	return document.getModule()->patterns[pattern].cell((qb_uint32)row, (qb_uint32)channel);
}

bool PlayLogicFixture::called(const std::string& call) const
{
	return std::find(calls.begin(), calls.end(), call) != calls.end();
}

void PlayLogicFixture::initPlayback()
{
	calls.push_back("initPlayback");
	controller->resetPlayTimeCounter();
	recorder.init();
}

bool PlayLogicFixture::checkForChanges(ModuleEditor*)
{
	calls.push_back("ask");
	// keepChanges is the answer the test chose for the question.
	return keepChanges;
}

void PlayLogicFixture::ensureSongStopped(bool resetMainVolume, bool suspend)
{
	calls.push_back("ensureStopped");
	logic.ensureSongStopped(resetMainVolume, suspend);
}

void PlayLogicFixture::setOrderListIndex(int index)
{
	calls.push_back("orderList " + std::to_string(index));
	// Indices past the end are clamped to the last order: with 3 orders, 5 selects order 2.
	selectOrder(std::min(index, (int)document.getModule()->header.orderCount - 1));
}

void PlayLogicFixture::signalWaitState(bool wait)
{
	calls.push_back(wait ? "wait" : "unwait");
	// waitCursor holds the last state the logic asked for.
	waitCursor = wait;
}

void PlayLogicFixture::updatePattern(bool)
{
	calls.push_back("pattern");
	selectPattern(document.currentPatternIndex);
}

void PlayLogicFixture::updateSongPosition(int order, int row, bool)
{
	calls.push_back("position " + std::to_string(order) + " " + std::to_string(row));
}

// The song-structure commands of the main screen while SDL's dummy device
// plays the song on its own thread: order list inserts, deletes, seqs,
// clones and pattern steps, song length, restart position and channel
// count change what the replayer reads at every pattern end, and none of
// them pauses it; the remapper's four buttons rewrite the instruments of
// the cells it reads, pausing it. Run under ThreadSanitizer by
// ./run-tests --tsan; it must report nothing.
#include "app/support/TrackerFixture.h"

#include "app/screen/MainScreenIDs.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace MainScreenIDs;

namespace
{
constexpr int PRESSES = 1000;
constexpr int ORDERS = 4;
// Patterns of 2 rows at speed 1 end every few milliseconds.
constexpr int ROWS = 2;

// Grows and shrinks the order list in turn so the song stays short and
// its pattern numbers stay below the last.
constexpr ux_int32 COMMANDS[] = {
	BUTTON_ORDERLIST_INSERT, BUTTON_SONGLENGTH_MINUS, BUTTON_ORDERLIST_NEXT_PATTERN, BUTTON_REPEAT_PLUS,
	BUTTON_ORDERLIST_SEQ, BUTTON_ORDERLIST_DELETE, BUTTON_ADD_CHANNELS, BUTTON_ORDERLIST_PREVIOUS_PATTERN,
	BUTTON_SONGLENGTH_PLUS, BUTTON_REPEAT_MINUS, BUTTON_ORDERLIST_CLONE, BUTTON_ORDERLIST_DELETE,
	BUTTON_SUB_CHANNELS,
};
constexpr int COMMAND_COUNT = sizeof(COMMANDS) / sizeof(COMMANDS[0]);

// Track, pattern, song and block.
constexpr ux_int32 REMAPS[] = {
	Tracker::CHOOSER_BUTTON_INSTRUMENT, Tracker::CHOOSER_BUTTON_SAMPLE, Tracker::CHOOSER_BUTTON_INSTRUMENT_NEXT,
	Tracker::CHOOSER_BUTTON_SAMPLE_NEXT,
};
constexpr int REMAP_COUNT = sizeof(REMAPS) / sizeof(REMAPS[0]);

class SongStructureThreads : public ::testing::Test
{
protected:
	SongStructureThreads()
	{
		ModuleEditor& document = *app.tracker().getModuleEditor();
		XModule& song = *document.getModule();
		for (int p = 0; p < ORDERS; p++)
		{
			TXMPattern& pattern = *document.getPattern(p, false);
			pattern.allocate(ROWS, ModuleEditor::PATTERN_CHANNELS, 2);
			// Notes of instrument 1 or 2 in the first four channels, for
			// the remaps.
			for (int row = 0; row < ROWS; row++)
				for (int channel = 0; channel < 4; channel++)
				{
					pattern.cell(row, channel)[0] = 49;
					pattern.cell(row, channel)[1] = (qb_ubyte)(1 + (row + channel) % 2);
				}
			song.header.orders[p] = (qb_ubyte)p;
		}
		song.header.orderCount = ORDERS;
		song.header.patternCount = ORDERS;
		song.header.speed = 1;
		song.header.tempo = 255;
	}

	void press(ux_int32 id)
	{
		UxEvent event(EventAction);
		app.tracker().handleEvent(app.screen().getControlByID(id), &event);
	}
	// Some commands act on the order list's selection: it wanders over
	// the song without the selection's own play restart.
	void select(int order)
	{
		const int length = app.tracker().getModuleEditor()->getModule()->header.orderCount;
		app.tracker().getOrderListBox()->setSelectedIndex(order % length);
	}

	static void pause() { std::this_thread::sleep_for(std::chrono::microseconds(300)); }
	// The same edits straight on the document. The order commands restart
	// the song at the selection in a pause of the device, which orders
	// everything the replayer reads after their writes; these edits go
	// without, while the device mixes buffer after buffer.
	void edit(int step)
	{
		ModuleEditor& document = *app.tracker().getModuleEditor();
		const int order = step % document.getModule()->header.orderCount;
		switch (step % 6)
		{
			case 0:
				document.insertNewOrderPosition(order);
				document.decreaseSongLength();
				break;
			case 1:
				document.increaseRepeatPos();
				document.increaseOrderPosition(order);
				break;
			case 2:
				document.seqCurrentOrderPosition(order, true);
				document.deleteOrderPosition(order);
				break;
			case 3:
				document.setNumChannels(4 + step % 3 * 2);
				document.decreaseOrderPosition(order);
				break;
			case 4:
				document.increaseSongLength();
				document.decreaseRepeatPos();
				break;
			default:
				document.deleteOrderPosition(order);
				document.insertNewOrderPosition(order);
				break;
		}
	}

	// A user's pick in one of the remapper's instrument lists: the list
	// selects and reports it to the Tracker.
	void pick(ux_int32 listID, ux_int32 index)
	{
		UxListBox& list = *static_cast<UxListBox*>(app.tracker().getInstrumentChooser()->getControlByID(listID));
		list.setSelectedIndex(index);
		UxEvent event = UxEvent::withInt(EventSelectionMade, index);
		app.tracker().handleEvent(&list, &event);
	}

	TrackerFixture app;
};

TEST_F(SongStructureThreads, OrderLengthRestartAndChannelCommandsWhileTheDevicePlays)
{
	PlayerController& player = *app.tracker().getPlayerController();
	ASSERT_TRUE(app.tracker().getPlayerMaster()->start()) << "SDL dummy audio";
	player.playSong(0, 0, nullptr);
	for (int i = 0; i < PRESSES; i++)
	{
		select(i * 7);
		press(COMMANDS[i % COMMAND_COUNT]);
		pause();
	}
	for (int i = 0; i < PRESSES; i++)
	{
		edit(i);
		pause();
	}
	EXPECT_TRUE(player.isPlaying());
	player.stop();
	const TModuleHeader& header = app.tracker().getModuleEditor()->getModule()->header;
	EXPECT_GE(header.orderCount, 1);
	EXPECT_LT(header.restartPosition, header.orderCount);
}

TEST_F(SongStructureThreads, RemapsWhileTheDevicePlays)
{
	PlayerController& player = *app.tracker().getPlayerController();
	PlayerMaster& master = *app.tracker().getPlayerMaster();
	// Each remap waits for the device to pause at a buffer's end: short
	// buffers keep the thousand presses quick.
	TMixerSettings settings = master.getCurrentSettings();
	settings.bufferSize = 256;
	master.applyNewMixerSettings(settings, false);
	ASSERT_TRUE(master.start()) << "SDL dummy audio";
	// The block remap's selection: two rows of the first four channels.
	PatternEditor::Selection& block = app.tracker().getPatternEditor()->selection;
	block.start = {0, 0, 0};
	block.end = {3, ROWS - 1, PatternEditorTools::INNER_LAST};
	player.playSong(0, 0, nullptr);
	app.tracker().initAdvEdit();
	UxContainer* remapper = app.tracker().getInstrumentChooser();
	ASSERT_EQ(static_cast<UxControl*>(remapper), app.screen().getModalControl());
	for (int i = 0; i < PRESSES; i++)
	{
		// 1 to 2, then 2 to 1.
		pick(Tracker::CHOOSER_LIST_FROM_INSTRUMENTS, i / REMAP_COUNT % 2);
		pick(Tracker::CHOOSER_LIST_TO_INSTRUMENTS, 1 - i / REMAP_COUNT % 2);
		UxButton& button = *static_cast<UxButton*>(remapper->getControlByID(REMAPS[i % REMAP_COUNT]));
		UxEvent click(EventAction);
		app.tracker().handleEvent(&button, &click);
		// The count's notice box took the modal place: it is answered.
		ASSERT_NE(static_cast<UxControl*>(remapper), app.screen().getModalControl());
		app.screen().setModalControl(remapper, false);
		pause();
	}
	EXPECT_TRUE(player.isPlaying());
	player.stop();
	// The song remap of each round moves every note to one instrument;
	// the last round's goes from 2 to 1.
	const XModule& song = *app.tracker().getModuleEditor()->getModule();
	for (int p = 0; p < ORDERS; p++)
		for (int channel = 0; channel < 4; channel++)
			EXPECT_EQ(1, song.patterns[p].cell(ROWS - 1, channel)[1]) << p << " " << channel;
}
}

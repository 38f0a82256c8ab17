// The song-structure commands of the main screen while SDL's dummy device
// plays the song on its own thread: order list inserts, deletes, seqs,
// clones and pattern steps, song length, restart position and channel
// count change what the replayer reads at every pattern end, and none of
// them pauses it. Run under ThreadSanitizer by ./run-tests --tsan; it must
// report nothing.
#include "tracker/support/TrackerFixture.h"

#include "tracker/MainScreenIDs.h"
#include "tracker/editing/ModuleEditor.h"
#include "tracker/editing/PlayerController.h"
#include "tracker/editing/PlayerMaster.h"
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

class SongStructureThreads : public ::testing::Test
{
protected:
	SongStructureThreads()
	{
		ModuleEditor& document = *app.tracker().getModuleEditor();
		XModule& song = *document.getModule();
		for (int p = 0; p < ORDERS; p++)
		{
			document.getPattern(p, false)->allocate(ROWS, ModuleEditor::PATTERN_CHANNELS, 2);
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
}

// The recording scenarios with the real Tracker as the host of the play
// and record logic: its own answers (following, whether something is
// queued, the focus, the order list, the instrument to play) and its
// display calls, the audio mixed buffer by buffer on the deterministic
// driver with a timer tick after each, as the main loop gives them.
#include "RecordingScenarios.h"

#include "editing/SteppingDriver.h"
#include "app/support/TrackerFixture.h"

#include "app/settings/TrackerSettingsDatabase.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"
#include "ui/UxListBox.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

namespace
{
constexpr int ORDERS = 3;
constexpr int ROWS = 8;

class TrackerRecordingTest : public ::testing::Test, public RecordingScenarios
{
protected:
	TrackerRecordingTest()
	{
		driver.keep = false;
		buildSong();
	}

	void SetUp() override
	{
		ASSERT_TRUE(tracker().getPlayerMaster()->start());
		prepareRecording();
	}

	Tracker& tracker() { return app.tracker(); }

	ModuleEditor& song() override { return *tracker().getModuleEditor(); }
	PlayerController& player() override { return *tracker().getPlayerController(); }
	PatternEditorControl& patternView() override { return *tracker().getPatternEditorControl(); }
	PlayerLogic& playLogic() override { return tracker().getPlayerLogic(); }
	RecorderLogic& recordLogic() override { return tracker().getRecorderLogic(); }
	void mixBuffers(int buffers) override
	{
		for (int i = 0; i < buffers; i++)
		{
			driver.advance();
			UxEvent timer(EventTimerTick);
			app.screen().raiseEvent(&timer);
		}
	}
	// Away from the view, the focus goes to the order list.
	void focusView(bool focused) override
	{
		UxControl* view = tracker().getPatternEditorControl();
		app.screen().setFocus(focused ? view : tracker().getOrderListBox(), false);
		ASSERT_EQ(focused, app.screen().hasFocus(view));
	}
	void followSong(bool follow) override { tracker().setFollowSong(follow, false); }
	void moveToOrder(int order) override { tracker().setOrderListIndex(order); }
	// As the configuration screen gives them.
	void playOnVirtualChannels() override
	{
		TrackerSettingsDatabase& live = *tracker().getSettingsDatabase();
		TrackerSettingsDatabase changed(live);
		changed.store("VIRTUALCHANNELS", 32);
		tracker().applySettings(&changed, &live, true, false);
	}

	SteppingDriver driver;
	TrackerFixture app{UxScreen::DEFAULT_WIDTH, UxScreen::DEFAULT_HEIGHT, std::string(), 32, &driver};

private:
	void buildSong()
	{
		XModule& module = *song().getModule();
		for (int p = 0; p < ORDERS; p++)
		{
			TXMPattern* pattern = song().getPattern(p, false);
			pattern->allocate(ROWS, ModuleEditor::PATTERN_CHANNELS, 2);
			pattern->cell(0, 0)[0] = 49;
			pattern->cell(0, 0)[1] = 1;
			module.header.orders[p] = (qb_ubyte)p;
		}
		module.header.orderCount = ORDERS;
		module.header.patternCount = ORDERS;
		tracker().updateSongInfo(false);
		tracker().updateOrderlist(false);
		moveToOrder(0);
	}
};

TEST_F(TrackerRecordingTest, KeysFollowTheRecordingRules)
{
	keysFollowTheRecordingRules();
}

TEST_F(TrackerRecordingTest, HeldKeysAndChordsOnVirtualChannels)
{
	heldKeysAndChordsOnVirtualChannels();
}

// Following, the Tracker shows the last key-off's order and row.
TEST_F(TrackerRecordingTest, LiveNotesAndKeyOffsLandOnTheHeardRow)
{
	liveNotesAndKeyOffsLandOnTheHeardRow();
	EXPECT_EQ(1, tracker().getOrderListBox()->getSelectedIndex());
	EXPECT_EQ(1, song().getCurrentPatternIndex());
	EXPECT_EQ(7, tracker().getPatternEditor()->cursor.row);
}
}

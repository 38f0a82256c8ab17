// Song following on the real main screen, the audio mixed buffer by buffer
// on the deterministic driver with a timer tick after each buffer: the
// cursor, order list and pattern follow the player or the play mark shows
// where it is; a queued order or a dragged scrollbar holds the view. The
// pushes come from the display's log, the texts and levels from the
// controls.
#include "app/support/TrackerFixture.h"
#include "editing/SteppingDriver.h"

#include "app/screen/MainScreenIDs.h"
#include "app/views/PeakLevelControl.h"
#include "app/views/PianoControl.h"
#include "app/play/PlayerLogic.h"
#include "app/views/ScopesControl.h"
#include "app/sections/SectionSwitcher.h"
#include "app/screen/TitlePageManager.h"
#include "app/settings/TrackerConfig.h"
#include "app/play/TrackerServices.h"
#include "editing/ModuleEditor.h"
#include "editing/ModuleServices.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"
#include "ui/UxScrollbar.h"
#include "ui/UxStaticText.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <set>

using namespace MainScreenIDs;

namespace
{
// Orders 0, 1 and 2 play patterns 0, 1 and 2 of these lengths: 100 rows of
// 5 ticks at 125 BPM last 10 s.
constexpr int ROWS[] = { 16, 20, 64 };
constexpr int ORDERS = 3;
constexpr int TICKS_PER_ROW = 5;
// More buffers than the song lasts.
constexpr int BUFFER_LIMIT = 5000;
constexpr int LOUD_CHANNELS = 32;

class SongFollowingTest : public ::testing::Test
{
protected:
	struct Position
	{
		int order, row;
	};

	SongFollowingTest()
	{
		driver.keep = false;
		buildSong();
		EXPECT_TRUE(tracker().getPlayerMaster()->start());
	}

	Tracker& tracker() { return app.tracker(); }
	ModuleEditor& document() { return *tracker().getModuleEditor(); }
	PlayerController& player() { return *tracker().getPlayerController(); }
	PatternEditorControl& view() { return *tracker().getPatternEditorControl(); }
	int cursorRow() { return tracker().getPatternEditor()->cursor.row; }

	void tick()
	{
		UxEvent timer(EventTimerTick);
		app.screen().raiseEvent(&timer);
	}
	void step()
	{
		driver.advance();
		tick();
	}
	Position heard()
	{
		Position at{};
		player().getPosition(at.order, at.row);
		return at;
	}
	// Mixes until the player is at that order and at least at that row.
	void playTo(int order, int row)
	{
		for (int i = 0; i < BUFFER_LIMIT && (heard().order != order || heard().row < row); i++)
			step();
		ASSERT_EQ(order, heard().order);
	}
	// The song page holds the title area with its three pages.
	void showTitlePage(TitlePageManager::Pages page)
	{
		tracker().getSectionSwitcher()->switchToSubMenu(SectionSwitcher::ActiveLowerSectionPageSong);
		TitlePageManager(app.screen()).showTitlePage(page, true);
	}
	void selectOrder(int order)
	{
		tracker().getOrderListBox()->setSelectedIndex(order, false, true);
		tracker().updateOrderlist(false);
	}
	// What the screen pushes for the control alone.
	std::vector<UxRect> pushOf(UxControl* control)
	{
		app.device().clearPushed();
		app.screen().updateControl(control);
		std::vector<UxRect> rects = app.device().pushed();
		app.device().clearPushed();
		return rects;
	}
	// The pushes of one tick after the screen settled.
	std::vector<UxRect> pushesOfTick()
	{
		app.device().clearPushed();
		tick();
		return app.device().pushed();
	}
	UxContainer* container(ux_int32 id) { return static_cast<UxContainer*>(app.screen().getControlByID(id)); }
	UxStaticText* playTime()
	{
		return static_cast<UxStaticText*>(container(CONTAINER_TITLEAREA)->getControlByID(STATICTEXT_PLAYTIME));
	}

	SteppingDriver driver;
	TrackerFixture app{ UxScreen::DEFAULT_WIDTH, UxScreen::DEFAULT_HEIGHT, std::string(), 32, &driver };

private:
	void buildSong()
	{
		XModule& song = *document().getModule();
		for (int p = 0; p < ORDERS; p++)
		{
			document().getPattern(p, false)->allocate(ROWS[p], ModuleEditor::PATTERN_CHANNELS, 2);
			song.header.orders[p] = (qb_ubyte)p;
		}
		song.header.orderCount = ORDERS;
		song.header.patternCount = ORDERS;
		song.header.speed = TICKS_PER_ROW;
		song.header.tempo = 125;
		tracker().updateSongInfo(false);
		selectOrder(0);
	}
};

TEST_F(SongFollowingTest, FollowingMovesTheCursorOrderListAndPatternWithThePlayer)
{
	tracker().getPlayerLogic().playSong();
	std::set<int> orders;
	int steps = 0;
	for (; steps < BUFFER_LIMIT && orders.size() < (size_t)ORDERS; steps++)
	{
		step();
		const Position at = heard();
		orders.insert(at.order);
		ASSERT_EQ(at.order, tracker().getOrderListBox()->getSelectedIndex()) << steps;
		ASSERT_EQ(at.order, document().currentOrderIndex) << steps;
		ASSERT_EQ(at.order, document().getCurrentPatternIndex()) << steps;
		ASSERT_EQ(ROWS[at.order], view().getPattern()->rows) << steps;
		ASSERT_EQ(at.row, cursorRow()) << steps;
		ASSERT_EQ(-1, view().playMarkerRow);
	}
	EXPECT_EQ((size_t)ORDERS, orders.size());
}

TEST_F(SongFollowingTest, WithoutFollowingThePlayMarkShowsWhereTheSongIs)
{
	tracker().setFollowSong(false, false);
	tracker().getPlayerLogic().playSong();
	std::set<int> orders;
	for (int steps = 0; steps < BUFFER_LIMIT && orders.size() < 2; steps++)
	{
		step();
		const Position at = heard();
		orders.insert(at.order);
		ASSERT_EQ(0, tracker().getOrderListBox()->getSelectedIndex());
		ASSERT_EQ(0, document().getCurrentPatternIndex());
		ASSERT_EQ(0, cursorRow());
		ASSERT_EQ(at.order, view().playMarkerOrder);
		ASSERT_EQ(at.row, view().playMarkerRow);
	}
	EXPECT_EQ(2u, orders.size());
}

TEST_F(SongFollowingTest, PatternPlayFollowsTheRowOrMarksItOnlyInThePlayedPattern)
{
	tracker().getPlayerLogic().playPattern();
	playTo(0, 5);
	EXPECT_EQ(heard().row, cursorRow());
	EXPECT_EQ(-1, view().playMarkerRow);

	tracker().setFollowSong(false, false);
	const int cursor = cursorRow();
	playTo(0, cursor + 2);
	EXPECT_EQ(cursor, cursorRow());
	EXPECT_EQ(-1, view().playMarkerOrder);
	EXPECT_EQ(heard().row, view().playMarkerRow);

	// Another pattern in the view: the player's rows are not its rows.
	document().setCurrentPatternIndex(1);
	tracker().updatePattern(false);
	playTo(0, heard().row + 2);
	EXPECT_EQ(-1, view().playMarkerOrder);
	EXPECT_EQ(-1, view().playMarkerRow);
}

TEST_F(SongFollowingTest, AQueuedOrderHoldsTheViewUntilThePlayerReachesIt)
{
	tracker().setLiveSwitch(true, false);
	tracker().getPlayerLogic().playSong();
	playTo(0, 3);
	selectOrder(2);
	tracker().getPlayerLogic().continuePlayingSong();
	ASSERT_FALSE(tracker().shouldFollowSong());
	const int cursor = cursorRow();
	while (heard().order == 0)
	{
		step();
		if (heard().order != 0)
			break;
		ASSERT_EQ(2, tracker().getOrderListBox()->getSelectedIndex());
		ASSERT_EQ(2, document().getCurrentPatternIndex());
		ASSERT_EQ(cursor, cursorRow());
	}
	// The queue skipped order 1: following goes on in order 2.
	EXPECT_EQ(2, heard().order);
	EXPECT_TRUE(tracker().shouldFollowSong());
	step();
	EXPECT_EQ(heard().row, cursorRow());
	EXPECT_EQ(2, tracker().getOrderListBox()->getSelectedIndex());
}

// Order 2's 64 rows run past the rows in view: following scrolls, except
// while the pointer holds a vertical scrollbar of the view.
TEST_F(SongFollowingTest, ADraggedScrollbarStopsTheViewScrollingButNotTheCursor)
{
	for (bool dragged : { false, true })
	{
		SCOPED_TRACE(dragged ? "dragged" : "free");
		tracker().getPlayerLogic().stopSong();
		selectOrder(2);
		tracker().getPatternEditor()->cursor.row = 0;
		view().assureCursorVisible();
		const ux_int32 firstRow = view().getFirstVisibleRow();
		UxScrollbar* bar = view().getScrollbar(PatternEditorControl::ScrollbarLeft);
		const UxRect bounds = bar->getBounds();
		const UxPoint onBar((bounds.x1 + bounds.x2) / 2, bounds.y1 + 1);
		if (dragged)
		{
			UxEvent press(EventLeftButtonDown, onBar);
			app.screen().raiseEvent(&press);
			ASSERT_EQ(bar, view().getCapturedScrollbar());
		}
		const ux_int32 heldFirstRow = view().getFirstVisibleRow();
		tracker().getPlayerLogic().playSong();
		playTo(2, 50);
		EXPECT_EQ(heard().row, cursorRow());
		if (dragged)
			EXPECT_EQ(heldFirstRow, view().getFirstVisibleRow());
		else
			EXPECT_LT(firstRow, view().getFirstVisibleRow());
		UxEvent release(EventLeftButtonUp, onBar);
		app.screen().raiseEvent(&release);
	}
}

// A song shortened while it plays leaves the player in an order that no
// longer exists: the document's order stays where the user put it.
TEST_F(SongFollowingTest, AnOrderPastTheSongsEndIsNotFollowed)
{
	selectOrder(2);
	tracker().getPlayerLogic().playSong();
	playTo(2, 2);
	selectOrder(0);
	document().getModule()->header.orderCount = 2;
	step();
	step();
	EXPECT_EQ(0, document().currentOrderIndex);
	EXPECT_EQ(0, tracker().getOrderListBox()->getSelectedIndex());
	EXPECT_EQ(0, document().getCurrentPatternIndex());
}

TEST_F(SongFollowingTest, EachTickPushesOnlyWhatChanged)
{
	showTitlePage(TitlePageManager::PageTime);
	tick();
	tick();
	EXPECT_TRUE(pushesOfTick().empty()) << "nothing changed";

	document().getModuleServices()->estimateSongLength();
	EXPECT_EQ(pushOf(container(CONTAINER_TITLEAREA)), pushesOfTick()) << "only the time changed";

	tracker().getSectionSwitcher()->switchToSubMenu(SectionSwitcher::ActiveLowerSectionPageJam);
	tick();

	PianoControl* piano = static_cast<PianoControl*>(container(CONTAINER_JAM)->getControlByID(PIANO_JAM));
	ASSERT_TRUE(piano && piano->isVisible());
	// A key shown pressed that no instrument plays is released.
	piano->pressNote(40, true);
	const std::vector<UxRect> whole = { UxRect(0, 0, app.screen().getWidth(), app.screen().getHeight()) };
	EXPECT_EQ(whole, pushesOfTick()) << "a piano key changed";
	EXPECT_FALSE(piano->getNoteState(40));

	ScopesControl* scopes = tracker().getScopesControl();
	scopes->attachSource(&player());
	scopes->hide(false);
	EXPECT_EQ(pushOf(scopes), pushesOfTick()) << "only the scopes changed";
	EXPECT_TRUE(pushesOfTick().empty());
}

TEST_F(SongFollowingTest, ThePlayTimeIsFollowedByTheEstimatedLength)
{
	showTitlePage(TitlePageManager::PageTime);
	tick();
	EXPECT_STREQ("00:00:00(--:--:--)", playTime()->getText().getStrBuffer());
	document().getModuleServices()->estimateSongLength();
	tick();
	EXPECT_STREQ("00:00:00(00:00:10)", playTime()->getText().getStrBuffer());
	tracker().getPlayerLogic().playSong();
	while (player().getPlayTime() < 2.5f)
		driver.advance();
	tick();
	EXPECT_STREQ("00:00:02(00:00:10)", playTime()->getText().getStrBuffer());
	tracker().getPlayerLogic().stopSong();
	tick();
	EXPECT_STREQ("00:00:00(00:00:10)", playTime()->getText().getStrBuffer());
}

// Every channel plays a constant full-scale sample (enough of them to clip
// whatever the mixer's amplification): the meter shows full
// scale and the heading turns red; after the stop the shown level falls
// by a fixed step each tick, to zero in 32 ticks.
TEST_F(SongFollowingTest, PeaksOfAConstantSampleClipThenFallToZeroIn32Ticks)
{
	XModule& song = *document().getModule();
	TXMSample& sample = song.samples[0];
	sample.data = song.allocSampleMem(4096);
	for (int i = 0; i < 4096; i++)
		sample.data[i] = 127;
	sample.length = 4096;
	sample.loopLength = 4096;
	sample.type = TXMSample::TYPE_LOOP_FORWARD;
	sample.volume = 64;
	document().finishSamples();
	tracker().setModuleNumChannels(LOUD_CHANNELS);
	for (int channel = 0; channel < song.header.channelCount; channel++)
	{
		song.patterns[0].cell(0, (qb_uint32)channel)[0] = 49;
		song.patterns[0].cell(0, (qb_uint32)channel)[1] = 1;
	}
	showTitlePage(TitlePageManager::PagePeak);
	const UxStaticText* heading =
		static_cast<UxStaticText*>(container(CONTAINER_TITLEAREA)->getControlByID(STATICTEXT_TITLE_HEADING));
	ASSERT_FALSE(TrackerConfig::colorRecordModeButtonText == *heading->getColor());

	tracker().getPlayerLogic().playSong();
	for (int i = 0; i < 8; i++)
		step();
	int left = 0, right = 0;
	tracker().getPlayerMaster()->getCurrentSamplePeak(left, right);
	ASSERT_GT(left * 2, 65399);
	PeakLevelControl& meter = *tracker().getPeakLevelControl();
	EXPECT_EQ(std::min(left * 2, PeakLevelControl::FULL_LEVEL), meter.getLeftPeak());
	EXPECT_TRUE(TrackerConfig::colorRecordModeButtonText == *heading->getColor());

	tracker().getPlayerLogic().stopSong();
	driver.advance();
	driver.advance();
	int ticks = 0;
	for (ux_int32 shown = meter.getLeftPeak(); shown > 0 && ticks < 100; ticks++)
	{
		tick();
		EXPECT_EQ(std::max(0, shown - 2048), meter.getLeftPeak());
		shown = meter.getLeftPeak();
	}
	EXPECT_EQ(32, ticks);
	EXPECT_EQ(0, meter.getRightPeak());
	// The heading stays red until the user resets it.
	EXPECT_TRUE(TrackerConfig::colorRecordModeButtonText == *heading->getColor());
}

TEST_F(SongFollowingTest, TheCaptionIsSetOncePerChange)
{
	const std::vector<std::string>& titles = app.device().titles();
	tracker().updateWindowTitle(UxString("/music/songs/tune.xm"));
	ASSERT_FALSE(titles.empty());
	EXPECT_EQ("QuibbTracker - tune.xm", titles.back());
	const size_t shown = titles.size();
	tracker().updateWindowTitle();
	EXPECT_EQ(shown, titles.size());
	tracker().setChanged();
	tracker().setChanged();
	ASSERT_EQ(shown + 1, titles.size());
	EXPECT_EQ("QuibbTracker - tune.xm (modified)", titles.back());
}

TEST_F(SongFollowingTest, RecordButtonsShowWhetherThePatternViewHasTheFocus)
{
	tracker().switchEditMode(EditModeDefault);
	UxColor* record = &TrackerConfig::colorRecordModeButtonText;
	for (bool focused : { true, false })
	{
		app.screen().setFocus(focused ? static_cast<UxControl*>(&view()) : tracker().getOrderListBox(), false);
		tick();
		const UxButton* button =
			static_cast<UxButton*>(container(CONTAINER_MAINOPTIONS)->getControlByID(BUTTON_RECORD));
		EXPECT_EQ(focused, button->getTextColor() == record) << focused;
	}
}

TEST_F(SongFollowingTest, FastFollowingLeavesTheSongDisplaysForLater)
{
	tracker().getPlayerLogic().playSong();
	playTo(0, 1);
	const UxStaticText* patternNumber =
		static_cast<UxStaticText*>(container(CONTAINER_PATTERN)->getControlByID(STATICTEXT_PATTERN_INDEX));
	tracker().updateSongPosition(1, 3, true);
	EXPECT_EQ(1, tracker().getOrderListBox()->getSelectedIndex());
	EXPECT_EQ(1, document().getCurrentPatternIndex());
	EXPECT_EQ(3, cursorRow());
	EXPECT_STREQ("00", patternNumber->getText().getStrBuffer());
	tracker().updateSongPosition(2, 4, false);
	EXPECT_EQ(4, cursorRow());
	EXPECT_STREQ("02", patternNumber->getText().getStrBuffer());
}

// As the play logic asks for it, through the Tracker's services.
TEST_F(SongFollowingTest, OrderSelectionsAreCutToTheSong)
{
	const struct
	{
		int asked, selected;
	} cases[] = { { -3, 0 }, { 1, 1 }, { 2, 2 }, { 99, 2 } };
	for (const auto& c : cases)
	{
		tracker().getServices().setOrderListIndex(c.asked);
		EXPECT_EQ(c.selected, tracker().getOrderListBox()->getSelectedIndex()) << c.asked;
	}
}

TEST_F(SongFollowingTest, TheSongRowMovesThePlayerOnlyWhileFollowingWhenAsked)
{
	tracker().getPlayerLogic().playSong();
	playTo(0, 1);
	selectOrder(1);
	tracker().getPatternEditor()->cursor.row = 7;
	tracker().setFollowSong(false, false);
	tracker().updateSongRow(true);
	driver.advance();
	EXPECT_EQ(0, heard().order);
	tracker().updateSongRow(false);
	driver.advance();
	EXPECT_EQ(1, heard().order);
	EXPECT_EQ(7, heard().row);
}

TEST_F(SongFollowingTest, StoppingReleasesTheShownPianoKeys)
{
	tracker().getSectionSwitcher()->switchToSubMenu(SectionSwitcher::ActiveLowerSectionPageJam);
	PianoControl* piano = static_cast<PianoControl*>(container(CONTAINER_JAM)->getControlByID(PIANO_JAM));
	tracker().getPlayerLogic().playSong();
	step();
	piano->pressNote(30, true);
	tracker().ensureSongStopped(true, false);
	EXPECT_FALSE(piano->getNoteState(30));
	EXPECT_FALSE(player().isPlaying());
}

// The song title, or an instrument or sample name edited in place, keeps
// the keys while its container has the focus; a commit ends the edit.
TEST_F(SongFollowingTest, ActiveEditingIsAnEditedFieldInTheFocusedContainer)
{
	showTitlePage(TitlePageManager::PageTitle);
	EXPECT_FALSE(tracker().isActiveEditing());
	UxListBox* title = static_cast<UxListBox*>(container(CONTAINER_TITLEAREA)->getControlByID(LISTBOX_SONGTITLE));
	app.screen().setFocus(title, false);
	title->placeCursorAtEnd();
	EXPECT_TRUE(tracker().isActiveEditing());
	title->discardChanges();
	EXPECT_FALSE(tracker().isActiveEditing());

	tracker().getSectionSwitcher()->switchToSubMenu(SectionSwitcher::ActiveLowerSectionPageMain);
	UxListBox* instruments = tracker().getInstrumentListBox();
	app.screen().setFocus(instruments, false);
	instruments->placeCursorAtEnd();
	EXPECT_TRUE(tracker().isActiveEditing());
	app.screen().setFocus(&view(), false);
	EXPECT_FALSE(tracker().isActiveEditing());
	tracker().commitListBoxChanges();
	EXPECT_FALSE(instruments->isEditing());
}
}

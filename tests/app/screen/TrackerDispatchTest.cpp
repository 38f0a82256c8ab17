// The main screen's dispatch on the real Tracker, audio on the stepping
// driver: the buttons' commands with their clamps and their once-per-click
// column, the order list's edits, the lists' selections and edited names,
// the mute and record flags, and the pattern view's notices that move the
// cursor across orders. Orders 0, 1 and 2 play patterns of 16, 8 and 64
// rows, so a row carried into the next pattern shows which count it used.
#include "app/support/TrackerFixture.h"
#include "editing/SteppingDriver.h"

#include "app/screen/MainScreenIDs.h"
#include "app/play/PlayerLogic.h"
#include "app/views/ScopesControl.h"
#include "app/sections/SectionSwitcher.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"
#include "ui/UxListBox.h"
#include "base/VirtualKeys.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace MainScreenIDs;

namespace
{
// Indexed by pattern and, since order p plays pattern p, by order too; the notice cases read it
// for the pattern shown after a move.
constexpr int ROWS[] = { 16, 8, 64 };
constexpr int ORDERS = 3;

// Every case starts from a Tracker whose song has three orders, the first selected, and whose
// player master has started.
class TrackerDispatchTest : public ::testing::Test
{
protected:
	TrackerDispatchTest()
	{
		driver.keep = false;
		buildSong();
		// Checked but not asserted: a failed start is reported while the case still runs.
		EXPECT_TRUE(tracker().getPlayerMaster()->start());
	}

	Tracker& tracker() { return app.tracker(); }
	ModuleEditor& document() { return *tracker().getModuleEditor(); }
	XModule& song() { return *document().getModule(); }
	PatternEditor& editor() { return *tracker().getPatternEditor(); }
	PlayerController& player() { return *tracker().getPlayerController(); }
	PatternEditorControl& view() { return *tracker().getPatternEditorControl(); }
	ux_int32 selectedOrder() { return tracker().getOrderListBoxIndex(); }

	UxControl* control(ux_int32 id) { return app.control(id); }
	void press(ux_int32 id, bool repeat = false) { app.press(id, repeat); }
	// Sends a view notice to the Tracker as if from the pattern view and returns its answer: the
	// cases expect 1 where the Tracker moves the cursor itself and 0 where it leaves the notice to
	// the view.
	int notice(PatternEditorControl::ControlNotifications code)
	{
		UxEvent event = UxEvent::withInt(EventViewNotice, code);
		return tracker().handleEvent(&view(), &event);
	}
	void editValue(ux_int32 id, const char* text)
	{
		// The event carries a pointer to this local, so it lives only through handleEvent.
		UxString value(text);
		UxEvent event = UxEvent::withPointer(EventValueEdited, &value);
		tracker().handleEvent(control(id), &event);
	}
	// As a click on a list's entry: the list selects it, then reports.
	void select(ux_int32 id, ux_int32 index)
	{
		UxListBox* list = static_cast<UxListBox*>(control(id));
		list->setSelectedIndex(index, false, true);
		UxEvent event = UxEvent::withInt(EventSelectionMade, index);
		tracker().handleEvent(list, &event);
	}
	std::vector<int> orders()
	{
		return std::vector<int>(song().header.orders, song().header.orders + song().header.orderCount);
	}

	// Declared before app so it exists when app is built with its address; swapping the two would
	// hand the fixture an unbuilt driver.
	SteppingDriver driver;
	TrackerFixture app{ UxScreen::DEFAULT_WIDTH, UxScreen::DEFAULT_HEIGHT, std::string(), 32, &driver };

private:
	// Gives patterns 0 to 2 their ROWS lengths, plays them in order, then refreshes the song's
	// display and selects order 0, so the editor starts on the 16-row pattern.
	void buildSong()
	{
		for (int p = 0; p < ORDERS; p++)
		{
			document().getPattern(p, false)->allocate(ROWS[p], ModuleEditor::PATTERN_CHANNELS, 2);
			song().header.orders[p] = (qb_ubyte)p;
		}
		song().header.orderCount = ORDERS;
		song().header.patternCount = ORDERS;
		tracker().updateSongInfo(false);
		tracker().setOrderListIndex(0);
	}
};

// ----- The command table: one value before and after a press.

enum Field
{
	BPM,
	TICKS,
	ROW_ADD,
	OCTAVE,
	CHANNELS,
	PATTERN_ROWS,
	SONG_LENGTH,
	RESTART
};

// One press: the value set first, the button, whether it is held, and the value expected after.
struct CommandCase
{
	ux_int32 id;
	bool repeat;
	Field field;
	int before;
	int after;
};

// PLAYER_CHANNELS stands for TrackerConfig::numPlayerChannels.
constexpr int PLAYER_CHANNELS = -1000;

// Each command's step and limits: tempo 32 to 255, ticks 1 to 31, octave 1 to 8, pattern rows 1 to
// 256, song length 1 to MAX_ORDERS. Row add wraps between 0 and 16, channels move in twos, 8 to 10
// or 6, clamped to 2 and to the player's count, and the restart position stays below the three
// orders, so 2 cannot rise. Expand doubles 16 to 32, shrink halves it to 8.
const CommandCase COMMANDS[] = {
	{ BUTTON_BPM_PLUS, false, BPM, 254, 255 },
	{ BUTTON_BPM_PLUS, false, BPM, 255, 255 },
	{ BUTTON_BPM_PLUS, true, BPM, 125, 126 },
	{ BUTTON_BPM_MINUS, false, BPM, 33, 32 },
	{ BUTTON_BPM_MINUS, false, BPM, 32, 32 },
	{ BUTTON_SPEED_PLUS, false, TICKS, 30, 31 },
	{ BUTTON_SPEED_PLUS, false, TICKS, 31, 31 },
	{ BUTTON_SPEED_MINUS, false, TICKS, 2, 1 },
	{ BUTTON_SPEED_MINUS, true, TICKS, 1, 1 },
	{ BUTTON_ROWADD_PLUS, false, ROW_ADD, 16, 0 },
	{ BUTTON_ROWADD_PLUS, true, ROW_ADD, 5, 6 },
	{ BUTTON_ROWADD_MINUS, false, ROW_ADD, 0, 16 },
	{ BUTTON_ROWADD_MINUS, false, ROW_ADD, 1, 0 },
	{ BUTTON_OCTAVE_PLUS, false, OCTAVE, 7, 8 },
	{ BUTTON_OCTAVE_PLUS, false, OCTAVE, 8, 8 },
	{ BUTTON_OCTAVE_MINUS, false, OCTAVE, 2, 1 },
	{ BUTTON_OCTAVE_MINUS, true, OCTAVE, 1, 1 },
	{ BUTTON_ADD_CHANNELS, false, CHANNELS, PLAYER_CHANNELS - 1, PLAYER_CHANNELS },
	{ BUTTON_ADD_CHANNELS, false, CHANNELS, PLAYER_CHANNELS, PLAYER_CHANNELS },
	{ BUTTON_ADD_CHANNELS, true, CHANNELS, 8, 10 },
	{ BUTTON_SUB_CHANNELS, false, CHANNELS, 3, 2 },
	{ BUTTON_SUB_CHANNELS, false, CHANNELS, 2, 2 },
	{ BUTTON_SUB_CHANNELS, false, CHANNELS, 8, 6 },
	{ BUTTON_PATTERN_SIZE_PLUS, false, PATTERN_ROWS, 255, 256 },
	{ BUTTON_PATTERN_SIZE_PLUS, true, PATTERN_ROWS, 256, 256 },
	{ BUTTON_PATTERN_SIZE_MINUS, false, PATTERN_ROWS, 2, 1 },
	{ BUTTON_PATTERN_SIZE_MINUS, false, PATTERN_ROWS, 1, 1 },
	{ BUTTON_PATTERN_EXPAND, false, PATTERN_ROWS, 16, 32 },
	{ BUTTON_PATTERN_SHRINK, false, PATTERN_ROWS, 16, 8 },
	{ BUTTON_SONGLENGTH_PLUS, false, SONG_LENGTH, 3, 4 },
	{ BUTTON_SONGLENGTH_PLUS, false, SONG_LENGTH, ModuleEditor::MAX_ORDERS, ModuleEditor::MAX_ORDERS },
	{ BUTTON_SONGLENGTH_MINUS, true, SONG_LENGTH, 3, 2 },
	{ BUTTON_SONGLENGTH_MINUS, false, SONG_LENGTH, 1, 1 },
	{ BUTTON_REPEAT_PLUS, false, RESTART, 0, 1 },
	{ BUTTON_REPEAT_PLUS, false, RESTART, 2, 2 },
	{ BUTTON_REPEAT_MINUS, false, RESTART, 1, 0 },
	{ BUTTON_REPEAT_MINUS, false, RESTART, 0, 0 },
};

class CommandTableTest : public TrackerDispatchTest
{
protected:
	// Maps PLAYER_CHANNELS - 1 and PLAYER_CHANNELS onto numPlayerChannels - 1 and
	// numPlayerChannels: with N channels, -1001 becomes N - 1 and -1000 becomes N; other values
	// pass unchanged.
	static int resolved(int value)
	{
		return value >= PLAYER_CHANNELS - 1 && value <= PLAYER_CHANNELS ? value - PLAYER_CHANNELS +
		                                                                    TrackerConfig::numPlayerChannels
		                                                                : value;
	}
	// Reads the current speed first so that setting the tempo keeps the ticks and setting the
	// ticks keeps the tempo.
	void set(Field field, int value)
	{
		int bpm = 0, ticks = 0;
		player().getSpeed(bpm, ticks);
		switch (field)
		{
			case BPM:
				player().setSpeed(value, ticks);
				break;
			case TICKS:
				player().setSpeed(bpm, value);
				break;
			case ROW_ADD:
				view().rowAdd = value;
				break;
			case OCTAVE:
				editor().currentOctave = value;
				break;
			case CHANNELS:
				tracker().setModuleNumChannels(value);
				break;
			case PATTERN_ROWS:
				// A fatal failure here only leaves set; the caller's ASSERT_EQ on the value read
				// back then catches a value that did not land.
				ASSERT_TRUE(editor().resizePattern(value, false));
				break;
			case SONG_LENGTH:
				document().setNumOrders(value);
				break;
			case RESTART:
				// The order count goes back to three first, so the restart position is measured
				// against three orders whatever an earlier case left.
				document().setNumOrders(ORDERS);
				song().header.restartPosition = (qb_uword)value;
				break;
		}
	}
	// Tempo and ticks are read from the song header rather than the player, so those cases check
	// that the press reached the song; the -1 after the switch is reached only for a value outside
	// Field.
	int get(Field field)
	{
		switch (field)
		{
			case BPM:
				return song().header.tempo;
			case TICKS:
				return song().header.speed;
			case ROW_ADD:
				return view().rowAdd;
			case OCTAVE:
				return editor().currentOctave;
			case CHANNELS:
				return song().header.channelCount;
			case PATTERN_ROWS:
				return editor().getNumRows();
			case SONG_LENGTH:
				return song().header.orderCount;
			case RESTART:
				return song().header.restartPosition;
		}
		return -1;
	}
};

TEST_F(CommandTableTest, EachCommandStepsItsValueAndStopsAtItsLimits)
{
	// Cases run in sequence on one Tracker; each sets its own start value, so an earlier case's
	// end state does not matter.
	for (const CommandCase& c : COMMANDS)
	{
		SCOPED_TRACE(::testing::Message() << "id " << c.id << (c.repeat ? " held" : " clicked") << " from "
		                                  << resolved(c.before));
		set(c.field, resolved(c.before));
		// Stops the test if the start value did not take, since the press would then be measured
		// from the wrong value.
		ASSERT_EQ(resolved(c.before), get(c.field));
		press(c.id, c.repeat);
		EXPECT_EQ(resolved(c.after), get(c.field));
	}
}

TEST_F(CommandTableTest, TempoButtonsMarkTheSongChangedEvenAtTheirLimits)
{
	// At 255 and 31 both values are at their tops, so the presses change nothing yet must still
	// set the changed flag, cleared before each press.
	for (ux_int32 id : { BUTTON_BPM_PLUS, BUTTON_SPEED_PLUS })
	{
		set(BPM, 255);
		set(TICKS, 31);
		document().clearChanged();
		press(id);
		EXPECT_TRUE(document().hasChanged()) << id;
		EXPECT_EQ(255, get(BPM));
		EXPECT_EQ(31, get(TICKS));
	}
}

TEST_F(CommandTableTest, TheSpeedDisplayShowsTheNewTempo)
{
	set(BPM, 100);
	press(BUTTON_BPM_PLUS);
	// The Tracker's last shown tempo follows the press from 100 to 101.
	EXPECT_EQ(101, tracker().getLastBPM());
}

TEST_F(CommandTableTest, OncePerClickCommandsIgnoreTheHeldRepeat)
{
	SectionSwitcher& switcher = *tracker().getSectionSwitcher();
	// Starts on the main page so a switch to the song page can be seen.
	switcher.switchToSubMenu(SectionSwitcher::ActiveLowerSectionPageMain);
	const bool expanded = tracker().isOrderListExpanded();
	const bool following = tracker().getFollowSong();

	// Held presses of page switch, order list expand and follow song change nothing; the same
	// presses as clicks below each act once.
	press(BUTTON_PAGE_FIRST + SectionSwitcher::ActiveLowerSectionPageSong, true);
	press(BUTTON_ORDERLIST_EXPAND, true);
	press(BUTTON_FOLLOW_SONG, true);
	EXPECT_EQ(SectionSwitcher::ActiveLowerSectionPageMain, switcher.getCurrentPage());
	EXPECT_EQ(expanded, tracker().isOrderListExpanded());
	EXPECT_EQ(following, tracker().getFollowSong());

	press(BUTTON_PAGE_FIRST + SectionSwitcher::ActiveLowerSectionPageSong);
	press(BUTTON_ORDERLIST_EXPAND);
	press(BUTTON_FOLLOW_SONG);
	EXPECT_EQ(SectionSwitcher::ActiveLowerSectionPageSong, switcher.getCurrentPage());
	EXPECT_NE(expanded, tracker().isOrderListExpanded());
	EXPECT_NE(following, tracker().getFollowSong());
}

// Through the screen: pressed at its centre, held for three repeats and
// released.
TEST_F(CommandTableTest, AHeldButtonRepeatsOnlyTheCommandsThatRepeat)
{
	// The song page must make the tempo button and the order list's expand button visible; hold
	// asserts that before clicking.
	tracker().getSectionSwitcher()->switchToSubMenu(SectionSwitcher::ActiveLowerSectionPageSong);
	// Presses at the button's centre through the screen: down, three repeats, up. A failed ASSERT
	// only ends the lambda, not the test.
	const auto hold = [this](ux_int32 id) {
		UxControl* button = control(id);
		ASSERT_TRUE(button->isVisible()) << id;
		const UxPoint centre(button->getLocation().x + button->getSize().width / 2,
		                     button->getLocation().y + button->getSize().height / 2);
		UxEvent down(EventLeftButtonDown, centre);
		app.screen().raiseEvent(&down);
		for (int i = 0; i < 3; i++)
		{
			UxEvent repeat(EventLeftButtonRepeat, centre);
			app.screen().raiseEvent(&repeat);
		}
		UxEvent up(EventLeftButtonUp, centre);
		app.screen().raiseEvent(&up);
	};
	set(BPM, 100);
	hold(BUTTON_BPM_PLUS);
	// From 100 to 104: four steps over the down, three repeats and release, so the held tempo
	// button steps on its repeats.
	EXPECT_EQ(104, get(BPM));
	const bool expanded = tracker().isOrderListExpanded();
	hold(BUTTON_ORDERLIST_EXPAND);
	// NE shows the toggle took effect an odd number of times, as a single click would give.
	EXPECT_NE(expanded, tracker().isOrderListExpanded());
}

TEST_F(CommandTableTest, PlayButtonsStartAndStopThePlayer)
{
	press(BUTTON_PLAY_SONG);
	EXPECT_TRUE(player().isPlaying());
	EXPECT_FALSE(player().isPlayingPattern());
	press(BUTTON_STOP);
	EXPECT_FALSE(player().isPlaying());
	press(BUTTON_PLAY_PATTERN, true);
	EXPECT_TRUE(player().isPlayingPattern());
}

// ----- The order list.

TEST_F(TrackerDispatchTest, OrderInsertDeleteAndPatternNumberActOnTheSelectedOrder)
{
	// From orders 0 1 2 with order 1 selected: insert repeats the selected entry, next pattern
	// raises it 1 to 2 even held, two previous steps lower it to 0, and delete removes it, leaving
	// 0 1 2 with three list items.
	tracker().setOrderListIndex(1);
	press(BUTTON_ORDERLIST_INSERT);
	EXPECT_EQ((std::vector<int>{ 0, 1, 1, 2 }), orders());
	press(BUTTON_ORDERLIST_NEXT_PATTERN, true);
	EXPECT_EQ((std::vector<int>{ 0, 2, 1, 2 }), orders());
	press(BUTTON_ORDERLIST_PREVIOUS_PATTERN);
	press(BUTTON_ORDERLIST_PREVIOUS_PATTERN);
	EXPECT_EQ((std::vector<int>{ 0, 0, 1, 2 }), orders());
	press(BUTTON_ORDERLIST_DELETE);
	EXPECT_EQ((std::vector<int>{ 0, 1, 2 }), orders());
	EXPECT_EQ(3, tracker().getOrderListBox()->getNumItems());
}

TEST_F(TrackerDispatchTest, SeqAddsTheNextFreePatternAndCloneCopiesTheSelectedOne)
{
	TXMPattern& source = *document().getPattern(1, false);
	// Fills pattern 1 with varied bytes, i * 7 + 1, so a clone that copied the wrong pattern or
	// nothing fails the memcmp.
	for (qb_uint32 i = 0; i < source.dataSize(); i++)
		source.data[i] = (qb_ubyte)(i * 7 + 1);
	tracker().setOrderListIndex(1);

	// Seq inserts the next free pattern, 3, after the selected order and moves the selection and
	// the edited pattern onto it.
	press(BUTTON_ORDERLIST_SEQ);
	EXPECT_EQ((std::vector<int>{ 0, 1, 3, 2 }), orders());
	EXPECT_EQ(2, selectedOrder());
	EXPECT_EQ(3, document().getCurrentPatternIndex());

	tracker().setOrderListIndex(1);
	// Clone inserts a new pattern, 4, after order 1 and selects it; its rows and bytes equal
	// pattern 1's but live in a separate buffer.
	press(BUTTON_ORDERLIST_CLONE);
	EXPECT_EQ((std::vector<int>{ 0, 1, 4, 3, 2 }), orders());
	EXPECT_EQ(2, selectedOrder());
	const TXMPattern& clone = *document().getPattern(4, false);
	ASSERT_EQ(source.rows, clone.rows);
	ASSERT_EQ(source.dataSize(), clone.dataSize());
	EXPECT_EQ(0, std::memcmp(source.data, clone.data, source.dataSize()));
	EXPECT_NE(source.data, clone.data);
}

TEST_F(TrackerDispatchTest, AFullOrderListTakesNoMoreEntries)
{
	// Fills the order list to MAX_ORDERS and refreshes it; insert, seq and clone must then leave
	// every entry and the item count unchanged.
	document().setNumOrders(ModuleEditor::MAX_ORDERS);
	tracker().updateOrderlist(false);
	tracker().setOrderListIndex(0);
	const std::vector<int> full = orders();
	for (ux_int32 id : { BUTTON_ORDERLIST_INSERT, BUTTON_ORDERLIST_SEQ, BUTTON_ORDERLIST_CLONE })
	{
		press(id);
		EXPECT_EQ(full, orders()) << id;
	}
	EXPECT_EQ(ModuleEditor::MAX_ORDERS, tracker().getOrderListBox()->getNumItems());
}

TEST_F(TrackerDispatchTest, DeletingTheLastOrderSelectsTheNewLastOne)
{
	// Deleting order 2 of three leaves two, so the selection, current order and current pattern
	// all move back to 1.
	tracker().setOrderListIndex(2);
	press(BUTTON_ORDERLIST_DELETE);
	EXPECT_EQ(1, selectedOrder());
	EXPECT_EQ(1, document().currentOrderIndex);
	EXPECT_EQ(1, document().getCurrentPatternIndex());
}

// The song restarts at the selected order's first row.
TEST_F(TrackerDispatchTest, SelectingAnOrderWhileFollowingRestartsTheSongThere)
{
	// The song plays four driver steps from order 0 before order 2 is selected; one more step
	// shows the player restarted at order 2, row 0.
	tracker().getPlayerLogic().playSong();
	for (int i = 0; i < 4; i++)
		driver.advance();
	select(LISTBOX_ORDERLIST, 2);
	driver.advance();
	int order = -1, row = -1;
	player().getPosition(order, row);
	EXPECT_EQ(2, order);
	EXPECT_EQ(0, row);
}

TEST_F(TrackerDispatchTest, SelectingAnOrderShowsItsPattern)
{
	select(LISTBOX_ORDERLIST, 2);
	EXPECT_EQ(2, document().currentOrderIndex);
	EXPECT_EQ(2, document().getCurrentPatternIndex());
	EXPECT_EQ(64, editor().getNumRows());
	// An index past the three orders is ignored and the selection stays on 2.
	tracker().setOrderListIndex(99);
	EXPECT_EQ(2, selectedOrder());
}

// ----- Lists and values.

TEST_F(TrackerDispatchTest, SelectionsOfTheInstrumentAndSampleListsBecomeCurrent)
{
	// Index 4 of the instrument list becomes the document's current instrument 4 and the editor's
	// instrument 5, one higher; the sample list's index 3 becomes current unchanged.
	select(LISTBOX_INSTRUMENTS, 4);
	EXPECT_EQ(4, document().currentInstrumentIndex);
	EXPECT_EQ(5, editor().currentInstrument);
	select(LISTBOX_SAMPLES, 3);
	EXPECT_EQ(3, document().currentSampleIndex);
}

TEST_F(TrackerDispatchTest, InstrumentsAreAddedAndRemovedAtTheEnd)
{
	const int count = song().header.instrumentCount;
	const int items = tracker().getInstrumentListBox()->getNumItems();
	// Removing the last instrument lowers the count, a held plus adds one back, and the list's
	// item count is the same as before.
	press(BUTTON_INSTRUMENT_MINUS);
	EXPECT_EQ(count - 1, song().header.instrumentCount);
	press(BUTTON_INSTRUMENT_PLUS, true);
	EXPECT_EQ(count, song().header.instrumentCount);
	EXPECT_EQ(items, tracker().getInstrumentListBox()->getNumItems());

	// The selection on the removed instrument moves up, and notes take
	// the instrument selected now.
	tracker().getInstrumentListBox()->setSelectedIndex(count - 1, false, true);
	// With the last instrument, count - 1, selected, removing it moves the selection to count - 2
	// and notes take instrument count - 1, the editor's number being one higher.
	press(BUTTON_INSTRUMENT_MINUS);
	EXPECT_EQ(count - 2, tracker().getInstrumentListBox()->getSelectedIndex());
	EXPECT_EQ(count - 1, editor().currentInstrument);
}

TEST_F(TrackerDispatchTest, TheCaptionShowsAChangeAfterCommandsAndEditedValues)
{
	// The newest window title recorded by the device; modified checks that it ends with the
	// (modified) suffix and is longer than it.
	const auto caption = [this] { return app.device().titles().back(); };
	const auto modified = [&caption] {
		const std::string suffix = " (modified)";
		const std::string text = caption();
		return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
	};
	ASSERT_FALSE(modified());
	press(BUTTON_SPEED_PLUS, true);
	EXPECT_TRUE(modified()) << caption();

	// Clearing the flag and refreshing the title puts the caption back to unmodified before the
	// next path is tried.
	document().clearChanged();
	tracker().updateWindowTitle();
	ASSERT_FALSE(modified());
	editValue(LISTBOX_SONGTITLE, "new");
	EXPECT_TRUE(modified()) << caption();

	document().clearChanged();
	tracker().updateWindowTitle();
	// The view's content-changed event alone must refresh the caption once the document is marked
	// changed.
	document().setChanged();
	UxEvent changes(EventContentChanged);
	tracker().handleEvent(&view(), &changes);
	EXPECT_TRUE(modified()) << caption();
}

TEST_F(TrackerDispatchTest, ASampleNameBeingEditedIsCommittedBeforeTheInstrumentChanges)
{
	UxListBox& samples = *tracker().getSampleListBox();
	// Typing x at the end of sample 0's name opens an edit; a selection-changing event from the
	// instrument list must end it and mark the document changed.
	samples.setSelectedIndex(0, false, true);
	samples.placeCursorAtEnd();
	UxEvent typed = UxEvent::character('x');
	samples.dispatchEvent(&typed);
	ASSERT_TRUE(samples.isEditing());
	UxEvent changing = UxEvent::withInt(EventSelectionChanging, 1);
	tracker().handleEvent(control(LISTBOX_INSTRUMENTS), &changing);
	EXPECT_FALSE(samples.isEditing());
	EXPECT_TRUE(document().hasChanged());
}

TEST_F(TrackerDispatchTest, EditedTitleAndNamesAreCut)
{
	editValue(LISTBOX_SONGTITLE, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
	char title[ModuleEditor::TITLE_LENGTH + 1] = {};
	document().getTitle(title, ModuleEditor::TITLE_LENGTH);
	// Twenty-six letters are cut to the first twenty.
	EXPECT_STREQ("ABCDEFGHIJKLMNOPQRST", title);

	tracker().getInstrumentListBox()->setSelectedIndex(2, false, true);
	editValue(LISTBOX_INSTRUMENTS, "abcdefghijklmnopqrstuvwxyz");
	// Instrument names keep 22 characters, so the alphabet loses its last four.
	char name[23] = {};
	document().getInstrumentName(2, name, 22);
	EXPECT_STREQ("abcdefghijklmnopqrstuv", name);
	EXPECT_TRUE(document().hasChanged());
}

TEST_F(TrackerDispatchTest, MuteFlagsOfOneSideReachThePlayerAndTheOtherSide)
{
	// One byte per channel, nonzero for muted: channels 1 and 5 muted from the view reach the
	// player, the scopes and the Tracker's own record.
	std::vector<ux_uint8> flags(PatternEditorControl::MAX_CHANNELS, 0);
	flags[1] = flags[5] = 1;
	UxEvent fromView(EventValueEdited, flags.data(), (ux_uint32)flags.size());
	tracker().handleEvent(&view(), &fromView);
	ScopesControl& scopes = *tracker().getScopesControl();
	for (int c : { 0, 1, 5 })
	{
		EXPECT_EQ(flags[c] != 0, player().isChannelMuted(c)) << c;
		EXPECT_EQ(flags[c] != 0, scopes.getMuteFlags()[c] != 0) << c;
		EXPECT_EQ(flags[c] != 0, tracker().isChannelMuted(c)) << c;
	}

	flags[1] = 0;
	flags[3] = 1;
	// The same kind of event from the scopes, tagged FlagsMute, unmutes 1 and mutes 3 in the
	// player and the view.
	UxEvent fromScopes(EventValueEdited, flags.data(), (ux_uint32)flags.size(), ScopesControl::FlagsMute);
	tracker().handleEvent(&scopes, &fromScopes);
	for (int c : { 1, 3 })
	{
		EXPECT_EQ(flags[c] != 0, player().isChannelMuted(c)) << c;
		EXPECT_EQ(flags[c], view().muteChannels[c]) << c;
	}
}

TEST_F(TrackerDispatchTest, RecordFlagsFromTheScopesCoverEveryChannel)
{
	std::vector<ux_uint8> flags(PatternEditorControl::MAX_CHANNELS, 0);
	// Channel 255 is the highest index the vector must hold; it and channel 2 reach the player and
	// the view, while channel 0 stays off.
	flags[2] = flags[255] = 1;
	UxEvent event(EventValueEdited, flags.data(), (ux_uint32)flags.size(), ScopesControl::FlagsRecord);
	tracker().handleEvent(tracker().getScopesControl(), &event);
	for (int c : { 0, 2, 255 })
	{
		EXPECT_EQ(flags[c] != 0, player().isChannelRecording(c)) << c;
		EXPECT_EQ(flags[c] != 0, view().recordChannels[c] != 0) << c;
	}
}

// ----- The pattern view's notices.

enum Play
{
	// How the player runs when the notice arrives; PLAY_NAMES follows this order.
	STOPPED,
	SONG,
	PATTERN,
	ROW
};

struct NoticeCase
{
	PatternEditorControl::ControlNotifications code;
	Play play;
	bool wrap;
	int order;
	// Row set on the editor's cursor before the notice, often outside the pattern, as -1 above row
	// 0 or 64 past a 64-row pattern.
	int cursorRow;
	// The notice handler's expected return: 1 when the Tracker moved the cursor, 0 when it left
	// the notice to the view.
	int handled;
	int orderAfter;
	int rowAfter;
};

constexpr auto UP = PatternEditorControl::NotificationUpAbove;
constexpr auto DOWN = PatternEditorControl::NotificationDownBelow;
constexpr auto PAGE_UP = PatternEditorControl::NotificationPageUpAbove;
constexpr auto PAGE_DOWN = PatternEditorControl::NotificationPageDownBelow;
constexpr auto ADVANCE = PatternEditorControl::NotificationAdvancePastEnd;

// Orders 0, 1, 2 hold 16, 8 and 64 rows.
const NoticeCase NOTICES[] = {
	// Up past row 0: the first order stays, wrapping only with wrap on.
	{ UP, STOPPED, false, 0, -1, 1, 0, 0 },
	{ UP, STOPPED, true, 0, -1, 1, 0, 15 },
	{ UP, STOPPED, false, 1, -1, 1, 0, 15 },
	{ UP, STOPPED, true, 1, -1, 1, 1, 7 },
	{ UP, SONG, true, 2, -1, 1, 1, 7 },
	{ UP, SONG, false, 0, -1, 1, 0, 0 },
	{ UP, PATTERN, false, 1, -1, 1, 1, 7 },
	{ UP, ROW, true, 1, -1, 1, 0, 15 },
	// Down past the last row: the last order stays.
	{ DOWN, STOPPED, false, 2, 64, 1, 2, 63 },
	{ DOWN, STOPPED, true, 2, 64, 1, 2, 0 },
	{ DOWN, STOPPED, false, 0, 16, 1, 1, 0 },
	{ DOWN, STOPPED, true, 0, 16, 1, 0, 0 },
	{ DOWN, SONG, true, 0, 16, 1, 1, 0 },
	{ DOWN, PATTERN, false, 1, 8, 1, 1, 0 },
	{ DOWN, ROW, true, 0, 16, 1, 1, 0 },
	{ DOWN, ROW, true, 2, 64, 1, 2, 0 },
	// Pages: the view's own while stopped; the order wraps at the ends; a
	// page longer than the target pattern still lands inside it.
	{ PAGE_UP, STOPPED, false, 1, -12, 0, 1, -12 },
	{ PAGE_UP, SONG, false, 2, -12, 1, 1, 4 },
	{ PAGE_UP, SONG, true, 0, -12, 1, 2, 52 },
	{ PAGE_UP, PATTERN, false, 1, -12, 1, 1, 4 },
	{ PAGE_UP, ROW, false, 2, -12, 1, 1, 4 },
	{ PAGE_DOWN, STOPPED, true, 0, 20, 0, 0, 20 },
	{ PAGE_DOWN, SONG, false, 0, 28, 1, 1, 4 },
	{ PAGE_DOWN, SONG, false, 1, 20, 1, 2, 12 },
	{ PAGE_DOWN, SONG, false, 2, 67, 1, 0, 3 },
	{ PAGE_DOWN, PATTERN, false, 2, 67, 1, 2, 3 },
	// Advancing past the last row.
	{ ADVANCE, STOPPED, true, 0, 18, 1, 0, 2 },
	{ ADVANCE, STOPPED, false, 0, 18, 1, 1, 2 },
	{ ADVANCE, STOPPED, false, 0, 26, 1, 1, 2 },
	{ ADVANCE, SONG, false, 1, 20, 1, 2, 12 },
	{ ADVANCE, STOPPED, false, 2, 70, 1, 2, 63 },
};

const char* const PLAY_NAMES[] = { "stopped", "song", "pattern", "row" };

TEST_F(TrackerDispatchTest, NoticesMoveTheCursorAcrossOrders)
{
	for (const NoticeCase& c : NOTICES)
	{
		SCOPED_TRACE(::testing::Message() << "code " << c.code << ", " << PLAY_NAMES[c.play]
		                                  << (c.wrap ? ", wrap" : "") << ", order " << c.order << ", row "
		                                  << c.cursorRow);
		// A row play lasts while its key is held.
		tracker().getPlayerLogic().finishTraceAndRowPlay();
		// Each case starts stopped, so the play state of the previous case does not carry over.
		tracker().getPlayerLogic().stopSong();
		tracker().setOrderListIndex(c.order);
		tracker().setCursorWrapAround(c.wrap, false);
		if (c.play == SONG)
			tracker().getPlayerLogic().playSong();
		else if (c.play == PATTERN)
			tracker().getPlayerLogic().playPattern();
		else if (c.play == ROW)
			tracker().getPlayerLogic().playRow();
		// Confirms the order chosen while stopped is still selected once play has started.
		ASSERT_EQ(c.order, selectedOrder());
		// Placed where the view would leave it after moving past an edge, even outside the
		// pattern.
		editor().cursor.row = c.cursorRow;
		// Page up at -12 from order 2 while the song plays lands on row 4 of the 8-row order 1;
		// from order 0 with wrap it lands on 64 - 12 = 52 of order 2. Page down at 67 in order 2
		// gives row 67 - 64 = 3 of order 0 while the song plays but of order 2 while the pattern
		// plays. Advancing to 18 while stopped gives row 2 of order 1, or of order 0 with wrap on.
		EXPECT_EQ(c.handled, notice(c.code));
		EXPECT_EQ(c.orderAfter, selectedOrder());
		// Orders differ in length, so the row count shows the editor switched to orderAfter's
		// pattern.
		EXPECT_EQ(ROWS[c.orderAfter], editor().getNumRows());
		EXPECT_EQ(c.rowAfter, editor().cursor.row);
	}
}

// The view's own cursor keys ask the Tracker before they wrap.
TEST_F(TrackerDispatchTest, CursorUpOnTheFirstRowWhileStoppedGoesToThePreviousOrdersLastRow)
{
	// Wrap off, cursor on row 0 of order 2; the Up key dispatched to the view itself lands on the
	// last row, 7, of the 8-row order 1.
	tracker().setCursorWrapAround(false, false);
	tracker().setOrderListIndex(2);
	editor().cursor.row = 0;
	UxEvent up = UxEvent::key(EventKeyPress, VK_UP, 0, 0);
	view().dispatchEvent(&up);
	EXPECT_EQ(1, selectedOrder());
	EXPECT_EQ(7, editor().cursor.row);
}

TEST_F(TrackerDispatchTest, RefreshAndRowNoticesAreLeftToTheView)
{
	editor().cursor.row = 3;
	// Both return 0, the Tracker leaving them to the view, and the cursor stays on row 3.
	EXPECT_EQ(0, notice(PatternEditorControl::NotificationRefresh));
	EXPECT_EQ(0, notice(PatternEditorControl::NotificationRowChanged));
	EXPECT_EQ(3, editor().cursor.row);
}

TEST_F(TrackerDispatchTest, AQueuedOrderKeepsThePlayerWhereItIsWhileTheCursorMoves)
{
	tracker().setOrderListIndex(0);
	tracker().getPlayerLogic().playSong();
	// With order 2 queued, a row-changed notice for row 9 leaves the player on row 0; once the
	// queue is cleared with -1, the same notice moves it to row 9.
	player().setNextOrderToPlay(2);
	editor().cursor.row = 9;
	notice(PatternEditorControl::NotificationRowChanged);
	int order = -1, row = -1;
	player().getPosition(order, row);
	EXPECT_EQ(0, row);

	player().setNextOrderToPlay(-1);
	notice(PatternEditorControl::NotificationRowChanged);
	player().getPosition(order, row);
	EXPECT_EQ(9, row);
}
}

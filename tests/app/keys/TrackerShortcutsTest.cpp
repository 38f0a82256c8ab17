// Keys through the screen as the keyboard delivers them: what the binding
// actions change, the message boxes' Return and Escape, the two layouts'
// shortcut processing and the edit modes with the Edit buttons' look.
#include "app/support/TrackerFixture.h"

#include "editing/PatternGrid.h"

#include "app/screen/MainScreenIDs.h"
#include "app/play/PlayerLogic.h"
#include "app/play/RecorderLogic.h"
#include "app/sections/SectionDiskMenu.h"
#include "app/sections/SectionSwitcher.h"
#include "app/screen/Tracker.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"
#include "base/KeyModifiers.h"
#include "base/UxUIConfig.h"
#include "base/VirtualKeys.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace MainScreenIDs;

// Drives the Tracker through its UxScreen as the keyboard would. Keys owns a TrackerFixture,
// forces the modifiers, raises a key event and reports the key as consumed when the event's ID has
// become EventInvalid. Tests then read the result through the Tracker's editor, player, list
// boxes, settings, drawn pixels and modal control. ShortcutCase and runShortcutCases run
// table-driven scenarios for each layout, each on its own Tracker, with a set-up step before the
// key and a check after it. Most tests build a new Keys per case so that one case's boxes, modes
// or edits do not reach the next.
constexpr ux_uint32 NONE = 0;
constexpr ux_uint32 ALT = KeyModifierAlt;
constexpr ux_uint32 SHIFT = KeyModifierShift;
constexpr ux_uint32 CTRL = KeyModifierCtrl;
// Cleared after every sent event, whatever was forced.
constexpr ux_uint32 ALL = ALT | SHIFT | CTRL;

// PC scan codes of a few letter keys and the key left of 1.
constexpr ux_uint16 SCAN_Q = 16;
constexpr ux_uint16 SCAN_W = 17;
constexpr ux_uint16 SCAN_S = 31;
constexpr ux_uint16 SCAN_GRAVE = 41;

// Members are initialised in declaration order, so app exists before tracker and screen bind to
// it; the references live as long as the Keys.
struct Keys
{
	TrackerFixture app;
	Tracker& tracker;
	UxScreen& screen;

	Keys() : tracker(app.tracker()), screen(app.screen()) {}

	// True when the event was consumed.
	bool press(ux_uint16 key, ux_uint32 modifiers = NONE, ux_uint16 scanCode = 0, ux_uint16 character = 0)
	{
		return send(EventKeyPress, key, modifiers, scanCode, character);
	}

	bool release(ux_uint16 key, ux_uint32 modifiers = NONE, ux_uint16 scanCode = 0)
	{
		return send(EventKeyRelease, key, modifiers, scanCode, 0);
	}

	// Dereferenced without null checks.
	PatternEditor& editor() { return *tracker.getPatternEditor(); }
	PlayerController& player() { return *tracker.getPlayerController(); }
	// Takes the channel first, but the pattern's cell takes the row first, so the arguments are
	// swapped on the way.
	std::string cell(ux_int32 channel, ux_int32 row)
	{
		return formatCell(editor().getPattern()->cell(row, channel));
	}
	// -1 when no modal control is up, otherwise that control's ID. For boxes opened by box() the
	// ID is MESSAGEBOX_NOTICE, whatever the button type.
	ux_int32 modalId() const
	{
		UxControl* modal = screen.getModalControl();
		return modal ? modal->getID() : -1;
	}
	void box(ux_int32 type) { tracker.showMessageBox(Tracker::MESSAGEBOX_NOTICE, "Box", type, false); }
	// The song title with the edit cursor, as a click into it leaves it.
	void editTitle()
	{
		UxListBox* title = static_cast<UxListBox*>(
			static_cast<UxContainer*>(screen.getControlByID(CONTAINER_TITLEAREA))->getControlByID(LISTBOX_SONGTITLE));
		screen.setFocus(title, false);
		title->placeCursorAtEnd();
		// A failed ASSERT here only returns from this helper; the calling test goes on.
		ASSERT_TRUE(tracker.isActiveEditing());
	}
	ux_int32 playRow()
	{
		// getPosition fills both through references; only the row is returned.
		int order = 0, row = 0;
		player().getPosition(order, row);
		return row;
	}

private:
	bool send(EEventDescriptor id, ux_uint16 key, ux_uint32 modifiers, ux_uint16 scanCode, ux_uint16 character)
	{
		// Forced only for the span of raiseEvent, so code that reads the modifier state during
		// dispatch sees them.
		setForceKeyModifier(modifiers);
		UxEvent event = UxEvent::key(id, key, scanCode, character);
		screen.raiseEvent(&event);
		clearForceKeyModifier(ALL);
		// Consumption is read from the event itself: a handler that takes the key sets its ID to
		// EventInvalid.
		return event.getID() == EventInvalid;
	}
};

// Both IDs must name a container and a static text inside it; neither cast is checked.
std::string staticText(UxScreen& screen, ux_int32 containerId, ux_int32 id)
{
	UxContainer* container = static_cast<UxContainer*>(screen.getControlByID(containerId));
	return static_cast<UxStaticText*>(container->getControlByID(id))->getText().getStrBuffer();
}

// Returns whatever the container holds under BUTTON_RECORD, possibly null, which the edit-mode
// test skips.
UxButton* recordButton(UxScreen& screen, ux_int32 containerId)
{
	UxContainer* container = static_cast<UxContainer*>(screen.getControlByID(containerId));
	return static_cast<UxButton*>(container->getControlByID(BUTTON_RECORD));
}

// Whether any pixel of the control's face shows the colour.
bool showsColour(const TrackerFixture& app, const UxControl& control, const UxColor& colour)
{
	// Scans the control's rectangle row by row in the device's raw pixels, comparing each with the
	// colour packed the device's way. It stops at the first hit and returns false for an empty
	// size.
	const UxPoint at = control.getLocation();
	const UxSize size = control.getSize();
	const ux_uint32 wanted = const_cast<TrackerFixture&>(app).device().pack(colour);
	for (ux_int32 y = at.y; y < at.y + size.height; y++)
	{
		for (ux_int32 x = at.x; x < at.x + size.width; x++)
		{
			if (const_cast<TrackerFixture&>(app).device().rawPixel(x, y) == wanted)
				return true;
		}
	}
	return false;
}
}

// ----- Action effects.

TEST(TrackerKeyActions, OctaveKeysSetTheEditorsOctaveAndItsDisplay)
{
	Keys k;
	// '0' + octave gives the digit keys '1' to '8'. The display's text after its first character
	// holds the octave minus one, so octave 3 must read "2".
	for (ux_uint16 octave = 1; octave <= 8; octave++)
	{
		EXPECT_TRUE(k.press((ux_uint16)('0' + octave), CTRL | SHIFT));
		EXPECT_EQ(octave, k.editor().currentOctave);
		EXPECT_EQ(std::to_string(octave - 1), staticText(k.screen, CONTAINER_SPEED, STATICTEXT_OCTAVE).substr(1));
	}
}

TEST(TrackerKeyActions, QuarterKeysPlayFromTheirRow)
{
	struct Case
	{
		ux_int32 rows;
		ux_uint16 key;
		ux_int32 row;
	};
	// The expected row is the pattern length divided by four, rounded down, times one, two or
	// three. A 64-row pattern starts at 16, 32 or 48. Six rows give a quarter of 1, so 1, 2 and 3,
	// rather than 1, 3 and 4.
	const Case cases[] = {
		{ 64, VK_F10, 16 }, { 64, VK_F11, 32 }, { 64, VK_F12, 48 }, { 6, VK_F10, 1 }, { 6, VK_F11, 2 }, { 6, VK_F12, 3 },
	};
	Keys k;
	for (const Case& c : cases)
	{
		// One Keys serves every case: the pattern is resized first, and Escape, which stops in the
		// own layout, ends each play.
		k.editor().resizePattern(c.rows, false);
		EXPECT_TRUE(k.press(c.key, SHIFT));
		EXPECT_TRUE(k.player().isPlayingPattern()) << c.rows << " rows, key " << c.key;
		EXPECT_EQ(c.row, k.playRow()) << c.rows << " rows, key " << c.key;
		EXPECT_TRUE(k.press(VK_ESCAPE));
		EXPECT_FALSE(k.player().isPlaying());
	}
}

TEST(TrackerKeyActions, QuitKeysAskTheQuitQuestion)
{
	struct Case
	{
		EditModes mode;
		ux_uint16 key;
		ux_uint32 modifiers;
	};
	const Case cases[] = {
		{ EditModeDefault, 'Q', CTRL }, { EditModeDefault, VK_F4, ALT }, { EditModeFastTracker2, VK_ESCAPE, NONE },
	};
	for (const Case& c : cases)
	{
		// A new Tracker per case, because the quit box stays open once asked.
		Keys k;
		k.tracker.switchEditMode(c.mode);
		EXPECT_TRUE(k.press(c.key, c.modifiers));
		EXPECT_EQ(Tracker::MESSAGEBOX_QUIT, k.modalId()) << c.key;
	}
}

// With a box open the panel, transpose and file keys are taken and change
// nothing.
TEST(TrackerKeyActions, ModalGuardedActionsWaitForTheBox)
{
	Keys k;
	setGrid(*k.editor().getPattern(), { "C-4 01 .. ..." });
	k.box(Tracker::MessageBox_OK);
	SectionSwitcher& switcher = *k.tracker.getSectionSwitcher();
	const struct
	{
		ux_uint16 key;
		ux_uint32 modifiers;
	} keys[] = { { 'I', CTRL | ALT }, { 'S', CTRL | ALT }, { 'C', CTRL | ALT }, { 'D', CTRL | ALT },
		         { 'X', CTRL | ALT }, { VK_F2, SHIFT },    { VK_F2, CTRL },    { 'T', CTRL | SHIFT } };
	for (const auto& key : keys)
	{
		// The press result is not checked; only what changed is.
		k.press(key.key, key.modifiers);
		EXPECT_EQ(SectionSwitcher::ActiveBottomSectionNone, switcher.getBottomSection()) << key.key;
		EXPECT_EQ(nullptr, switcher.getCurrentUpperSection()) << key.key;
		EXPECT_EQ("C-4 01 .. ...", k.cell(0, 0)) << key.key;
	}
	// No settings copy means the settings key did nothing.
	EXPECT_EQ(nullptr, k.tracker.getSettingsDatabaseCopy());
	// The box opened above is still the modal control.
	EXPECT_EQ(Tracker::MESSAGEBOX_NOTICE, k.modalId());
}

// The title being edited: the play keys' actions do nothing and the keys
// go on to the field.
TEST(TrackerKeyActions, PlayKeysLeaveAnEditedFieldAlone)
{
	Keys k;
	const struct
	{
		ux_uint16 key;
		ux_uint32 modifiers;
	} keys[] = { { VK_RETURN, NONE }, { VK_RETURN, CTRL }, { VK_RETURN, SHIFT }, { VK_F10, SHIFT },
		         { VK_SPACE, SHIFT }, { VK_SPACE, ALT } };
	// Return ends the edit: each key finds the title edited anew.
	for (const auto& key : keys)
	{
		k.editTitle();
		// Not consumed: the key is passed on to the field, and nothing plays.
		EXPECT_FALSE(k.press(key.key, key.modifiers)) << key.key;
		EXPECT_FALSE(k.player().isPlaying()) << key.key;
	}
}

TEST(TrackerKeyActions, SettingsKeyStoresTheLiveStateAndKeepsACopy)
{
	Keys k;
	k.tracker.setFollowSong(false, false);
	k.tracker.setCursorWrapAround(false, false);
	k.tracker.setProspectiveMode(true, false);
	k.tracker.getModuleEditor()->getModule()->header.frequencyTable = 1;
	EXPECT_TRUE(k.press('C', CTRL | ALT));
	TrackerSettingsDatabase& settings = *k.tracker.getSettingsDatabase();
	// Each stored value must reflect the state set above.
	for (const auto& expected : { std::make_pair("FREQTAB", "1"), std::make_pair("PROSPECTIVE", "1"),
	                              std::make_pair("WRAPAROUND", "0"), std::make_pair("FOLLOWSONG", "0") })
	{
		ASSERT_TRUE(settings.hasKey(expected.first)) << expected.first;
		EXPECT_STREQ(expected.second, settings.restore(expected.first)->getStringValue().getStrBuffer())
			<< expected.first;
	}
	// The key also keeps a copy of the database and makes the settings section the upper section.
	ASSERT_NE(nullptr, k.tracker.getSettingsDatabaseCopy());
	EXPECT_TRUE(k.tracker.getSettingsDatabaseCopy()->hasKey("FREQTAB"));
	EXPECT_EQ((SectionAbstract*)k.tracker.getSectionSettings(),
	          k.tracker.getSectionSwitcher()->getCurrentUpperSection());
}

TEST(TrackerKeyActions, TogglesFlipTheirState)
{
	Keys k;
	Tracker& t = k.tracker;
	const struct
	{
		ux_uint16 key;
		std::function<bool()> state;
	} toggles[] = {
		{ 'F', [&] { return t.getFollowSong(); } },
		{ 'P', [&] { return t.getProspectiveMode(); } },
		{ 'W', [&] { return t.getCursorWrapAround(); } },
		{ 'L', [&] { return t.getPlayerLogic().getLiveSwitch(); } },
	};
	for (const auto& toggle : toggles)
	{
		// Each toggle is pressed twice: the first flips it and the second restores it, so the
		// check holds whatever the start value.
		const bool before = toggle.state();
		EXPECT_TRUE(k.press(toggle.key, CTRL));
		EXPECT_NE(before, toggle.state()) << toggle.key;
		EXPECT_TRUE(k.press(toggle.key, CTRL));
		EXPECT_EQ(before, toggle.state()) << toggle.key;
	}
	// The scopes key is taken and changes nothing.
	const std::vector<std::string> before = formatGrid(*k.editor().getPattern());
	EXPECT_TRUE(k.press('Z', CTRL | ALT));
	EXPECT_EQ(before, formatGrid(*k.editor().getPattern()));
}

TEST(TrackerKeyActions, TransposesByTrackPatternAndBlockForAllOrTheCurrentInstrument)
{
	struct Case
	{
		const char* what;
		ux_uint16 key;
		ux_uint32 modifiers;
		std::vector<std::string> expected;
	};
	const std::vector<std::string> grid = {
		"C-4 01 .. ... | D-4 02 .. ...",
		"E-4 02 .. ... | F-4 01 .. ...",
	};
	// Instrument 2 is selected, and the block is the single cell F-4 01. So "instrument 2, block
	// down" changes nothing, while "instrument 2, pattern up" raises only D-4 02 and E-4 02 by a
	// semitone. The track keys change the first channel only.
	const Case cases[] = {
		{ "all, track up", VK_F2, SHIFT, { "C#4 01 .. ... | D-4 02 .. ...", "F-4 02 .. ... | F-4 01 .. ..." } },
		{ "all, pattern down", VK_F1, CTRL, { "B-3 01 .. ... | C#4 02 .. ...", "D#4 02 .. ... | E-4 01 .. ..." } },
		{ "all, block up", VK_F2, ALT, { "C-4 01 .. ... | D-4 02 .. ...", "E-4 02 .. ... | F#4 01 .. ..." } },
		{ "instrument 2, track down", VK_F7, SHIFT, { "C-4 01 .. ... | D-4 02 .. ...", "D#4 02 .. ... | F-4 01 .. ..." } },
		{ "instrument 2, pattern up", VK_F8, CTRL, { "C-4 01 .. ... | D#4 02 .. ...", "F-4 02 .. ... | F-4 01 .. ..." } },
		{ "instrument 2, block down", VK_F7, ALT, { "C-4 01 .. ... | D-4 02 .. ...", "E-4 02 .. ... | F-4 01 .. ..." } },
	};
	for (const Case& c : cases)
	{
		// A new Tracker per case, so transposes do not accumulate.
		Keys k;
		setGrid(*k.editor().getPattern(), grid);
		k.tracker.getInstrumentListBox()->setSelectedIndex(1, false, false);
		// The block is the second row of channel 1.
		k.editor().selection.start = { 1, 1, 0 };
		k.editor().selection.end = { 1, 1, PatternEditorTools::INNER_LAST };
		EXPECT_TRUE(k.press(c.key, c.modifiers)) << c.what;
		const std::vector<std::string> rows = formatGrid(*k.editor().getPattern());
		for (size_t row = 0; row < c.expected.size(); row++)
			EXPECT_EQ(0u, rows[row].find(c.expected[row])) << c.what << ": " << rows[row];
	}
}

TEST(TrackerKeyActions, NextAndPreviousPatternStopAtTheBounds)
{
	Keys k;
	k.tracker.switchEditMode(EditModeFastTracker2);
	ModuleEditor& document = *k.tracker.getModuleEditor();
	// 254 steps to 255 and then stays; 1 steps to 0 and then stays.
	document.setCurrentPatternIndex(254);
	EXPECT_TRUE(k.press(VK_RIGHT, CTRL));
	EXPECT_EQ(255, document.getCurrentPatternIndex());
	EXPECT_TRUE(k.press(VK_RIGHT, CTRL));
	EXPECT_EQ(255, document.getCurrentPatternIndex());
	document.setCurrentPatternIndex(1);
	EXPECT_TRUE(k.press(VK_LEFT, CTRL));
	EXPECT_EQ(0, document.getCurrentPatternIndex());
	EXPECT_TRUE(k.press(VK_LEFT, CTRL));
	EXPECT_EQ(0, document.getCurrentPatternIndex());
	k.box(Tracker::MessageBox_OK);
	// Called directly with a box open, the action still leaves index 0, so the guard sits in the
	// action itself, not only in key routing.
	k.tracker.eventKeyDownBinding_NextPattern();
	EXPECT_EQ(0, document.getCurrentPatternIndex());
}

// ----- Message boxes.

TEST(TrackerShortcuts, MessageBoxesAnswerReturnAndEscape)
{
	struct Case
	{
		const char* what;
		ux_int32 type;
		ux_uint16 key;
		ux_uint32 modifiers;
		bool closes;
	};
	// Return closes an Okay box even with modifiers, but Escape does not. Escape closes both
	// question boxes, and Return closes the three-button one.
	const Case cases[] = {
		{ "Okay: Return", Tracker::MessageBox_OK, VK_RETURN, NONE, true },
		{ "Okay: Return with modifiers", Tracker::MessageBox_OK, VK_RETURN, CTRL | SHIFT, true },
		{ "Okay: Escape finds no button", Tracker::MessageBox_OK, VK_ESCAPE, NONE, false },
		{ "Yes/No: Escape", Tracker::MessageBox_YESNO, VK_ESCAPE, NONE, true },
		{ "Yes/No/Cancel: Escape", Tracker::MessageBox_YESNOCANCEL, VK_ESCAPE, NONE, true },
		{ "Yes/No/Cancel: Return", Tracker::MessageBox_YESNOCANCEL, VK_RETURN, NONE, true },
	};
	for (const Case& c : cases)
	{
		Keys k;
		k.box(c.type);
		k.press(c.key, c.modifiers);
		EXPECT_EQ(c.closes ? -1 : Tracker::MESSAGEBOX_NOTICE, k.modalId()) << c.what;
		// Return must not reach the play binding.
		EXPECT_FALSE(k.player().isPlaying()) << c.what;
	}
}

// A box holding a list being edited leaves Return and Escape to the list.
TEST(TrackerShortcuts, ABoxWithAnEditedListKeepsItsKeys)
{
	Keys k;
	k.box(Tracker::MessageBox_YESNO);
	UxContainer* box = static_cast<UxContainer*>(k.screen.getModalControl());
	// Built inside the box with ID 100 and given an item, with its cursor placed so that it counts
	// as being edited.
	UxListBox* field = new UxListBox(100, &k.screen, nullptr, UxPoint(box->getLocation().x + 10, box->getLocation().y + 20), UxSize(60, 12),
	                                 true, true, false, false);
	box->addControl(field);
	field->addItem("1.00");
	field->placeCursorAtEnd();
	for (ux_uint16 key : { VK_RETURN, VK_ESCAPE })
	{
		// Raised straight at processMessageBoxShortcuts, bypassing the screen.
		UxEvent event = UxEvent::key(EventKeyPress, key, 0, 0);
		// It reports true, yet leaves the event unconsumed and the box open.
		EXPECT_TRUE(k.tracker.processMessageBoxShortcuts(&event));
		EXPECT_EQ(EventKeyPress, event.getID()) << "never consumed";
		EXPECT_EQ(Tracker::MESSAGEBOX_NOTICE, k.modalId());
	}
}

// A scenario of the shortcut tables: the state set up, a key pressed with
// its modifiers, whether processing consumed it, and what it did.
struct ShortcutCase
{
	const char* what;
	std::function<void(Keys&)> setUp;
	ux_uint16 key;
	ux_uint32 modifiers;
	// Non-zero marks a letter key, which the own layout releases again.
	ux_uint16 scanCode;
	// The expected result of press.
	bool consumed;
	std::function<void(Keys&)> check;
};

// Each case on a fresh Tracker (switched to the edit mode unless it is the
// default); a letter (a key with a scan code) is released again where the
// layout is typed that way.
template <size_t N>
void runShortcutCases(const ShortcutCase (&cases)[N], EditModes mode, bool releaseLetters)
{
	for (const ShortcutCase& c : cases)
	{
		Keys k;
		if (mode != EditModeDefault)
			k.tracker.switchEditMode(mode);
		c.setUp(k);
		const bool consumed = k.press(c.key, c.modifiers, c.scanCode, 0);
		if (releaseLetters && c.scanCode)
			k.release(c.key, NONE, c.scanCode);
		EXPECT_EQ(c.consumed, consumed) << c.what;
		// The trace is added after the consumption check, which names the case itself, so it
		// covers only the failures inside check.
		SCOPED_TRACE(c.what);
		c.check(k);
	}
}

// ----- The system's own layout.

TEST(TrackerShortcuts, OwnLayoutScenarios)
{
	using Case = ShortcutCase;
	auto focusList = [](Keys& k) { k.screen.setFocus(k.tracker.getInstrumentListBox(), false); };
	auto focusView = [](Keys& k) { k.screen.setFocus(k.tracker.getPatternEditorControl(), false); };
	// F5 is not consumed, yet sets octave 5 in both focus states. A letter plays its note without
	// writing unless the view has the focus. Space moves the focus between the view and the
	// instrument list.
	const Case cases[] = {
		{ "F5 reaches an unfocused view", focusList, VK_F5, NONE, 0, false,
		  [](Keys& k) { EXPECT_EQ(5, k.editor().currentOctave); } },
		{ "F5 with the view focused goes through the focus", focusView, VK_F5, NONE, 0, false,
		  [](Keys& k) { EXPECT_EQ(5, k.editor().currentOctave); } },
		{ "Ctrl+Shift+Alt+S runs nothing", focusList, 'S', CTRL | SHIFT | ALT, SCAN_S, false,
		  [](Keys& k) {
			  EXPECT_EQ(-1, k.modalId());
			  EXPECT_EQ(nullptr, k.tracker.getSectionSwitcher()->getCurrentUpperSection());
		  } },
		{ "a letter plays its note", focusList, 'Q', NONE, SCAN_Q, false,
		  [](Keys& k) { EXPECT_EQ("... .. .. ...", k.cell(0, 0)); } },
		{ "a letter in the focused view writes its note", focusView, 'Q', NONE, SCAN_Q, false,
		  [](Keys& k) { EXPECT_EQ(0u, k.cell(0, 0).find("C-")); } },
		{ "Escape stops", focusList, VK_ESCAPE, NONE, 0, true, [](Keys& k) { EXPECT_FALSE(k.player().isPlaying()); } },
		{ "Space gives the view the focus", focusList, VK_SPACE, NONE, 0, true,
		  [](Keys& k) { EXPECT_TRUE(k.screen.hasFocus(k.tracker.getPatternEditorControl())); } },
		{ "Space again gives the instrument list the focus", focusView, VK_SPACE, NONE, 0, true,
		  [](Keys& k) { EXPECT_TRUE(k.screen.hasFocus(k.tracker.getInstrumentListBox())); } },
		{ "Return plays the song", focusList, VK_RETURN, NONE, 0, true,
		  [](Keys& k) { EXPECT_TRUE(k.player().isPlaying()); } },
	};
	// Letters are released again in the own layout.
	runShortcutCases(cases, EditModeDefault, true);
}

// ----- The Fasttracker II layout.

TEST(TrackerShortcuts, FastTrackerLayoutScenarios)
{
	using Case = ShortcutCase;
	auto focusView = [](Keys& k) { k.screen.setFocus(k.tracker.getPatternEditorControl(), false); };
	// Focuses the view and switches editing on by calling the binding directly.
	auto editing = [](Keys& k) {
		k.screen.setFocus(k.tracker.getPatternEditorControl(), false);
		k.tracker.eventKeyDownBinding_ToggleFT2Edit();
	};
	auto nothing = [](Keys&) {};
	auto boxOpen = [](Keys& k) { k.box(Tracker::MessageBox_OK); };
	auto twoInstrumentsSelectedFirst = [](Keys& k) { k.tracker.getInstrumentListBox()->setSelectedIndex(0, false, false); };
	// Here a note key is consumed whether or not editing is on, and a box open makes Alt+W and
	// Space unconsumed and inert.
	const Case cases[] = {
		{ "a note key with editing off plays and writes nothing", focusView, 'Q', NONE, SCAN_Q, true,
		  [](Keys& k) { EXPECT_EQ("... .. .. ...", k.cell(0, 0)); } },
		{ "a note key with editing on writes", editing, 'Q', NONE, SCAN_Q, true,
		  [](Keys& k) { EXPECT_EQ(0u, k.cell(0, 0).find("C-")); } },
		{ "Alt+W moves the cursor to channel 2", nothing, 'W', ALT, SCAN_W, true,
		  [](Keys& k) { EXPECT_EQ(1, k.editor().cursor.channel); } },
		{ "Alt+W waits for the box", boxOpen, 'W', ALT, SCAN_W, false,
		  [](Keys& k) { EXPECT_EQ(0, k.editor().cursor.channel); } },
		{ "the key left of 1 raises the row step", nothing, '`', NONE, SCAN_GRAVE, true,
		  [](Keys& k) { EXPECT_EQ(2, k.tracker.getPatternEditorControl()->rowAdd); } },
		{ "Shift with it lowers the row step", nothing, '`', SHIFT, SCAN_GRAVE, true,
		  [](Keys& k) { EXPECT_EQ(0, k.tracker.getPatternEditorControl()->rowAdd); } },
		{ "Space while stopped switches editing on", nothing, VK_SPACE, NONE, 0, true,
		  [](Keys& k) { EXPECT_TRUE(k.tracker.getRecorderLogic().recordMode); } },
		{ "Space with a box open does nothing", boxOpen, VK_SPACE, NONE, 0, false,
		  [](Keys& k) { EXPECT_FALSE(k.tracker.getRecorderLogic().recordMode); } },
		{ "Space while playing only stops", [](Keys& k) { k.press(VK_RETURN); }, VK_SPACE, NONE, 0, true,
		  [](Keys& k) {
			  EXPECT_FALSE(k.player().isPlaying());
			  EXPECT_FALSE(k.tracker.getRecorderLogic().recordMode);
		  } },
		{ "Down moves the cursor", nothing, VK_DOWN, NONE, 0, true,
		  [](Keys& k) { EXPECT_EQ(1, k.editor().cursor.row); } },
		{ "Shift+Down selects the next instrument", twoInstrumentsSelectedFirst, VK_DOWN, SHIFT, 0, true,
		  [](Keys& k) { EXPECT_EQ(1, k.tracker.getInstrumentListBox()->getSelectedIndex()); } },
		{ "Ctrl+Shift+Down selects the next sample", nothing, VK_DOWN, CTRL | SHIFT, 0, true,
		  [](Keys& k) { EXPECT_EQ(1, k.tracker.getSampleListBox()->getSelectedIndex()); } },
		{ "Shift+Right on the last order does not wrap", nothing, VK_RIGHT, SHIFT, 0, true,
		  [](Keys& k) { EXPECT_EQ(0, k.tracker.getOrderListBoxIndex()); } },
		{ "Ctrl+Right goes to the next pattern", nothing, VK_RIGHT, CTRL, 0, true,
		  [](Keys& k) { EXPECT_EQ(1, k.tracker.getModuleEditor()->getCurrentPatternIndex()); } },
		{ "right Ctrl plays the song with any modifiers", nothing, VK_RCONTROL, SHIFT | ALT, 0, true,
		  [](Keys& k) { EXPECT_TRUE(k.player().isPlaying()); } },
		{ "Escape asks to quit", nothing, VK_ESCAPE, NONE, 0, true,
		  [](Keys& k) { EXPECT_EQ(Tracker::MESSAGEBOX_QUIT, k.modalId()); } },
		{ "Ctrl+Alt+Z goes to the view", nothing, 'Z', CTRL | ALT, 0, true, nothing },
		{ "Shift+M goes to the view", nothing, 'M', SHIFT, 0, true, nothing },
		{ "Shift+F3 goes to the view", nothing, VK_F3, SHIFT, 0, true, nothing },
		{ "F5 chooses the octave through the own layout", nothing, VK_F5, NONE, 0, false,
		  [](Keys& k) { EXPECT_EQ(5, k.editor().currentOctave); } },
		{ "nothing while the title is edited", [](Keys& k) { k.editTitle(); }, VK_ESCAPE, NONE, 0, false,
		  [](Keys& k) { EXPECT_EQ(-1, k.modalId()); } },
	};
	// Letters are not released in this layout.
	runShortcutCases(cases, EditModeFastTracker2, false);
}

// ----- Edit modes.

TEST(TrackerEditModes, FastTrackerLayoutStartsWithEditingOffAndSpaceTogglesTheLook)
{
	Keys k;
	k.tracker.switchEditMode(EditModeFastTracker2);
	EXPECT_EQ(k.tracker.getKeyBindingsFT2Mode(), k.tracker.getCurrentKeyBindings());
	EXPECT_FALSE(k.tracker.getRecorderLogic().recordMode);
	// Compared by address with each button's text colour, so a button must hold the
	// configuration's own colour object.
	UxColor& off = UxUIConfig::getInstance()->getColor(UxUIConfig::ColorDefaultButtonText);
	UxButton* shownButton = nullptr;
	for (ux_int32 container : { CONTAINER_MAINOPTIONS, CONTAINER_LISTBUTTONS, CONTAINER_JAM })
	{
		UxButton* button = recordButton(k.screen, container);
		// A container without a record button is skipped.
		if (!button)
			continue;
		EXPECT_EQ(&off, button->getTextColor()) << container;
		// The last record button visible in a visible container is the one whose pixels are
		// checked later.
		if (button->isVisible() && k.screen.getControlByID(container)->isVisible())
			shownButton = button;
	}
	EXPECT_FALSE(k.tracker.getSectionDiskMenu()->getFileBrowserShowFocus());
	EXPECT_FALSE(k.tracker.getSectionDiskMenu()->getCycleFilenames());

	ASSERT_NE(nullptr, shownButton);
	UxButton& shown = *shownButton;
	EXPECT_TRUE(k.press(VK_SPACE));
	EXPECT_TRUE(k.tracker.getRecorderLogic().recordMode);
	// The drawn button must show the record colour after the first Space, and after the second
	// must show only the default colour.
	EXPECT_TRUE(showsColour(k.app, shown, TrackerConfig::colorRecordModeButtonText));
	EXPECT_TRUE(k.press(VK_SPACE));
	EXPECT_FALSE(k.tracker.getRecorderLogic().recordMode);
	EXPECT_FALSE(showsColour(k.app, shown, TrackerConfig::colorRecordModeButtonText));
	EXPECT_TRUE(showsColour(k.app, shown, off));
}

TEST(TrackerEditModes, OwnLayoutFocusesTheInstrumentList)
{
	Keys k;
	k.tracker.switchEditMode(EditModeFastTracker2);
	k.screen.setFocus(k.tracker.getPatternEditorControl(), false);
	// Switching back moves the focus from the view to the instrument list.
	k.tracker.switchEditMode(EditModeDefault);
	EXPECT_EQ(k.tracker.getKeyBindingsOwnMode(), k.tracker.getCurrentKeyBindings());
	EXPECT_TRUE(k.screen.hasFocus(k.tracker.getInstrumentListBox()));
	EXPECT_TRUE(k.tracker.getSectionDiskMenu()->getFileBrowserShowFocus());
}

// ----- Stepping.

TEST(TrackerShortcuts, OrderSteppingWrapsOnlyWhenAsked)
{
	Keys k;
	ModuleEditor& document = *k.tracker.getModuleEditor();
	// Two increases give three orders, 0 to 2.
	document.increaseSongLength();
	document.increaseSongLength();
	// The order list is refreshed before the index is set on it.
	k.tracker.updateOrderlist(false);
	k.tracker.setOrderListIndex(2);
	// Without wrapping, the ends hold. With wrapping, next from 2 gives 0 and previous from 0
	// gives 2.
	k.tracker.selectNextOrder(false);
	EXPECT_EQ(2, k.tracker.getOrderListBoxIndex());
	k.tracker.selectNextOrder(true);
	EXPECT_EQ(0, k.tracker.getOrderListBoxIndex());
	k.tracker.selectPreviousOrder(false);
	EXPECT_EQ(0, k.tracker.getOrderListBoxIndex());
	k.tracker.selectPreviousOrder(true);
	EXPECT_EQ(2, k.tracker.getOrderListBoxIndex());
	k.tracker.selectPreviousOrder(false);
	EXPECT_EQ(1, k.tracker.getOrderListBoxIndex());
}

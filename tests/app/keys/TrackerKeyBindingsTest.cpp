// The Tracker's two key-binding tables, typed row by row, and the lookup
// that runs them under the modifiers held: every key of either table with
// every modifier combination.
#include "app/support/TrackerFixture.h"

#include "app/screen/Tracker.h"
#include "base/KeyModifiers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// Checks the Tracker's own and Fasttracker II key-binding tables against row lists kept here. Each
// Row gives a key, a modifier mask and the handler member it must hold, and LAYOUTS pairs each
// list with the Tracker getter for its table. The first test compares the tables entry by entry in
// order. The second forces every modifier combination for every listed key and checks
// executeBinding and find against firstMatch. The third pins a few lookups by action name. A mask
// of ANY matches whatever modifiers are held; every other mask must equal them exactly.
typedef Tracker::KeyBindingHandler Handler;

constexpr ux_uint32 NONE = 0;
constexpr ux_uint32 ALT = KeyModifierAlt;
constexpr ux_uint32 SHIFT = KeyModifierShift;
constexpr ux_uint32 CTRL = KeyModifierCtrl;
// No forced combination in the sweep ever equals this value. firstMatch treats it as matching any
// modifiers, and the sweep expects the Tracker's lookup to do the same.
constexpr ux_uint32 ANY = 0xFFFF;

// One expected table entry, in the order the table must hold it.
struct Row
{
	ux_uint16 key;
	// Either the exact modifier set that must be held, or ANY.
	ux_uint32 mask;
	Handler handler;
	// The handler's name, used only in failure messages.
	const char* action;
};

// Pastes the action onto eventKeyDownBinding_ to take the member pointer, and stringizes it for
// messages, so a misspelt action fails to compile.
#define ROW(key, mask, action) { key, mask, &Tracker::eventKeyDownBinding_##action, #action }

// Order matters: the tables are compared index by index, and a lookup takes the first match.
// Several keys appear with different masks, such as 13 with none, Ctrl or Shift, or 32 with none,
// Shift or Alt, and only the exact mask picks one. The sixteen keys from 96 to 111 all lead to
// InvokeQuickChooseInstrument.
const std::vector<Row> OWN_MODE = {
	ROW(84, CTRL | SHIFT, OpenTab),
	ROW(87, CTRL | SHIFT, CloseTab),
	ROW(37, CTRL | SHIFT, SwitchToPreviousTab),
	ROW(39, CTRL | SHIFT, SwitchToNextTab),
	ROW(49, CTRL | SHIFT, SelectOctave1),
	ROW(50, CTRL | SHIFT, SelectOctave2),
	ROW(51, CTRL | SHIFT, SelectOctave3),
	ROW(52, CTRL | SHIFT, SelectOctave4),
	ROW(53, CTRL | SHIFT, SelectOctave5),
	ROW(54, CTRL | SHIFT, SelectOctave6),
	ROW(55, CTRL | SHIFT, SelectOctave7),
	ROW(56, CTRL | SHIFT, SelectOctave8),
	ROW(13, NONE, PlaySong),
	ROW(13, CTRL, PlayPattern),
	ROW(13, SHIFT, PlayPosition),
	ROW(120, SHIFT, PlayPattern),
	ROW(121, SHIFT, PlayPatternFromFIRSTQUARTER),
	ROW(122, SHIFT, PlayPatternFromSECONDQUARTER),
	ROW(123, SHIFT, PlayPatternFromTHIRDQUARTER),
	ROW(32, SHIFT, PlayRow),
	ROW(32, ALT, PlayTrace),
	ROW(27, NONE, Stop),
	ROW(32, NONE, Edit),
	ROW(85, SHIFT, UnmuteAll),
	ROW(115, ALT, ExitApplication),
	ROW(81, CTRL, ExitApplication),
	ROW(79, CTRL, Open),
	ROW(83, CTRL, Save),
	ROW(83, CTRL | SHIFT, SaveAs),
	ROW(88, CTRL | ALT, InvokeMainScreen),
	ROW(73, CTRL | ALT, InvokeSectionInstruments),
	ROW(83, CTRL | ALT, InvokeSectionSamples),
	ROW(67, CTRL | ALT, InvokeSectionSettings),
	ROW(65, CTRL | ALT, InvokeSectionAdvancedEdit),
	ROW(68, CTRL | ALT, InvokeSectionDiskMenu),
	ROW(84, CTRL | ALT, InvokeSectionTranspose),
	ROW(82, CTRL | ALT, InvokeSectionHDRecorder),
	ROW(79, CTRL | ALT, InvokeSectionQuickOptions),
	ROW(90, CTRL | ALT, ToggleScopes),
	ROW(70, CTRL, ToggleFollowSong),
	ROW(80, CTRL, ToggleProspectiveMode),
	ROW(87, CTRL, ToggleCursorWrapAround),
	ROW(76, CTRL, ToggleLiveSwitch),
	ROW(112, SHIFT, TransposeAllInsTrackDown),
	ROW(113, SHIFT, TransposeAllInsTrackUp),
	ROW(112, CTRL, TransposeAllInsPatternDown),
	ROW(113, CTRL, TransposeAllInsPatternUp),
	ROW(112, ALT, TransposeAllInsBlockDown),
	ROW(113, ALT, TransposeAllInsBlockUp),
	ROW(118, SHIFT, TransposeCurInsTrackDown),
	ROW(119, SHIFT, TransposeCurInsTrackUp),
	ROW(118, CTRL, TransposeCurInsPatternDown),
	ROW(119, CTRL, TransposeCurInsPatternUp),
	ROW(118, ALT, TransposeCurInsBlockDown),
	ROW(119, ALT, TransposeCurInsBlockUp),
	ROW(96, NONE, InvokeQuickChooseInstrument),
	ROW(97, NONE, InvokeQuickChooseInstrument),
	ROW(98, NONE, InvokeQuickChooseInstrument),
	ROW(99, NONE, InvokeQuickChooseInstrument),
	ROW(100, NONE, InvokeQuickChooseInstrument),
	ROW(101, NONE, InvokeQuickChooseInstrument),
	ROW(102, NONE, InvokeQuickChooseInstrument),
	ROW(103, NONE, InvokeQuickChooseInstrument),
	ROW(104, NONE, InvokeQuickChooseInstrument),
	ROW(105, NONE, InvokeQuickChooseInstrument),
	ROW(106, NONE, InvokeQuickChooseInstrument),
	ROW(107, NONE, InvokeQuickChooseInstrument),
	ROW(108, NONE, InvokeQuickChooseInstrument),
	ROW(109, NONE, InvokeQuickChooseInstrument),
	ROW(110, NONE, InvokeQuickChooseInstrument),
	ROW(111, NONE, InvokeQuickChooseInstrument),
};

// Differs from the own list in places. Here 27 with no modifiers exits rather than stops, and the
// section keys use Ctrl alone. The rows for 163 and 165 carry ANY, so they match under every
// combination, including none.
const std::vector<Row> FT2_MODE = {
	ROW(84, CTRL | SHIFT, OpenTab),
	ROW(87, CTRL | SHIFT, CloseTab),
	ROW(76, CTRL | SHIFT, Open),
	ROW(83, CTRL | SHIFT, Save),
	ROW(37, CTRL | SHIFT, SwitchToPreviousTab),
	ROW(39, CTRL | SHIFT, SwitchToNextTab),
	ROW(13, NONE, PlaySong),
	ROW(13, CTRL, PlayPattern),
	ROW(13, SHIFT, PlayPosition),
	ROW(27, NONE, ExitApplication),
	ROW(120, SHIFT, PlayPattern),
	ROW(121, SHIFT, PlayPatternFromFIRSTQUARTER),
	ROW(122, SHIFT, PlayPatternFromSECONDQUARTER),
	ROW(123, SHIFT, PlayPatternFromTHIRDQUARTER),
	ROW(32, SHIFT, PlayRow),
	ROW(32, ALT, PlayTrace),
	ROW(163, ANY, PlaySong),
	ROW(165, ANY, PlayPattern),
	ROW(85, SHIFT, UnmuteAll),
	ROW(112, SHIFT, TransposeAllInsTrackDown),
	ROW(113, SHIFT, TransposeAllInsTrackUp),
	ROW(112, CTRL, TransposeAllInsPatternDown),
	ROW(113, CTRL, TransposeAllInsPatternUp),
	ROW(112, ALT, TransposeAllInsBlockDown),
	ROW(113, ALT, TransposeAllInsBlockUp),
	ROW(118, SHIFT, TransposeCurInsTrackDown),
	ROW(119, SHIFT, TransposeCurInsTrackUp),
	ROW(118, CTRL, TransposeCurInsPatternDown),
	ROW(119, CTRL, TransposeCurInsPatternUp),
	ROW(118, ALT, TransposeCurInsBlockDown),
	ROW(119, ALT, TransposeCurInsBlockUp),
	ROW(88, CTRL, InvokeMainScreen),
	ROW(73, CTRL, InvokeSectionInstruments),
	ROW(83, CTRL, InvokeSectionSamples),
	ROW(67, CTRL, InvokeSectionSettings),
	ROW(65, CTRL, InvokeSectionAdvancedEdit),
	ROW(68, CTRL, InvokeSectionDiskMenu),
	ROW(84, CTRL, InvokeSectionTranspose),
	ROW(82, CTRL, InvokeSectionHDRecorder),
	ROW(79, CTRL, InvokeSectionQuickOptions),
	ROW(90, CTRL, ToggleScopes),
	ROW(70, CTRL, ToggleFollowSong),
	ROW(80, CTRL, ToggleProspectiveMode),
	ROW(87, CTRL, ToggleCursorWrapAround),
	ROW(76, CTRL, ToggleLiveSwitch),
	ROW(86, CTRL, InvokePatternToolVolumeScalePattern),
	ROW(86, SHIFT, InvokePatternToolVolumeScaleTrack),
	ROW(86, ALT, InvokePatternToolVolumeScaleSelection),
	ROW(96, NONE, InvokeQuickChooseInstrument),
	ROW(97, NONE, InvokeQuickChooseInstrument),
	ROW(98, NONE, InvokeQuickChooseInstrument),
	ROW(99, NONE, InvokeQuickChooseInstrument),
	ROW(100, NONE, InvokeQuickChooseInstrument),
	ROW(101, NONE, InvokeQuickChooseInstrument),
	ROW(102, NONE, InvokeQuickChooseInstrument),
	ROW(103, NONE, InvokeQuickChooseInstrument),
	ROW(104, NONE, InvokeQuickChooseInstrument),
	ROW(105, NONE, InvokeQuickChooseInstrument),
	ROW(106, NONE, InvokeQuickChooseInstrument),
	ROW(107, NONE, InvokeQuickChooseInstrument),
	ROW(108, NONE, InvokeQuickChooseInstrument),
	ROW(109, NONE, InvokeQuickChooseInstrument),
	ROW(110, NONE, InvokeQuickChooseInstrument),
	ROW(111, NONE, InvokeQuickChooseInstrument),
};

#undef ROW

// Ties a display name and the expected rows to the Tracker member that returns that layout's
// table.
struct Layout
{
	const char* name;
	const std::vector<Row>& rows;
	// A pointer to a const Tracker member, called as (tracker.*table)(); the tests dereference its
	// result without a null check.
	Tracker::KeyBindings* (Tracker::*table)() const;
};

// Every test walks both entries, own first.
const Layout LAYOUTS[] = {
	{ "own", OWN_MODE, &Tracker::getKeyBindingsOwnMode },
	{ "Fasttracker II", FT2_MODE, &Tracker::getKeyBindingsFT2Mode },
};

// The row a lookup must find: the first whose key matches and whose mask
// is the modifiers exactly or any.
const Row* firstMatch(const std::vector<Row>& rows, ux_uint16 key, ux_uint32 modifiers)
{
	// Scans in list order, so when a key and mask appear twice the earlier row wins.
	for (const Row& row : rows)
	{
		if (row.key == key && (row.mask == ANY || row.mask == modifiers))
			return &row;
	}
	// No row matches; the tests take this to mean nothing runs and find yields nullptr.
	return nullptr;
}

// Every key of both tables, and a digit only the own layout binds.
std::set<ux_uint16> sweptKeys()
{
	// A set, so a key bound in both lists is swept once per layout, in ascending order.
	std::set<ux_uint16> keys;
	for (const Layout& layout : LAYOUTS)
	{
		for (const Row& row : layout.rows)
			keys.insert(row.key);
	}
	return keys;
}
}

TEST(TrackerKeyBindings, BothTablesHoldTheirRowsInOrder)
{
	TrackerFixture fixture;
	for (const Layout& layout : LAYOUTS)
	{
		SCOPED_TRACE(layout.name);
		const Tracker::KeyBindings& table = *(fixture.tracker().*layout.table)();
		// The counts must agree before indexing, or getBinding would be asked for rows the table
		// lacks; ASSERT ends the test here.
		ASSERT_EQ((ux_int32)layout.rows.size(), table.getCount());
		for (size_t i = 0; i < layout.rows.size(); i++)
		{
			const Row& row = layout.rows[i];
			const Tracker::KeyBindings::Binding& binding = table.getBinding((ux_int32)i);
			// Messages give the row one-based, as counted from the top of the list.
			EXPECT_EQ(row.key, binding.key) << "row " << i + 1 << " " << row.action;
			EXPECT_EQ(row.mask, binding.modifierMask) << "row " << i + 1 << " " << row.action;
			EXPECT_TRUE(row.handler == binding.handler) << "row " << i + 1 << " " << row.action;
		}
	}
	// A new Tracker must start with the own table current.
	EXPECT_EQ(fixture.tracker().getKeyBindingsOwnMode(), fixture.tracker().getCurrentKeyBindings());
}

// A dialog stays open through the sweep, so the actions that would open
// panels, boxes or files do nothing and the lookup alone is seen.
TEST(TrackerKeyBindings, ExecuteRunsTheFirstExactMatchUnderTheHeldModifiers)
{
	TrackerFixture fixture;
	Tracker& tracker = fixture.tracker();
	tracker.showMessageBox(Tracker::MESSAGEBOX_NOTICE, "Sweep", Tracker::MessageBox_OK, false);
	const std::set<ux_uint16> keys = sweptKeys();
	for (const Layout& layout : LAYOUTS)
	{
		const Tracker::KeyBindings* table = (tracker.*layout.table)();
		for (ux_uint16 key : keys)
		{
			// Every value up to the three flags OR-ed together, so each combination of them, none
			// included, is forced. ANY is never one of these values, so ANY rows are reached only
			// through firstMatch's wildcard.
			for (ux_uint32 modifiers = 0; modifiers <= (ALT | SHIFT | CTRL); modifiers++)
			{
				SCOPED_TRACE(std::string(layout.name) + " key " + std::to_string(key) + " modifiers " +
				             std::to_string(modifiers));
				// Worked out from the list before the Tracker runs anything.
				const Row* expected = firstMatch(layout.rows, key, modifiers);
				setForceKeyModifier(modifiers);
				const bool ran = tracker.executeBinding(table, key);
				// Cleared straight after the call so the forced modifiers cannot reach the next
				// iteration. find takes the modifiers as an argument instead.
				clearForceKeyModifier(ALT | SHIFT | CTRL);
				EXPECT_EQ(expected != nullptr, ran);
				// The key is recorded even when no binding ran.
				EXPECT_EQ(key, tracker.getLastBindingKey());
				// find must agree with executeBinding: the same first row, or nullptr when nothing
				// ran.
				const Handler found = table->find(key, modifiers);
				EXPECT_TRUE(found == (expected ? expected->handler : nullptr))
					<< (expected ? expected->action : "none");
			}
		}
	}
}

TEST(TrackerKeyBindings, EdgeLookups)
{
	struct Case
	{
		const char* what;
		const std::vector<Row>& rows;
		ux_uint16 key;
		ux_uint32 modifiers;
		const char* action;
	};
	// Each case gives the expected action by name, and nullptr means no row may match. For
	// example, 'S' with Ctrl, Ctrl+Shift or Ctrl+Alt finds three different rows, while all three
	// together finds none, because no row has that exact mask.
	const Case cases[] = {
		{ "Ctrl+S saves", OWN_MODE, 'S', CTRL, "Save" },
		{ "Ctrl+Shift+S saves as", OWN_MODE, 'S', CTRL | SHIFT, "SaveAs" },
		{ "Ctrl+Alt+S shows the samples", OWN_MODE, 'S', CTRL | ALT, "InvokeSectionSamples" },
		{ "Ctrl+Shift+Alt+S runs nothing", OWN_MODE, 'S', CTRL | SHIFT | ALT, nullptr },
		{ "Ctrl+Shift+3 sets octave 3", OWN_MODE, '3', CTRL | SHIFT, "SelectOctave3" },
		{ "no octave keys in the Fasttracker II layout", FT2_MODE, '3', CTRL | SHIFT, nullptr },
		{ "right Ctrl with every modifier", FT2_MODE, 163, CTRL | SHIFT | ALT, "PlaySong" },
		{ "AltGr with Ctrl+Alt", FT2_MODE, 165, CTRL | ALT, "PlayPattern" },
		{ "Escape quits in the Fasttracker II layout", FT2_MODE, 27, NONE, "ExitApplication" },
	};
	TrackerFixture fixture;
	for (const Case& c : cases)
	{
		// Picks the table by comparing the address of the case's rows with OWN_MODE; any other
		// list is taken as the Fasttracker II one.
		const bool own = &c.rows == &OWN_MODE;
		const Tracker::KeyBindings* table =
			own ? fixture.tracker().getKeyBindingsOwnMode() : fixture.tracker().getKeyBindingsFT2Mode();
		const Row* expected = firstMatch(c.rows, c.key, c.modifiers);
		// Checks the lists kept here against the case first, so a wrong list fails by name before
		// the Tracker is asked.
		EXPECT_STREQ(c.action ? c.action : "none", expected ? expected->action : "none") << c.what;
		const Handler found = table->find(c.key, c.modifiers);
		// The Tracker's table must then yield that same handler, or nullptr.
		EXPECT_TRUE(found == (expected ? expected->handler : nullptr)) << c.what;
	}
}

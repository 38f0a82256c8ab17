// The sample view's context menus and tool dialogs on a memory screen: the
// entries as built, which are greyed, what each command does, the dialogs
// each opens with the values entered last time, Ok and Cancel through the
// buttons, and the remembered values read from the settings.
#include "app/views/SampleViewFixture.h"

#include "app/dialogs/DialogEQ.h"
#include "app/dialogs/DialogGroupSelection.h"
#include "app/dialogs/DialogResample.h"
#include "app/dialogs/DialogWithValues.h"
#include "base/UxDictionary.h"
#include "base/VirtualKeys.h"
#include "editing/FilterParameters.h"
#include "editing/ToolRandom.h"
#include "ui/UxContextMenu.h"
#include "ui/UxListBox.h"
#include "ui/UxMenu.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxStaticText.h"

#include "ui/support/EventBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace
{
// V and R shorten the view class and its tool responder type; the command ids and tool types below
// are taken from them.
typedef SampleEditorControl V;
typedef V::ToolHandlerResponder R;
// OK and CANCEL are the button ids clicked on the tool dialogs; ONE and TWO are the dialogs' value
// fields.
constexpr ux_int32 OK = UxDialogBase::MESSAGEBOX_BUTTON_YES;
constexpr ux_int32 CANCEL = UxDialogBase::MESSAGEBOX_BUTTON_CANCEL;
constexpr ux_int32 ONE = DialogWithValues::LISTBOX_VALUE_ONE;
constexpr ux_int32 TWO = DialogWithValues::LISTBOX_VALUE_TWO;
// This point lies inside the view, which spans x 2 to 318 and y 58 to 146, so a right click here
// opens its main menu.
const UxPoint MENU_AT(100, 80);
// The results the cases below expect are traced by hand from these six values.
const std::vector<qb_sint32> SIX = {10, 20, 30, 40, 50, 60};

// A comparable copy of one menu entry: its text, its id and the sub menu it opens, if any.
struct MenuEntry
{
	std::string text;
	ux_int32 id;
	const UxContextMenu* subMenu;

	bool operator==(const MenuEntry& other) const
	{
		return text == other.text && id == other.id && subMenu == other.subMenu;
	}
};

std::ostream& operator<<(std::ostream& out, const MenuEntry& entry)
{
	return out << "\"" << entry.text << "\" " << entry.id << (entry.subMenu ? " >" : "");
}

// Every entry is copied, separators included, so whole menus can be compared in order.
std::vector<MenuEntry> entriesOf(const UxContextMenu* menu)
{
	std::vector<MenuEntry> entries;
	for (ux_int32 i = 0; i < menu->getMenu()->getEntries().size(); i++)
	{
		const UxMenu::Entry* entry = menu->getMenu()->getEntry(i);
		entries.push_back({entry->text.getStrBuffer(), entry->id, entry->subMenu});
	}
	return entries;
}

// The ids of every greyed entry of the four menus.
std::set<ux_int32> greyedIds(const SampleViewFixture& f)
{
	std::set<ux_int32> ids;
	for (const UxContextMenu* menu :
	     {f.view->getMainMenu(), f.view->getAdvancedMenu(), f.view->getProtrackerMenu(), f.view->getGeneratorsMenu()})
	{
		for (ux_int32 i = 0; i < menu->getMenu()->getEntries().size(); i++)
		{
			const UxMenu::Entry* entry = menu->getMenu()->getEntry(i);
			// Only the greyed bit of state is tested, and the set keeps an id once even if it is
			// greyed in several menus.
			if (entry->state & UxMenu::STATE_GREYED)
				ids.insert(entry->id);
		}
	}
	return ids;
}

void runEntry(SampleViewFixture& f, ux_int32 id)
{
	// Hands the view the EventAction a menu sends for a chosen id, with the main menu as sender,
	// even for entries of the sub menus; no menu has to be open.
	UxEvent event = UxEvent::withInt(EventAction, id);
	f.view->handleEvent(f.view->getMainMenu(), &event);
}

std::string dialogText(const SampleViewFixture& f, ux_int32 id)
{
	const UxControl* text = f.control(*f.view->getToolDialog(), id);
	return text ? static_cast<const UxStaticText*>(text)->getText().getStrBuffer() : "<none>";
}

template <class T> T* dialogOf(const SampleViewFixture& f)
{
	// With dynamic_cast, a dialog of another class reads as null, and so does no dialog at all.
	return dynamic_cast<T*>(f.view->getToolDialog());
}

// Six 8-bit values with the range [1, 4).
void showSix(SampleViewFixture& f, bool wide = false)
{
	// show leaves no selection, so the range has to be set after it.
	f.show(SIX, wide);
	f.editor().selectionStart = 1;
	f.editor().selectionEnd = 4;
}

std::string strOf(const std::vector<qb_sint32>& values)
{
	// Joins the values with spaces, for failure messages only.
	std::string text;
	for (qb_sint32 value : values)
		text += std::to_string(value) + " ";
	return text;
}
}

TEST(SampleViewMenu, EntriesAsBuilt)
{
	SampleViewFixture f;
	const V& view = *f.view;
	// Separator texts are runs of one repeated character: 12 long in the main menu and 15 in
	// Advanced.
	const std::string main(12, (char)0xC4), advanced(15, (char)0xC4);
	const std::string hideLine(16, (char)0xC4);
	const std::vector<MenuEntry> mainEntries = {
		{"New", 0, nullptr},
		{main, -1, nullptr},
		{"Undo", 7, nullptr},
		{"Redo", 8, nullptr},
		{main, -1, nullptr},
		{"Cut", 1, nullptr},
		{"Copy", 2, nullptr},
		{"Paste", 3, nullptr},
		{"Mix-Paste", 100, nullptr},
		{"Crop", 99, nullptr},
		{"Range all", 4, nullptr},
		{main, -1, nullptr},
		{"Advanced   \x10", 0xFFFF, view.getAdvancedMenu()},
		{"Protracker \x10", 0xFFFF, view.getProtrackerMenu()},
		{"Generators \x10", 0xFFFF, view.getGeneratorsMenu()},
	};
	std::vector<MenuEntry> shown = entriesOf(view.getMainMenu());
	// The main menu has two entries past the listed ones, a separator and Hide menu. Only the
	// separator's id is checked, not its text.
	ASSERT_EQ(mainEntries.size() + 2, shown.size());
	EXPECT_EQ(mainEntries, std::vector<MenuEntry>(shown.begin(), shown.begin() + mainEntries.size()));
	EXPECT_EQ(UxMenu::SEPARATOR_ID, shown[mainEntries.size()].id);
	EXPECT_EQ((MenuEntry{"Hide menu", UxContextMenu::HIDE_MENU_ID, nullptr}), shown.back());

	EXPECT_EQ((std::vector<MenuEntry>{
				  {"Volume boost\xEF", 102, nullptr},
				  {"Volume fade\xEF", 103, nullptr},
				  {"Normalize", 101, nullptr},
				  {advanced, -1, nullptr},
				  {"Backwards", 104, nullptr},
				  {"Cross-fade", 106, nullptr},
				  {advanced, -1, nullptr},
				  {"Change sign", 107, nullptr},
				  {"Swap byte order", 108, nullptr},
				  {advanced, -1, nullptr},
				  {"DC normalize", 110, nullptr},
				  {"DC offset\xEF", 111, nullptr},
				  {advanced, -1, nullptr},
				  {"Smooth (rect.)", 112, nullptr},
				  {"Smooth (tri.)", 113, nullptr},
				  {"3 Band EQ\xEF", 114, nullptr},
				  {"10 Band EQ\xEF", 115, nullptr},
				  {advanced, -1, nullptr},
				  {"Resample\xEF", 109, nullptr},
			  }),
	          entriesOf(view.getAdvancedMenu()));
	EXPECT_EQ((std::vector<MenuEntry>{{"Boost", 105, nullptr}}), entriesOf(view.getProtrackerMenu()));
	EXPECT_EQ((std::vector<MenuEntry>{
				  {"Noise\xEF", 117, nullptr},
				  {"Sine\xEF", 118, nullptr},
				  {"Square\xEF", 119, nullptr},
				  {"Triangle\xEF", 120, nullptr},
				  {"Sawtooth\xEF", 121, nullptr},
				  {"Silence\xEF", 116, nullptr},
			  }),
	          entriesOf(view.getGeneratorsMenu()));
	// Of the four menus, getSubMenu is true for Advanced alone.
	EXPECT_TRUE(view.getAdvancedMenu()->getMenu()->getSubMenu());
	EXPECT_FALSE(view.getProtrackerMenu()->getMenu()->getSubMenu());
	EXPECT_FALSE(view.getGeneratorsMenu()->getMenu()->getSubMenu());
	EXPECT_FALSE(view.getMainMenu()->getMenu()->getSubMenu());
}

// The entries greyed at the moment the menu opens.
TEST(SampleViewMenu, Greying)
{
	// These are the tool entries an empty sample greys. Cross-fade (106) and Swap byte order (108)
	// are left out because each case greys them on its own terms.
	const std::set<ux_int32> TOOLS = {101, 102, 103, 104, 105, 107, 109, 110, 111, 112, 113, 114, 115,
	                                  116, 117, 118, 119, 120, 121};
	std::set<ux_int32> emptyGreyed = TOOLS;
	// An empty sample also greys the range, clipboard-copy, history and Crop commands, 106 and
	// 108. This leaves New, Paste and the three sub-menu entries open.
	emptyGreyed.insert({1, 2, 7, 8, 99, 100, 4, 106, 108});
	// With no selection at all, 16-bit data greys the range commands and Paste but leaves Swap
	// byte order (108) open. The 8-bit cases grey 108.
	std::set<ux_int32> sixteenBit = {1, 2, 3, 7, 8, 99, 106};
	const struct
	{
		const char* name;
		void (*setUp)(SampleViewFixture&);
		std::set<ux_int32> greyed;
	} cases[] = {
		{"an empty sample: New, Paste and the sub menus", [](SampleViewFixture&) {}, emptyGreyed},
		{"16-bit without a range", [](SampleViewFixture& f) { f.show(SIX, true); }, sixteenBit},
		{"8-bit with a range", [](SampleViewFixture& f) { showSix(f); }, {7, 8, 106, 108}},
		{"an insert position is no range",
		 [](SampleViewFixture& f) {
			 showSix(f, true);
			 // Setting the end equal to the start makes an insert position: Cut, Copy and Crop
			 // grey, but Paste stays open, unlike the no-selection case.
			 f.editor().selectionEnd = 1;
		 },
		 {1, 2, 7, 8, 99, 106}},
		{"after an edit, undo",
		 [](SampleViewFixture& f) {
			 showSix(f, true);
			 // One tool run leaves one undo step, so Undo (7) opens while Redo (8) stays greyed.
			 f.editor().tool_reverseSample(nullptr);
		 },
		 {8, 106}},
		{"after undo, redo",
		 [](SampleViewFixture& f) {
			 showSix(f, true);
			 f.editor().tool_reverseSample(nullptr);
			 // After the undo, Redo opens and Undo greys again.
			 f.editor().undo();
		 },
		 {7, 106}},
		{"a range across the loop start can cross-fade",
		 [](SampleViewFixture& f) {
			 // A forward loop from 40 to 80, with the range [30, 50) spanning its start, is the
			 // only case in which Cross-fade (106) opens.
			 f.show(std::vector<qb_sint32>(100, 5), true, TXMSample::TYPE_LOOP_FORWARD, 40, 40);
			 f.editor().selectionStart = 30;
			 f.editor().selectionEnd = 50;
		 },
		 {7, 8}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		SampleViewFixture f;
		// Something to paste.
		{
			// A copy from a separate fixture, destroyed before the case runs, is what gives Paste
			// something to offer in the cases.
			SampleViewFixture source;
			source.show(SIX);
			source.editor().selectAll();
			ASSERT_TRUE(source.editor().copy());
		}
		c.setUp(f);
		f.rightClick(MENU_AT);
		ASSERT_TRUE(f.menuOpen());
		EXPECT_EQ(c.greyed, greyedIds(f));
	}
}

// Each command of the main menu and of the tools without a dialog on six
// values with the range [1, 4); the direct tools compared with the same
// tool run on another copy of the values.
TEST(SampleViewMenu, Commands)
{
	// Cut of [1, 4) drops 20, 30 and 40 and leaves no selection (-1, -1). Crop keeps those three
	// and moves the range to [0, 3). On 8-bit data, Change sign turns each value in the range into
	// value ^ 127, for example 20 into 107. Undo with nothing to undo and an unknown id change
	// nothing and send no notice.
	const struct
	{
		const char* name;
		ux_int32 id;
		std::vector<qb_sint32> values;
		std::pair<qb_sint32, qb_sint32> selection;
		std::vector<EEventDescriptor> notices;
	} cases[] = {
		{"Cut", 1, {10, 50, 60}, {-1, -1}, {EventContentChanged, EventViewNotice}},
		{"Copy", 2, SIX, {1, 4}, {EventViewNotice}},
		{"Range all", 4, SIX, {0, 6}, {EventViewNotice}},
		{"Crop", 99, {20, 30, 40}, {0, 3}, {EventContentChanged, EventViewNotice}},
		{"Backwards", 104, {10, 40, 30, 20, 50, 60}, {1, 4}, {EventContentChanged, EventViewNotice}},
		{"Change sign", 107, {10, 20 ^ 127, 30 ^ 127, 40 ^ 127, 50, 60}, {1, 4},
		 {EventContentChanged, EventViewNotice}},
		{"Undo without a step", 7, SIX, {1, 4}, {}},
		{"an unknown id", 55, SIX, {1, 4}, {}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		SampleViewFixture f;
		showSix(f);
		runEntry(f, c.id);
		EXPECT_EQ(c.values, f.values()) << strOf(f.values());
		EXPECT_EQ(c.selection, std::make_pair(f.editor().selectionStart, f.editor().selectionEnd));
		EXPECT_EQ(c.notices, f.notices());
	}

	SampleViewFixture f;
	showSix(f);
	runEntry(f, V::MenuCommandCopy);
	// An empty selection at 0 makes Paste insert the three copied values before the first one.
	f.editor().selectionStart = f.editor().selectionEnd = 0;
	runEntry(f, V::MenuCommandPaste);
	EXPECT_EQ((std::vector<qb_sint32>{20, 30, 40, 10, 20, 30, 40, 50, 60}), f.values());
	runEntry(f, V::MenuCommandUndo);
	EXPECT_EQ(SIX, f.values());
	runEntry(f, V::MenuCommandRedo);
	// Redo brings back the pasted three, giving nine values.
	EXPECT_EQ(9u, f.sample().length);
	f.editor().selectAll();
	// With the whole sample selected, Mix-Paste must alter the values; only the inequality is
	// checked.
	runEntry(f, V::MenuCommandMixPaste);
	EXPECT_NE((std::vector<qb_sint32>{20, 30, 40, 10, 20, 30, 40, 50, 60}), f.values()) << "mixed in";

	const struct
	{
		ux_int32 id;
		SampleEditor::ToolHandler tool;
		bool wide;
	} direct[] = {
		{101, &SampleEditor::tool_normalizeSample, false},
		{105, &SampleEditor::tool_PTboostSample, false},
		{108, &SampleEditor::tool_swapByteOrderSample, true},
		{110, &SampleEditor::tool_DCNormalizeSample, false},
		{112, &SampleEditor::tool_rectangularSmoothSample, false},
		{113, &SampleEditor::tool_triangularSmoothSample, false},
	};
	// Each direct tool must change the data and give exactly what calling its SampleEditor tool
	// with no parameters gives on an identical fixture. Swap byte order runs on 16-bit data.
	for (const auto& c : direct)
	{
		SCOPED_TRACE(c.id);
		SampleViewFixture viaMenu, viaTool;
		showSix(viaMenu, c.wide);
		showSix(viaTool, c.wide);
		runEntry(viaMenu, c.id);
		(viaTool.editor().*c.tool)(nullptr);
		EXPECT_NE(SIX, viaMenu.values());
		EXPECT_EQ(viaTool.values(), viaMenu.values());
	}

	SampleViewFixture xfade, xfadeTool;
	for (SampleViewFixture* g : {&xfade, &xfadeTool})
	{
		// A ramp from -50 to 49, so each index is value + 50, with the range [30, 50) across the
		// loop start at 40.
		std::vector<qb_sint32> ramp;
		for (qb_sint32 i = 0; i < 100; i++)
			ramp.push_back(i - 50);
		g->show(ramp, false, TXMSample::TYPE_LOOP_FORWARD, 40, 40);
		g->editor().selectionStart = 30;
		g->editor().selectionEnd = 50;
	}
	runEntry(xfade, V::MenuCommandXFade);
	xfadeTool.editor().tool_xFadeSample(nullptr);
	EXPECT_EQ(xfadeTool.values(), xfade.values());
	// Index 45 held -5 before; the cross-fade must have changed it.
	EXPECT_NE(xfade.values()[45], -5);
}

// Each dialog command opens its dialog with its title, captions, ranges
// and defaults.
TEST(SampleViewMenu, DialogsOpenWithTheirDefaults)
{
	// minimum and maximum are the range of the first value field; captionTwo is null for dialogs
	// with one field.
	const struct
	{
		ux_int32 id;
		const char* title;
		const char* captionOne;
		float minimum, maximum;
		const char* one;
		const char* captionTwo;
		const char* two;
	} values[] = {
		{0, "Create new sample\xEF", "Enter size in samples:", 3, 0x9FFFFF, "100", nullptr, nullptr},
		{102, "Boost sample volume\xEF", "Enter new volume in percent:", -10000, 10000, "100.00", nullptr, nullptr},
		{103, "Fade sample\xEF", "Enter start volume in percent:", -10000, 10000, "100.00",
		 "Enter end volume in percent:", "100.00"},
		{111, "DC offset\xEF", "Enter offset in percent [-100..100]", -100, 100, "0.00", nullptr, nullptr},
		{116, "Insert silence\xEF", "Enter size in samples:", 3, 0x9FFFFF, "100", nullptr, nullptr},
		{118, "Generate waveform\xEF", "Volume in percent:", -1000, 1000, "100.00", "Number of periods:", "1.0"},
		{121, "Generate waveform\xEF", "Volume in percent:", -1000, 1000, "100.00", "Number of periods:", "1.0"},
	};
	for (const auto& c : values)
	{
		SCOPED_TRACE(c.title);
		SampleViewFixture f;
		showSix(f);
		runEntry(f, c.id);
		DialogWithValues* dialog = dialogOf<DialogWithValues>(f);
		ASSERT_NE(nullptr, dialog);
		EXPECT_TRUE(f.isOpen(*dialog));
		// Every tool dialog gets the system dialog id, whatever the command.
		EXPECT_EQ(UxDialogBase::SYSTEM_DIALOG_ID, dialog->getID());
		EXPECT_EQ(c.title, dialogText(f, 1));
		EXPECT_EQ(c.captionOne, dialogText(f, DialogWithValues::STATICTEXT_VALUE_ONE_CAPTION));
		EXPECT_EQ(c.minimum, dialog->getValueOneRangeMin());
		EXPECT_EQ(c.maximum, dialog->getValueOneRangeMax());
		EXPECT_EQ(c.one, f.text(*dialog, ONE));
		// A single-value dialog must have no second field at all, not just an empty one.
		if (c.captionTwo)
		{
			EXPECT_EQ(c.captionTwo, dialogText(f, DialogWithValues::STATICTEXT_VALUE_TWO_CAPTION));
			EXPECT_EQ(c.two, f.text(*dialog, TWO));
		}
		else
			EXPECT_EQ(nullptr, f.control(*dialog, TWO));
	}

	SampleViewFixture f;
	showSix(f);
	runEntry(f, V::MenuCommandGenerateNoise);
	DialogGroupSelection* noise = dialogOf<DialogGroupSelection>(f);
	ASSERT_NE(nullptr, noise);
	EXPECT_EQ("Select noise type\xEF", dialogText(f, 1));
	// The noise dialog offers three kinds, with the first one selected.
	const UxRadioGroup* group = static_cast<UxRadioGroup*>(f.control(*noise, DialogGroupSelection::RADIOGROUP));
	ASSERT_EQ(3, group->getNumItems());
	EXPECT_EQ(0, noise->getSelection());
	// Opening the 3-band EQ replaces the noise dialog. Its bands start at 0.5, which is checked on
	// band 2.
	runEntry(f, V::MenuCommandEQ3Band);
	ASSERT_NE(nullptr, dialogOf<DialogEQ>(f));
	EXPECT_EQ(3u, dialogOf<DialogEQ>(f)->getNumBands());
	EXPECT_EQ(0.5f, dialogOf<DialogEQ>(f)->getBandParam(2));
	runEntry(f, V::MenuCommandEQ10Band);
	EXPECT_EQ(10u, dialogOf<DialogEQ>(f)->getNumBands());
	runEntry(f, V::MenuCommandResample);
	DialogResample* resample = dialogOf<DialogResample>(f);
	ASSERT_NE(nullptr, resample);
	// The resample dialog starts from 8363 Hz and the sample's current length of 6, with the
	// adjust flag set.
	EXPECT_EQ(8363.0f, resample->getC4Speed());
	EXPECT_EQ(6u, resample->getNewSize());
	EXPECT_TRUE(resample->getAdjustFtAndRelnote());
}

// Remembered values come back clamped into the dialog's range; the next
// dialog replaces an open one, which is deleted.
TEST(SampleViewMenu, RememberedValuesAndOneDialogAtATime)
{
	SampleViewFixture f;
	showSix(f);
	SampleEditorControlLastValues& last = f.view->getLastValues();
	// A size of 1 is below New's minimum of 3 and a boost of 20000 is above its maximum of 10000,
	// so each is shown clamped. The 2.5 periods fall within range and come back as stored.
	last.newSampleSize = 1;
	last.boostSampleVolume = 20000.0f;
	last.waveFormNumPeriods = 2.5f;
	runEntry(f, V::MenuCommandNew);
	EXPECT_EQ("3", f.text(*f.view->getToolDialog(), ONE));
	runEntry(f, V::MenuCommandVolumeBoost);
	EXPECT_EQ("10000.00", f.text(*f.view->getToolDialog(), ONE));
	runEntry(f, V::MenuCommandGenerateSquare);
	DialogWithValues* square = dialogOf<DialogWithValues>(f);
	// No volume was remembered, so Square shows its default of 100.00 next to the remembered
	// periods.
	EXPECT_EQ("100.00", f.text(*square, ONE));
	EXPECT_EQ("2.5", f.text(*square, TWO));
	EXPECT_TRUE(f.isOpen(*square));
	// Ok on the dialog that replaced two shown ones.
	f.click(*square, OK);
	EXPECT_FALSE(f.isOpen(*square));
	// After Ok the dialog stays the view's tool dialog, closed, until another command replaces it.
	EXPECT_EQ(square, f.view->getToolDialog()) << "kept, closed, until the next";
	EXPECT_EQ(100.0f, last.waveFormVolume);
	EXPECT_EQ(2.5f, last.waveFormNumPeriods);
	// Ok on Square stores the generator's two values only. The New dialog it replaced was never
	// confirmed, so its remembered size stays 1.
	EXPECT_EQ(1, last.newSampleSize) << "not run";
}

// The edge cases of the dialogs through their buttons.
TEST(SampleViewMenu, DialogsRunTheirToolsOnOk)
{
	// Boost: 100 first, then what was entered; 150 scales by 1.5.
	{
		SampleViewFixture f;
		showSix(f);
		runEntry(f, V::MenuCommandVolumeBoost);
		EXPECT_EQ("100.00", f.text(*f.view->getToolDialog(), ONE));
		f.retype("150");
		f.click(*f.view->getToolDialog(), OK);
		// The boost applies only to [1, 4): 20, 30 and 40 times 1.5 give 30, 45 and 60.
		EXPECT_EQ((std::vector<qb_sint32>{10, 30, 45, 60, 50, 60}), f.values());
		EXPECT_EQ(150.0f, f.view->getLastValues().boostSampleVolume);
		runEntry(f, V::MenuCommandVolumeBoost);
		EXPECT_EQ("150.00", f.text(*f.view->getToolDialog(), ONE));
		f.retype("50");
		f.click(*f.view->getToolDialog(), CANCEL);
		EXPECT_EQ(150.0f, f.view->getLastValues().boostSampleVolume) << "Cancel remembers nothing";
		EXPECT_EQ((std::vector<qb_sint32>{10, 30, 45, 60, 50, 60}), f.values());
	}
	// A fade from 100 to 0 over [0, 6): factors 1, 5/6, ... 1/6.
	{
		SampleViewFixture f;
		f.show({60, 60, 60, 60, 60, 60});
		runEntry(f, V::MenuCommandVolumeFade);
		// Tab moves from the start field to the end field, so 0 becomes the end volume. With no
		// range, the fade covers all six values.
		f.key(VK_TAB);
		f.retype("0");
		f.click(*f.view->getToolDialog(), OK);
		EXPECT_EQ((std::vector<qb_sint32>{60, 50, 40, 30, 20, 10}), f.values());
		EXPECT_EQ(100.0f, f.view->getLastValues().fadeSampleVolumeStart);
		EXPECT_EQ(0.0f, f.view->getLastValues().fadeSampleVolumeEnd);
	}
	// A new sample keeps the resolution of the one it replaces.
	for (bool wide : {false, true})
	{
		SampleViewFixture f;
		showSix(f, wide);
		runEntry(f, V::MenuCommandNew);
		f.retype("500");
		f.click(*f.view->getToolDialog(), OK);
		EXPECT_EQ(500u, f.sample().length);
		EXPECT_EQ(wide, f.sample().is16Bit());
		EXPECT_EQ(500, f.view->getLastValues().newSampleSize);
		// 500 values over the 312-pixel waveform width give a scale of 500/312, so the whole
		// sample fits.
		EXPECT_EQ(500.0f / 312.0f, f.view->getScale()) << "shown whole";
	}
	// Silence of 500 values, in place of the range, is remembered for the
	// next silence dialog.
	{
		SampleViewFixture f;
		showSix(f);
		runEntry(f, V::MenuCommandGenerateSilence);
		f.retype("500");
		f.click(*f.view->getToolDialog(), OK);
		// The 500 silent values replace the three in [1, 4): 6 - 3 + 500 = 503.
		EXPECT_EQ(503u, f.sample().length);
		runEntry(f, V::MenuCommandGenerateSilence);
		EXPECT_EQ("500", f.text(*f.view->getToolDialog(), ONE));
	}
	// DC offset: percent over 100.
	{
		SampleViewFixture f;
		f.show(std::vector<qb_sint32>(6, 0));
		runEntry(f, V::MenuCommandDCOffset);
		f.retype("-50");
		f.click(*f.view->getToolDialog(), OK);
		// -50 percent reaches the tool as -0.5, which moves every zero value to -64.
		EXPECT_EQ(std::vector<qb_sint32>(6, -64), f.values());
		EXPECT_EQ(-50.0f, f.view->getLastValues().DCOffset);
	}
}

// The generators' dialogs pass percent over 100 and the periods; each
// menu entry runs its own shape (compared with the tool run directly).
TEST(SampleViewMenu, GeneratorsAndNoise)
{
	const struct
	{
		ux_int32 id;
		SampleEditor::ToolHandler tool;
	} generators[] = {
		{118, &SampleEditor::tool_generateSine},
		{119, &SampleEditor::tool_generateSquare},
		{120, &SampleEditor::tool_generateTriangle},
		{121, &SampleEditor::tool_generateSawtooth},
	};
	for (const auto& c : generators)
	{
		SCOPED_TRACE(c.id);
		SampleViewFixture viaDialog, viaTool;
		viaDialog.show(std::vector<qb_sint32>(64, 0));
		viaTool.show(std::vector<qb_sint32>(64, 0));
		runEntry(viaDialog, c.id);
		// The volume field has focus first: 50 goes in, Tab moves on, then 3 goes into the periods
		// field.
		viaDialog.retype("50");
		viaDialog.key(VK_TAB);
		viaDialog.retype("3");
		viaDialog.click(*viaDialog.view->getToolDialog(), OK);
		// The direct run gets 0.5 and 3.0, which is what the dialog must pass for the typed 50 and
		// 3.
		FilterParameters parameters(2);
		parameters.setParameter(0, 0.5f);
		parameters.setParameter(1, 3.0f);
		(viaTool.editor().*c.tool)(&parameters);
		EXPECT_NE(std::vector<qb_sint32>(64, 0), viaDialog.values());
		EXPECT_EQ(viaTool.values(), viaDialog.values());
		EXPECT_EQ(50.0f, viaDialog.view->getLastValues().waveFormVolume);
		EXPECT_EQ(3.0f, viaDialog.view->getLastValues().waveFormNumPeriods);
	}

	// "Pink" is the integer 1: the same noise as the tool run with 1 from
	// the same seed.
	ToolRandom::fixSeed(true, 12345);
	for (qb_sint32 type : {0, 1, 2})
	{
		SCOPED_TRACE(type);
		SampleViewFixture viaDialog, viaTool;
		viaDialog.show(std::vector<qb_sint32>(256, 0), true);
		viaTool.show(std::vector<qb_sint32>(256, 0), true);
		runEntry(viaDialog, V::MenuCommandGenerateNoise);
		const UxControl* group = viaDialog.control(*viaDialog.view->getToolDialog(), DialogGroupSelection::RADIOGROUP);
		// Rows 13 apart from the group's top, 2 pixels inset.
		viaDialog.stage.raise(leftClick(UxPoint(group->getLocation().x + 20, group->getLocation().y + 2 + type * 13 + 4)));
		viaDialog.click(*viaDialog.view->getToolDialog(), OK);
		FilterParameters parameters(1);
		parameters.setParameter(0, type);
		viaTool.editor().tool_generateNoise(&parameters);
		EXPECT_NE(std::vector<qb_sint32>(256, 0), viaDialog.values());
		EXPECT_EQ(viaTool.values(), viaDialog.values());
	}
	ToolRandom::fixSeed(false);
}

// The 10-band dialog after a 3-band run shows its own defaults; each
// count keeps its own values.
TEST(SampleViewMenu, EqualiserBandsPerCount)
{
	SampleViewFixture f;
	f.show(std::vector<qb_sint32>(64, 40));
	runEntry(f, V::MenuCommandEQ3Band);
	// The bands are set on the dialog directly, not through its sliders.
	dialogOf<DialogEQ>(f)->setBandParam(0, 0.25f);
	dialogOf<DialogEQ>(f)->setBandParam(2, 0.75f);
	f.click(*f.view->getToolDialog(), OK);
	const SampleEditorControlLastValues& last = f.view->getLastValues();
	EXPECT_TRUE(last.hasEQ3BandValues);
	EXPECT_FALSE(last.hasEQ10BandValues);
	EXPECT_EQ(0.25f, last.EQ3BandValues[0]);
	EXPECT_EQ(0.75f, last.EQ3BandValues[2]);
	// No 10-band values were stored, so all ten bands show 0.5 and none of the 3-band values carry
	// over.
	runEntry(f, V::MenuCommandEQ10Band);
	for (ux_uint32 band = 0; band < 10; band++)
		EXPECT_EQ(0.5f, dialogOf<DialogEQ>(f)->getBandParam(band)) << band;
	// Reopening the 3-band EQ restores its stored bands. Band 1 was never changed, so it shows the
	// default 0.5.
	runEntry(f, V::MenuCommandEQ3Band);
	EXPECT_EQ(0.25f, dialogOf<DialogEQ>(f)->getBandParam(0));
	EXPECT_EQ(0.5f, dialogOf<DialogEQ>(f)->getBandParam(1));
	EXPECT_EQ(0.75f, dialogOf<DialogEQ>(f)->getBandParam(2));
}

// Resampling: Ok without a change keeps the length; 16726 Hz doubles it;
// the resampler and the flag are remembered for the next dialog.
TEST(SampleViewMenu, ResampleDialog)
{
	SampleViewFixture f;
	std::vector<qb_sint32> values;
	for (qb_sint32 i = 0; i < 100; i++)
		values.push_back((qb_sint32)(10000 * std::sin(i / 5.0)));
	f.show(values, true);
	runEntry(f, V::MenuCommandResample);
	// Ok on the defaults keeps 8363 Hz, so neither the length nor the relative note changes.
	f.click(*f.view->getToolDialog(), OK);
	EXPECT_EQ(100u, f.sample().length);
	EXPECT_EQ(0, f.sample().relativeNote);

	runEntry(f, V::MenuCommandResample);
	DialogResample* dialog = dialogOf<DialogResample>(f);
	dialog->setResampler(3);
	dialog->setAdjustFtAndRelnote(false);
	// Tabs at most three times, stopping once the C4 speed field is being edited, so the retype
	// lands in it.
	for (int i = 0; i < 3 && !f.field(*dialog, DialogResample::LISTBOX_C4SPEED)->isEditing(); i++)
		f.key(VK_TAB);
	// 16726 is twice the 8363 default, so the length doubles from 100 to 200.
	f.retype("16726");
	f.click(*dialog, OK);
	EXPECT_EQ(200u, f.sample().length);
	EXPECT_EQ(0, f.sample().relativeNote) << "the note stays without the flag";
	EXPECT_EQ(3, f.view->getLastValues().resampleInterpolationType);
	EXPECT_FALSE(f.view->getLastValues().adjustFtAndRelnote);
	// The view refits after the resize: 200 values over 312 columns.
	EXPECT_EQ(200.0f / 312.0f, f.view->getScale()) << "refitted";
	runEntry(f, V::MenuCommandResample);
	EXPECT_EQ(3, dialogOf<DialogResample>(f)->getResampler());
	EXPECT_FALSE(dialogOf<DialogResample>(f)->getAdjustFtAndRelnote());
	// The next dialog takes the new length of 200 as its starting size.
	EXPECT_EQ(200u, dialogOf<DialogResample>(f)->getNewSize());
}

// Values from the settings that the dialogs could not take (a resampler
// index of 12, a NaN, an infinity) read as not entered: the defaults show.
TEST(SampleViewMenu, RememberedValuesFromTheSettings)
{
	SampleEditorControlLastValues stored;
	stored.resampleInterpolationType = 12;
	stored.DCOffset = std::numeric_limits<float>::quiet_NaN();
	stored.boostSampleVolume = std::numeric_limits<float>::infinity();
	stored.waveFormVolume = -50.0f;
	stored.silenceSize = -7;
	SampleViewFixture f;
	showSix(f);
	SampleEditorControlLastValues& last = f.view->getLastValues();
	// A round trip through a dictionary: the resampler index of 12, the NaN and the infinity come
	// back not set, while -50 and -7 come back as stored.
	last.restoreFromDictionary(*stored.convertToDictionary());
	EXPECT_EQ(SampleEditorControlLastValues::INT_NOT_SET, last.resampleInterpolationType);
	EXPECT_EQ(SampleEditorControlLastValues::FLOAT_NOT_SET, last.DCOffset);
	EXPECT_EQ(SampleEditorControlLastValues::FLOAT_NOT_SET, last.boostSampleVolume);
	EXPECT_EQ(-50.0f, last.waveFormVolume);
	EXPECT_EQ(-7, last.silenceSize);
	runEntry(f, V::MenuCommandDCOffset);
	// Not-set values show the dialog defaults.
	EXPECT_EQ("0.00", f.text(*f.view->getToolDialog(), ONE));
	runEntry(f, V::MenuCommandVolumeBoost);
	EXPECT_EQ("100.00", f.text(*f.view->getToolDialog(), ONE));
	runEntry(f, V::MenuCommandGenerateSilence);
	// The stored -7 is kept but shown clamped to the minimum of 3.
	EXPECT_EQ("3", f.text(*f.view->getToolDialog(), ONE)) << "clamped";
	runEntry(f, V::MenuCommandResample);
	// A not-set resampler shows whatever a freshly made DialogResample selects.
	EXPECT_EQ(DialogResample(&f.stage.screen, nullptr, 1).getResampler(), dialogOf<DialogResample>(f)->getResampler());
	stored.resampleInterpolationType = 9;
	last.restoreFromDictionary(*stored.convertToDictionary());
	// An index of 9 is taken as stored, unlike 12.
	EXPECT_EQ(9, last.resampleInterpolationType);
}

// Without a sample the tool does nothing and the dialog closes all the
// same; the remembered values stay.
TEST(SampleViewMenu, NoToolWithoutASample)
{
	SampleViewFixture f;
	// With no editor attached, commands still open dialogs but have nothing to work on.
	f.view->attachSampleEditor(nullptr);
	runEntry(f, V::MenuCommandNew);
	UxDialogBase* dialog = f.view->getToolDialog();
	ASSERT_NE(nullptr, dialog);
	f.retype("500");
	f.click(*dialog, OK);
	EXPECT_FALSE(f.isOpen(*dialog));
	// Ok without a sample runs nothing and stores nothing, so newSampleSize stays INT_NOT_SET.
	EXPECT_EQ(SampleEditorControlLastValues::INT_NOT_SET, f.view->getLastValues().newSampleSize);
	EXPECT_FALSE(f.view->invokeTool(R::SampleToolTypeNew));
	// Cut without a sample must not fail, and Resample still opens its dialog.
	runEntry(f, V::MenuCommandCut);
	runEntry(f, V::MenuCommandResample);
	EXPECT_NE(nullptr, dialogOf<DialogResample>(f));
	f.view->attachSampleEditor(&f.editor());
	// Even with the editor attached again, the volume tool is refused while the open dialog
	// belongs to Resample.
	EXPECT_FALSE(f.view->invokeTool(R::SampleToolTypeVolume)) << "the open dialog is not that tool's";
}

// The road from a right click: Advanced, then an entry.
TEST(SampleViewMenu, FromARightClickThroughAdvanced)
{
	SampleViewFixture f;
	showSix(f);
	f.rightClick(MENU_AT);
	ASSERT_TRUE(f.menuOpen());
	// The main menu opens at the click point itself.
	EXPECT_EQ(MENU_AT, f.view->getMainMenu()->getLocation());
	// choose hovers the Advanced entry in the main menu and then clicks Backwards, which closes
	// the menus.
	f.choose(f.view->getAdvancedMenu(), V::MenuCommandBackwards);
	EXPECT_FALSE(f.menuOpen());
	// Backwards on [1, 4) reverses 20, 30 and 40 in place.
	EXPECT_EQ((std::vector<qb_sint32>{10, 40, 30, 20, 50, 60}), f.values());
	f.rightClick(MENU_AT);
	f.view->hideContextMenu();
	EXPECT_FALSE(f.menuOpen());
	// hideContextMenu takes the menu off the screen, leaving no context menu at all.
	EXPECT_EQ(0, f.stage.screen.getNumContextMenus());
}

// The envelope view's context menu and scale dialog on a memory screen:
// which entries are greyed, what the commands do and send, the dialog's
// texts and values, Ok and Cancel, and the road from a right click through
// Advanced to the dialog.
#include "app/views/EnvelopeViewFixture.h"

#include "app/dialogs/DialogWithValues.h"
#include "ui/UxContextMenu.h"
#include "ui/UxListBox.h"
#include "ui/UxMenu.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxStaticText.h"

#include "ui/support/EventBuilders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
typedef std::vector<std::pair<int, int>> Points;
typedef EnvelopeEditorControl V;

// Graph pixel (100, 30) lies inside the 219 x 44 graph, so a right click there opens the menu, and
// the menu's corner is expected at exactly this point.
const UxPoint MENU_AT = EnvelopeViewFixture::local(100, 30);

// Scans the entries by id and reports the greyed flag; when no entry has the id it records a
// non-fatal failure and returns false, so a row expecting false still fails the test.
bool greyed(const UxContextMenu* menu, ux_int32 id)
{
	for (ux_int32 i = 0; i < menu->getMenu()->getEntries().size(); i++)
	{
		const UxMenu::Entry* entry = menu->getMenu()->getEntry(i);
		if (entry->id == id)
			return (entry->state & UxMenu::STATE_GREYED) != 0;
	}
	ADD_FAILURE() << "no entry " << id;
	return false;
}

// Assumes entries 8 pixels tall below a 4-pixel top margin and clicks 10 pixels in, 4 down into
// the entry's row; for index 2 of a menu at (50, 60) that gives (60, 84). An unknown id records a
// failure and returns a default point.
UxPoint entryPoint(const UxContextMenu* menu, ux_int32 id)
{
	for (ux_int32 i = 0; i < menu->getMenu()->getEntries().size(); i++)
	{
		if (menu->getMenu()->getEntry(i)->id == id)
			return UxPoint(menu->getLocation().x + 10, menu->getLocation().y + 4 + i * 8 + 4);
	}
	ADD_FAILURE() << "no entry " << id;
	return UxPoint();
}

// A press and a release at the same point, so the button is not left held for the events that
// follow.
void rightClick(EnvelopeViewFixture& f, const UxPoint& point)
{
	f.stage.raise(UxEvent(EventRightButtonDown, point));
	f.stage.raise(UxEvent(EventRightButtonUp, point));
}

// Sends the command id as an action from the edit menu straight to the view, without opening the
// menu or clicking an entry.
void runEntry(EnvelopeViewFixture& f, ux_int32 id)
{
	UxEvent event = UxEvent::withInt(EventAction, id);
	f.view->handleEvent(f.view->getEditMenu(), &event);
}

// Only valid while a tool dialog exists; controls are looked up in its message box container.
UxControl* dialogControl(const EnvelopeViewFixture& f, ux_int32 id)
{
	return f.view->getToolDialog()->getMessageBoxContainer()->getControlByID(id);
}

std::string dialogText(const EnvelopeViewFixture& f, ux_int32 id)
{
	// The id must name a static text; the cast is not checked.
	return static_cast<UxStaticText*>(dialogControl(f, id))->getText().getStrBuffer();
}

std::string fieldText(const EnvelopeViewFixture& f)
{
	const UxString* item =
		static_cast<UxListBox*>(dialogControl(f, DialogWithValues::LISTBOX_VALUE_ONE))->getItem(0);
	return item ? item->getStrBuffer() : "<none>";
}

void clickButton(EnvelopeViewFixture& f, ux_int32 id)
{
	const UxControl* button = dialogControl(f, id);
	// The assertion returns from this helper only; the calling test carries on after the failure.
	ASSERT_NE(nullptr, button) << id;
	f.stage.raise(leftClick(UxPoint(button->getLocation().x + button->getSize().width / 2,
	                                button->getLocation().y + button->getSize().height / 2)));
}

// Needs both the dialog object and its container being the screen's modal control, so it holds
// only while the dialog is shown modally.
bool dialogOpen(const EnvelopeViewFixture& f)
{
	return f.view->getToolDialog() &&
	       f.stage.screen.getModalControl() == f.view->getToolDialog()->getMessageBoxContainer();
}
}

// An entry is greyed where it would do nothing. The clipboard is the whole
// program's: its rows expect what it holds when they run.
TEST(EnvelopeViewMenu, EntriesGreyedWhereTheyWouldDoNothing)
{
	// PasteAsClipboard means greyed exactly when the program-wide clipboard held no copy before
	// the row's set-up ran.
	enum Paste
	{
		PasteGreyed,
		PasteEnabled,
		PasteAsClipboard
	};
	// The bools and the paste value are the expected greyed states of each entry.
	const struct
	{
		const char* name;
		std::function<void(EnvelopeViewFixture&)> setUp;
		bool undo, redo, copy;
		Paste paste;
		bool scale;
	} rows[] = {
		{"one point", [](EnvelopeViewFixture& f) { f.show({{0, 128}}); }, true, true, true, PasteAsClipboard, false},
		{"two points and a copy",
		 [](EnvelopeViewFixture& f) {
			 f.show({{0, 0}, {10, 64}});
			 // Filling the clipboard here makes Paste enabled in this row, whatever earlier rows
			 // left behind.
			 f.editor.makeCopy();
		 },
		 true, true, false, PasteEnabled, false},
		{"no points", [](EnvelopeViewFixture& f) { f.show({}); }, true, true, true, PasteEnabled, true},
		{"no envelope", [](EnvelopeViewFixture& f) { f.editor.attachEnvelope(nullptr, &f.song.module()); }, true, true,
		 true, PasteGreyed, true},
		{"no editor", [](EnvelopeViewFixture& f) { f.view->attachEnvelopeEditor(nullptr); }, true, true, true,
		 PasteGreyed, true},
		{"an edit to undo",
		 [](EnvelopeViewFixture& f) {
			 f.show({{0, 0}, {10, 64}, {20, 0}});
			 f.editor.selectedPoint = 1;
			 // Deleting the middle point leaves one undo step and nothing to redo.
			 f.editor.deletePoint();
		 },
		 false, true, false, PasteEnabled, false},
		{"an undone edit to redo",
		 [](EnvelopeViewFixture& f) {
			 f.show({{0, 0}, {10, 64}, {20, 0}});
			 f.editor.selectedPoint = 1;
			 f.editor.deletePoint();
			 // Undoing the deletion turns the undo step into a redo step.
			 f.editor.undo();
		 },
		 true, false, false, PasteEnabled, false},
	};
	for (const auto& row : rows)
	{
		SCOPED_TRACE(row.name);
		EnvelopeViewFixture f;
		// Read before set-up, since the clipboard outlives each fixture and a copy made by an
		// earlier row or test stays in it.
		const bool copied = EnvelopeEditor::ClipBoard::getInstance().holdsCopy();
		row.setUp(f);
		rightClick(f, MENU_AT);
		ASSERT_TRUE(f.menuOpen());
		EXPECT_EQ(MENU_AT, f.view->getEditMenu()->getLocation());
		const UxContextMenu* edit = f.view->getEditMenu();
		EXPECT_EQ(row.undo, greyed(edit, V::MenuCommandUndo));
		EXPECT_EQ(row.redo, greyed(edit, V::MenuCommandRedo));
		EXPECT_EQ(row.copy, greyed(edit, V::MenuCommandCopy));
		EXPECT_EQ(row.paste == PasteAsClipboard ? !copied : row.paste == PasteGreyed, greyed(edit, V::MenuCommandPaste));
		// The scale commands live in the Advanced sub menu, not in the edit menu.
		EXPECT_EQ(row.scale, greyed(f.view->getAdvancedMenu(), V::MenuCommandScaleX));
		EXPECT_EQ(row.scale, greyed(f.view->getAdvancedMenu(), V::MenuCommandScaleY));
		// Advanced is never greyed, even with no editor attached.
		EXPECT_FALSE(greyed(edit, V::ADVANCED_ENTRY_ID));
	}
}

// The menu opens only over the graph, left of it included.
TEST(EnvelopeViewMenu, OpensOverTheGraphOnly)
{
	EnvelopeViewFixture f;
	f.show({{0, 0}, {10, 64}});
	// Column 220 is past the graph's 219 pixels.
	rightClick(f, EnvelopeViewFixture::local(220, 30));
	EXPECT_FALSE(f.menuOpen());
	// Row 45 is below the graph's 44 rows.
	rightClick(f, EnvelopeViewFixture::local(50, 45));
	EXPECT_FALSE(f.menuOpen());
	// Left of the graph on its last row still counts as over the graph.
	rightClick(f, EnvelopeViewFixture::local(-2, 44));
	EXPECT_TRUE(f.menuOpen());
}

// Paste, undo and redo reach the editor, which reports the change (34,
// 35); Copy only sends 34; other ids do nothing.
TEST(EnvelopeViewMenu, CommandsRunOnTheEditor)
{
	EnvelopeViewFixture f;
	f.show({{0, 0}, {30, 256}});
	runEntry(f, V::MenuCommandCopy);
	EXPECT_EQ((std::vector<EEventDescriptor>{EventViewNotice}), f.notices());
	// A new envelope replaces the old one while the clipboard keeps the two copied points.
	f.show({{0, 10}, {5, 20}, {9, 30}});
	f.owner.clear();
	runEntry(f, V::MenuCommandPaste);
	// Paste replaces every point of the envelope with the copied ones.
	EXPECT_EQ((Points{{0, 0}, {30, 256}}), f.points());
	EXPECT_EQ((std::vector<EEventDescriptor>{EventViewNotice, EventContentChanged}), f.notices());
	runEntry(f, V::MenuCommandUndo);
	EXPECT_EQ((Points{{0, 10}, {5, 20}, {9, 30}}), f.points());
	runEntry(f, V::MenuCommandRedo);
	EXPECT_EQ((Points{{0, 0}, {30, 256}}), f.points());
	f.owner.clear();
	// Ids that name no command, plus the menu's hide id, must send nothing and open no dialog.
	for (ux_int32 id : {0, 1, 4, 5, 9, 0xFFFF, UxContextMenu::HIDE_MENU_ID})
		runEntry(f, id);
	EXPECT_TRUE(f.notices().empty());
	EXPECT_EQ(nullptr, f.view->getToolDialog());
}

// A right click, Advanced (its sub menu), Scale Y: the dialog asks for a
// percentage, starting at 100.
TEST(EnvelopeViewMenu, RightClickAdvancedScaleYOpensTheDialog)
{
	EnvelopeViewFixture f;
	f.show({{0, 0}, {10, 64}});
	rightClick(f, MENU_AT);
	// Clicking Advanced opens its sub menu on top of the edit menu.
	f.stage.raise(leftClick(entryPoint(f.view->getEditMenu(), V::ADVANCED_ENTRY_ID)));
	ASSERT_EQ((UxControl*)f.view->getAdvancedMenu(), f.stage.screen.getTopContextMenu());
	f.stage.raise(leftClick(entryPoint(f.view->getAdvancedMenu(), V::MenuCommandScaleY)));
	// Choosing a sub menu entry closes every context menu at once.
	EXPECT_EQ(0, f.stage.screen.getNumContextMenus());
	ASSERT_TRUE(dialogOpen(f));
	EXPECT_EQ(UxDialogBase::SYSTEM_DIALOG_ID, f.view->getToolDialog()->getID());
	// Control 1 of the dialog holds its title.
	EXPECT_EQ("Scale envelope along y-axis", dialogText(f, 1));
	EXPECT_EQ("Enter scale in percent:", dialogText(f, DialogWithValues::STATICTEXT_VALUE_ONE_CAPTION));
	EXPECT_EQ("100.00", fieldText(f));
	EXPECT_EQ(0.0f, f.view->getToolDialog()->getValueOneRangeMin());
	EXPECT_EQ(10000.0f, f.view->getToolDialog()->getValueOneRangeMax());
}

// A second dialog replaces the first (the sanitizer build checks that the
// first is gone for good); Cancel stores nothing; Ok at 100 keeps the
// shape and records no step.
TEST(EnvelopeViewMenu, DialogTwiceCancelAndOkAtHundred)
{
	EnvelopeViewFixture f;
	f.show({{0, 0}, {10, 64}, {40, 200}});
	// The call returns 1 when it opens a dialog; the second call replaces the first.
	EXPECT_EQ(1, f.view->invokeToolParameterDialog(V::EnvelopeToolTypeScaleX));
	f.view->invokeToolParameterDialog(V::EnvelopeToolTypeScaleX);
	ASSERT_TRUE(dialogOpen(f));
	EXPECT_EQ("Scale envelope along x-axis", dialogText(f, 1));

	// A value typed before Cancel must be dropped, so the last scale value stays at -1, where no
	// value has been given yet.
	f.view->getToolDialog()->setValueOne(50.0f);
	clickButton(f, UxDialogBase::MESSAGEBOX_BUTTON_CANCEL);
	EXPECT_FALSE(dialogOpen(f));
	EXPECT_EQ((Points{{0, 0}, {10, 64}, {40, 200}}), f.points());
	EXPECT_EQ(-1.0f, f.view->getLastScaleValue());

	f.view->invokeToolParameterDialog(V::EnvelopeToolTypeScaleX);
	// After Cancel the field starts at 100 again.
	EXPECT_EQ("100.00", fieldText(f)) << "Cancel left no value behind";
	clickButton(f, UxDialogBase::MESSAGEBOX_BUTTON_YES);
	EXPECT_FALSE(dialogOpen(f));
	EXPECT_EQ((Points{{0, 0}, {10, 64}, {40, 200}}), f.points());
	// Ok at 100 stores the value although the points stay as they were and no undo step is
	// recorded.
	EXPECT_EQ(100.0f, f.view->getLastScaleValue());
	EXPECT_FALSE(f.editor.hasUndoStep());
}

// Half along y around the centre of a panning envelope; the next dialog
// starts at the value given.
TEST(EnvelopeViewMenu, OkAtFiftyScalesAPanningEnvelopeAroundItsCentre)
{
	EnvelopeViewFixture f;
	f.show({{0, 0}, {10, 256}, {20, 128}});
	f.editor.setEnvelopeType(EnvelopeEditor::EnvelopeTypePanning);
	// Both the editor's and the view's envelope type are set to panning.
	f.view->setEnvelopeType(1);
	f.view->invokeToolParameterDialog(V::EnvelopeToolTypeScaleY);
	// Fifty presses of minus bring the field from 100 to 50, one per press.
	for (int i = 0; i < 50; i++)
		clickButton(f, DialogWithValues::BUTTON_VALUE_ONE_MINUS);
	EXPECT_EQ("50.00", fieldText(f));
	clickButton(f, UxDialogBase::MESSAGEBOX_BUTTON_YES);
	// Values scale around 128: 0 becomes 128 + (0 - 128) * 0.5 = 64, 256 becomes 192, and 128
	// stays put.
	EXPECT_EQ((Points{{0, 64}, {10, 192}, {20, 128}}), f.points());
	EXPECT_EQ((std::vector<EEventDescriptor>{EventViewNotice, EventContentChanged}), f.notices());
	EXPECT_EQ(1, f.view->getEnvelopeType());

	f.view->invokeToolParameterDialog(V::EnvelopeToolTypeScaleY);
	// The next dialog starts at the last value given with Ok.
	EXPECT_EQ("50.00", fieldText(f));
	clickButton(f, UxDialogBase::MESSAGEBOX_BUTTON_CANCEL);
}

// Ok without an envelope does nothing and keeps no value.
TEST(EnvelopeViewMenu, OkWithoutAnEnvelopeStoresNothing)
{
	EnvelopeViewFixture f;
	// No envelope was shown, yet the dialog still opens.
	f.view->invokeToolParameterDialog(V::EnvelopeToolTypeScaleY);
	f.view->getToolDialog()->setValueOne(30.0f);
	clickButton(f, UxDialogBase::MESSAGEBOX_BUTTON_YES);
	EXPECT_FALSE(dialogOpen(f));
	// Ok without an envelope keeps the last scale value at -1.
	EXPECT_EQ(-1.0f, f.view->getLastScaleValue());
	EXPECT_TRUE(f.notices().empty());
}

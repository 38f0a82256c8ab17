/*
 * Sets up the disk panel fixture and drives the panel. The constructor installs DiskQuestions,
 * opens a built two-instrument XM and uses the program's own writers to fill the tree with a
 * sample, instrument, pattern, track and zip beside the awkward entries. The helpers find controls
 * by id inside the panel's container. Button presses go straight to the panel's handleEvent, while
 * clicks are raised on the screen. Some helpers depend on others: openClassic runs openPanel
 * first, load runs select first, and rename runs type before its Return.
 */
#include "DiskPanelFixture.h"

#include "app/support/ScriptedSavePanel.h"
#include "support/archives/ArchiveFixtures.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"

#include "app/sections/SectionSwitcher.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxDialogBase.h"
#include "ui/UxListBoxFileBrowser.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxPathEntry.h"
#include "ui/UxStaticText.h"
#include "base/UxEvent.h"
#include "base/VirtualKeys.h"

#include <sys/stat.h>
#include <unistd.h>

namespace DiskNames
{
	// The constructor writes each of these names as a copy of the song.
	const char* const PRINTF = "%s%n.xm";
	// 252 'L' bytes plus ".xm" make a name of 255 bytes.
	const std::string LONGEST = std::string(252, 'L') + ".xm";
	const char* const LINE_FEED = "line\nfeed.xm";
	// The hex escapes put bytes above 0x7F into the name while the source stays ASCII.
	const char* const UTF8 = "s\xc3\xbc\xc3\x9f.xm";
}

// Records the caption and answers with an empty path.
UxString DiskQuestions::askOpenPath(UxScreen&, const UxString& caption, const char* const*)
{
	openCaptions.push_back(caption.getStrBuffer());
	return UxString("");
}

// Records the caption and returns a panel scripted with an empty name.
UxSavePanel* DiskQuestions::makeSavePanel(UxScreen&, const UxString& caption, const UxString&, const UxString&)
{
	saveCaptions.push_back(caption.getStrBuffer());
	return new ScriptedSavePanel("");
}

// Members are built in declaration order, so fixture comes before tracker, and directory and
// outside exist before the body writes into them.
DiskPanelTest::DiskPanelTest() :
	tracker(fixture.tracker()),
	disk(*tracker.getSectionDiskMenu()),
	questions(new DiskQuestions())
{
	// The tracker takes ownership through the unique_ptr, and the fixture keeps the raw pointer so
	// it can read the recorded captions.
	tracker.setQuestions(std::unique_ptr<TrackerQuestions>(questions));
	using namespace DiskNames;
	const std::vector<qb_ubyte> song = XMBuilder::bytes(XMFixtures::twoInstruments());
	const std::vector<uint8_t> tune = tuneModule();
	writeFileIn(directory, "a.xm", song);
	writeFileIn(directory, "b.mod", std::vector<qb_ubyte>(tune.begin(), tune.end()));
	ModuleEditor& document = *tracker.getModuleEditor();
	// The song is opened and the tracker updated first, so the sample, instrument, pattern and
	// track writers below have content to save.
	EXPECT_TRUE(document.openSong(path("a.xm").c_str()));
	tracker.updateAfterLoad(true, false, false);
	EXPECT_TRUE(document.saveSample(path("c.wav").c_str(), 0, 0, ModuleEditor::SampleFormatTypeWAV));
	EXPECT_TRUE(document.saveSample(path("d.iff").c_str(), 0, 0, ModuleEditor::SampleFormatTypeIFF));
	EXPECT_TRUE(document.saveInstrument(path("e.xi").c_str(), 0));
	EXPECT_TRUE(tracker.getPatternEditor()->saveExtendedPattern(path("f.xp").c_str()));
	EXPECT_TRUE(tracker.getPatternEditor()->saveExtendedTrack(path("g.xt").c_str()));
	// The archive holds a copy of the MOD written just above.
	EXPECT_TRUE(pythonZip(path("h.zip"), { { "b.mod", tune } }));
	writeFileIn(directory, "notes.txt", { 'n', 'o', 't', 'e', 's', '\n' });
	directory.makeDirectory("sub");
	// The link points at "nowhere", which is never created, so it stays dangling.
	EXPECT_EQ(0, symlink(path("nowhere").c_str(), path("dangling").c_str()));
	EXPECT_EQ(0, mkfifo(path("pipe").c_str(), 0600));
	// writeFileIn returns the written file's path, and that path becomes the link's target in the
	// other temporary directory.
	EXPECT_EQ(0, symlink(writeFileIn(outside, "target.xm", song).c_str(), path("outside.xm").c_str()));
	for (const std::string& name : { std::string(PRINTF), LONGEST, std::string(LINE_FEED), std::string(UTF8) })
		writeFileIn(directory, name, song);
}

void DiskPanelTest::openPanel()
{
	// The path is set before the key binding opens the panel, so the browser lists this tree.
	ASSERT_TRUE(disk.setCurrentPath(directory.path().c_str(), false));
	tracker.eventKeyDownBinding_InvokeSectionDiskMenu();
	ASSERT_TRUE(disk.isShowingListsBeside());
}

void DiskPanelTest::openClassic(SectionDiskMenu::ClassicViewStates kind)
{
	openPanel();
	// The flip is pressed only while the classic view is hidden.
	if (!disk.isClassicViewShown())
		press(SectionDiskMenu::BUTTON_FLIP);
	ASSERT_TRUE(disk.isClassicViewShown());
	// BUTTON_KIND_FIRST is pressed first, then the offset button for the kind; for example kind 2
	// presses BUTTON_KIND_FIRST and then BUTTON_KIND_FIRST + 2. ClassicViewAll relies on the first
	// press alone.
	press(SectionDiskMenu::BUTTON_KIND_FIRST);
	if (kind != SectionDiskMenu::ClassicViewAll)
		press(SectionDiskMenu::BUTTON_KIND_FIRST + kind);
	ASSERT_EQ(kind, disk.getKind());
}

UxControl* DiskPanelTest::control(ux_int32 id) const
{
	UxContainer* panel = static_cast<UxContainer*>(disk.getSectionContainer());
	UxControl* found = panel->getControlByID(id);
	// EXPECT rather than ASSERT, so a missing id fails the test but still returns null to the
	// caller.
	EXPECT_NE(nullptr, found) << "no control " << id;
	return found;
}

UxButton& DiskPanelTest::button(ux_int32 id) const
{
	return *static_cast<UxButton*>(control(id));
}

void DiskPanelTest::press(ux_int32 id)
{
	// The event goes to the panel's handler directly, with the control as its sender, rather than
	// through the screen.
	UxEvent click(EventAction);
	disk.handleEvent(control(id), &click);
}

void DiskPanelTest::click(const UxPoint& at)
{
	// A press followed by a release at the same point.
	for (EEventDescriptor id : { EventLeftButtonDown, EventLeftButtonUp })
	{
		UxEvent event(id, at);
		fixture.screen().raiseEvent(&event);
	}
}

UxPoint DiskPanelTest::middleOfRow(const UxListBox& list, ux_int32 index)
{
	// x is a third of the way across the list; y is the top, plus 2, plus the rows after the start
	// index, plus half a row. For example, a top of 100, item height 8, start 0 and index 3 give
	// 100 + 2 + 24 + 4 = 130.
	const ux_int32 line = list.getItemHeight();
	return UxPoint(list.getLocation().x + list.getSize().width / 3,
	               list.getLocation().y + 2 + (index - list.getStartIndex()) * line + line / 2);
}

std::vector<std::string> DiskPanelTest::names() const
{
	std::vector<std::string> listed;
	// The loop stops at the first index for which the browser returns no entry.
	for (ux_int32 i = 0; const UxPathEntry* entry = browser().getPathEntry(i); i++)
		listed.push_back(entry->getName().getStrBuffer());
	return listed;
}

void DiskPanelTest::select(const std::string& name)
{
	const std::vector<std::string> listed = names();
	for (size_t i = 0; i < listed.size(); i++)
	{
		// Only the first row with the name is selected.
		if (listed[i] != name)
			continue;
		// The index is set before the selection event is sent, so the panel sees the same
		// selection that a click would report.
		browser().setSelectedIndex((ux_int32)i);
		UxEvent event = UxEvent::withInt(EventSelectionMade, (ux_int32)i);
		disk.handleEvent(&browser(), &event);
		return;
	}
	// A non-fatal failure; the test goes on with nothing selected.
	ADD_FAILURE() << name << " is not listed";
}

void DiskPanelTest::load(const std::string& name)
{
	select(name);
	press(SectionDiskMenu::BUTTON_LOAD);
}

std::string DiskPanelTest::field() const
{
	const UxListBox& nameField = *static_cast<UxListBox*>(control(SectionDiskMenu::LISTBOX_FILENAME));
	// With an empty field the name is compared with an empty UxString.
	EXPECT_EQ(disk.getFileName(), nameField.getNumItems() ? *nameField.getItem(0) : UxString());
	return disk.getFileName().getStrBuffer();
}

void DiskPanelTest::type(const std::string& text)
{
	UxListBox& nameField = *static_cast<UxListBox*>(control(SectionDiskMenu::LISTBOX_FILENAME));
	fixture.screen().setFocus(&nameField, false);
	// The edit cursor goes to the end, and the loop below deletes one character per VK_BACK until
	// the selected item is empty.
	nameField.placeCursorAtEnd();
	ASSERT_TRUE(nameField.isEditing());
	while (nameField.getItem(nameField.getSelectedIndex())->length())
	{
		UxEvent back = UxEvent::key(EventKeyPress, VK_BACK, 0, 0);
		nameField.dispatchEvent(&back);
	}
	for (char c : text)
	{
		// The cast keeps bytes above 0x7F from turning negative.
		UxEvent character = UxEvent::character((unsigned char)c);
		nameField.dispatchEvent(&character);
	}
}

void DiskPanelTest::rename(const std::string& text)
{
	type(text);
	UxListBox& nameField = *static_cast<UxListBox*>(control(SectionDiskMenu::LISTBOX_FILENAME));
	UxEvent enter = UxEvent::key(EventKeyPress, VK_RETURN, 0, 0);
	// Return ends the edit that type left open.
	nameField.dispatchEvent(&enter);
}

std::string DiskPanelTest::notice() const
{
	const UxMessageBoxContainer* box = tracker.getMessageBoxContainer();
	// Yields "" unless the tracker's box is the modal control and carries the notice id.
	if (!box || tracker.getScreen()->getModalControl() != box || box->getID() != Tracker::MESSAGEBOX_NOTICE)
		return std::string();
	// The notice text sits in the box's control with id 1.
	const UxStaticText* line = static_cast<const UxStaticText*>(box->getControlByID(1));
	return line ? line->getText().getStrBuffer() : std::string();
}

ux_int32 DiskPanelTest::question() const
{
	return disk.isOwnQuestionShown() ? disk.getMessageBox()->getID() : 0;
}

void DiskPanelTest::answer(bool yes)
{
	UxDialogBase* box = disk.getMessageBox();
	ASSERT_NE(nullptr, box);
	UxEvent click(EventAction);
	// true clicks the Yes button; false clicks Cancel.
	box->handleEvent(box->getMessageBoxContainer()->getControlByID(yes ? UxDialogBase::MESSAGEBOX_BUTTON_YES
	                                                                    : UxDialogBase::MESSAGEBOX_BUTTON_CANCEL),
	                 &click);
}

std::string DiskPanelTest::songName() const
{
	// The module's file name for the default save type.
	return tracker.getModuleEditor()->getModuleFileName(ModuleEditor::ModSaveTypeDefault).getStrBuffer();
}

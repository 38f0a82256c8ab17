// The disk operations panel over a directory of every kind of file the
// program reads, made by the builders and the program's own writers, with
// the names that trouble careless code: a printf format, 255 bytes, a line
// feed, UTF-8; beside them a text file, a subdirectory, a dangling link, a
// FIFO and a link to a file outside. The working directory comes back when
// the test ends (the browser moves it).
#ifndef QUIBBTEST_TRACKER_DISKPANELFIXTURE_H
#define QUIBBTEST_TRACKER_DISKPANELFIXTURE_H

#include "app/support/ScriptedQuestions.h"
#include "app/support/TrackerFixture.h"
#include "support/files/TempDirectory.h"
#include "support/files/WorkingDirectoryGuard.h"

#include "app/sections/SectionDiskMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class UxButton;
class UxListBox;
class UxListBoxFileBrowser;

// The panels and questions of the Tracker's own roads: recorded, and
// cancelled at once so that no nested loop runs.
class DiskQuestions : public ScriptedQuestions
{
public:
	UxString askOpenPath(UxScreen& screen, const UxString& caption, const char* const* extensions) override;
	UxSavePanel* makeSavePanel(UxScreen& screen, const UxString& caption, const UxString& directory,
	                           const UxString& proposedName) override;

	std::vector<std::string> openCaptions;
	std::vector<std::string> saveCaptions;
};

// The file names of the tree.
namespace DiskNames
{
	extern const char* const PRINTF;
	extern const std::string LONGEST;
	extern const char* const LINE_FEED;
	extern const char* const UTF8;
}

class DiskPanelTest : public ::testing::Test
{
protected:
	DiskPanelTest();

	WorkingDirectoryGuard guard;
	TrackerFixture fixture;
	Tracker& tracker;
	SectionDiskMenu& disk;
	DiskQuestions* questions;
	TempDirectory directory;
	TempDirectory outside;

	std::string path(const std::string& name) const { return directory.file(name); }
	// The panel shown by its key binding, its browser in the tree.
	void openPanel();
	// openPanel, then the classic view on a kind.
	void openClassic(SectionDiskMenu::ClassicViewStates kind);
	UxListBoxFileBrowser& browser() const { return *disk.getFileBrowser(); }
	UxControl* control(ux_int32 id) const;
	UxButton& button(ux_int32 id) const;
	// A click reported to the panel. Its ids are looked up in the panel:
	// the quick options panel's container is 7000 too.
	void press(ux_int32 id);
	// Raised on the screen as the event loop raises a click.
	void click(const UxPoint& at);
	// The middle of a list's row of an item in view.
	static UxPoint middleOfRow(const UxListBox& list, ux_int32 index);
	// The listed names in row order (without the directories' "/").
	std::vector<std::string> names() const;
	// Selects the entry as a click does (the browser reports it).
	void select(const std::string& name);
	// Selects it and presses "Load".
	void load(const std::string& name);
	// The name as the field shows it.
	std::string field() const;
	// Types into the field with the edit cursor, without committing.
	void type(const std::string& text);
	// The field's text replaced as an edit ended with Return.
	void rename(const std::string& text);
	// The notice box's text while it is the modal layer; "" otherwise.
	std::string notice() const;
	// The id of the panel's question while it is the modal layer, 0
	// otherwise.
	ux_int32 question() const;
	void answer(bool yes);
	std::string songName() const;
};

#endif

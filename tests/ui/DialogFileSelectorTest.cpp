// The file selector driven through the screen: its layout, navigation,
// sorting and filtering, and the open and save flows with the overwrite
// question, in a small directory tree made by the test.
#include "ui/DialogFileSelector.h"
#include "ui/UxButton.h"
#include "ui/UxCheckBox.h"
#include "ui/UxListBoxFileBrowser.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxPathEntry.h"
#include "ui/UxStaticText.h"
#include "base/VirtualKeys.h"
#include "support/files/TempDirectory.h"
#include "support/files/WorkingDirectoryGuard.h"
#include "ui/support/EventBuilders.h"
#include "ui/support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
	using Names = std::vector<std::string>;

	// Controls of the selector on the 320 x 240 screen, by their centres.
	const UxPoint OK(130, 214), CANCEL(200, 214), PREV(44, 49), NEXT(102, 49), PARENT(160, 49), HOME(277, 49);
	// Each centre is a control's location plus half its size from the layout table below. For
	// example, SORT is (82 + 51 / 2, 61 + 11 / 2) = (107, 66) and OK is (100 + 30, 209 + 5) =
	// (130, 214). NAME_FIELD only needs to fall inside the field at (15, 188).
	const UxPoint SORT(107, 66), DIRECTION(139, 66), TYPE_FILTER(299, 66), NAME_FIELD(100, 194);

	// The responder records each answer in order. ActionOkay also reads the selector's full
	// selected path at the moment of the answer, so selector must point at the live dialog first,
	// which open() ensures.
	class Answers : public DialogResponder
	{
	public:
		std::vector<std::string> actions;
		std::vector<std::string> paths;
		DialogFileSelector* selector = nullptr;

		ux_int32 ActionOkay(UxObject*) override
		{
			actions.push_back("Okay");
			paths.push_back(selector->getSelectedPathFull().getStrBuffer());
			return 0;
		}
		ux_int32 ActionCancel(UxObject*) override
		{
			actions.push_back("Cancel");
			return 0;
		}
	};

	class SelectorTest : public ::testing::Test
	{
	protected:
		// Members are destroyed in reverse order, so selector goes first, then answers, stage and
		// tree, and guard last.
		WorkingDirectoryGuard guard;
		TempDirectory tree;
		ScreenFixture stage;
		Answers answers;
		std::unique_ptr<DialogFileSelector> selector;

		// sub/ (with inner.xm), a.mod (10 bytes), b.xm (20), notes.txt (5).
		void SetUp() override
		{
			// The tree holds only notes.txt outside the two registered extensions, which is why
			// the default listing leaves it out.
			const std::string sub = tree.makeDirectory("sub");
			TempDirectory::writeFile(sub + "/inner.xm", std::vector<qb_ubyte>(3));
			TempDirectory::writeFile(tree.file("a.mod"), std::vector<qb_ubyte>(10));
			TempDirectory::writeFile(tree.file("b.xm"), std::vector<qb_ubyte>(20));
			TempDirectory::writeFile(tree.file("notes.txt"), std::vector<qb_ubyte>(5));
			// The selector opens listing the working directory, so the tree must be current before
			// open() runs. A failed chdir stops the test here.
			ASSERT_EQ(0, chdir(tree.path().c_str()));
		}

		void open(bool saveMode)
		{
			// reset destroys any selector from an earlier open() call before the new one replaces
			// it.
			selector.reset(new DialogFileSelector(&stage.screen, &answers, 77, "Pick a song", saveMode, saveMode, false));
			answers.selector = selector.get();
			// Extensions are registered before show(true), so the first listing already filters by
			// them.
			selector->addExtension("xm", "Extended module");
			selector->addExtension("mod", "Protracker module");
			selector->show(true);
		}

		UxListBoxFileBrowser* browser() const { return selector->getFileBrowser(); }

		// rows returns the browser's item strings in display order, exactly as shown, sizes
		// included.
		Names rows() const
		{
			Names out;
			for (ux_int32 i = 0; i < browser()->getNumItems(); i++)
				out.push_back(browser()->getItem(i)->getStrBuffer());
			return out;
		}

		std::string nameField() const { return selector->getFileNameField()->getItem(0)->getStrBuffer(); }
		// Both directory() and here() go through resolvedPath, so compared paths are in the same
		// form.
		std::string directory() const { return resolvedPath(browser()->getCurrentPathAsString().getStrBuffer()); }
		std::string here() const { return resolvedPath(tree.path()); }

		// With item height h, this returns the middle of item index below a 2-pixel top inset, 60
		// pixels in from the left. Row 3 is at y = top + 2 + 3h + h / 2.
		UxPoint row(ux_int32 index) const
		{
			const UxPoint at = browser()->getLocation();
			const ux_int32 height = browser()->getItemHeight();
			return UxPoint(at.x + 60, at.y + 2 + index * height + height / 2);
		}

		void click(const UxPoint& point) { stage.raise(leftClick(point)); }
		// The second press brings the double click, as the platform's
		// translation delivers it.
		void doubleClick(const UxPoint& point)
		{
			// The plain click first selects the row; the following press then carries the double
			// click between its down and up.
			click(point);
			stage.raise({ UxEvent(EventLeftButtonDown, point), UxEvent(EventLeftDoubleClick, point),
			              UxEvent(EventLeftButtonUp, point) });
		}
		void key(ux_uint16 virtualKey, ux_uint16 character = 0) { stage.raise(keyStroke(virtualKey, 0, character)); }

		// Whether the dialog or the overwrite prompt is showing is read from which container the
		// screen holds as its modal control.
		bool isOpen() const { return stage.screen.getModalControl() == selector->getMessageBoxContainer(); }
		bool promptShown() const
		{
			return stage.screen.getModalControl() == selector->getOverwritePrompt()->getMessageBoxContainer();
		}
		std::string buttonText(ux_int32 id) const
		{
			// The static_cast assumes the id names a button. The tests use it only for the sort,
			// direction, history and Home controls.
			return static_cast<UxButton*>(selector->getMessageBoxContainer()->getControlByID(id))->getText().getStrBuffer();
		}
		bool clickable(ux_int32 id) const
		{
			return static_cast<UxButton*>(selector->getMessageBoxContainer()->getControlByID(id))->isClickable();
		}
	};
}

TEST_F(SelectorTest, LaysOutItsControlsAroundTheBrowser)
{
	open(false);
	UxMessageBoxContainer* frame = selector->getMessageBoxContainer();
	EXPECT_EQ(UxPoint(5, 5), frame->getLocation());
	EXPECT_EQ(UxSize(310, 230), frame->getSize());
	EXPECT_STREQ("System request", frame->getCaption());
	const struct
	{
		ux_int32 id;
		UxPoint at;
		UxSize size;  // (0, 0): not checked
		const char* text;
	} layout[] = {
		{ 31006, UxPoint(18, 43), UxSize(52, 12), "Prev." },
		{ 31007, UxPoint(76, 43), UxSize(52, 12), "Next" },
		{ 31004, UxPoint(134, 43), UxSize(52, 12), "Parent" },
		{ 31005, UxPoint(192, 43), UxSize(52, 12), "Root" },
		{ 31003, UxPoint(250, 43), UxSize(54, 12), "Home" },
		{ 31010, UxPoint(18, 62), UxSize(), "Sort by:" },
		{ 31011, UxPoint(82, 61), UxSize(51, 11), "Name" },
		{ 31012, UxPoint(133, 61), UxSize(13, 11), "\xFD" },
		{ 31008, UxPoint(196, 62), UxSize(), "Type filter:" },
		{ 31009, UxPoint(294, 61), UxSize(10, 10), nullptr },
		{ 400, UxPoint(15, 76), UxSize(290, 108), nullptr },
		{ 401, UxPoint(15, 188), UxSize(290, 12), nullptr },
		{ 31000, UxPoint(100, 209), UxSize(60, 11), "Ok" },
		{ 31002, UxPoint(170, 209), UxSize(60, 11), "Cancel" },
	};
	for (const auto& control : layout)
	{
		SCOPED_TRACE(control.id);
		UxControl* found = frame->getControlByID(control.id);
		ASSERT_NE(nullptr, found);
		EXPECT_EQ(control.at, found->getLocation());
		if (control.size.width)
		{
			EXPECT_EQ(control.size, found->getSize());
		}
	}
	// Id 1 is the caption text placed above the navigation buttons.
	const auto* caption = static_cast<UxStaticText*>(frame->getControlByID(1));
	EXPECT_STREQ("Pick a song", caption->getText());
	EXPECT_EQ(29, caption->getLocation().y);
	EXPECT_EQ("Name", buttonText(31011)) << "the first update names the sort";
	EXPECT_TRUE(static_cast<UxCheckBox*>(frame->getControlByID(31009))->isChecked());
	// Directories end in "/", files carry their sizes; no prefixes.
	EXPECT_EQ((Names{ "../", "sub/", "a.mod (10b)", "b.xm (20b)" }), rows());
	// In open mode the first row, "..", starts selected, and the name field shows it without the
	// slash.
	EXPECT_EQ("..", nameField());
}

TEST_F(SelectorTest, SortButtonCyclesAndDirectionButtonReverses)
{
	open(false);
	// With these files, ordering by name, size or extension gives the same rows: a < b, 10 < 20
	// and "mod" < "xm". Only the direction steps change the order.
	const struct
	{
		UxPoint button;
		const char* sort;
		const char* direction;
		Names rows;
	} steps[] = {
		{ SORT, "Size", "\xFD", { "../", "sub/", "a.mod (10b)", "b.xm (20b)" } },
		{ SORT, "Extension", "\xFD", { "../", "sub/", "a.mod (10b)", "b.xm (20b)" } },
		{ SORT, "Name", "\xFD", { "../", "sub/", "a.mod (10b)", "b.xm (20b)" } },
		// A descending sort reverses the whole group, directories too.
		{ DIRECTION, "Name", "\xFE", { "../", "b.xm (20b)", "a.mod (10b)", "sub/" } },
		{ DIRECTION, "Name", "\xFD", { "../", "sub/", "a.mod (10b)", "b.xm (20b)" } },
	};
	for (const auto& step : steps)
	{
		click(step.button);
		EXPECT_EQ(step.sort, buttonText(31011));
		EXPECT_EQ(step.direction, buttonText(31012));
		EXPECT_EQ(step.rows, rows());
	}
	// Sorting and reversing never answer the responder.
	EXPECT_TRUE(answers.actions.empty());
}

TEST_F(SelectorTest, TypeFilterListsEverythingWhileUnchecked)
{
	open(false);
	// The box starts checked, so the first click unchecks it and notes.txt appears last. The
	// second click restores the filtered list.
	click(TYPE_FILTER);
	EXPECT_EQ((Names{ "../", "sub/", "a.mod (10b)", "b.xm (20b)", "notes.txt (5b)" }), rows());
	click(TYPE_FILTER);
	EXPECT_EQ((Names{ "../", "sub/", "a.mod (10b)", "b.xm (20b)" }), rows());
}

TEST_F(SelectorTest, OkOnTheParentEntersItAndTheHistoryLightsPrevAndNext)
{
	open(false);
	// With no history yet, both Prev. and Next are not clickable.
	EXPECT_FALSE(clickable(31006));
	EXPECT_FALSE(clickable(31007));
	// Row 1 is "sub/". Selecting it puts the bare name "sub" in the field.
	click(row(1));
	EXPECT_EQ("sub", nameField());
	// Ok on a directory enters it instead of answering. The history then allows Prev. but not yet
	// Next.
	click(OK);
	EXPECT_EQ(resolvedPath(tree.file("sub")), directory());
	EXPECT_EQ((Names{ "../", "inner.xm (3b)" }), rows());
	EXPECT_TRUE(clickable(31006));
	EXPECT_FALSE(clickable(31007));

	// ".." is selected after the re-read: Ok goes up, not away.
	EXPECT_EQ("..", nameField());
	click(OK);
	EXPECT_EQ(here(), directory());
	EXPECT_TRUE(isOpen());
	EXPECT_TRUE(answers.actions.empty());

	// Going back to sub leaves a step ahead in the history, so Next becomes clickable.
	click(PREV);
	EXPECT_EQ(resolvedPath(tree.file("sub")), directory());
	EXPECT_TRUE(clickable(31007));
	click(NEXT);
	EXPECT_EQ(here(), directory());
	click(PARENT);
	EXPECT_EQ(resolvedPath(tree.path() + "/.."), directory());
	EXPECT_EQ(resolvedPath("."), directory()) << "navigation moves the process";
}

TEST_F(SelectorTest, HomeIsGreyedWithoutHomeVariable)
{
	// HOME is changed for the whole process, so its old value is kept and put back at the end when
	// it was set.
	const char* home = getenv("HOME");
	const std::string saved = home ? home : "";
	setenv("HOME", tree.file("sub").c_str(), 1);
	open(false);
	EXPECT_TRUE(clickable(31003));
	click(HOME);
	EXPECT_EQ(resolvedPath(tree.file("sub")), directory());
	unsetenv("HOME");
	// refresh(false) re-reads the environment, so Home turns unclickable once HOME is gone.
	selector->refresh(false);
	EXPECT_FALSE(clickable(31003));
	if (home)
		setenv("HOME", saved.c_str(), 1);
}

TEST_F(SelectorTest, OpenModeDoubleClickOnAFileAnswersWithItsPath)
{
	open(false);
	// In the default order, row 3 is "b.xm (20b)". Double clicking a file answers Okay at once and
	// closes the dialog.
	doubleClick(row(3));
	EXPECT_EQ(Names{ "Okay" }, answers.actions);
	EXPECT_EQ(resolvedPath(tree.file("b.xm")), resolvedPath(answers.paths[0]));
	EXPECT_FALSE(isOpen());
}

TEST_F(SelectorTest, EscapeCancels)
{
	open(false);
	key(VK_ESCAPE);
	EXPECT_EQ(Names{ "Cancel" }, answers.actions);
	EXPECT_FALSE(isOpen());
}

TEST_F(SelectorTest, SaveModeAsksBeforeOverwritingAndNoGoesBack)
{
	open(true);
	EXPECT_EQ("", nameField()) << "a selected directory leaves the name alone";
	click(row(3));
	EXPECT_EQ("b.xm", nameField());
	// Ok on an existing file only opens the overwrite prompt; the responder hears nothing yet.
	click(OK);
	ASSERT_TRUE(promptShown());
	EXPECT_TRUE(answers.actions.empty());
	UxMessageBoxContainer* prompt = selector->getOverwritePrompt()->getMessageBoxContainer();
	EXPECT_STREQ("Overwrite existing file?", static_cast<UxStaticText*>(prompt->getControlByID(1))->getText());

	// No: back to the re-read selector, the name kept.
	click(UxPoint(195, 136));
	EXPECT_TRUE(isOpen());
	EXPECT_EQ("b.xm", nameField());
	EXPECT_TRUE(answers.actions.empty());

	click(OK);
	ASSERT_TRUE(promptShown());
	// The other prompt button confirms. The answer is Okay with the file's path, and no modal
	// control remains afterwards.
	click(UxPoint(125, 136));
	EXPECT_EQ(Names{ "Okay" }, answers.actions);
	EXPECT_EQ(here() + "/b.xm", resolvedPath(answers.paths[0]));
	EXPECT_EQ(nullptr, stage.screen.getModalControl());
}

TEST_F(SelectorTest, SaveModeTypedNamesConfirmOrEnterDirectories)
{
	open(true);
	// setCurrentEditFileName fills the field directly, without typing.
	selector->setCurrentEditFileName("sub");
	click(OK);
	EXPECT_EQ(resolvedPath(tree.file("sub")), directory()) << "a directory's name enters it";
	EXPECT_TRUE(answers.actions.empty());
	EXPECT_EQ("sub", nameField()) << "the typed name stays while directories are selected";

	selector->setCurrentEditFileName("new.xm");
	click(OK);
	EXPECT_FALSE(promptShown()) << "a new name asks nothing";
	EXPECT_EQ(Names{ "Okay" }, answers.actions);
	EXPECT_EQ(resolvedPath(tree.file("sub")) + "/new.xm", answers.paths[0]);
}

TEST_F(SelectorTest, ReturnWhileEditingTheNameEndsTheEditOnly)
{
	open(true);
	selector->setCurrentEditFileName("tune");
	// Clicking the field starts editing. The cursor is moved to the end so the typed 'x' is
	// appended: "tune" becomes "tunex".
	click(NAME_FIELD);
	ASSERT_TRUE(selector->getFileNameField()->isEditing());
	selector->getFileNameField()->placeCursorAtEnd();
	key('X', 'x');
	// The first Return only ends the edit. The second one, with no edit running, acts as Ok and
	// answers with the typed name.
	key(VK_RETURN);
	EXPECT_FALSE(selector->getFileNameField()->isEditing());
	EXPECT_TRUE(answers.actions.empty());
	EXPECT_TRUE(isOpen());
	key(VK_RETURN);
	EXPECT_EQ(Names{ "Okay" }, answers.actions);
	EXPECT_EQ(here() + "/tunex", answers.paths[0]);
}

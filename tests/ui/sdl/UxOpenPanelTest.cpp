// The open and save panels in the nested modal loop: SDL events queued
// before the run pick, type-filter, overwrite or cancel in a directory
// tree made by the test.
#include "ui/sdl/UxOpenPanel.h"
#include "ui/sdl/UxSavePanel.h"
#include "support/files/TempDirectory.h"
#include "support/files/WorkingDirectoryGuard.h"
#include "ui/support/ModalLoopFixture.h"
#include "ui/support/SDLEventRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
	// The selector's Ok and Cancel, the overwrite question's Yes and No.
	const UxPoint OK(130, 214), CANCEL(200, 214), YES(125, 136), NO(195, 136);

	// Row i of the selector's file list.
	UxPoint row(int index)
	{
		return UxPoint(75, 76 + 2 + index * 8 + 4);
	}

	class PanelTest : public ModalLoopFixture
	{
	protected:
		WorkingDirectoryGuard guard;
		TempDirectory tree;

		// sub/, a.mod, b.xm, notes.txt.
		void SetUp() override
		{
			ModalLoopFixture::SetUp();
			tree.makeDirectory("sub");
			for (const char* name : { "a.mod", "b.xm", "notes.txt" })
				TempDirectory::writeFile(tree.file(name), std::vector<qb_ubyte>(4));
			ASSERT_EQ(0, chdir(tree.path().c_str()));
		}

		std::string here(const std::string& name) const { return resolvedPath(tree.path()) + "/" + name; }
		static std::string resolved(const UxString& path) { return resolvedPath(path.getStrBuffer()); }
	};

	// Writes down the pairs addExtensions hands on.
	class RecordingOpenPanel : public UxOpenPanel
	{
	public:
		using UxOpenPanel::UxOpenPanel;
		std::vector<std::pair<std::string, std::string>> pairs;

		void addExtension(const UxString& extension, const UxString& description) override
		{
			pairs.emplace_back(extension.getStrBuffer(), description.getStrBuffer());
			UxOpenPanel::addExtension(extension, description);
		}
	};
}

TEST_F(PanelTest, OpenPanelPicksByDoubleClickAndCancelEmptiesTheName)
{
	UxOpenPanel panel(&stage.screen, "Load module");
	const char* const types[] = { "mod", "Protracker", nullptr };
	panel.addExtensions(types);
	// Filtered: "..", "sub/", "a.mod"; b.xm is not offered.
	SDLEventRouter::pushDoubleClick(row(2));
	EXPECT_EQ(0, panel.runModal());
	EXPECT_EQ(here("a.mod"), resolved(panel.getFileName()));
	EXPECT_EQ(nullptr, stage.screen.getModalControl());

	SDLEventRouter::pushClick(CANCEL);
	EXPECT_EQ(1, panel.runModal());
	EXPECT_STREQ("", panel.getFileName()) << "an earlier Okay's path goes too";
}

TEST_F(PanelTest, SavePanelOpensWithItsDefaultName)
{
	UxSavePanel panel(&stage.screen, "Save module", "song.xm");
	SDLEventRouter::pushClick(OK);
	EXPECT_EQ(0, panel.runModal());
	// The working directory as the process reads it, then the name.
	EXPECT_EQ(resolvedPath(tree.path()) + "/song.xm", std::string(panel.getFileName().getStrBuffer()));
}

// Given a folder, the panel opens there and Ok names the file in it; a
// folder that cannot be entered leaves the panel in the working directory.
TEST_F(PanelTest, SavePanelOpensInTheFolderItIsGiven)
{
	const struct
	{
		std::string folder;
		std::string expected;
	} cases[] = {
		{ tree.path() + "/sub/", tree.path() + "/sub/song.xm" },
		{ tree.path() + "/sub", tree.path() + "/sub/song.xm" },
		{ tree.path() + "/missing/", resolvedPath(tree.path()) + "/song.xm" },
	};
	for (const auto& c : cases)
	{
		ASSERT_EQ(0, chdir(tree.path().c_str()));
		UxSavePanel panel(&stage.screen, "Save module", "song.xm", c.folder.c_str());
		SDLEventRouter::pushClick(OK);
		EXPECT_EQ(0, panel.runModal());
		EXPECT_EQ(c.expected, std::string(panel.getFileName().getStrBuffer())) << c.folder;
	}
}

TEST_F(PanelTest, SavePanelAsksBeforeOverwritingAnExistingFile)
{
	UxSavePanel panel(&stage.screen, "Save module", "b.xm");
	// No goes back to the selector; Ok again, then Yes.
	SDLEventRouter::pushClick(OK);
	SDLEventRouter::pushClick(NO);
	SDLEventRouter::pushClick(OK);
	SDLEventRouter::pushClick(YES);
	EXPECT_EQ(0, panel.runModal());
	EXPECT_EQ(here("b.xm"), resolved(panel.getFileName()));
	EXPECT_EQ(nullptr, stage.screen.getModalControl());
}

TEST_F(PanelTest, AddExtensionsStopsAtTheFirstNullExtension)
{
	const char* const none[] = { nullptr, "ignored" };
	const char* const two[] = { "xm", "Extended", "mod", "Protracker", nullptr, "after the end" };
	const char* const cut[] = { "xm", nullptr };
	const struct
	{
		const char* const* pairs;
		std::vector<std::pair<std::string, std::string>> added;
	} cases[] = {
		{ none, {} },
		{ two, { { "xm", "Extended" }, { "mod", "Protracker" } } },
		{ cut, { { "xm", "" } } },
	};
	for (const auto& c : cases)
	{
		RecordingOpenPanel panel(&stage.screen, "Load");
		panel.addExtensions(c.pairs);
		EXPECT_EQ(c.added, panel.pairs);
	}
}

// The colour editor's files: export and import through the panels, the
// name the export proposes, and the files that cannot be read or written.
#include "SettingsStage.h"
#include "app/support/SettingsFormTesting.h"

#include "support/files/TempDirectory.h"
#include "app/configuration/TabPageLayout_2.h"
#include "app/settings/ColorExportImport.h"
#include "app/settings/ColorPaletteContainer.h"
#include "app/settings/SettingsKeys.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxSlider.h"
#include "ui/UxStaticText.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace
{
	std::vector<UxColor> entries(SectionSettings& screen)
	{
		std::vector<UxColor> colors;
		for (ux_int32 n = 0; n < SectionSettings::NUM_COLORS; n++)
			colors.push_back(screen.getColorEntry(n));
		return colors;
	}

	bool sameColors(const std::vector<UxColor>& a, const std::vector<UxColor>& b)
	{
		if (a.size() != b.size())
			return false;
		for (size_t i = 0; i < a.size(); i++)
		{
			if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b)
				return false;
		}
		return true;
	}

	// The notice box's one line, empty when none is shown.
	std::string notice(SettingsStage& stage)
	{
		UxMessageBoxContainer* box = stage.tracker().getMessageBoxContainer();
		if (!box || stage.app.screen().getModalControl() != box)
			return "";
		EXPECT_EQ(Tracker::MESSAGEBOX_NOTICE, box->getID());
		const UxControl* line = box->getControlByID(1);
		return line ? static_cast<const UxStaticText*>(line)->getText().getStrBuffer() : "";
	}

	void exportTo(SettingsStage& stage, const std::string& path)
	{
		stage.app.questions().savePaths.push_back(path);
		stage.app.press(TabPageLayout_2::BUTTON_EXPORT);
	}

	void importFrom(SettingsStage& stage, const std::string& path)
	{
		stage.app.questions().openPaths.push_back(path);
		stage.app.press(TabPageLayout_2::BUTTON_IMPORT);
	}
}

// Exported, changed, imported: the 40 colours as they were, and the screen
// keeps its own colours until Preview or a commit. The panels are asked
// with their captions and the colour files' kind.
TEST(SettingsColorFilesTest, AnExportedPaletteImportsAsTheSameFortyColours)
{
	TempDirectory directory;
	SettingsStage stage;
	stage.open();
	stage.showPageOf(TabPageLayout_2::PAGE_ID);
	SectionSettings& screen = stage.screen();
	stage.slide(TabPageLayout_2::SLIDER_RED, 3);
	const std::vector<UxColor> exported = entries(screen);
	exportTo(stage, directory.file("mine.qct"));
	EXPECT_EQ((std::vector<std::string>{"Save colors", "Untitled.qct", "qct", "QuibbTracker colors"}),
	          stage.app.questions().savePanel);
	TColorPalette written;
	ASSERT_TRUE(ColorExportImport(directory.file("mine.qct").c_str()).importColorPalette(written));
	EXPECT_EQ(40, written.count);

	stage.app.press(TabPageLayout_2::BUTTON_FIRST_PALETTE + 4);
	ASSERT_FALSE(sameColors(exported, entries(screen)));
	const UxColor shown = GlobalColorConfig::getInstance()->getColor(8);
	importFrom(stage, directory.file("mine.qct"));
	EXPECT_EQ((std::vector<std::string>{"Open colors", "qct", "QuibbTracker colors"}), stage.app.questions().openPanel);
	EXPECT_TRUE(sameColors(exported, entries(screen)));
	EXPECT_EQ(3, screen.getCurrentColor().r);
	EXPECT_EQ(3, stage.control<UxSlider>(TabPageLayout_2::SLIDER_RED).getCurrentValue());
	EXPECT_EQ(shown.r, GlobalColorConfig::getInstance()->getColor(8).r);
	EXPECT_EQ("", notice(stage));
}

// Before any import the export proposes Untitled.qct; after importing
// dir/dark.qct, dark.qct; a cancelled panel changes nothing.
TEST(SettingsColorFilesTest, TheExportProposesTheLastImportedName)
{
	TempDirectory directory;
	SettingsStage stage;
	stage.open();
	SectionSettings& screen = stage.screen();
	EXPECT_EQ("Untitled.qct", std::string(screen.exportFileName().getStrBuffer()));
	const std::string dark = directory.makeDirectory("dir") + "/dark.qct";
	ASSERT_TRUE(ColorExportImport(dark.c_str()).exportColorPalette(ColorPaletteContainer::decodePalette("01102030")));
	importFrom(stage, dark);
	EXPECT_EQ(dark, std::string(screen.getColorFileName().getStrBuffer()));
	EXPECT_EQ("dark.qct", std::string(screen.exportFileName().getStrBuffer()));

	stage.app.press(TabPageLayout_2::BUTTON_EXPORT);
	EXPECT_EQ("dark.qct", stage.app.questions().savePanel.at(1));
	EXPECT_EQ((std::vector<std::string>{"dark.qct"}), listDirectory(directory.path() + "/dir"));
	stage.app.press(TabPageLayout_2::BUTTON_IMPORT);
	EXPECT_EQ(dark, std::string(screen.getColorFileName().getStrBuffer()));

	// The directory goes up to the last slash or backslash, the extension
	// from the last full stop, unless that is the name's first character.
	struct Case
	{
		const char* imported;
		const char* proposed;
	};
	directory.makeDirectory("a.b");
	for (const Case& c : {Case{"a.b/colours", "colours.qct"}, Case{"x\\night.old.qct", "night.old.qct"},
	                      Case{".hidden", ".hidden.qct"}})
	{
		const std::string path = directory.file(c.imported);
		ASSERT_TRUE(ColorExportImport(path.c_str()).exportColorPalette(ColorPaletteContainer::decodePalette("00")));
		importFrom(stage, path);
		EXPECT_EQ(c.proposed, std::string(screen.exportFileName().getStrBuffer())) << c.imported;
	}
}

// A file of two keys, or no colour file at all: the notice, and the
// entries and the file name as they were. A palette of fewer than forty
// colours changes only as many entries.
TEST(SettingsColorFilesTest, AForeignFileChangesNothingAndAShortPaletteOnlyItsColours)
{
	TempDirectory directory;
	SettingsStage stage;
	stage.open();
	SectionSettings& screen = stage.screen();
	const std::vector<UxColor> before = entries(screen);
	const std::string twoKeys = writeFileIn(
		directory, "two.qct", storedForm({{SettingsKeys::ACTIVECOLORS, "01FFFFFF"}, {"OTHER", "1"}}));
	importFrom(stage, twoKeys);
	EXPECT_EQ("Unrecognized type/corrupt file", notice(stage));
	EXPECT_TRUE(sameColors(before, entries(screen)));
	EXPECT_EQ("Untitled", std::string(screen.getColorFileName().getStrBuffer()));

	const std::string text = writeFileIn(directory, "text.qct", {'h', 'i'});
	importFrom(stage, text);
	EXPECT_EQ("Unrecognized type/corrupt file", notice(stage));
	EXPECT_TRUE(sameColors(before, entries(screen)));

	const std::string two = writeFileIn(directory, "short.qct", storedForm({{SettingsKeys::ACTIVECOLORS, "02010203040506"}}));
	importFrom(stage, two);
	std::vector<UxColor> expected = before;
	expected[0] = UxColor(1, 2, 3);
	expected[1] = UxColor(4, 5, 6);
	EXPECT_TRUE(sameColors(expected, entries(screen)));
}

// A directory the export cannot write in: the notice, and the file that
// was there as it was. Root, whom the permissions do not stop, meets the
// same refusal through files that cannot grow.
TEST(SettingsColorFilesTest, AnExportThatCannotBeWrittenLeavesTheOlderFile)
{
	TempDirectory directory;
	const std::string locked = directory.makeDirectory("locked");
	const std::string path = locked + "/old.qct";
	ASSERT_TRUE(ColorExportImport(path.c_str()).exportColorPalette(ColorPaletteContainer::decodePalette("01AABBCC")));
	const std::vector<qb_ubyte> older = readFileBytes(path);
	SettingsStage stage;
	stage.open();
	ASSERT_EQ(0, chmod(locked.c_str(), 0555));
	{
		FileSizeLimit full(16);
		exportTo(stage, path);
	}
	chmod(locked.c_str(), 0755);
	EXPECT_EQ("Could not create file", notice(stage));
	EXPECT_EQ(older, readFileBytes(path));
	EXPECT_EQ((std::vector<std::string>{"old.qct"}), listDirectory(locked));
}

// The configuration screen's frame: where its controls are for any width,
// the paging through the groups, opening and leaving it, and what Ok,
// Apply and Cancel do to the settings, the colours and the mixer.
#include "SettingsStage.h"
#include "app/support/SettingsFormTesting.h"

#include "support/audio/FakeAudioDriver.h"
#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionSwitcher.h"
#include "app/configuration/TabPage.h"
#include "app/configuration/TabPageIO_1.h"
#include "app/configuration/TabPageIO_3.h"
#include "app/configuration/TabPageLayout_1.h"
#include "app/configuration/TabPageLayout_2.h"
#include "app/configuration/TabPageMisc_1.h"
#include "app/settings/ColorPaletteContainer.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/TrackerConfig.h"
#include "editing/PlayerMaster.h"
#include "ui/UxButton.h"
#include "ui/UxDialogBase.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxTransparentContainer.h"
#include "base/KeyModifiers.h"
#include "base/UxDictionaryKey.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{
	using Group = std::vector<ux_int32>;

	// Puts a control's location and size in one value, so that a single EXPECT_EQ checks all four
	// numbers.
	struct Place
	{
		ux_int32 x, y, width, height;
	};

	Place placeOf(const UxControl& control)
	{
		return {control.getLocation().x, control.getLocation().y, control.getSize().width, control.getSize().height};
	}

	// EXPECT_EQ needs this for Place. All four fields must match.
	bool operator==(const Place& a, const Place& b)
	{
		return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
	}

	// gtest calls this to print a Place in a failure message, in the form "(x, y) WxH".
	void PrintTo(const Place& p, std::ostream* out)
	{
		*out << "(" << p.x << ", " << p.y << ") " << p.width << "x" << p.height;
	}

	// The ids of the current group's pages that are shown, left to right.
	Group shownPages(SectionSettings& screen)
	{
		// Pages hidden by paging are skipped, so the result has only what fits on screen at the
		// group's current offset.
		Group shown;
		for (const auto& page : screen.getGroup(screen.getCurrentGroup()))
		{
			if (page->isVisible())
				shown.push_back(page->getID());
		}
		return shown;
	}

	bool enabled(SettingsStage& stage, ux_int32 id)
	{
		return stage.app.control(id)->isEnabled();
	}

	// Makes a copy, so that later stores into the live database leave the snapshot as it was
	// taken.
	TrackerSettingsDatabase copyOf(TrackerSettingsDatabase& database)
	{
		return TrackerSettingsDatabase(database);
	}

	// Reads what is shown now from the global colour configuration, not the screen's own entries,
	// so previews and restores can be seen.
	std::vector<UxColor> globalColors()
	{
		std::vector<UxColor> colors;
		for (int n = 0; n < SectionSettings::NUM_COLORS; n++)
			colors.push_back(GlobalColorConfig::getInstance()->getColor(n));
		return colors;
	}

	// Decodes an encoded palette string and keeps only its first count colours.
	std::vector<UxColor> paletteOf(const std::string& text)
	{
		const TColorPalette palette = ColorPaletteContainer::decodePalette(text.c_str());
		return std::vector<UxColor>(palette.colors, palette.colors + palette.count);
	}

	// Only red, green and blue are compared.
	bool sameColor(const UxColor& a, const UxColor& b)
	{
		return a.r == b.r && a.g == b.g && a.b == b.b;
	}
}

TEST(SectionSettingsTest, TheFrameIsPlacedFromTheScreensWidthAndHeight)
{
	struct Case
	{
		// tabWidth differs with the screen width; separators holds the expected x of each vertical
		// line between pages.
		ux_int32 width, height, tabWidth;
		std::vector<ux_int32> separators;
	};
	// Both cases fit tabWidth = (width - 36) / 4: (320 - 36) / 4 = 71 and (640 - 36) / 4 = 151.
	for (const Case& c : {Case{320, 240, 71, {158, 318}}, Case{640, 480, 151, {158, 318, 478, 638}}})
	{
		SCOPED_TRACE(c.width);
		SettingsStage stage(c.width, c.height);
		// The frame is 148 pixels high and sits at the bottom: 240 - 148 = 92 for the smaller
		// screen.
		const ux_int32 y = c.height - 148;
		EXPECT_EQ((Place{0, y, c.width, 148}), placeOf(*stage.app.control(SectionSettings::CONTAINER_ID)));
		const ux_int32 w = c.tabWidth;
		// Tab ids 50 to 53 sit side by side from x 4. At width 320 the third tab starts at 4 + 2 *
		// 71 = 146.
		for (ux_int32 j = 0; j < 4; j++)
			EXPECT_EQ((Place{4 + j * w, y + 118, w, 13}), placeOf(*stage.app.control(50 + j))) << j;
		// "<" starts one pixel after the last tab, at 4 + 284 + 1 = 289 for width 320, and ">"
		// starts 13 pixels further on, at 302.
		EXPECT_EQ((Place{4 + 4 * w + 1, y + 118, 13, 13}), placeOf(*stage.app.control(58)));
		EXPECT_EQ((Place{4 + 4 * w + 14, y + 118, 13, 13}), placeOf(*stage.app.control(66)));
		// Counted from the right edge, at width 320 Ok takes 167 to 213, Apply 215 to 263 and
		// Cancel 265 to 315, with a 2 pixel gap between them.
		EXPECT_EQ((Place{c.width - 153, y + 134, 46, 11}), placeOf(*stage.app.control(75)));
		EXPECT_EQ((Place{c.width - 105, y + 134, 48, 11}), placeOf(*stage.app.control(76)));
		EXPECT_EQ((Place{c.width - 55, y + 134, 50, 11}), placeOf(*stage.app.control(77)));
		const std::vector<std::string> texts = {"I/O", "Layout", "Fonts", "Misc.", "<", ">", "Ok", "Apply", "Cancel"};
		// Each id belongs to the text at the same position in texts.
		const ux_int32 ids[] = {50, 51, 52, 53, 58, 66, 75, 76, 77};
		for (size_t i = 0; i < texts.size(); i++)
			EXPECT_EQ(texts[i], stage.control<UxButton>(ids[i]).getText().getStrBuffer());

		// The lines between the pages, and the rule above the tabs.
		std::vector<ux_int32> vertical;
		// Children with id 0 are decoration. A child taller than wide is a separator starting 4
		// below the frame's top. Any other child is tested as the rule, 4 pixels above the tabs.
		bool rule = false;
		const UxContainer& frame = stage.control<UxContainer>(SectionSettings::CONTAINER_ID);
		for (ux_int32 i = 0; i < frame.getControls().size(); i++)
		{
			const UxControl& child = *frame.getControls().get(i);
			if (child.getID() != 0)
				continue;
			if (child.getSize().height > child.getSize().width)
			{
				EXPECT_EQ(y + 4, child.getLocation().y);
				vertical.push_back(child.getLocation().x);
			}
			else
				rule = child.getLocation().x == 2 && child.getLocation().y == y + 114;
		}
		// The separators fall every 160 pixels, two pixels before each page boundary, so 320 gets
		// two of them and 640 gets four.
		EXPECT_EQ(c.separators, vertical);
		EXPECT_TRUE(rule);
		EXPECT_FALSE(frame.isVisible()) << "built hidden";
	}
}

// The colour list's rows by their colour numbers, named as the colours,
// stopping at the first colour without a name.
TEST(SectionSettingsTest, TheColourListShowsTheTwentyNamedColoursInRowOrder)
{
	SettingsStage stage;
	SectionSettings& screen = stage.screen();
	// Before the list is built, the index is read from row 0, which the table below maps to colour
	// number 8.
	EXPECT_EQ(8, screen.getColorIndex()) << "row 0 before the list exists is read too";
	// The colour number shown in each list row, from row 0 to row 19.
	const std::vector<ux_int32> numbers = {8, 9, 15, 18, 17, 19, 0, 1, 2, 3, 4, 5, 6, 7, 14, 10, 11, 12, 13, 16};
	for (ux_int32 row = 0; row < SectionSettings::NUM_COLORS; row++)
		EXPECT_EQ(row < 20 ? numbers[(size_t)row] : 39, screen.getColorNumberOfRow(row)) << row;
	// The list exists only once the screen is opened.
	stage.open();
	const UxListBox& list = stage.control<UxListBox>(TabPageLayout_2::LISTBOX_COLORS);
	const std::vector<std::string> names = listItems(list);
	ASSERT_EQ(20u, names.size());
	EXPECT_EQ("Desktop", names.front());
	EXPECT_EQ("Pattern:2nd highlight text", names[4]);
	EXPECT_EQ("Pattern:Note", names[6]);
	EXPECT_EQ("Scopes", names.back());
	// Row 19 maps to number 16 in the table above, so selecting it sets the index to ColorScopes.
	stage.select(TabPageLayout_2::LISTBOX_COLORS, 19);
	EXPECT_EQ(GlobalColorConfig::ColorScopes, screen.getColorIndex());
}

// Groups of three and two pages for 320, 640 and 240 pixels: the pages
// shown, "<" and ">", held arrows stepping on, each group's offset kept.
TEST(SectionSettingsTest, PagingShowsWhatFitsAndKeepsEachGroupsOffset)
{
	{
		SettingsStage stage;
		stage.open();
		SectionSettings& screen = stage.screen();
		// Group 0 holds pages 162 to 164. At this width two 160-wide pages fit, so the third waits
		// behind ">".
		EXPECT_EQ((Group{162, 163}), shownPages(screen));
		// At offset 0 "<" (58) is disabled and ">" (66) is enabled.
		EXPECT_FALSE(enabled(stage, 58));
		EXPECT_TRUE(enabled(stage, 66));
		for (ux_int32 j = 0; j < 2; j++)
			EXPECT_EQ(UxPoint(160 * j, 92), screen.getGroup(0)[(size_t)j]->getContainer()->getLocation());
		// The driver button keeps its place inside page 0, at (64, 3) from the page's origin at
		// (0, 92).
		EXPECT_EQ(UxPoint(64, 92 + 3), stage.app.control(TabPageIO_1::BUTTON_DRIVER)->getLocation());
		// The true argument marks a held repeat. Paging arrows act on it, while Ok, Apply and
		// Cancel ignore it.
		stage.app.press(66, true);
		EXPECT_EQ((Group{163, 164}), shownPages(screen)) << "a held > steps";
		EXPECT_FALSE(enabled(stage, 66));
		EXPECT_TRUE(enabled(stage, 58));
		// After one step the third page moves into the second slot, and its controls move with it.
		EXPECT_EQ(UxPoint(160, 92), screen.getGroup(0)[2]->getContainer()->getLocation());
		EXPECT_EQ(UxPoint(160 + 4, 92 + 27), stage.app.control(TabPageIO_3::STATICTEXT_JAM_CHANNELS)->getLocation());
		stage.click(66);
		EXPECT_EQ((Group{163, 164}), shownPages(screen)) << "nothing past the end";

		// Group 1 has just two pages, so both arrows are disabled.
		stage.app.press(51);
		EXPECT_EQ((Group{165, 166}), shownPages(screen));
		EXPECT_FALSE(enabled(stage, 58));
		EXPECT_FALSE(enabled(stage, 66));
		EXPECT_TRUE(stage.control<UxButton>(51).isPressed());
		EXPECT_FALSE(stage.control<UxButton>(50).isPressed());
		stage.app.press(50);
		EXPECT_EQ((Group{163, 164}), shownPages(screen)) << "the group's offset is kept";
		// A held "<" returns group 0 to offset 0.
		stage.app.press(58, true);
		EXPECT_EQ((Group{162, 163}), shownPages(screen));

		// Group 3 is chosen and stepped on, then Ok (75) hides the screen. Reopening shows the
		// same group at the same offset.
		stage.app.press(53);
		stage.app.press(66);
		stage.app.press(75);
		stage.open();
		EXPECT_EQ(3, screen.getCurrentGroup()) << "kept across openings";
		EXPECT_EQ((Group{173, 174}), shownPages(screen));
	}
	{
		// At 640 wide all three pages fit, so neither arrow is enabled. The frame's top is 480 -
		// 148 = 332.
		SettingsStage stage(640, 480);
		stage.open();
		EXPECT_EQ((Group{162, 163, 164}), shownPages(stage.screen()));
		EXPECT_FALSE(enabled(stage, 58));
		EXPECT_FALSE(enabled(stage, 66));
		EXPECT_EQ(UxPoint(320, 332), stage.screen().getGroup(0)[2]->getContainer()->getLocation());
	}
	{
		// At 240 wide one page shows at a time, and ">" is disabled only on the last page.
		SettingsStage stage(240, 240);
		stage.open();
		for (ux_int32 page : {162, 163, 164})
		{
			EXPECT_EQ((Group{page}), shownPages(stage.screen()));
			EXPECT_EQ(page != 164, enabled(stage, 66));
			stage.app.press(66);
		}
	}
}

// Opening stores what the program holds outside the settings and takes the
// copy; the bottom bar and the keyboard give way; Ok, Apply and Cancel
// through the screen's clicks.
TEST(SectionSettingsTest, OpeningShowsTheScreenOverTheBottomAreaAndHidingBringsItBack)
{
	SettingsStage stage;
	Tracker& tracker = stage.tracker();
	// The program's wrap-around state disagrees with the stored key, so the store made on opening
	// can be seen.
	tracker.setCursorWrapAround(true, false);
	stage.live().store(SettingsKeys::WRAPAROUND, 0u);
	stage.open();
	SectionSettings& screen = stage.screen();
	ASSERT_TRUE(screen.isVisible());
	EXPECT_EQ(screen.getCurrentGroup(), 0);
	ASSERT_NE(nullptr, stage.backup());
	EXPECT_EQ("1", stage.value(SettingsKeys::WRAPAROUND));
	// The backup is taken after that store, so it holds "1" as well.
	EXPECT_EQ("1", std::string(stage.backup()->restore(SettingsKeys::WRAPAROUND)->getStringValue()));
	EXPECT_FALSE(stage.app.control(MainScreenIDs::CONTAINER_BOTTOMBAR)->isVisible());
	EXPECT_FALSE(tracker.getInputControl()->isVisible());
	// The pattern editor shrinks to the area above the 148-pixel frame.
	EXPECT_EQ(UxSize(320, 92), tracker.getPatternEditorControl()->getSize());

	stage.click(SectionSettings::BUTTON_CANCEL);
	EXPECT_FALSE(screen.isVisible());
	EXPECT_TRUE(stage.app.control(MainScreenIDs::CONTAINER_BOTTOMBAR)->isVisible());
	EXPECT_TRUE(tracker.getInputControl()->isVisible());
	// On leaving, the input control is placed right below the restored pattern editor.
	EXPECT_EQ(tracker.getInputControl()->getLocation().y, tracker.getPatternEditorControl()->getSize().height);

	stage.open();
	stage.click(SectionSettings::BUTTON_APPLY);
	EXPECT_TRUE(screen.isVisible());
	stage.click(SectionSettings::BUTTON_OK);
	EXPECT_FALSE(screen.isVisible());
}

// Three keys changed, then Cancel: every key as the copy holds it, and
// only those three given to their receivers again (the others' receivers
// keep what was done to them meanwhile); the mixer is left alone.
TEST(SectionSettingsTest, CancelMakesTheCopyLiveAndReappliesOnlyTheChangedKeys)
{
	// The fake driver counts its initialisations, so the test can tell whether the mixer reopened
	// the device.
	FakeAudioDriver driver;
	SettingsStage stage(320, 240, &driver);
	stage.open();
	const TrackerSettingsDatabase before = copyOf(stage.live());
	stage.showPageOf(TabPageLayout_1::PAGE_ID);
	stage.toggle(TabPageLayout_1::CHECKBOX_HEX_COUNT);
	stage.slide(TabPageLayout_1::SLIDER_SPACING, 5);
	stage.showPageOf(TabPageIO_3::PAGE_ID);
	stage.toggle(TabPageIO_3::CHECKBOX_MULTICHANNEL_RECORD);
	EXPECT_EQ("5", stage.value(SettingsKeys::SPACING));

	PatternEditorControl& view = *stage.tracker().getPatternEditorControl();
	// These receivers are changed directly after the settings edits. Cancel resets only the
	// receivers of the three changed keys, so highlightInterval1 keeps 7.
	view.hexRowNumbers = !view.hexRowNumbers;
	view.spacing = 9;
	stage.tracker().getPlayerMaster()->setMultiChannelRecord(false);
	view.highlightInterval1 = 7;
	const qb_uint32 opened = driver.initCalls;
	stage.app.press(SectionSettings::BUTTON_CANCEL);

	TrackerSettingsDatabase after = copyOf(stage.live());
	TrackerSettingsDatabase expected = before;
	EXPECT_EQ(entriesOf(expected), entriesOf(after));
	// Cancel releases the backup.
	EXPECT_EQ(nullptr, stage.backup());
	EXPECT_EQ(before.restore(SettingsKeys::HEXCOUNT)->getIntValue() != 0, view.hexRowNumbers);
	EXPECT_EQ(0, view.spacing);
	EXPECT_TRUE(stage.tracker().getPlayerMaster()->getMultiChannelRecord());
	EXPECT_EQ(7u, view.highlightInterval1) << "an unchanged key is not applied again";
	EXPECT_EQ(opened, driver.initCalls) << "the mixer had nothing to take back";
}

// Apply gives the changes to the program and renews the copy; more
// changes and Cancel return to the applied state; a changed rate is taken
// by the mixer on Apply, and a rate changed after it dropped on Cancel
// without opening the device again.
TEST(SectionSettingsTest, CancelAfterApplyReturnsToTheAppliedState)
{
	FakeAudioDriver driver;
	SettingsStage stage(320, 240, &driver);
	stage.open();
	stage.showPageOf(TabPageLayout_1::PAGE_ID);
	stage.slide(TabPageLayout_1::SLIDER_SPACING, 3);
	// The page after the first I/O page holds control 88, whose item 1 sets MIXERFREQ to 22050.
	stage.showPageOf(TabPageIO_1::PAGE_ID + 1);
	stage.choose(88, 1);
	EXPECT_EQ("22050", stage.value(SettingsKeys::MIXERFREQ));
	const qb_uint32 opened = driver.initCalls;
	// Apply gives spacing 3 and the new rate to the program, initialises the device once more and
	// renews both the backup and the mixer snapshot.
	stage.app.press(SectionSettings::BUTTON_APPLY);
	EXPECT_EQ(3, stage.tracker().getPatternEditorControl()->spacing);
	EXPECT_EQ(22050, stage.tracker().getPlayerMaster()->getCurrentSettings().mixFreq);
	EXPECT_EQ(opened + 1, driver.initCalls) << "the device opened at the new rate";
	EXPECT_EQ("22050", std::string(stage.backup()->restore(SettingsKeys::MIXERFREQ)->getStringValue()));
	EXPECT_EQ(22050, stage.screen().getMixerSnapshot().mixFreq);

	// Changed after Apply, the rate and spacing both return to the applied 3 and 22050 on Cancel,
	// and the device is not initialised again.
	stage.choose(88, 0);
	stage.showPageOf(TabPageLayout_1::PAGE_ID);
	stage.slide(TabPageLayout_1::SLIDER_SPACING, 6);
	stage.app.press(SectionSettings::BUTTON_CANCEL);
	EXPECT_EQ("3", stage.value(SettingsKeys::SPACING));
	EXPECT_EQ("22050", stage.value(SettingsKeys::MIXERFREQ));
	EXPECT_EQ(3, stage.tracker().getPatternEditorControl()->spacing);
	EXPECT_EQ(opened + 1, driver.initCalls);
}

// Ok applies and hides, keeping the copy taken at the opening.
TEST(SectionSettingsTest, OkAppliesAndKeepsTheCopy)
{
	SettingsStage stage;
	stage.open();
	stage.showPageOf(TabPageLayout_1::PAGE_ID);
	stage.slide(TabPageLayout_1::SLIDER_SPACING, 4);
	stage.app.press(SectionSettings::BUTTON_OK);
	EXPECT_FALSE(stage.screen().isVisible());
	EXPECT_EQ(4, stage.tracker().getPatternEditorControl()->spacing);
	ASSERT_NE(nullptr, stage.backup());
	// Ok leaves the copy taken at opening, so the backup still holds the spacing from then, "0".
	EXPECT_EQ("0", std::string(stage.backup()->restore(SettingsKeys::SPACING)->getStringValue()));
}

// A held Ok, Apply or Cancel acts once.
TEST(SectionSettingsTest, CommitAndCancelIgnoreTheHeldRepeat)
{
	SettingsStage stage;
	stage.open();
	for (ux_int32 id : {SectionSettings::BUTTON_OK, SectionSettings::BUTTON_APPLY, SectionSettings::BUTTON_CANCEL})
	{
		// Each held press is ignored, so the screen stays visible after all three.
		stage.app.press(id, true);
		EXPECT_TRUE(stage.screen().isVisible()) << id;
	}
}

// The driver dialog lists the registry's drivers with the stored one
// selected; Ok on another driver switches at once, and Cancel asks the
// mixer for the driver of the snapshot again.
TEST(SectionSettingsTest, AnotherDriverActsAtOnceAndCancelAsksForTheSnapshotsDriver)
{
	FakeAudioDriver driver;
	SettingsStage stage(320, 240, &driver);
	PlayerMaster& master = *stage.tracker().getPlayerMaster();
	stage.open();
	// The stage is built on the fake driver, so that name is current before the dialog changes it.
	ASSERT_STREQ("Fake", master.getCurrentDriverName());
	stage.app.press(TabPageIO_1::BUTTON_DRIVER);
	UxDialogBase* dialog = stage.screen().getMessageBox();
	ASSERT_NE(nullptr, dialog);
	EXPECT_EQ(SectionSettings::DIALOG_AUDIO_DRIVER, dialog->getID());
	EXPECT_EQ(static_cast<UxControl*>(dialog->getMessageBoxContainer()), stage.app.screen().getModalControl());
	// Control 400 in the dialog is the list. The registry names only "SDLAudio", not the fake
	// driver.
	UxListBox& list = *static_cast<UxListBox*>(dialog->getMessageBoxContainer()->getControlByID(400));
	EXPECT_EQ((std::vector<std::string>{"SDLAudio"}), listItems(list));

	// The yes button closes the modal dialog, stores the key and switches the mixer at once,
	// without Apply.
	stage.app.press(dialog->getMessageBoxContainer()->getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_YES));
	EXPECT_EQ(nullptr, stage.app.screen().getModalControl());
	EXPECT_EQ("SDLAudio", stage.value(SettingsKeys::AUDIODRIVER));
	EXPECT_STREQ("SDLAudio", master.getCurrentDriverName());
	EXPECT_TRUE(master.getMasterMixer()->isStarted());

	// Cancel puts the key back to "Fake" and asks the mixer for it. No system message may result.
	stage.app.press(SectionSettings::BUTTON_CANCEL);
	EXPECT_EQ("Fake", stage.value(SettingsKeys::AUDIODRIVER));
	ASSERT_NE(nullptr, master.getCurrentSettings().audioDriverName);
	EXPECT_STREQ("Fake", master.getCurrentSettings().audioDriverName);
	EXPECT_TRUE(stage.app.questions().systemMessages.empty());
}

// The driver in use: nothing stored, nothing applied, the pages refreshed.
TEST(SectionSettingsTest, TheDriverInUseStoresNothingButRefreshes)
{
	SettingsStage stage;
	PlayerMaster& master = *stage.tracker().getPlayerMaster();
	stage.open();
	const char* current = master.getCurrentDriverName();
	ASSERT_NE(nullptr, current);
	// These values are stored before the dialog, so a refresh of the pages can be seen and a store
	// would overwrite them.
	stage.live().store(SettingsKeys::AUDIODRIVER, "Elsewhere");
	stage.live().store(SettingsKeys::BUFFERSIZE, 256u);
	stage.app.press(TabPageIO_1::BUTTON_DRIVER);
	UxDialogBase& dialog = *stage.screen().getMessageBox();
	UxListBox& list = *static_cast<UxListBox*>(dialog.getMessageBoxContainer()->getControlByID(400));
	ASSERT_EQ(current, listItems(list).at((size_t)list.getSelectedIndex()));
	const int bufferSize = master.getCurrentSettings().bufferSize;
	// Confirming the driver already in use leaves the stored name and the mixer's buffer size
	// alone, but the pages show the stored 256.
	stage.app.press(dialog.getMessageBoxContainer()->getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_YES));
	EXPECT_EQ("Elsewhere", stage.value(SettingsKeys::AUDIODRIVER));
	EXPECT_EQ(bufferSize, master.getCurrentSettings().bufferSize) << "nothing applied";
	EXPECT_EQ("5.3ms(256)", stage.text(TabPageIO_1::STATICTEXT_BUFFER)) << "the pages refreshed";
}

// The resampler dialog lists the ten long names with the stored one
// selected; Ok stores and sets it at once and refreshes no page.
TEST(SectionSettingsTest, TheResamplerActsAtOnce)
{
	SettingsStage stage;
	stage.open();
	// The stored value 3 decides which of the ten rows starts selected.
	stage.live().store(SettingsKeys::INTERPOLATION, 3u);
	stage.app.press(TabPageIO_1::BUTTON_RESAMPLER);
	UxDialogBase& dialog = *stage.screen().getMessageBox();
	EXPECT_EQ(SectionSettings::DIALOG_RESAMPLER, dialog.getID());
	UxListBox& list = *static_cast<UxListBox*>(dialog.getMessageBoxContainer()->getControlByID(400));
	ASSERT_EQ(10, list.getNumItems());
	EXPECT_EQ(3, list.getSelectedIndex());
	list.setSelectedIndex(5, false, true);
	// Spacing 7 is stored before Yes, so a page refresh would show "7px". The text staying "0px"
	// shows that none happened.
	stage.live().store(SettingsKeys::SPACING, 7u);
	stage.app.press(dialog.getMessageBoxContainer()->getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_YES));
	EXPECT_EQ("5", stage.value(SettingsKeys::INTERPOLATION));
	EXPECT_EQ(5, stage.tracker().getPlayerMaster()->getCurrentSettings().resampler);
	EXPECT_EQ("0px", stage.text(TabPageLayout_1::STATICTEXT_SPACING)) << "no page refreshed";
}

// Leaving the shown screen by any road but Ok and Cancel cancels first:
// the unconfirmed key and the previewed colours are dropped.
TEST(SectionSettingsTest, EveryOtherWayOutCancelsFirst)
{
	// Each way out has a label for the trace and an action that leaves the screen.
	const std::vector<std::pair<std::string, std::function<void(SettingsStage&)>>> waysOut = {
		{"another upper panel", [](SettingsStage& s) { s.app.key('T', KeyModifierCtrl | KeyModifierAlt); }},
		{"the main screen", [](SettingsStage& s) { s.app.key('X', KeyModifierCtrl | KeyModifierAlt); }},
		{"a bottom panel", [](SettingsStage& s) { s.app.key('I', KeyModifierCtrl | KeyModifierAlt); }},
		{"the disk panel to open", [](SettingsStage& s) { s.tracker().loadType(FileTypeSongAllModules); }},
		{"the disk panel to save", [](SettingsStage& s) { s.tracker().saveType(FileTypeSongAllModules); }},
	};
	for (const auto& way : waysOut)
	{
		SCOPED_TRACE(way.first);
		SettingsStage stage;
		// Loading and saving are routed to the internal disk panel, which counts as a way out.
		stage.tracker().setUseInternalDiskBrowser(true);
		// The colours are read before opening, so the preview's change and its undoing can both be
		// compared with them.
		const std::vector<UxColor> colors = globalColors();
		stage.open();
		const TrackerSettingsDatabase before = copyOf(stage.live());
		stage.showPageOf(TabPageLayout_1::PAGE_ID);
		stage.toggle(TabPageLayout_1::CHECKBOX_HEX_COUNT);
		stage.slide(TabPageLayout_2::SLIDER_RED, 1);
		stage.app.press(TabPageLayout_2::BUTTON_PREVIEW);
		// Preview shows the edited red of colour 8 globally before any commit.
		ASSERT_FALSE(sameColor(colors[8], globalColors()[8])) << "previewed";

		way.second(stage);
		EXPECT_FALSE(stage.screen().isVisible());
		TrackerSettingsDatabase expected = before;
		TrackerSettingsDatabase after = copyOf(stage.live());
		// Leaving cancels first, so the live settings equal the snapshot from opening and colour 8
		// is as before.
		EXPECT_EQ(entriesOf(expected), entriesOf(after));
		EXPECT_TRUE(sameColor(colors[8], globalColors()[8]));
	}
}

// Opened again while shown, nothing happens: the copy stays the opening's,
// so Cancel still drops the change.
TEST(SectionSettingsTest, OpeningTheShownScreenAgainDoesNothing)
{
	SettingsStage stage;
	stage.open();
	const std::string hex = stage.value(SettingsKeys::HEXCOUNT);
	stage.showPageOf(TabPageLayout_1::PAGE_ID);
	// The toggle puts the screen on the Layout page's group, which must survive the second
	// opening.
	stage.toggle(TabPageLayout_1::CHECKBOX_HEX_COUNT);
	stage.open();
	stage.app.key('C', KeyModifierCtrl | KeyModifierAlt);
	EXPECT_TRUE(stage.screen().isVisible());
	EXPECT_EQ(1, stage.screen().getCurrentGroup()) << "not shown anew";
	// The backup from the first opening is kept, so Cancel below still restores the original
	// HEXCOUNT.
	EXPECT_EQ(hex, std::string(stage.backup()->restore(SettingsKeys::HEXCOUNT)->getStringValue()));
	stage.app.press(SectionSettings::BUTTON_CANCEL);
	EXPECT_EQ(hex, stage.value(SettingsKeys::HEXCOUNT));
}

// The key binding opens the screen in either layout; not over a dialog.
TEST(SectionSettingsTest, TheKeyBindingOpensTheScreen)
{
	SettingsStage stage;
	EXPECT_TRUE(stage.app.key('C', KeyModifierCtrl | KeyModifierAlt));
	EXPECT_TRUE(stage.screen().isVisible());
	stage.app.press(SectionSettings::BUTTON_CANCEL);
	stage.tracker().switchEditMode(EditModeFastTracker2);
	// In the FastTracker2 edit mode the binding is Ctrl+C without Alt.
	stage.app.key('C', KeyModifierCtrl);
	EXPECT_TRUE(stage.screen().isVisible());
	stage.app.press(SectionSettings::BUTTON_CANCEL);

	// With a message box shown, opening does nothing.
	stage.tracker().showMessageBox(Tracker::MESSAGEBOX_NOTICE, "busy", Tracker::MessageBox_OK);
	stage.open();
	EXPECT_FALSE(stage.screen().isVisible());
}

// After Apply the colours are those of "ACTIVECOLORS": Cancel shows what
// was applied, not what was shown before it.
TEST(SectionSettingsTest, ColoursAfterApplyThenCancelAreTheAppliedOnes)
{
	SettingsStage stage;
	stage.open();
	stage.showPageOf(TabPageLayout_2::PAGE_ID);
	stage.slide(TabPageLayout_2::SLIDER_GREEN, 5);
	stage.app.press(SectionSettings::BUTTON_APPLY);
	// Colour 8, the colour of row 0, was edited, so the applied palette's eighth entry carries
	// green 5.
	const std::vector<UxColor> applied = paletteOf(stage.value(SettingsKeys::ACTIVECOLORS));
	EXPECT_EQ(5, applied[8].g);
	stage.app.press(SectionSettings::BUTTON_CANCEL);
	const std::vector<UxColor> now = globalColors();
	for (size_t n = 0; n < 20; n++)
		EXPECT_TRUE(sameColor(applied[n], now[n])) << n;
	// The screen's restore point after Apply encodes to the same string as ACTIVECOLORS.
	EXPECT_EQ(stage.value(SettingsKeys::ACTIVECOLORS),
	          std::string(ColorPaletteContainer::encodePalette(stage.screen().getRestorePoint()).getStrBuffer()));
}

// A preview whose edit was undone before Apply: the colours shown are the
// committed ones, which the key holds.
TEST(SectionSettingsTest, APreviewUndoneBeforeApplyLeavesTheCommittedColours)
{
	SettingsStage stage;
	stage.open();
	stage.showPageOf(TabPageLayout_2::PAGE_ID);
	const ux_int32 red = stage.screen().getCurrentColor().r;
	// A red that differs from the current one is chosen, 1 when red is 0 and 0 otherwise, so the
	// preview really changes colour 8.
	stage.slide(TabPageLayout_2::SLIDER_RED, red == 0 ? 1 : 0);
	stage.app.press(TabPageLayout_2::BUTTON_PREVIEW);
	stage.slide(TabPageLayout_2::SLIDER_RED, red);
	stage.app.press(SectionSettings::BUTTON_APPLY);
	EXPECT_EQ(red, GlobalColorConfig::getInstance()->getColor(8).r);
	stage.app.press(SectionSettings::BUTTON_CANCEL);
	// Cancel after Apply restores the committed colours, and those carry the original red.
	EXPECT_EQ(red, GlobalColorConfig::getInstance()->getColor(8).r);
}

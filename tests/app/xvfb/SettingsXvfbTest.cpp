// The configuration screen in the real program, in a real X11 window,
// driven by xdotool; the same clicks on the same start in memory say where
// each control is and what each click did.
//   C1: the I/O group as its picture; the desktop colour brightened,
//       previewed and cancelled, then applied: it stays after a restart.
//   C2: a song of one held sine playing into SDL's disk driver; the rate
//       switched to 22050 Hz plays the note at its pitch at that rate; the
//       buffer at 32 frames still plays.
//   C3: "Hex count:" toggled and the screen left through another panel, or
//       the window closed while it is up: the configuration file keeps the
//       old value.
//   C4: a system face and the system family for the pattern view: the row
//       numbers in that face's glyphs; the Fasttracker II layout with its
//       note, then Space: the record button's text in the record colour.
#include "TrackerXvfbFixture.h"
#include "XvfbSteps.h"
#include "app/views/PatternViewGeometry.h"
#include "peer/SignalAnalysis.h"

#include "support/archives/ArchiveFixtures.h"
#include "support/formats/XMBuilder.h"
#include "app/dialogs/SystemMessage.h"
#include "app/screen/MainScreenIDs.h"
#include "app/configuration/SectionSettings.h"
#include "app/configuration/TabPageFonts_1.h"
#include "app/configuration/TabPageFonts_2.h"
#include "app/configuration/TabPageIO_1.h"
#include "app/configuration/TabPageIO_2.h"
#include "app/configuration/TabPageLayout_1.h"
#include "app/configuration/TabPageLayout_2.h"
#include "app/configuration/TabPageMisc_1.h"
#include "app/settings/ColorPaletteContainer.h"
#include "app/settings/ConfigurationFile.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/TrackerConfig.h"
#include "ui/UxDialogBase.h"
#include "ui/UxFont.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxRadioGroup.h"
#include "base/KeyModifiers.h"
#include "base/UxDictionaryKey.h"
#include "base/UxUIConfig.h"
#include "ui/support/Golden.h"
#include "ui/support/MemoryDisplayDevice.h"
#include "ui/support/TextProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace MainScreenIDs;

namespace
{
	const char* const UNTITLED = "QuibbTracker - Untitled.xm";
	// The configuration screen's frame on a 320x240 screen.
	const UxRect FRAME(0, 92, 320, 240);
	// The rate at which a sample plays at C-4, the note the song holds; with SINE_LENGTH 64 the
	// tone is 8363 / 64 ≈ 130.67 Hz.
	constexpr double XM_C4_RATE = 8363;
	// Values in one cycle of the sine, and also the loop's length, so the loop repeats exactly one
	// cycle.
	constexpr int SINE_LENGTH = 64;

	// Turns a UxRect into area's x, y, width and height, so the same region of a screenshot and of
	// a picture in memory can be compared with ==.
	RgbImage crop(const RgbImage& picture, const UxRect& r)
	{
		return area(picture, r.x1, r.y1, r.width(), r.height());
	}

	// Repaints the screen in memory before the snapshot, so the picture shows every step applied
	// so far to the in-memory start and not an older frame.
	RgbImage shownInMemory(SameStart& same, const UxRect& r)
	{
		same.app().screen().paint(true, false);
		return crop(same.app().device().snapshot(), r);
	}

	SectionSettings& settingsOf(SameStart& same)
	{
		return *same.tracker().getSectionSettings();
	}

	// Reads from the in-memory settings database; the stored key is dereferenced unchecked, so it
	// must exist there. configured reads the file the real program wrote instead.
	std::string setting(SameStart& same, const char* key)
	{
		return same.tracker().getSettingsDatabase()->restore(key)->getStringValue().getStrBuffer();
	}

	// A control of the configuration screen in view: the middle of it.
	UxPoint at(SameStart& same, ux_int32 pageOrFrame, ux_int32 id)
	{
		// pageOrFrame is a tab page's id or the settings container's id, whichever holds the
		// control.
		return same.centre(pageOrFrame, id);
	}

	// The middle of a vertical radio group's choice in the system font.
	UxPoint choiceOf(SameStart& same, ux_int32 id, ux_int32 index)
	{
		// Steps down the group by the system font's height plus 5 per choice and aims 20 pixels
		// in, on the label. For example, with 8-pixel characters the pitch is 13, so choice 1 lies
		// at INSET + 13 + 6 = INSET + 19 below the group's top.
		const UxRadioGroup& group = *static_cast<UxRadioGroup*>(same.app().control(id));
		const ux_int32 pitch = (ux_int32)UxFont::getFont(UxFont::FONT_SYSTEM)->getCharHeight() + 5;
		return UxPoint(group.getLocation().x + UxRadioGroup::INSET + 20,
		               group.getLocation().y + UxRadioGroup::INSET + index * pitch + pitch / 2);
	}

	std::string configured(const std::string& home, const char* key)
	{
		std::string message;
		const TrackerSettingsDatabase written =
			ConfigurationFile(home + "/.quibbtracker_config").read(TrackerSettingsDatabase(), message);
		const UxDictionaryKey* stored = written.restore(key);
		return stored ? stored->getStringValue().getStrBuffer() : "<none>";
	}

	// A song of one looped cycle of a 16-bit sine, held from the first row
	// at C-4: its pitch is the sample rate of C-4 over the cycle's length.
	std::vector<qb_ubyte> sineSong()
	{
		XMBuilder::Sample sample;
		sample.is16Bit = true;
		for (int i = 0; i < SINE_LENGTH; i++)
			sample.values.push_back((qb_sint32)std::lround(16000 * std::sin(2 * M_PI * i / SINE_LENGTH)));
		sample.loopKind = 1;
		sample.loopLength = SINE_LENGTH;
		XMBuilder::Song song;
		// Cell 49 is C-4 with instrument 1 in row 0 of channel 0. The looped sample keeps the note
		// sounding, so the pattern needs no further cells.
		song.channels = 2;
		song.orders = {0};
		song.patterns.push_back(XMBuilder::Pattern(64).set(0, 0, XMBuilder::Cell{49, 1, 0, 0, 0}));
		song.instruments.push_back(XMBuilder::Instrument(sample));
		return XMBuilder::bytes(song);
	}

	long sizeOf(const std::string& path)
	{
		// The file holds a number as text; atol gives 0 if the text does not start with one, which
		// would make the growth checks fail.
		return atol(fileText(path).c_str());
	}

	// Interleaved 16-bit stereo.
	std::vector<qb_sword> samplesOf(const std::vector<qb_ubyte>& bytes)
	{
		// Low byte first: bytes 0x34, 0x12 give 0x1234. An odd last byte is dropped by the
		// halving, and left and right frames stay interleaved for SignalAnalysis::mono.
		std::vector<qb_sword> values(bytes.size() / 2);
		for (size_t i = 0; i < values.size(); i++)
			values[i] = (qb_sword)(bytes[2 * i] | (bytes[2 * i + 1] << 8));
		return values;
	}

	// Named fixture so these tests share TrackerXvfbFixture's home, environment, log and
	// runInXvfb.
	class SettingsXvfb : public TrackerXvfbFixture
	{
	};
}

TEST_F(SettingsXvfb, C1DesktopColourPreviewedCancelledThenAppliedStaysAfterARestart)
{
	SameStart same;
	Steps steps(same);
	// Taken before any change, so the restarted and cancelled screens can be compared with this
	// same region.
	const UxRect options = same.bounds(CONTAINER_MAINOPTIONS);
	steps.shot("start");
	const UxPoint config = same.centre(CONTAINER_MAINOPTIONS, BUTTON_CONFIG);
	steps.click(config);
	ASSERT_TRUE(settingsOf(same).isVisible()) << "in memory";
	steps.shot("io");

	const UxListBox& colours = *static_cast<UxListBox*>(same.app().control(TabPageLayout_2::LISTBOX_COLORS));
	// Row 0 of the colour list is taken as the desktop colour: the checks below compare it with
	// ColorTheme. Two presses of Brighter are expected to give four times each channel, capped at
	// 255; for example 40 becomes 160, and 80 becomes 255.
	const auto brightenDesktop = [&] {
		steps.click(SameStart::listRow(colours, 0));
		steps.click(at(same, TabPageLayout_2::PAGE_ID, TabPageLayout_2::BUTTON_BRIGHTER));
		steps.click(at(same, TabPageLayout_2::PAGE_ID, TabPageLayout_2::BUTTON_BRIGHTER));
	};
	// BUTTON_FIRST_TAB + 1 is the tab holding TabPageLayout_2's controls.
	steps.click(at(same, SectionSettings::CONTAINER_ID, SectionSettings::BUTTON_FIRST_TAB + 1));
	brightenDesktop();
	const UxColor desktop = GlobalColorConfig::getInstance()->getColor(GlobalColorConfig::ColorTheme);
	const UxColor bright = settingsOf(same).getCurrentColor();
	ASSERT_EQ(std::min(255, desktop.r * 4), bright.r) << "in memory";
	ASSERT_EQ(std::min(255, desktop.g * 4), bright.g) << "in memory";
	ASSERT_EQ(std::min(255, desktop.b * 4), bright.b) << "in memory";
	steps.shot("edited");
	// Taken in memory before the preview, so the screenshot can show that an edit alone leaves the
	// screen's colours as they were.
	const RgbImage edited = shownInMemory(same, FRAME);
	steps.click(at(same, TabPageLayout_2::PAGE_ID, TabPageLayout_2::BUTTON_PREVIEW));
	steps.shot("preview");
	const RgbImage previewed = shownInMemory(same, FRAME);
	steps.click(at(same, SectionSettings::CONTAINER_ID, SectionSettings::BUTTON_CANCEL));
	ASSERT_FALSE(settingsOf(same).isVisible()) << "in memory";
	steps.shot("cancelled");

	// The second opening brightens again, since Cancel threw away the first edit; Apply and then
	// OK keep it.
	steps.click(config);
	brightenDesktop();
	steps.click(at(same, SectionSettings::CONTAINER_ID, SectionSettings::BUTTON_APPLY));
	steps.click(at(same, SectionSettings::CONTAINER_ID, SectionSettings::BUTTON_OK));
	ASSERT_FALSE(settingsOf(same).isVisible()) << "in memory";
	// What the main options look like with the applied colour; after the restart the real window
	// must match it.
	const RgbImage applied = shownInMemory(same, options);
	steps.quit();

	environment = "STEPS='" + steps.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, UNTITLED, "-bpp 32 -nosplash")) << log;
	keepScreenshotsOnFailure({"start", "io", "edited", "preview", "cancelled"});

	EXPECT_TRUE(matchesGolden("settings-io", crop(screenshot("io.xwd"), FRAME)));
	EXPECT_TRUE(edited == crop(screenshot("edited.xwd"), FRAME)) << "the edit leaves the screen's colours";
	EXPECT_TRUE(previewed == crop(screenshot("preview.xwd"), FRAME)) << "previewed";
	EXPECT_FALSE(edited == previewed) << "the preview changes the desktop";
	EXPECT_TRUE(crop(screenshot("start.xwd"), options) == crop(screenshot("cancelled.xwd"), options))
		<< "Cancel brings the colours back";
	EXPECT_FALSE(applied == crop(screenshot("start.xwd"), options));

	// The palette is decoded from the file the program wrote, not from memory, so this check
	// proves the colour reached the disk with all 40 entries.
	const TColorPalette written = ColorPaletteContainer::decodePalette(configured(home.path(), SettingsKeys::ACTIVECOLORS).c_str());
	ASSERT_EQ(40, written.count);
	EXPECT_EQ(bright.r, written.colors[GlobalColorConfig::ColorTheme].r);
	EXPECT_EQ(bright.g, written.colors[GlobalColorConfig::ColorTheme].g);
	EXPECT_EQ(bright.b, written.colors[GlobalColorConfig::ColorTheme].b);

	// Restarted: the main options in the applied colours.
	Steps restart(same);
	restart.shot("restarted");
	restart.quit();
	environment = "STEPS='" + restart.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, UNTITLED, "-bpp 32 -nosplash")) << log;
	keepScreenshotsOnFailure({"restarted"});
	EXPECT_TRUE(applied == crop(screenshot("restarted.xwd"), options)) << "the colour stays";
}

TEST_F(SettingsXvfb, C2TheRateAndTheBufferChangeWhileASinePlays)
{
	const std::string song = writeFileIn(home, "tune.xm", sineSong());
	SameStart same(song);
	Steps steps(same);
	// A second of playing before the configuration screen opens, so the tune is running when the
	// rate changes.
	steps.wait("1");
	steps.click(same.centre(CONTAINER_MAINOPTIONS, BUTTON_CONFIG));
	// Choice 1 of the rate group is 22050 Hz, as the in-memory assertion checks.
	steps.click(choiceOf(same, TabPageIO_2::RADIOGROUP_MIXING_RATE, 1));
	ASSERT_EQ("22050", setting(same, SettingsKeys::MIXERFREQ)) << "in memory";
	steps.click(at(same, SectionSettings::CONTAINER_ID, SectionSettings::BUTTON_APPLY));
	// After Apply, the two size records a second apart show whether the capture is still growing
	// at the new rate.
	steps.wait("1.5");
	steps.size(1);
	steps.wait("1");
	steps.size(2);
	// The capture is copied while the 22050 Hz output is playing; its pitch is measured below.
	steps.copyCapture("at-22050");

	// The buffer slider's track left of its bar: one page down to the end.
	const UxControl& slider = *same.app().control(TabPageIO_1::SLIDER_BUFFER);
	steps.click(UxPoint(slider.getLocation().x + 14, slider.getLocation().y + 5));
	ASSERT_EQ("32", setting(same, SettingsKeys::BUFFERSIZE)) << "in memory";
	steps.click(at(same, SectionSettings::CONTAINER_ID, SectionSettings::BUTTON_APPLY));
	steps.wait("1");
	steps.size(3);
	steps.wait("1.5");
	steps.size(4);
	steps.quit();

	// The disk driver writes a buffer every 20 ms rather than every 150:
	// 32-frame buffers then pass its file's write buffer within the wait.
	environment = "TRACKER_AUDIODRIVER=disk SDL_DISKAUDIODELAY=20 STEPS='" + steps.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, "QuibbTracker - tune.xm", "-bpp 32 -nosplash tune.xm")) << log;

	// Each size file is read back as a number; the later one of each pair must be larger.
	EXPECT_GT(sizeOf(home.file("size-2.txt")), sizeOf(home.file("size-1.txt"))) << "the capture grows at 22050 Hz";
	EXPECT_GT(sizeOf(home.file("size-4.txt")), sizeOf(home.file("size-3.txt")))
		<< "still playing at 32 frames: " << fileText(home.file("stdout.txt")) << fileText(home.file("stderr.txt"));
	const SignalAnalysis::Signal played = SignalAnalysis::mono(samplesOf(readFileBytes(home.file("at-22050.raw"))));
	// More than 8000 frames, so even the middle half spans many cycles of about 169 frames each.
	ASSERT_GT(played.size(), 8000u);
	// The middle half only: a quarter is cut from each end, so the start of the capture and its
	// cut-off end stay out of the measurement.
	const size_t from = played.size() / 4, to = played.size() - played.size() / 4;
	// In cycles per frame: 130.67 / 22050 ≈ 0.005926, that is about 168.7 frames per cycle, within
	// 1%.
	const double expected = XM_C4_RATE / SINE_LENGTH / 22050;
	EXPECT_NEAR(expected, SignalAnalysis::frequency(played, from, to), expected * 0.01)
		<< "22050/f frames a cycle, f = " << XM_C4_RATE / SINE_LENGTH;
}

TEST_F(SettingsXvfb, C3AChangeLeftUnconfirmedIsNotWritten)
{
	SameStart same;
	// The value before any toggle, which both runs must leave in the file.
	const std::string hex = setting(same, SettingsKeys::HEXCOUNT);
	// BUTTON_FIRST_TAB + 1 shows TabPageLayout_1, whose checkbox holds the hex count.
	const auto toggleHexCount = [&same](Steps& steps) {
		steps.click(same.centre(CONTAINER_MAINOPTIONS, BUTTON_CONFIG));
		steps.click(at(same, SectionSettings::CONTAINER_ID, SectionSettings::BUTTON_FIRST_TAB + 1));
		steps.click(at(same, TabPageLayout_1::PAGE_ID, TabPageLayout_1::CHECKBOX_HEX_COUNT));
	};
	Steps steps(same);
	toggleHexCount(steps);
	ASSERT_NE(hex, setting(same, SettingsKeys::HEXCOUNT)) << "in memory";
	// The same chord goes to the window and to the in-memory app. In memory it leaves the
	// configuration screen, and the assertions show the toggle undone there too.
	steps.key("ctrl+alt+a");
	same.app().key('A', KeyModifierCtrl | KeyModifierAlt);
	ASSERT_FALSE(settingsOf(same).isVisible()) << "in memory";
	ASSERT_EQ(hex, setting(same, SettingsKeys::HEXCOUNT)) << "in memory";
	steps.quit();
	environment = "STEPS='" + steps.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, UNTITLED, "-bpp 32 -nosplash")) << log;
	EXPECT_EQ(hex, configured(home.path(), SettingsKeys::HEXCOUNT)) << "left by another panel";

	// The window starts anew: in memory, back to the main screen.
	same.app().key('X', KeyModifierCtrl | KeyModifierAlt);
	Steps closing(same);
	toggleHexCount(closing);
	// Closes the window while the configuration screen is still up, in place of a quit.
	closing.close();
	environment = "STEPS='" + closing.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, UNTITLED, "-bpp 32 -nosplash")) << log;
	EXPECT_EQ(hex, configured(home.path(), SettingsKeys::HEXCOUNT)) << "the window closed";
}

TEST_F(SettingsXvfb, C4AFaceForThePatternViewAndTheSecondLayoutsRecordColour)
{
	SameStart same;
	Steps steps(same);
	UxFont& system = *UxFont::getFont(UxFont::FONT_SYSTEM);
	// The face and the 8 x 8 bits of '0' and '1' before any change, to find a face that draws the
	// row numbers differently.
	const std::string current = UxFont::getCurrentFontFace(UxFont::FONT_SYSTEM);
	std::vector<bool> glyphsBefore;
	for (unsigned char c : {'0', '1'})
		for (ux_uint32 y = 0; y < 8; y++)
			for (ux_uint32 x = 0; x < 8; x++)
				glyphsBefore.push_back(system.getGlyphBit(c, x, y));

	steps.click(same.centre(CONTAINER_MAINOPTIONS, BUTTON_CONFIG));
	steps.click(at(same, SectionSettings::CONTAINER_ID, SectionSettings::BUTTON_FIRST_TAB + 2));
	// The pattern font's group lists the fonts in UxFont's order, so the choice at FONT_SYSTEM
	// picks the system font.
	steps.click(choiceOf(same, TabPageFonts_1::RADIOGROUP_PATTERN_FONT, UxFont::FONT_SYSTEM));
	const UxListBox& families = *static_cast<UxListBox*>(same.app().control(TabPageFonts_2::LISTBOX_FAMILIES));
	const UxListBox& faces = *static_cast<UxListBox*>(same.app().control(TabPageFonts_2::LISTBOX_FACES));
	steps.click(SameStart::listRow(families, UxFont::FONT_SYSTEM));
	const std::vector<std::string> names = listItems(faces);
	// A face in view whose digits differ from the current one's.
	ux_int32 chosen = -1;
	// Only rows in view are searched, so the click below lands on a shown row.
	const ux_int32 last = std::min((ux_int32)names.size(), faces.getStartIndex() + faces.getNumVisibleItems());
	for (ux_int32 i = faces.getStartIndex(); i < last && chosen < 0; i++)
	{
		// Trying a face switches the global system font. The current face and faces that cannot be
		// selected are skipped.
		if (names[(size_t)i] == current || !UxFont::selectFontFace(UxFont::FONT_SYSTEM, names[(size_t)i].c_str()))
			continue;
		std::vector<bool> glyphs;
		for (unsigned char c : {'0', '1'})
			for (ux_uint32 y = 0; y < 8; y++)
				for (ux_uint32 x = 0; x < 8; x++)
					glyphs.push_back(system.getGlyphBit(c, x, y));
		if (glyphs != glyphsBefore)
			chosen = i;
	}
	// Put back, so the click on the row is what switches the face in memory, as it does in the
	// window.
	UxFont::selectFontFace(UxFont::FONT_SYSTEM, current.c_str());
	ASSERT_GE(chosen, 0) << "a face in view with other digits";
	steps.click(SameStart::listRow(faces, chosen));
	ASSERT_EQ(names[(size_t)chosen], setting(same, "FONT_SYSTEM")) << "in memory";
	// PATTERNFONT "1" records the system font for the pattern view.
	ASSERT_EQ("1", setting(same, SettingsKeys::PATTERNFONT)) << "in memory";
	steps.click(at(same, SectionSettings::CONTAINER_ID, SectionSettings::BUTTON_OK));
	ASSERT_EQ(names[(size_t)chosen], std::string(UxFont::getCurrentFontFace(UxFont::FONT_SYSTEM))) << "in memory";
	steps.shot("face");
	// Taken after the face is applied, so the row tops match what the "face" shot shows.
	const PatternViewGeometry view(*same.tracker().getPatternEditorControl());

	steps.click(same.centre(CONTAINER_MAINOPTIONS, BUTTON_CONFIG));
	steps.click(at(same, SectionSettings::CONTAINER_ID, SectionSettings::BUTTON_FIRST_TAB + 3));
	steps.click(choiceOf(same, TabPageMisc_1::RADIOGROUP_EDIT_MODE, 1));
	// In memory the note is recorded in questions instead of shown, so its place and look are
	// rebuilt below.
	ASSERT_FALSE(same.app().questions().systemMessages.empty()) << "in memory";
	ASSERT_EQ(SystemMessage::MessageLimitedInput, same.app().questions().systemMessages.back()) << "in memory";
	steps.shot("note");
	// The note as the nested loop shows it, in memory for its place and look.
	UxDialogBase note(&same.app().screen(), nullptr, UxDialogBase::SYSTEM_DIALOG_ID,
	                  SystemMessage::captionOf(SystemMessage::MessageLimitedInput),
	                  SystemMessage::textOf(SystemMessage::MessageLimitedInput));
	note.show(true);
	const UxRect noteBounds = note.getMessageBoxContainer()->getBounds();
	const RgbImage noteInMemory = shownInMemory(same, noteBounds);
	const UxPoint okay = SameStart::centre(*note.getMessageBoxContainer()->getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_YES));
	note.show(false);
	// Only the window shows the note; the in-memory program has nothing to click there.
	steps.clickWindowOnly(okay);
	steps.click(at(same, SectionSettings::CONTAINER_ID, SectionSettings::BUTTON_OK));
	ASSERT_EQ(EditModeFastTracker2, same.tracker().getEditMode()) << "in memory";
	const UxContainer& mainOptions = *static_cast<UxContainer*>(same.app().control(CONTAINER_MAINOPTIONS));
	// The record button's area in the main options, where text in the record colour is counted.
	const UxRect record = mainOptions.getControlByID(BUTTON_RECORD)->getBounds();
	steps.shot("layout");
	steps.key("space");
	steps.shot("record");
	steps.close();

	environment = "STEPS='" + steps.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, UNTITLED, "-bpp 32 -nosplash")) << log;
	keepScreenshotsOnFailure({"face", "note", "layout", "record"});

	// Rows 1 to 3 of the first pattern, numbered in the chosen face.
	ASSERT_TRUE(UxFont::selectFontFace(UxFont::FONT_SYSTEM, names[(size_t)chosen].c_str()));
	MemoryDisplayDevice shown(320, 240, 32);
	copyToDevice(screenshot("face.xwd"), shown);
	const UxColor text = UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText);
	// Rows 1 to 3 read "01", "02" and "03" at the scroll bar's width from the left, at each row's
	// top.
	for (ux_int32 row = 1; row <= 3; row++)
		EXPECT_TRUE(textAt(shown, PatternEditorControl::SCROLLBAR_SIZE, view.rowTop(row), &system,
		                   std::string("0") + std::to_string(row), text)) << "row " << row;
	UxFont::selectFontFace(UxFont::FONT_SYSTEM, current.c_str());

	EXPECT_TRUE(noteInMemory == crop(screenshot("note.xwd"), noteBounds)) << "the note";
	const auto recordPixels = [&](const std::string& shot) {
		const RgbImage button = crop(screenshot(shot + ".xwd"), record);
		// Counts pixels that exactly match the record mode's text colour within the button.
		int count = 0;
		for (int y = 0; y < button.height; y++)
			for (int x = 0; x < button.width; x++)
				count += button.at(x, y).r == TrackerConfig::colorRecordModeButtonText.r &&
				         button.at(x, y).g == TrackerConfig::colorRecordModeButtonText.g &&
				         button.at(x, y).b == TrackerConfig::colorRecordModeButtonText.b;
		return count;
	};
	// None before Space, so the more than 10 after it come from recording being switched on.
	EXPECT_EQ(0, recordPixels("layout"));
	EXPECT_GT(recordPixels("record"), 10) << "Space turns the text the record colour";
}

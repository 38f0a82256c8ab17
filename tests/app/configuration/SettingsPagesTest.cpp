// The configuration screen's pages: what each shows of the settings and
// what its controls store, with the texts, limits and quirks of each.
#include "SettingsStage.h"

#include "app/dialogs/SystemMessage.h"
#include "app/configuration/TabPageFonts_1.h"
#include "app/configuration/TabPageFonts_2.h"
#include "app/configuration/TabPageIO_1.h"
#include "app/configuration/TabPageIO_2.h"
#include "app/configuration/TabPageIO_3.h"
#include "app/configuration/TabPageLayout_1.h"
#include "app/configuration/TabPageLayout_2.h"
#include "app/configuration/TabPageMisc_1.h"
#include "app/configuration/TabPageMisc_2.h"
#include "app/configuration/TabPageMisc_3.h"
#include "app/settings/ColorPaletteContainer.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/TrackerConfig.h"
#include "app/play/PlayerLogic.h"
#include "editing/ModuleEditor.h"
#include "editing/PlayerController.h"
#include "quibbplay/model/XModule.h"
#include "ui/UxButton.h"
#include "ui/UxCheckBox.h"
#include "ui/UxDialogBase.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxFont.h"
#include "ui/UxListBox.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxSlider.h"
#include "ui/support/TextProbe.h"
#include "base/KeyModifiers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	// The slider's current value narrowed to ux_int32, to compare with the tests' int literals.
	ux_int32 sliderValue(SettingsStage& stage, ux_int32 id)
	{
		return (ux_int32)stage.control<UxSlider>(id).getCurrentValue();
	}

	bool checked(SettingsStage& stage, ux_int32 id)
	{
		return stage.control<UxCheckBox>(id).isChecked();
	}

	// Index of the radio group's chosen item, counted from 0.
	ux_int32 choice(SettingsStage& stage, ux_int32 id)
	{
		return stage.control<UxRadioGroup>(id).getChoice();
	}

	// Compares only the r, g and b members; no other member of UxColor is looked at.
	bool sameColor(const UxColor& a, const UxColor& b)
	{
		return a.r == b.r && a.g == b.g && a.b == b.b;
	}

	// Notes which edit mode the settings held when each system message came.
	class EditModeAtMessages : public ScriptedQuestions
	{
	public:
		// Keeps the tracker so its settings database can be read when a message arrives; the
		// tracker must outlive this object.
		explicit EditModeAtMessages(Tracker& tracker) : tracker(tracker) {}
		void showSystemMessage(UxScreen& screen, int message) override
		{
			// Calls the base first so systemMessages still records each message, then notes the
			// EDITMODE value stored at that moment.
			ScriptedQuestions::showSystemMessage(screen, message);
			modes.push_back(tracker.getSettingsDatabase()->restore(SettingsKeys::EDITMODE)->getIntValue());
		}
		Tracker& tracker;
		// One entry per system message, in the same order as systemMessages.
		std::vector<ux_int32> modes;
	};
}

// The buffer's length and size as the first page writes them.
TEST(SettingsPagesTest, TheBufferTextFollowsItsTable)
{
	// One row: buffer size, power-of-two flag, mixing rate and the expected text.
	struct Case
	{
		ux_int32 size;
		bool force;
		ux_int32 rate;
		const char* text;
	};
	// 256 at 44100 is 5.80 ms. 2048 at 48000 is 42.67 ms, shown as 42.6. 16384 at 11025 is 1.486
	// s, shown as 1.4s. 3000 forced to a power of two becomes 4096, 92.88 ms, shown as 92.8 with
	// 4.0k. 32 at 48000 is 0.67 ms, shown as 0.6. Digits are cut rather than rounded, and sizes
	// from 1000 up are given in thousands with one decimal, so 16384 is 16.3k.
	for (const Case& c : {Case{256, false, 44100, "5.8ms(256)"}, Case{2048, false, 48000, "42.6ms(2.0k)"},
	                      Case{16384, false, 48000, "341ms(16.3k)"}, Case{16384, false, 11025, "1.4s(16.3k)"},
	                      Case{3000, true, 44100, "92.8ms(4.0k)"}, Case{32, false, 48000, "0.6ms(32)"}})
		EXPECT_EQ(c.text, std::string(TabPageIO_1::bufferText(c.size, c.force, c.rate).getStrBuffer())) << c.size;
	// Texts of eight characters or fewer take nine, right-aligned.
	EXPECT_EQ(" 0.5ms(9)", std::string(TabPageIO_1::bufferText(9, false, 16000).getStrBuffer()));

	SettingsStage stage;
	// Stored straight into the live settings before open, so the page shows them when it opens.
	stage.live().store(SettingsKeys::BUFFERSIZE, 3000u);
	stage.live().store(SettingsKeys::FORCEPOWEROFTWOBUFFERSIZE, 1u);
	stage.live().store(SettingsKeys::MIXERFREQ, 44100u);
	stage.open();
	EXPECT_EQ("92.8ms(4.0k)", stage.text(TabPageIO_1::STATICTEXT_BUFFER));
	EXPECT_EQ(92, sliderValue(stage, TabPageIO_1::SLIDER_BUFFER)) << "from the stored size";
	EXPECT_TRUE(checked(stage, TabPageIO_1::CHECKBOX_FORCE_POWER_OF_TWO));
	const UxSlider& slider = stage.control<UxSlider>(TabPageIO_1::SLIDER_BUFFER);
	// The bar position scales the value over the slider's top of 511 to 65536, about 11798 for 92;
	// the bar size of 8192 is an eighth of that scale.
	EXPECT_EQ((ux_int32)(92.0f / 511.0f * 65536.0f), slider.getBarPosition());
	EXPECT_EQ(8192, slider.getBarSize());

	// The slider's ends: 0 stores the smallest size, 32, and 511 the largest, 16384.
	stage.slide(TabPageIO_1::SLIDER_BUFFER, 0);
	EXPECT_EQ("32", stage.value(SettingsKeys::BUFFERSIZE));
	stage.slide(TabPageIO_1::SLIDER_BUFFER, 511);
	EXPECT_EQ("16384", stage.value(SettingsKeys::BUFFERSIZE));
	// Unticking drops the rounding to a power of two, so 16384 at 44100 is 371.5 ms, shown as
	// 371ms.
	stage.toggle(TabPageIO_1::CHECKBOX_FORCE_POWER_OF_TWO);
	EXPECT_EQ("0", stage.value(SettingsKeys::FORCEPOWEROFTWOBUFFERSIZE));
	EXPECT_EQ("371ms(16.3k)", stage.text(TabPageIO_1::STATICTEXT_BUFFER));
}

TEST(SettingsPagesTest, MixerVolumeAmplificationAndRamping)
{
	SettingsStage stage;
	// 128 of 256 shows as 50 per cent, right-aligned to four characters.
	stage.live().store(SettingsKeys::MIXERVOLUME, 128u);
	stage.open();
	EXPECT_EQ(" 50%", stage.text(TabPageIO_1::STATICTEXT_MIXER_VOLUME));
	EXPECT_EQ(128, sliderValue(stage, TabPageIO_1::SLIDER_MIXER_VOLUME));
	stage.slide(TabPageIO_1::SLIDER_MIXER_VOLUME, 256);
	EXPECT_EQ("256", stage.value(SettingsKeys::MIXERVOLUME));
	EXPECT_EQ("100%", stage.text(TabPageIO_1::STATICTEXT_MIXER_VOLUME));
	// 2 of 256 is 0.78 per cent, cut to "  0%".
	stage.slide(TabPageIO_1::SLIDER_MIXER_VOLUME, 2);
	EXPECT_EQ("  0%", stage.text(TabPageIO_1::STATICTEXT_MIXER_VOLUME));
	// Ends on the middle item, so each choice is seen to store and not just the last.
	for (ux_int32 shift : {0, 2, 1})
	{
		stage.choose(TabPageIO_1::RADIOGROUP_AMPLIFY, shift);
		EXPECT_EQ(shift, stage.number(SettingsKeys::MIXERSHIFT));
	}
	// Works from whatever RAMPING held: the box must show it, and a click must invert it.
	const bool ramping = stage.number(SettingsKeys::RAMPING) != 0;
	EXPECT_EQ(ramping, checked(stage, TabPageIO_1::CHECKBOX_RAMPING));
	stage.toggle(TabPageIO_1::CHECKBOX_RAMPING);
	EXPECT_EQ(ramping ? 0 : 1, stage.number(SettingsKeys::RAMPING));
}

// The rates of the table, the rate the table lacks, and the song's
// frequency table: changed at once, the song stopped and played on, the
// song marked changed only when the table changes.
TEST(SettingsPagesTest, RatesAndTheSongsFrequencyTable)
{
	SettingsStage stage;
	stage.open();
	stage.showPageOf(TabPageIO_2::PAGE_ID);
	const UxRadioGroup& rates = stage.control<UxRadioGroup>(TabPageIO_2::RADIOGROUP_MIXING_RATE);
	// Four rates are offered, 11025 Hz first and 48000 Hz last; item 2 stores 44100.
	ASSERT_EQ(4, rates.getNumItems());
	EXPECT_STREQ("11025 Hz", rates.getItem(0));
	EXPECT_STREQ("48000 Hz", rates.getItem(3));
	stage.choose(TabPageIO_2::RADIOGROUP_MIXING_RATE, 2);
	EXPECT_EQ("44100", stage.value(SettingsKeys::MIXERFREQ));
	// 32000 is not among the four, so after the update the group keeps its previous choice, 2.
	stage.live().store(SettingsKeys::MIXERFREQ, 32000u);
	stage.screen().update(false);
	EXPECT_EQ(2, choice(stage, TabPageIO_2::RADIOGROUP_MIXING_RATE)) << "a rate not offered";

	Tracker& tracker = stage.tracker();
	ModuleEditor& song = *tracker.getModuleEditor();
	// Only bit 0 of the header's frequencyTable is compared with the group.
	const ux_int32 table = song.getModule()->header.frequencyTable & 1;
	EXPECT_EQ(table, choice(stage, TabPageIO_2::RADIOGROUP_FREQUENCY_TABLE));
	tracker.getPlayerLogic().playSong(0);
	ASSERT_TRUE(tracker.getPlayerController()->isPlaying());
	// Choosing the table the song already has must not mark the song changed.
	stage.choose(TabPageIO_2::RADIOGROUP_FREQUENCY_TABLE, table);
	EXPECT_FALSE(song.hasChanged()) << "the same table";
	// The other table is written into the song at once while the song keeps playing.
	stage.choose(TabPageIO_2::RADIOGROUP_FREQUENCY_TABLE, 1 - table);
	EXPECT_EQ(1 - table, song.getModule()->header.frequencyTable & 1);
	EXPECT_TRUE(song.hasChanged());
	EXPECT_TRUE(tracker.getPlayerController()->isPlaying()) << "played on";
	// Cancel does not restore the song's table.
	stage.app.press(SectionSettings::BUTTON_CANCEL);
	EXPECT_EQ(1 - table, song.getModule()->header.frequencyTable & 1) << "Cancel leaves the song's table";
}

// Jam channels: + up to 99 and no further, - down to 0; the box shows
// whether there are any, and ticking it gives 32.
TEST(SettingsPagesTest, JamChannelsStayWithinTheirRange)
{
	SettingsStage stage;
	// From 95, six "+" presses reach 99 after four; the last two must leave it there.
	stage.live().store(SettingsKeys::VIRTUALCHANNELS, 95u);
	stage.open();
	stage.showPageOf(TabPageIO_3::PAGE_ID);
	EXPECT_EQ("Use 95", stage.text(TabPageIO_3::STATICTEXT_JAM_CHANNELS));
	for (int i = 0; i < 6; i++)
		stage.app.press(TabPageIO_3::BUTTON_JAM_CHANNELS_PLUS, i > 0);
	EXPECT_EQ("99", stage.value(SettingsKeys::VIRTUALCHANNELS));
	// 101 held "-" presses from 99 end at 0 and go no lower; the text keeps two digits, "Use 00".
	for (int i = 0; i < 101; i++)
		stage.app.press(TabPageIO_3::BUTTON_JAM_CHANNELS_MINUS, true);
	EXPECT_EQ("0", stage.value(SettingsKeys::VIRTUALCHANNELS));
	EXPECT_EQ("Use 00", stage.text(TabPageIO_3::STATICTEXT_JAM_CHANNELS));
	EXPECT_FALSE(checked(stage, TabPageIO_3::CHECKBOX_JAM_CHANNELS));
	// Ticking the box at 0 gives 32, and unticking it returns 0.
	stage.click(TabPageIO_3::CHECKBOX_JAM_CHANNELS);
	EXPECT_EQ("32", stage.value(SettingsKeys::VIRTUALCHANNELS));
	EXPECT_EQ("Use 32", stage.text(TabPageIO_3::STATICTEXT_JAM_CHANNELS));
	stage.click(TabPageIO_3::CHECKBOX_JAM_CHANNELS);
	EXPECT_EQ("0", stage.value(SettingsKeys::VIRTUALCHANNELS));
}

TEST(SettingsPagesTest, MultichannelBoxesStoreTheirKeys)
{
	SettingsStage stage;
	stage.open();
	stage.showPageOf(TabPageIO_3::PAGE_ID);
	// Control ids 94 to 98, each paired with the key its box stores.
	const std::pair<ux_int32, const char*> boxes[] = {
		{94, SettingsKeys::MULTICHN_RECORD}, {95, SettingsKeys::MULTICHN_KEYJAZZ},
		{96, SettingsKeys::MULTICHN_EDIT}, {97, SettingsKeys::MULTICHN_RECORDKEYOFF},
		{98, SettingsKeys::MULTICHN_RECORDNOTEDELAY}};
	for (const auto& box : boxes)
	{
		// Starts from each key's current value, so the test holds for any defaults.
		const ux_int32 before = stage.number(box.second);
		EXPECT_EQ(before != 0, checked(stage, box.first)) << box.second;
		stage.click(box.first);
		EXPECT_EQ(before ? 0 : 1, stage.number(box.second)) << box.second;
	}
}

// Spacing, opacity and the highlight spacings with their texts and limits;
// the whole-row boxes store their key and refresh no page.
TEST(SettingsPagesTest, PatternViewLayout)
{
	SettingsStage stage;
	// 98 and 2 sit one step inside the limits 1 and 99, so two presses test each cap.
	stage.live().store(SettingsKeys::HIGHLIGHTMODULO1, 98u);
	stage.live().store(SettingsKeys::HIGHLIGHTMODULO2, 2u);
	stage.open();
	stage.showPageOf(TabPageLayout_1::PAGE_ID);
	// The spacing text is in pixels, 0px at open, and the slider goes up to 31.
	EXPECT_EQ("0px", stage.text(TabPageLayout_1::STATICTEXT_SPACING));
	EXPECT_EQ(31u, stage.control<UxSlider>(TabPageLayout_1::SLIDER_SPACING).getMaxValue());
	stage.slide(TabPageLayout_1::SLIDER_SPACING, 31);
	EXPECT_EQ("31px", stage.text(TabPageLayout_1::STATICTEXT_SPACING));
	stage.slide(TabPageLayout_1::SLIDER_MUTE_FADE, 7);
	EXPECT_EQ("  7%", stage.text(TabPageLayout_1::STATICTEXT_MUTE_FADE));
	// The highlight text is two digits followed by a space.
	EXPECT_EQ("98 ", stage.text(TabPageLayout_1::STATICTEXT_HIGHLIGHT_1));
	stage.app.press(TabPageLayout_1::BUTTON_HIGHLIGHT_1_PLUS);
	// 98 plus one is 99; the held press beyond it stays at 99.
	stage.app.press(TabPageLayout_1::BUTTON_HIGHLIGHT_1_PLUS, true);
	EXPECT_EQ("99", stage.value(SettingsKeys::HIGHLIGHTMODULO1));
	stage.app.press(TabPageLayout_1::BUTTON_HIGHLIGHT_2_MINUS);
	// 2 minus one is 1; the held press below it stays at 1, shown as "01 ".
	stage.app.press(TabPageLayout_1::BUTTON_HIGHLIGHT_2_MINUS, true);
	EXPECT_EQ("1", stage.value(SettingsKeys::HIGHLIGHTMODULO2));
	EXPECT_EQ("01 ", stage.text(TabPageLayout_1::STATICTEXT_HIGHLIGHT_2));

	// Writes SPACING behind the page's back, so the text shows 4px only once some control
	// refreshes the page.
	stage.live().store(SettingsKeys::SPACING, 4u);
	stage.toggle(TabPageLayout_1::CHECKBOX_HIGHLIGHT_ROW_1);
	stage.toggle(TabPageLayout_1::CHECKBOX_HIGHLIGHT_ROW_2);
	EXPECT_EQ("1", stage.value(SettingsKeys::HIGHLIGHTROW1));
	EXPECT_EQ("1", stage.value(SettingsKeys::HIGHLIGHTROW2));
	EXPECT_EQ("31px", stage.text(TabPageLayout_1::STATICTEXT_SPACING)) << "no page refreshed";
	// The prospective box does refresh the page, so the 4 stored earlier now shows.
	stage.toggle(TabPageLayout_1::CHECKBOX_PROSPECTIVE);
	EXPECT_EQ("4px", stage.text(TabPageLayout_1::STATICTEXT_SPACING));
}

// "<<" halves, ">>" doubles up to 255, both repeating while held; the
// working colour and its list row change, the screen's colours do not.
TEST(SettingsPagesTest, DarkerAndBrighterScaleTheColourBeingEdited)
{
	SettingsStage stage;
	stage.open();
	stage.showPageOf(TabPageLayout_2::PAGE_ID);
	SectionSettings& screen = stage.screen();
	// Entry 8 of the global colours, kept to check that the screen's working copy never reaches
	// it.
	const UxColor desktop = GlobalColorConfig::getInstance()->getColor(8);
	stage.slide(TabPageLayout_2::SLIDER_RED, 255);
	stage.slide(TabPageLayout_2::SLIDER_GREEN, 128);
	stage.slide(TabPageLayout_2::SLIDER_BLUE, 1);
	// Halving with integer division turns 255, 128, 1 into 127, 64, 0; the same values appear in
	// list entry 8 and on the red slider.
	stage.app.press(TabPageLayout_2::BUTTON_DARKER);
	EXPECT_TRUE(sameColor(UxColor(127, 64, 0), screen.getCurrentColor()));
	EXPECT_TRUE(sameColor(UxColor(127, 64, 0), screen.getColorEntry(8)));
	EXPECT_EQ(127, sliderValue(stage, TabPageLayout_2::SLIDER_RED));
	// The held press halves again, to 63, 32, 0.
	stage.app.press(TabPageLayout_2::BUTTON_DARKER, true);
	EXPECT_TRUE(sameColor(UxColor(63, 32, 0), screen.getCurrentColor())) << "held";
	stage.slide(TabPageLayout_2::SLIDER_RED, 200);
	stage.slide(TabPageLayout_2::SLIDER_GREEN, 100);
	// Doubling 200, 100, 0 gives 400, 200, 0, and red stops at 255.
	stage.app.press(TabPageLayout_2::BUTTON_BRIGHTER, true);
	EXPECT_TRUE(sameColor(UxColor(255, 200, 0), screen.getCurrentColor()));
	EXPECT_TRUE(sameColor(desktop, GlobalColorConfig::getInstance()->getColor(8)));
}

// "Paste" is greyed and does nothing until "Copy"; then it takes the
// copied colour into the selected row.
TEST(SettingsPagesTest, PasteWaitsForCopy)
{
	SettingsStage stage;
	stage.open();
	stage.showPageOf(TabPageLayout_2::PAGE_ID);
	SectionSettings& screen = stage.screen();
	// Nothing is copied yet, so Paste is not clickable; pressing it changes nothing and the
	// clipboard stays null.
	EXPECT_FALSE(stage.control<UxButton>(TabPageLayout_2::BUTTON_PASTE).isClickable());
	const UxColor before = screen.getCurrentColor();
	stage.app.press(TabPageLayout_2::BUTTON_PASTE);
	EXPECT_TRUE(sameColor(before, screen.getCurrentColor()));
	EXPECT_EQ(nullptr, screen.getColorClipboard());

	stage.app.press(TabPageLayout_2::BUTTON_COPY);
	EXPECT_TRUE(stage.control<UxButton>(TabPageLayout_2::BUTTON_PASTE).isClickable());
	// Row 6 of the list is the pattern note colour, which becomes the current colour when
	// selected.
	stage.select(TabPageLayout_2::LISTBOX_COLORS, 6);
	EXPECT_TRUE(sameColor(screen.getColorEntry(GlobalColorConfig::ColorPatternNote), screen.getCurrentColor()));
	// Paste puts the colour copied before the row changed into the note entry and the current
	// colour.
	stage.app.press(TabPageLayout_2::BUTTON_PASTE);
	EXPECT_TRUE(sameColor(before, screen.getCurrentColor()));
	EXPECT_TRUE(sameColor(before, screen.getColorEntry(GlobalColorConfig::ColorPatternNote)));
}

// "Store", then "C": slot 2 takes the edited colours with the colour just
// set; the store mode ends; a later "C" loads them back.
TEST(SettingsPagesTest, StoreThenAPaletteButtonKeepsTheColoursInItsSlot)
{
	SettingsStage stage;
	stage.open();
	stage.showPageOf(TabPageLayout_2::PAGE_ID);
	SectionSettings& screen = stage.screen();
	stage.slide(TabPageLayout_2::SLIDER_BLUE, 77);
	stage.app.press(TabPageLayout_2::BUTTON_STORE);
	EXPECT_TRUE(screen.isStoreMode());
	EXPECT_TRUE(stage.control<UxButton>(TabPageLayout_2::BUTTON_STORE).isPressed());
	// In store mode a palette button writes the working colours into its slot, here slot 2, and
	// ends store mode instead of loading.
	stage.app.press(TabPageLayout_2::BUTTON_FIRST_PALETTE + 2);
	EXPECT_FALSE(screen.isStoreMode());
	EXPECT_FALSE(stage.control<UxButton>(TabPageLayout_2::BUTTON_STORE).isPressed());
	const TColorPalette slot = ColorPaletteContainer::decodePalette(screen.getEncodedPalette(2));
	// The stored slot holds all 40 entries.
	ASSERT_EQ(40, slot.count);
	EXPECT_EQ(77, slot.colors[8].b);

	// Loading slot 0 replaces entry 8's blue; loading slot 2 afterwards brings 77 back into the
	// entry, the current colour and the slider.
	stage.app.press(TabPageLayout_2::BUTTON_FIRST_PALETTE + 0);
	EXPECT_NE(77, screen.getColorEntry(8).b);
	stage.app.press(TabPageLayout_2::BUTTON_FIRST_PALETTE + 2);
	EXPECT_EQ(77, screen.getColorEntry(8).b);
	EXPECT_EQ(77, screen.getCurrentColor().b);
	EXPECT_EQ(77, sliderValue(stage, TabPageLayout_2::SLIDER_BLUE));
}

// A built-in palette of 43 colours sets the 40 entries; a palette of two
// sets only those two.
TEST(SettingsPagesTest, APaletteSetsAsManyEntriesAsItHoldsUpToForty)
{
	SettingsStage stage;
	stage.open();
	SectionSettings& screen = stage.screen();
	// Built-in palette 1 holds 43 colours, more than the 40 entries; the button for slot 1 is
	// expected to load it.
	const TColorPalette builtIn = ColorPaletteContainer::decodePalette(TrackerConfig::predefinedColorPalettes[1]);
	ASSERT_EQ(43, builtIn.count);
	stage.app.press(TabPageLayout_2::BUTTON_FIRST_PALETTE + 1);
	// Only the first 40 are compared, since there are only 40 entries.
	for (ux_int32 n = 0; n < 40; n++)
		EXPECT_TRUE(sameColor(builtIn.colors[n], screen.getColorEntry(n))) << n;

	const UxColor third = screen.getColorEntry(2);
	// A two-digit count followed by one six-digit hex triplet per colour: count 02, then 01 02 03
	// and 04 05 06.
	screen.setEncodedPalette(5, "02" "010203" "040506");
	stage.app.press(TabPageLayout_2::BUTTON_FIRST_PALETTE + 5);
	EXPECT_TRUE(sameColor(UxColor(1, 2, 3), screen.getColorEntry(0)));
	EXPECT_TRUE(sameColor(UxColor(4, 5, 6), screen.getColorEntry(1)));
	// Entries beyond the palette's count keep their colour.
	EXPECT_TRUE(sameColor(third, screen.getColorEntry(2)));
}

// The preview button: its face in the colour being edited, the components
// over it in the tiny font and the inverse colour, a line apart.
TEST(SettingsPagesTest, ThePreviewButtonWritesTheComponentsInTheInverseColour)
{
	SettingsStage stage;
	stage.open();
	stage.showPageOf(TabPageLayout_2::PAGE_ID);
	stage.slide(TabPageLayout_2::SLIDER_RED, 0x12);
	stage.slide(TabPageLayout_2::SLIDER_GREEN, 0xAB);
	stage.slide(TabPageLayout_2::SLIDER_BLUE, 0xF0);
	const UxControl& button = *stage.app.control(TabPageLayout_2::BUTTON_PREVIEW_COLOR);
	EXPECT_EQ(UxPoint(160 + 88, 92 + 67), button.getLocation());
	const UxPoint at = button.getLocation();
	const MemoryDisplayDevice& device = stage.app.device();
	// A point 20 right and 30 down inside the button is its face, painted in the edited colour.
	EXPECT_TRUE(sameColor(UxColor(0x12, 0xAB, 0xF0), device.pixel(at.x + 20, at.y + 30)));
	const UxFont* tiny = UxFont::getFont(UxFont::FONT_TINY);
	// The inverse is 255 minus each component, here 0xED, 0x54, 0x0F.
	const UxColor inverse(255 - 0x12, 255 - 0xAB, 255 - 0xF0);
	const ux_int32 line = (ux_int32)tiny->getCharHeight();
	// Three lines of hex components in the tiny font, starting one pixel right and two down, each
	// one character height below the last.
	EXPECT_TRUE(textAt(device, at.x + 1, at.y + 2, tiny, "R:12", inverse));
	EXPECT_TRUE(textAt(device, at.x + 1, at.y + 2 + line, tiny, "G:AB", inverse));
	EXPECT_TRUE(textAt(device, at.x + 1, at.y + 2 + 2 * line, tiny, "B:F0", inverse));
}

// "Preview" shows the working colours everywhere at once; Cancel takes
// them back.
TEST(SettingsPagesTest, PreviewShowsTheWorkingColoursUntilCancel)
{
	SettingsStage stage;
	stage.open();
	stage.showPageOf(TabPageLayout_2::PAGE_ID);
	const UxColor desktop = TrackerConfig::colorThemeMain;
	// The frame's background, right of the last page.
	const UxColor shown = stage.app.device().pixel(319, 100);
	// Moving the slider changes only the working colour; the theme colour stays.
	stage.slide(TabPageLayout_2::SLIDER_GREEN, 250);
	EXPECT_TRUE(sameColor(desktop, TrackerConfig::colorThemeMain));
	// Preview copies the working colours into the theme at once and repaints the frame.
	stage.app.press(TabPageLayout_2::BUTTON_PREVIEW);
	EXPECT_EQ(250, TrackerConfig::colorThemeMain.g);
	EXPECT_FALSE(sameColor(shown, stage.app.device().pixel(319, 100))) << "repainted";
	// Cancel puts the theme colour back as it was at open.
	stage.app.press(SectionSettings::BUTTON_CANCEL);
	EXPECT_TRUE(sameColor(desktop, TrackerConfig::colorThemeMain));
}

// "Restore", Yes: the slots and the colours become the built-in ones at
// once, and Cancel leaves them so.
TEST(SettingsPagesTest, RestoringThePalettesIsNotUndoneByCancel)
{
	SettingsStage stage;
	stage.open();
	SectionSettings& screen = stage.screen();
	// Slot 0 is given a one-colour palette to see whether Restore replaces it.
	screen.setEncodedPalette(0, "01FFFFFF");
	// Loading slot 3 and previewing puts non-default colours on screen before Restore.
	stage.app.press(TabPageLayout_2::BUTTON_FIRST_PALETTE + 3);
	stage.app.press(TabPageLayout_2::BUTTON_PREVIEW);
	stage.app.press(TabPageLayout_2::BUTTON_RESTORE);
	UxDialogBase& question = *screen.getMessageBox();
	EXPECT_EQ(SectionSettings::DIALOG_RESTORE_PALETTES, question.getID());
	// No leaves slot 0 as it was set.
	stage.app.press(question.getMessageBoxContainer()->getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_NO));
	EXPECT_EQ("01FFFFFF", std::string(screen.getEncodedPalette(0).getStrBuffer()));
	stage.app.press(TabPageLayout_2::BUTTON_RESTORE);
	UxDialogBase& again = *screen.getMessageBox();
	stage.app.press(again.getMessageBoxContainer()->getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_YES));
	// Built-in palette 0 is decoded and encoded again, so both sides are compared in the same
	// encoded form.
	const TColorPalette first = ColorPaletteContainer::decodePalette(TrackerConfig::predefinedColorPalettes[0]);
	EXPECT_EQ(std::string(ColorPaletteContainer::encodePalette(first).getStrBuffer()),
	          std::string(screen.getEncodedPalette(0).getStrBuffer()));
	// After Restore, Cancel still leaves the global colours at built-in palette 0's.
	stage.app.press(SectionSettings::BUTTON_CANCEL);
	for (ux_int32 n = 0; n < 20; n++)
		EXPECT_TRUE(sameColor(first.colors[n], GlobalColorConfig::getInstance()->getColor(n))) << n;
}

// The pattern view's family; "Huge" offers the 8x8 faces; a face chosen
// stores its name under the family's key; a name no face has leaves the
// selection.
TEST(SettingsPagesTest, FontFamiliesAndFaces)
{
	SettingsStage stage;
	stage.open();
	stage.showPageOf(TabPageFonts_1::PAGE_ID);
	const UxRadioGroup& families = stage.control<UxRadioGroup>(TabPageFonts_1::RADIOGROUP_PATTERN_FONT);
	EXPECT_EQ(UxSize(159, 56), families.getSize());
	EXPECT_STREQ("Huge (16x16)", families.getItem(3));
	// The chosen item's index is stored as the key's number.
	stage.choose(TabPageFonts_1::RADIOGROUP_PATTERN_FONT, 2);
	EXPECT_EQ("2", stage.value(SettingsKeys::PATTERNFONT));

	UxListBox& faces = stage.control<UxListBox>(TabPageFonts_2::LISTBOX_FACES);
	// Family row 1 lists the system faces, and its selected row is the face stored under
	// FONT_SYSTEM.
	stage.select(TabPageFonts_2::LISTBOX_FAMILIES, 1);
	const std::vector<std::string> systemFaces = listItems(faces);
	EXPECT_EQ(stage.value("FONT_SYSTEM"), systemFaces.at((size_t)faces.getSelectedIndex()));
	stage.select(TabPageFonts_2::LISTBOX_FAMILIES, 3);
	// Row 3, the huge family, offers the same faces as the system family.
	EXPECT_EQ(systemFaces, listItems(faces)) << "the huge family doubles the 8x8 faces";
	ASSERT_LE(2u, systemFaces.size());
	// Picks a face other than the one FONT_HUGE holds, so the store can be seen; this needs at
	// least two faces.
	const ux_int32 other = systemFaces[0] == stage.value("FONT_HUGE") ? 1 : 0;
	stage.select(TabPageFonts_2::LISTBOX_FACES, other);
	// The face is stored under the huge family's key only.
	EXPECT_EQ(systemFaces[(size_t)other], stage.value("FONT_HUGE"));
	EXPECT_NE(systemFaces[(size_t)other], stage.value("FONT_SYSTEM"));

	// A name in no row leaves the list's selection where it was.
	stage.live().store("FONT_HUGE", "No such face");
	stage.screen().update(false);
	EXPECT_EQ(other, faces.getSelectedIndex());
}

// Fasttracker II's layout warns first, with the key not yet stored;
// ours does not warn.
TEST(SettingsPagesTest, TheSecondEditModeWarnsBeforeItIsStored)
{
	SettingsStage stage;
	// The tracker owns the questions object through the unique_ptr; the raw pointer is kept to
	// read what it noted, and it is installed before open.
	EditModeAtMessages* questions = new EditModeAtMessages(stage.tracker());
	stage.tracker().setQuestions(std::unique_ptr<TrackerQuestions>(questions));
	stage.open();
	stage.showPageOf(TabPageMisc_1::PAGE_ID);
	// Choosing the second mode shows MessageLimitedInput while EDITMODE still holds 0, and only
	// then stores 1.
	stage.choose(TabPageMisc_1::RADIOGROUP_EDIT_MODE, 1);
	EXPECT_EQ((std::vector<int>{SystemMessage::MessageLimitedInput}), questions->systemMessages);
	EXPECT_EQ((std::vector<ux_int32>{0}), questions->modes);
	EXPECT_EQ("1", stage.value(SettingsKeys::EDITMODE));
	// Going back to 0 shows no further message.
	stage.choose(TabPageMisc_1::RADIOGROUP_EDIT_MODE, 0);
	EXPECT_EQ(1u, questions->systemMessages.size());
	EXPECT_EQ("0", stage.value(SettingsKeys::EDITMODE));
	// Scroll mode stores its item index directly.
	stage.choose(TabPageMisc_1::RADIOGROUP_SCROLL_MODE, 1);
	EXPECT_EQ("1", stage.value(SettingsKeys::SCROLLMODE));
}

// "SCOPES": bit 0 is kept, the style goes above it, the group shows the
// style.
TEST(SettingsPagesTest, TheScopeStyleKeepsBitZero)
{
	struct Case
	{
		ux_uint32 before;
		ux_int32 style;
		ux_int32 after;
	};
	SettingsStage stage;
	stage.open();
	stage.showPageOf(TabPageMisc_3::PAGE_ID);
	// The style goes above bit 0, which is kept. Before 1 with style 2 gives 2 << 1 | 1 = 5;
	// before 4 with style 1 replaces the old style, giving 1 << 1 = 2; before 0 with style 2 gives
	// 4.
	for (const Case& c : {Case{1, 2, 5}, Case{1, 0, 1}, Case{4, 1, 2}, Case{0, 2, 4}})
	{
		stage.live().store(SettingsKeys::SCOPES, c.before);
		stage.choose(TabPageMisc_3::RADIOGROUP_SCOPE_STYLE, c.style);
		EXPECT_EQ(c.after, stage.number(SettingsKeys::SCOPES)) << c.before << " " << c.style;
	}
	// The group shows SCOPES shifted right once, so 4 and 5 both show style 2.
	for (ux_uint32 scopes : {4u, 5u})
	{
		stage.live().store(SettingsKeys::SCOPES, scopes);
		stage.screen().update(false);
		EXPECT_EQ(2, choice(stage, TabPageMisc_3::RADIOGROUP_SCOPE_STYLE)) << scopes;
	}
}

// "Wrap cursor:" shows the pattern view's mode as it is when the screen
// opens, whatever the settings held before.
TEST(SettingsPagesTest, WrapCursorShowsThePatternViewsModeOnOpening)
{
	SettingsStage stage;
	stage.open();
	stage.showPageOf(TabPageMisc_2::PAGE_ID);
	// Starts from whatever the box shows, so the test holds for either default.
	const bool wrap = checked(stage, TabPageMisc_2::CHECKBOX_WRAP_CURSOR);
	stage.click(TabPageMisc_2::CHECKBOX_WRAP_CURSOR);
	// OK applies the inverted setting to the tracker.
	stage.app.press(SectionSettings::BUTTON_OK);
	EXPECT_EQ(!wrap, stage.tracker().getCursorWrapAround());
	// Ctrl+W toggles the tracker's wrap mode back to its first state.
	stage.app.key('W', KeyModifierCtrl);
	EXPECT_EQ(wrap, stage.tracker().getCursorWrapAround());
	// Reopening shows the tracker's current mode, not the value OK stored.
	stage.open();
	EXPECT_EQ(wrap, checked(stage, TabPageMisc_2::CHECKBOX_WRAP_CURSOR));
}

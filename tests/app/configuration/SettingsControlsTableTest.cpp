// Every control of the configuration screen that writes a setting, pushed
// to either end: the value it stores stays within the range the settings
// accept, Apply hands it to the running program, and quitting writes it
// to the configuration file.
#include "SettingsStage.h"

#include "support/audio/FakeAudioDriver.h"
#include "app/play/RecorderLogic.h"
#include "app/configuration/TabPageFonts_1.h"
#include "app/configuration/TabPageFonts_2.h"
#include "app/configuration/TabPageIO_1.h"
#include "app/configuration/TabPageIO_2.h"
#include "app/configuration/TabPageIO_3.h"
#include "app/configuration/TabPageLayout_1.h"
#include "app/configuration/TabPageMisc_1.h"
#include "app/configuration/TabPageMisc_2.h"
#include "app/configuration/TabPageMisc_3.h"
#include "app/settings/ConfigurationFile.h"
#include "app/settings/SettingsKeys.h"
#include "app/views/ScopesControl.h"
#include "editing/ModuleEditor.h"
#include "editing/ModuleServices.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerMaster.h"
#include "editing/SampleEditor.h"
#include "ui/UxCheckBox.h"
#include "ui/UxFont.h"
#include "ui/UxListBox.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxSlider.h"
#include "base/UxDictionaryKey.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
	// How push drives a control to its two ends: a slider to its minimum or maximum, a check box
	// unticked or ticked, a radio group to its first or last item, and a "+"/"-" pair pressed
	// until it can go no further.
	enum Kind
	{
		Slider,
		CheckBox,
		Radio,
		// The control is the "+" button, the one after it "-".
		PlusMinus
	};

	// Reads from the running tracker the value a key has taken effect as, so it can be compared
	// with the stored value after Apply.
	typedef std::function<ux_int32(Tracker&)> Shown;

	// One row of the table: where the control sits, how to push it, the key it writes with the
	// range the settings accept, and how to read its effect back.
	struct ControlCase
	{
		// Page id passed to showPageOf before the control is pushed.
		ux_int32 page;
		// Control id; for PlusMinus this is the "+" button, and control + 1 is pressed as "-".
		ux_int32 control;
		Kind kind;
		// The key checked against low and high after the push, compared with shown after Apply,
		// and looked up in the written file.
		const char* key;
		// What the settings accept.
		ux_int32 low, high;
		// What the program shows of the key once applied, and what it
		// should show for a stored value.
		Shown shown;
		// Maps the stored number to what shown must return: for MIXERSHIFT stored 0 gives 2 and
		// stored 2 gives 0; for SCOPES stored 5 gives 5 >> 1 = 2.
		std::function<ux_int32(ux_int32)> expected;
	};

	// Expected mapping for keys whose effect equals the stored number.
	ux_int32 same(ux_int32 value)
	{
		return value;
	}

	// Turns a boolean state into the 0 or 1 that check boxes store.
	ux_int32 flag(bool on)
	{
		return on ? 1 : 0;
	}

	// The mixer settings the player master currently runs with, where the audio keys take effect.
	const TMixerSettings& mixer(Tracker& tracker)
	{
		return tracker.getPlayerMaster()->getCurrentSettings();
	}

	PatternEditorControl& view(Tracker& tracker)
	{
		return *tracker.getPatternEditorControl();
	}

	// Reads a key back from the tracker's settings database as an integer. It is used where the
	// effect is held nowhere else, and for the pattern font to find the font that the stored
	// number names.
	ux_int32 stored(Tracker& tracker, const char* key)
	{
		return tracker.getSettingsDatabase()->restore(key)->getIntValue();
	}

	// Builds the table afresh on each call; the lambdas capture nothing.
	std::vector<ControlCase> controlCases()
	{
		using T = Tracker;
		// VIRTUALCHANNELS is listed twice, once by its check box and once by its "+"/"-" pair. At
		// the highest end the tick gives 32 and the "+" presses then raise it to 99; at the lowest
		// end the box and "-" both leave 0. Mute fade shows as v * 65536 / 100, so 100 becomes
		// 65536 and 7 becomes 4587. The pattern font row expects 1 for any stored value, because
		// its reader already compares the view's font with the stored one.
		return {
			{TabPageIO_1::PAGE_ID, TabPageIO_1::SLIDER_BUFFER, Slider, SettingsKeys::BUFFERSIZE, 32, 16384,
			 [](T& t) { return mixer(t).bufferSize; }, same},
			{TabPageIO_1::PAGE_ID, TabPageIO_1::CHECKBOX_FORCE_POWER_OF_TWO, CheckBox,
			 SettingsKeys::FORCEPOWEROFTWOBUFFERSIZE, 0, 1, [](T& t) { return mixer(t).powerOfTwoCompensation; }, same},
			{TabPageIO_1::PAGE_ID, TabPageIO_1::SLIDER_MIXER_VOLUME, Slider, SettingsKeys::MIXERVOLUME, 0, 256,
			 [](T& t) { return mixer(t).mixerVolume; }, same},
			{TabPageIO_1::PAGE_ID, TabPageIO_1::RADIOGROUP_AMPLIFY, Radio, SettingsKeys::MIXERSHIFT, 0, 2,
			 [](T& t) { return mixer(t).mixerShift; }, [](ux_int32 v) { return 2 - v; }},
			{TabPageIO_1::PAGE_ID, TabPageIO_1::CHECKBOX_RAMPING, CheckBox, SettingsKeys::RAMPING, 0, 1,
			 [](T& t) { return mixer(t).ramping; }, same},
			{TabPageIO_2::PAGE_ID, TabPageIO_2::RADIOGROUP_MIXING_RATE, Radio, SettingsKeys::MIXERFREQ, 8000, 96000,
			 [](T& t) { return mixer(t).mixFreq; }, same},
			{TabPageIO_3::PAGE_ID, TabPageIO_3::CHECKBOX_JAM_CHANNELS, CheckBox, SettingsKeys::VIRTUALCHANNELS, 0, 99,
			 [](T& t) { return mixer(t).numVirtualChannels; }, same},
			{TabPageIO_3::PAGE_ID, TabPageIO_3::BUTTON_JAM_CHANNELS_PLUS, PlusMinus, SettingsKeys::VIRTUALCHANNELS, 0,
			 99, [](T& t) { return mixer(t).numVirtualChannels; }, same},
			{TabPageIO_3::PAGE_ID, TabPageIO_3::CHECKBOX_MULTICHANNEL_RECORD, CheckBox, SettingsKeys::MULTICHN_RECORD, 0,
			 1, [](T& t) { return flag(t.getPlayerMaster()->getMultiChannelRecord()); }, same},
			{TabPageIO_3::PAGE_ID, TabPageIO_3::CHECKBOX_MULTICHANNEL_KEYJAZZ, CheckBox, SettingsKeys::MULTICHN_KEYJAZZ,
			 0, 1, [](T& t) { return flag(t.getPlayerMaster()->getMultiChannelKeyJazz()); }, same},
			{TabPageIO_3::PAGE_ID, TabPageIO_3::CHECKBOX_MULTICHANNEL_EDIT, CheckBox, SettingsKeys::MULTICHN_EDIT, 0, 1,
			 [](T& t) { return flag(view(t).multiChannelEdit); }, same},
			{TabPageIO_3::PAGE_ID, TabPageIO_3::CHECKBOX_RECORD_KEY_OFF, CheckBox, SettingsKeys::MULTICHN_RECORDKEYOFF,
			 0, 1, [](T& t) { return flag(t.getRecorderLogic().recordKeyOff); }, same},
			{TabPageIO_3::PAGE_ID, TabPageIO_3::CHECKBOX_RECORD_NOTE_DELAY, CheckBox,
			 SettingsKeys::MULTICHN_RECORDNOTEDELAY, 0, 1, [](T& t) { return flag(t.getRecorderLogic().recordNoteDelay); },
			 same},
			{TabPageLayout_1::PAGE_ID, TabPageLayout_1::SLIDER_SPACING, Slider, SettingsKeys::SPACING, 0, 31,
			 [](T& t) { return view(t).spacing; }, same},
			{TabPageLayout_1::PAGE_ID, TabPageLayout_1::CHECKBOX_HEX_COUNT, CheckBox, SettingsKeys::HEXCOUNT, 0, 1,
			 [](T& t) { return flag(view(t).hexRowNumbers); }, same},
			{TabPageLayout_1::PAGE_ID, TabPageLayout_1::CHECKBOX_ZERO_EFFECT, CheckBox, SettingsKeys::SHOWZEROEFFECT, 0,
			 1, [](T& t) { return flag(view(t).zeroEffectGlyph == '0'); }, same},
			{TabPageLayout_1::PAGE_ID, TabPageLayout_1::CHECKBOX_PROSPECTIVE, CheckBox, SettingsKeys::PROSPECTIVE, 0, 1,
			 [](T& t) { return flag(t.getProspectiveMode()); }, same},
			{TabPageLayout_1::PAGE_ID, TabPageLayout_1::SLIDER_MUTE_FADE, Slider, SettingsKeys::MUTEFADE, 0, 100,
			 [](T& t) { return view(t).muteFade; }, [](ux_int32 v) { return v * 65536 / 100; }},
			{TabPageLayout_1::PAGE_ID, TabPageLayout_1::BUTTON_HIGHLIGHT_1_PLUS, PlusMinus,
			 SettingsKeys::HIGHLIGHTMODULO1, 1, 99, [](T& t) { return (ux_int32)view(t).highlightInterval1; }, same},
			{TabPageLayout_1::PAGE_ID, TabPageLayout_1::CHECKBOX_HIGHLIGHT_ROW_1, CheckBox, SettingsKeys::HIGHLIGHTROW1,
			 0, 1, [](T& t) { return flag(view(t).highlightRow1); }, same},
			{TabPageLayout_1::PAGE_ID, TabPageLayout_1::BUTTON_HIGHLIGHT_2_PLUS, PlusMinus,
			 SettingsKeys::HIGHLIGHTMODULO2, 1, 99, [](T& t) { return (ux_int32)view(t).highlightInterval2; }, same},
			{TabPageLayout_1::PAGE_ID, TabPageLayout_1::CHECKBOX_HIGHLIGHT_ROW_2, CheckBox, SettingsKeys::HIGHLIGHTROW2,
			 0, 1, [](T& t) { return flag(view(t).highlightRow2); }, same},
			{TabPageFonts_1::PAGE_ID, TabPageFonts_1::RADIOGROUP_PATTERN_FONT, Radio, SettingsKeys::PATTERNFONT, 0, 3,
			 [](T& t) { return flag(view(t).getFont() == UxFont::getFont((ux_uint32)stored(t, SettingsKeys::PATTERNFONT))); },
			 [](ux_int32) { return 1; }},
			{TabPageMisc_1::PAGE_ID, TabPageMisc_1::RADIOGROUP_EDIT_MODE, Radio, SettingsKeys::EDITMODE, 0, 1,
			 [](T& t) { return (ux_int32)t.getEditMode(); }, same},
			{TabPageMisc_1::PAGE_ID, TabPageMisc_1::RADIOGROUP_SCROLL_MODE, Radio, SettingsKeys::SCROLLMODE, 0, 2,
			 [](T& t) { return view(t).scrollMode; }, same},
			{TabPageMisc_2::PAGE_ID, TabPageMisc_2::CHECKBOX_PASTE_AUTORESIZE, CheckBox, SettingsKeys::PATTERNAUTORESIZE,
			 0, 1, [](T& t) { return flag(t.getPatternEditor()->autoResize); }, same},
			{TabPageMisc_2::PAGE_ID, TabPageMisc_2::CHECKBOX_INSTRUMENT_BACKTRACE, CheckBox,
			 SettingsKeys::INSTRUMENTBACKTRACE, 0, 1, [](T& t) { return flag(t.getPatternEditor()->instrumentBackTrace); },
			 same},
			{TabPageMisc_2::PAGE_ID, TabPageMisc_2::CHECKBOX_TAB_TO_NOTE, CheckBox, SettingsKeys::TABTONOTE, 0, 1,
			 [](T& t) { return flag(view(t).tabToNote); }, same},
			{TabPageMisc_2::PAGE_ID, TabPageMisc_2::CHECKBOX_CLICK_TO_CURSOR, CheckBox, SettingsKeys::CLICKTOCURSOR, 0, 1,
			 [](T& t) { return flag(view(t).clickToCursor); }, same},
			{TabPageMisc_2::PAGE_ID, TabPageMisc_2::CHECKBOX_WRAP_CURSOR, CheckBox, SettingsKeys::WRAPAROUND, 0, 1,
			 [](T& t) { return flag(t.getCursorWrapAround()); }, same},
			{TabPageMisc_2::PAGE_ID, TabPageMisc_2::CHECKBOX_SAMPLE_UNDO, CheckBox, SettingsKeys::SAMPLEEDITORUNDOBUFFER, 0,
			 1, [](T& t) { return flag(t.getSampleEditor()->isUndoStackEnabled()); }, same},
			// Read when a sample file is loaded.
			{TabPageMisc_2::PAGE_ID, TabPageMisc_2::CHECKBOX_AUTO_MIXDOWN, CheckBox, SettingsKeys::AUTOMIXDOWNSAMPLES, 0,
			 1, [](T& t) { return stored(t, SettingsKeys::AUTOMIXDOWNSAMPLES); }, same},
			{TabPageMisc_3::PAGE_ID, TabPageMisc_3::CHECKBOX_INTERNAL_BROWSER, CheckBox, SettingsKeys::INTERNALDISKBROWSER,
			 0, 1, [](T& t) { return flag(t.getUseInternalDiskBrowser()); }, same},
			// At the next start.
			{TabPageMisc_3::PAGE_ID, TabPageMisc_3::CHECKBOX_SPLASH, CheckBox, SettingsKeys::SHOWSPLASH, 0, 1,
			 [](T& t) { return stored(t, SettingsKeys::SHOWSPLASH); }, same},
			// Estimated at once when switched on.
			{TabPageMisc_3::PAGE_ID, TabPageMisc_3::CHECKBOX_ESTIMATE_PLAYTIME, CheckBox, SettingsKeys::AUTOESTPLAYTIME, 0,
			 1, [](T& t) { return flag(t.getModuleEditor()->getModuleServices()->getEstimatedSongLength() >= 0); }, same},
			{TabPageMisc_3::PAGE_ID, TabPageMisc_3::RADIOGROUP_SCOPE_STYLE, Radio, SettingsKeys::SCOPES, 0, 5,
			 [](T& t) { return t.getScopesControl()->getAppearance(); }, [](ux_int32 v) { return v >> 1; }},
		};
	}

	// The control at its lowest or highest end, as a user gets it there.
	void push(SettingsStage& stage, const ControlCase& c, bool high)
	{
		switch (c.kind)
		{
			case Slider:
			{
				// The slider's own limits are used, so the stored value comes from the control's
				// range, and the table's low and high then check it independently.
				const UxSlider& slider = stage.control<UxSlider>(c.control);
				stage.slide(c.control, (ux_int32)(high ? slider.getMaxValue() : slider.getMinValue()));
				break;
			}
			case CheckBox:
				// Clicks only when the box differs from the wanted state, since a click toggles
				// it.
				if (stage.control<UxCheckBox>(c.control).isChecked() != high)
					stage.click(c.control);
				break;
			case Radio:
				// The last item is the item count minus one; for the four mixing rates that is
				// index 3.
				stage.choose(c.control, high ? stage.control<UxRadioGroup>(c.control).getNumItems() - 1 : 0);
				break;
			case PlusMinus:
				// 120 presses exceed the widest range of these pairs, 0 to 99, so the key reaches
				// its end from any start. The first press passes false and the later ones true, as
				// when the button is held.
				for (int i = 0; i < 120; i++)
					stage.app.press(high ? c.control : c.control + 1, i > 0);
				break;
		}
	}

	// The faces of the system family, pushed to the first and the last.
	std::string pushFace(SettingsStage& stage, bool high)
	{
		// Faces are chosen on the second fonts page. The family list is set to the system family
		// first, so the face list holds that family's faces.
		stage.showPageOf(TabPageFonts_2::PAGE_ID);
		stage.select(TabPageFonts_2::LISTBOX_FAMILIES, UxFont::FONT_SYSTEM);
		const UxListBox& faces = stage.control<UxListBox>(TabPageFonts_2::LISTBOX_FACES);
		stage.select(TabPageFonts_2::LISTBOX_FACES, high ? faces.getNumItems() - 1 : 0);
		// Returns the chosen face's name from its list row, to compare with the font in use after
		// Apply and with the file.
		return faces.getItem(faces.getSelectedIndex())->getStrBuffer();
	}

	// Pushes every row of the table to one end, then checks the stored values against the range,
	// against the program after Apply, and against the configuration file written on quitting.
	void pushEveryControl(bool high)
	{
		// Labels each failure below with the end under test, since both tests share this body.
		SCOPED_TRACE(high ? "highest" : "lowest");
		FakeAudioDriver driver;
		// A 320 by 240 stage on a fake audio driver, so Apply can restart the mixer without a real
		// device.
		SettingsStage stage(320, 240, &driver);
		Tracker& tracker = stage.tracker();
		stage.open();
		const std::vector<ControlCase> cases = controlCases();
		for (const ControlCase& c : cases)
		{
			stage.showPageOf(c.page);
			push(stage, c, high);
			// Reads the stored value right after the push, before a later row can change the same
			// key.
			const ux_int32 value = stage.number(c.key);
			EXPECT_GE(value, c.low) << c.key;
			EXPECT_LE(value, c.high) << c.key;
		}
		const std::string face = pushFace(stage, high);
		// Clears the song length estimate. After Apply, a length of zero or more can then only
		// come from the estimate Apply makes when AUTOESTPLAYTIME is ticked; at the lowest end the
		// box is unticked and the check expects 0.
		tracker.getModuleEditor()->getModuleServices()->resetEstimatedSongLength();

		stage.app.press(SectionSettings::BUTTON_APPLY);
		// Messages are counted over the whole run. At the highest end the edit mode group is
		// pushed to its second item, which shows one note; the lowest end shows none.
		EXPECT_TRUE(stage.app.questions().systemMessages.size() == (high ? 1u : 0u)) << "only the edit mode's note";
		for (const ControlCase& c : cases)
			EXPECT_EQ(c.expected(stage.number(c.key)), c.shown(tracker)) << c.key;
		EXPECT_EQ(face, UxFont::getCurrentFontFace(UxFont::FONT_SYSTEM));

		// Keeps each key's stored text after Apply; keyed by name, so the twice-listed
		// VIRTUALCHANNELS is kept once.
		std::map<std::string, std::string> applied;
		for (const ControlCase& c : cases)
			applied[c.key] = stage.value(c.key);
		// OK closes the screen; shutDown then writes the configuration file read back below.
		stage.app.press(SectionSettings::BUTTON_OK);
		ASSERT_TRUE(tracker.shutDown());
		std::string message;
		// Reads the file into a fresh, empty database; any read error lands in message, which must
		// stay empty.
		TrackerSettingsDatabase written = ConfigurationFile().read(TrackerSettingsDatabase(), message);
		ASSERT_EQ("", message);
		for (const auto& key : applied)
		{
			const UxDictionaryKey* kept = written.restore(key.first.c_str());
			// The ASSERT ends the test here, so the next line never dereferences a null key.
			ASSERT_NE(nullptr, kept) << key.first;
			EXPECT_EQ(key.second, std::string(kept->getStringValue().getStrBuffer())) << key.first;
		}
		EXPECT_EQ(face, std::string(written.restore("FONT_SYSTEM")->getStringValue().getStrBuffer()));
		// SHOWSPLASH is ticked only at the highest end, so the flag read from the database follows
		// high.
		EXPECT_EQ(high, tracker.getShowSplashFlagFromDatabase()) << "the splash at the next start";
	}
}

// Each control at its minimum, unticked or on its first item.
TEST(SettingsControlsTableTest, EveryControlAtItsLowestEnd)
{
	pushEveryControl(false);
}

// Each control at its maximum, ticked or on its last item.
TEST(SettingsControlsTableTest, EveryControlAtItsHighestEnd)
{
	pushEveryControl(true);
}

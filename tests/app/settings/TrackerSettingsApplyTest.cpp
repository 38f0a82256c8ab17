// Applying settings to the running program: what single keys change, the
// mixer settings gathered from a database, applying against an older
// database, values no receiver can take, and the sample tools' last values
// as a nested setting.
#include "app/support/SettingsFormTesting.h"
#include "app/support/TrackerFixture.h"

#include "app/settings/ColorPaletteContainer.h"
#include "app/settings/GlobalColorConfig.h"
#include "app/play/PlayerLogic.h"
#include "app/play/RecorderLogic.h"
#include "app/screen/TabManager.h"
#include "app/views/PatternEditorControl.h"
#include "app/views/ScopesControl.h"
#include "app/views/SampleEditorControlLastValues.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"
#include "editing/TMixerSettings.h"
#include "ui/UxFont.h"
#include "base/UxDictionary.h"
#include "base/UxDictionaryKey.h"
#include "base/UxTools.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	// The version a database of the current program carries; the buffer-size test uses older
	// versions below it.
	constexpr ux_int32 CURRENT_VERSION = 36997;

	// Every test gets a fresh tracker; the settings applied change the live state of that tracker.
	class TrackerSettingsApplyTest : public ::testing::Test
	{
	protected:
		TrackerFixture fixture;
		Tracker& tracker = fixture.tracker();

		// Applies one key as if read from a database of the given version, and returns the mixer
		// settings that key filled; any other key leaves the mixer as constructed.
		TMixerSettings applyKey(const char* key, const char* value, ux_int32 version = CURRENT_VERSION)
		{
			UxDictionaryKey setting(key, value);
			TMixerSettings mixer;
			tracker.applySettingByKey(setting, mixer, version);
			return mixer;
		}

		// Starting at -1 lets a read that fills nothing be told apart from a macro that really is
		// (0, 0).
		std::pair<ux_int32, ux_int32> macro(ux_int32 index)
		{
			qb_sint32 effect = -1, operand = -1;
			tracker.getPatternEditor()->getMacroOperands(index, effect, operand);
			return { effect, operand };
		}

		// The live settings database's value for a key, as text.
		std::string setting(const char* key) { return tracker.getSettingsDatabase()->restore(key)->getStringValue().getStrBuffer(); }

		// The song's channel count, which the ProTracker play modes cut down.
		int channels() { return tracker.getModuleEditor()->getModule()->header.channelCount; }
	};

	TEST_F(TrackerSettingsApplyTest, EffectMacroKeysSplitTheirValueIntoEffectAndOperand)
	{
		// 4660 is 0x1234: its high byte, 0x12, becomes the effect and its low byte, 0x34, the
		// operand.
		applyKey("EFFECTMACRO_12", "4660");
		EXPECT_EQ(std::make_pair(0x12, 0x34), macro(12));
		// A 0x prefix is read as hexadecimal.
		applyKey("EFFECTMACRO_3", "0x0A0F");
		EXPECT_EQ(std::make_pair(0x0A, 0x0F), macro(3));
		// A family key without a decimal index, or past the macros, is
		// ignored.
		for (const char* key : { "EFFECTMACRO_", "EFFECTMACRO_x", "EFFECTMACRO_1x", "EFFECTMACRO_-1", "EFFECTMACRO_20" })
			applyKey(key, "65535");
		// Every macro other than 12 and 3 must still be (0, 0), which shows that none of the
		// ignored keys reached one.
		for (ux_int32 index = 0; index < 20; index++)
		{
			if (index != 12 && index != 3)
			{
				EXPECT_EQ(std::make_pair(0, 0), macro(index)) << index;
			}
		}
	}

	// Values that the receiving control scales or splits.
	TEST_F(TrackerSettingsApplyTest, MuteFadeIsAPercentageAndScopesKeepTheirStyleAboveBitZero)
	{
		const struct
		{
			const char* percent;
			ux_int32 fade;
		} fades[] = { { "100", 65536 }, { "150", 65536 }, { "-5", 0 }, { "50", 32768 } };
		for (const auto& c : fades)
		{
			// The percentage scales to 65536 at 100 and is held within 0 to 65536, so 150 gives
			// 65536, -5 gives 0 and 50 gives 32768.
			applyKey("MUTEFADE", c.percent);
			EXPECT_EQ(c.fade, tracker.getPatternEditorControl()->muteFade) << c.percent;
		}
		const struct
		{
			const char* value;
			ux_int32 style;
		} scopes[] = { { "5", 2 }, { "4", 2 }, { "1", 0 }, { "2", 1 } };
		for (const auto& c : scopes)
		{
			// The style is the value shifted right by one bit: 5 and 4 give 2, 2 gives 1, and 1
			// gives 0.
			applyKey("SCOPES", c.value);
			EXPECT_EQ(c.style, tracker.getScopesControl()->getAppearance()) << c.value;
		}
	}

	TEST_F(TrackerSettingsApplyTest, PlayAndRecordSwitchesReachThePlayAndRecordLogic)
	{
		applyKey("LIVESWITCH", "1");
		EXPECT_TRUE(tracker.getPlayerLogic().getLiveSwitch());
		applyKey("MULTICHN_RECORDKEYOFF", "0");
		applyKey("MULTICHN_RECORDNOTEDELAY", "1");
		EXPECT_FALSE(tracker.getRecorderLogic().recordKeyOff);
		EXPECT_TRUE(tracker.getRecorderLogic().recordNoteDelay);
		// 1 stops background documents on a tab switch, 2 stops the other
		// players when one plays; other values change nothing.
		const struct
		{
			const char* value;
			bool stopOnTabSwitch, stopOtherPlayers;
		} behaviours[] = { { "1", true, false }, { "2", false, true }, { "3", false, true }, { "0", false, false } };
		// The rows run in order, so the row for 3 expects the state the row for 2 left behind; 0
		// turns both switches off.
		for (const auto& c : behaviours)
		{
			applyKey("TABS_STOPBACKGROUNDBEHAVIOUR", c.value);
			EXPECT_EQ(c.stopOnTabSwitch, tracker.getTabManager()->getStopOnTabSwitch()) << c.value;
			EXPECT_EQ(c.stopOtherPlayers, tracker.getPlayerLogic().getStopOtherPlayers()) << c.value;
		}
	}

	struct PlayModeCase
	{
		const char* text;
		PlayerController::PlayModes mode;
		int channels;
	};

	TEST_F(TrackerSettingsApplyTest, PlayModeTextsChooseTheModeAndProTrackerFourChannels)
	{
		const PlayModeCase cases[] = {
			{ "PROTRACKER3", PlayerController::PlayModeProTracker3, 4 },
			{ "FASTTRACKER2", PlayerController::PlayModeFastTracker2, 4 },
			{ "PROTRACKER2", PlayerController::PlayModeProTracker2, 4 },
			{ "SCREAMTRACKER3", PlayerController::PlayModeFastTracker2, 4 },
		};
		// A new song starts with 8 channels.
		EXPECT_EQ(8, channels());
		for (const PlayModeCase& c : cases)
		{
			applyKey("PLAYMODE", c.text);
			EXPECT_EQ(c.mode, tracker.getPlayerController()->getPlayMode()) << c.text;
			// FASTTRACKER2 after PROTRACKER3 still shows 4 channels, so leaving a ProTracker mode
			// does not restore them; SCREAMTRACKER3 selects the FastTracker 2 mode.
			EXPECT_EQ(c.channels, channels()) << c.text;
		}
		// The empty new song is not marked changed for it.
		EXPECT_FALSE(tracker.getModuleEditor()->hasChanged());
	}

	TEST_F(TrackerSettingsApplyTest, AProTrackerModeMarksASongWithContentChanged)
	{
		// Two patterns give the song content, so the channel cut must now count as a change.
		tracker.getModuleEditor()->getModule()->header.patternCount = 2;
		applyKey("PLAYMODE", "PROTRACKER2");
		EXPECT_EQ(4, channels());
		EXPECT_TRUE(tracker.getModuleEditor()->hasChanged());
	}

	TEST_F(TrackerSettingsApplyTest, PanningTablesOfAnyOtherLengthChangeNoPanning)
	{
		PlayerController& controller = *tracker.getPlayerController();
		std::vector<ux_uint8> pannings(32);
		for (size_t c = 0; c < pannings.size(); c++)
			pannings[c] = (ux_uint8)(c * 8);
		// A 32-byte table sets each channel's panning, here c × 8.
		applyKey("PLAYMODE_ADVANCED_PTPANNING", UxTools::encodeByteArray(pannings.data(), 32));
		for (int c = 0; c < 32; c++)
			EXPECT_EQ(c * 8, controller.getPanning((qb_ubyte)c)) << c;

		std::vector<ux_uint8> sixteen(16, 0x77);
		// A 16-byte table and an unparsable text both leave all 32 pannings at c × 8.
		applyKey("PLAYMODE_ADVANCED_PTPANNING", UxTools::encodeByteArray(sixteen.data(), 16));
		applyKey("PLAYMODE_ADVANCED_PTPANNING", "garbage");
		for (int c = 0; c < 32; c++)
			EXPECT_EQ(c * 8, controller.getPanning((qb_ubyte)c)) << c;
	}

	TEST_F(TrackerSettingsApplyTest, PlayModeOptionsFollowTheirKeys)
	{
		PlayerController& controller = *tracker.getPlayerController();
		// Each option must follow its key's 0 or 1.
		applyKey("PLAYMODE_ADVANCED_ALLOW8xx", "0");
		applyKey("PLAYMODE_ADVANCED_ALLOWE8x", "1");
		applyKey("PLAYMODE_ADVANCED_PTPITCHLIMIT", "0");
		EXPECT_FALSE(controller.isPlayModeOptionEnabled(PlayerController::PlayModeOptionPanning8xx));
		EXPECT_TRUE(controller.isPlayModeOptionEnabled(PlayerController::PlayModeOptionPanningE8x));
		EXPECT_FALSE(controller.isPlayModeOptionEnabled(PlayerController::PlayModeOptionForcePTPitchLimit));
	}

	TEST_F(TrackerSettingsApplyTest, AllFortyThreeColoursOfAPaletteReachOnlyTheTwentyGlobalOnes)
	{
		TColorPalette palette;
		palette.count = 43;
		// Every colour differs from the others in each channel: (5i, 255 − i, i).
		for (int i = 0; i < 43; i++)
			palette.colors[i] = UxColor((ux_uint8)(i * 5), (ux_uint8)(255 - i), (ux_uint8)i);
		applyKey("ACTIVECOLORS", ColorPaletteContainer::encodePalette(palette));
		// Only the numbers 0 to ColorLast are global colours, so the rest of the 43 reach none;
		// red and green are compared for each number.
		for (int i = 0; i <= GlobalColorConfig::ColorLast; i++)
		{
			const UxColor& color = GlobalColorConfig::getInstance()->getColor(i);
			EXPECT_EQ(palette.colors[i].r, color.r) << i;
			EXPECT_EQ(palette.colors[i].g, color.g) << i;
		}
	}

	TEST_F(TrackerSettingsApplyTest, FontKeysSelectKnownFacesOnly)
	{
		const std::string before = UxFont::getCurrentFontFace(UxFont::FONT_SYSTEM);
		// An unknown face leaves the current one selected.
		applyKey(UxFont::getFamilyInternalName(UxFont::FONT_SYSTEM), "No Such Face");
		EXPECT_EQ(before, UxFont::getCurrentFontFace(UxFont::FONT_SYSTEM));
		applyKey(UxFont::getFamilyInternalName(UxFont::FONT_SYSTEM), "Fixed");
		EXPECT_STREQ("Fixed", UxFont::getCurrentFontFace(UxFont::FONT_SYSTEM));
	}

	TEST_F(TrackerSettingsApplyTest, MixerKeysOnlyFillTheMixerSettings)
	{
		// The stored shift is inverted as 2 minus the value, so 0 gives 2 and 2 gives 0.
		EXPECT_EQ(2, applyKey("MIXERSHIFT", "0").mixerShift);
		EXPECT_EQ(0, applyKey("MIXERSHIFT", "2").mixerShift);
		EXPECT_EQ(44100, applyKey("MIXERFREQ", "44100").mixFreq);
		EXPECT_EQ(8, applyKey("MIXERVOLUME", "010").mixerVolume) << "C literals: a leading zero is octal";
		EXPECT_EQ(3, applyKey("INTERPOLATION", "3").resampler);
		EXPECT_EQ(0, applyKey("RAMPING", "0").ramping);
		EXPECT_EQ(1, applyKey("FORCEPOWEROFTWOBUFFERSIZE", "1").powerOfTwoCompensation);
		EXPECT_EQ(5, applyKey("VIRTUALCHANNELS", "5").numVirtualChannels);
		// An empty driver text gives no driver name at all.
		EXPECT_EQ(nullptr, applyKey("AUDIODRIVER", "").audioDriverName);
	}

	// An old database's buffer size is in other units: the key is reset and
	// the mixer keeps its size.
	TEST_F(TrackerSettingsApplyTest, BufferSizesOfOldDatabasesAreReset)
	{
		UxDictionaryKey old("BUFFERSIZE", "512");
		TMixerSettings mixer;
		// 36976 is older than 36977, from which the value is taken as it stands. With the older
		// version the mixer's buffer size becomes -1, and the key itself is rewritten to the
		// preferred size.
		tracker.applySettingByKey(old, mixer, 36976);
		EXPECT_EQ(-1, mixer.bufferSize);
		EXPECT_EQ(PlayerMaster::getPreferredBufferSize(), old.getIntValue());

		UxDictionaryKey current("BUFFERSIZE", "512");
		tracker.applySettingByKey(current, mixer, 36977);
		EXPECT_EQ(512, mixer.bufferSize);
		EXPECT_EQ(512, current.getIntValue());
	}

	TEST_F(TrackerSettingsApplyTest, TheMixerSettingsOfADatabase)
	{
		// A copy of the live database, so the stores below leave the tracker's own database alone.
		TrackerSettingsDatabase database(*tracker.getSettingsDatabase());
		database.store("MIXERSHIFT", 2);
		database.store("BUFFERSIZE", 1024);
		TMixerSettings mixer;
		// Only the mixer keys are read: MIXERSHIFT 2 becomes shift 0 and BUFFERSIZE is taken as
		// stored; every other field comes from the values the copied database already held.
		Tracker::getMixerSettingsFromDatabase(mixer, database);
		EXPECT_EQ(PlayerMaster::getPreferredSampleRate(), mixer.mixFreq);
		EXPECT_EQ(1024, mixer.bufferSize);
		EXPECT_EQ(256, mixer.mixerVolume);
		EXPECT_EQ(0, mixer.mixerShift);
		EXPECT_EQ(0, mixer.powerOfTwoCompensation);
		EXPECT_EQ(1, mixer.resampler);
		EXPECT_EQ(1, mixer.ramping);
		EXPECT_STREQ(PlayerMaster::getPreferredAudioDriverID(), mixer.audioDriverName);
		EXPECT_EQ(0, mixer.numVirtualChannels);
	}

	// Against an older database only the keys it holds with another text
	// are applied.
	TEST_F(TrackerSettingsApplyTest, AgainstAnOlderDatabaseOnlyChangedKeysApply)
	{
		TrackerSettingsDatabase& live = *tracker.getSettingsDatabase();
		tracker.getPatternEditor()->setMacroOperands(5, 1, 2);
		tracker.getPlayerController()->switchPlayMode(PlayerController::PlayModeProTracker2, false);
		// Applied against itself, no key differs, so the macro and play mode set by hand are not
		// overwritten from the database.
		tracker.applySettings(&live, &live, true, false);
		EXPECT_EQ(std::make_pair(1, 2), macro(5));
		EXPECT_EQ(PlayerController::PlayModeProTracker2, tracker.getPlayerController()->getPlayMode());

		TrackerSettingsDatabase changed(live);
		changed.store("EFFECTMACRO_12", 4660);
		changed.store("NEWKEY", 1);
		// Only EFFECTMACRO_12 and NEWKEY differ between the two databases, so macro 12 changes
		// while the hand-set state stays.
		tracker.applySettings(&changed, &live, true, false);
		EXPECT_EQ(std::make_pair(0x12, 0x34), macro(12));
		EXPECT_EQ(std::make_pair(1, 2), macro(5));
		EXPECT_EQ(PlayerController::PlayModeProTracker2, tracker.getPlayerController()->getPlayMode());
	}

	TEST_F(TrackerSettingsApplyTest, TheMixerGetsTheGatheredSettingsOnce)
	{
		TrackerSettingsDatabase& live = *tracker.getSettingsDatabase();
		live.store("MIXERFREQ", 22050);
		live.store("MIXERSHIFT", 0u);
		live.store("VERSION", 36977);
		live.store("BUFFERSIZE", 512);
		// With no older database every key is applied, and the gathered mixer settings reach the
		// player master: MIXERSHIFT 0 gives 2, and VERSION 36977 keeps the buffer size of 512.
		tracker.applySettings(&live, nullptr, true, false);
		const TMixerSettings& current = tracker.getPlayerMaster()->getCurrentSettings();
		EXPECT_EQ(22050, current.mixFreq);
		EXPECT_EQ(2, current.mixerShift);
		EXPECT_EQ(512, current.bufferSize);
	}

	struct RangeCase
	{
		const char* key;
		const char* value;
	};

	// Values that would divide by zero, shift by a negative count, select
	// no font or mix at 0 Hz: the default takes their place.
	TEST_F(TrackerSettingsApplyTest, ValuesOutsideTheirReceiversRangeStartWithTheDefault)
	{
		// Each pair puts a key outside the range its receiver accepts.
		const RangeCase cases[] = {
			{ "MIXERFREQ", "0" },          { "MIXERFREQ", "96001" },       { "BUFFERSIZE", "31" },
			{ "BUFFERSIZE", "16385" },     { "MIXERVOLUME", "-1" },        { "MIXERVOLUME", "257" },
			{ "HDRECORDER_MIXERVOLUME", "300" },                           { "MIXERSHIFT", "3" },
			{ "HDRECORDER_MIXERSHIFT", "-1" },                             { "INTERPOLATION", "10" },
			{ "HDRECORDER_INTERPOLATION", "-2" },                          { "PATTERNFONT", "4" },
			{ "SCROLLMODE", "3" },         { "EDITMODE", "2" },            { "ROWINSERTADD", "17" },
			{ "SPACING", "32" },           { "HIGHLIGHTMODULO1", "0" },    { "HIGHLIGHTMODULO2", "100" },
			{ "VIRTUALCHANNELS", "100" },  { "SAMPLEEDITORDECIMALOFFSETS", "3" },
		};
		TrackerSettingsDatabase defaults;
		Tracker::storeDefaultSettings(defaults);
		for (const RangeCase& c : cases)
		{
			TrackerSettingsDatabase& live = *tracker.getSettingsDatabase();
			live.store(c.key, c.value);
			// Applying must rewrite the out-of-range value in the live database to the default's
			// text.
			tracker.applySettings(&live, nullptr, false, false);
			EXPECT_EQ(defaults.restore(c.key)->getStringValue(), live.restore(c.key)->getStringValue())
				<< c.key << " = " << c.value;
		}
		TrackerSettingsDatabase& live = *tracker.getSettingsDatabase();
		// 8000 and 99 lie inside their ranges and are kept as stored.
		live.store("MIXERFREQ", 8000);
		live.store("HIGHLIGHTMODULO1", 99);
		tracker.applySettings(&live, nullptr, false, false);
		EXPECT_EQ("8000", setting("MIXERFREQ"));
		EXPECT_EQ("99", setting("HIGHLIGHTMODULO1"));
	}

	TEST(SampleEditorControlLastValuesTest, FloatsTravelAsTheirBitPatterns)
	{
		SampleEditorControlLastValues values;
		values.newSampleSize = 1000;
		values.boostSampleVolume = 1.0f;
		values.fadeSampleVolumeStart = -0.1f;
		values.adjustFtAndRelnote = false;
		std::unique_ptr<UxDictionary> dictionary = values.convertToDictionary();
		// Floats are written as the integer reading of their bits: 1.0f becomes 1065353216 and
		// -0.1f becomes -1110651699. Fields left unset carry their not-set values, and false is
		// written as 0.
		EXPECT_EQ("newSampleSize=1000;boostSampleVolume=1065353216;fadeSampleVolumeStart=-1110651699;"
		          "fadeSampleVolumeEnd=-885235378;DCOffset=-885235378;silenceSize=-12345678;"
		          "waveFormVolume=-885235378;waveFormNumPeriods=-885235378;resampleInterpolationType=-12345678;"
		          "adjustFtAndRelnote=0",
		          std::string(dictionary->serializeToString().getStrBuffer()));

		SampleEditorControlLastValues restored;
		restored.restoreFromDictionary(*dictionary);
		EXPECT_EQ(1000, restored.newSampleSize);
		EXPECT_EQ(1.0f, restored.boostSampleVolume);
		EXPECT_EQ(-0.1f, restored.fadeSampleVolumeStart);
		// Fields that were never set read back as their not-set markers.
		EXPECT_EQ(SampleEditorControlLastValues::FLOAT_NOT_SET, restored.DCOffset);
		EXPECT_EQ(SampleEditorControlLastValues::INT_NOT_SET, restored.silenceSize);
		EXPECT_FALSE(restored.adjustFtAndRelnote);
	}

	TEST(SampleEditorControlLastValuesTest, UnknownKeysAreIgnoredAndMissingOnesKeepTheirValues)
	{
		// colour is not one of the fields and is ignored, while adjustFtAndRelnote=7 is nonzero
		// and reads as true.
		std::unique_ptr<UxDictionary> dictionary(UxDictionary::createFromString("silenceSize=64;colour=3;adjustFtAndRelnote=7"));
		ASSERT_NE(nullptr, dictionary);
		SampleEditorControlLastValues values;
		values.adjustFtAndRelnote = false;
		values.restoreFromDictionary(*dictionary);
		EXPECT_EQ(64, values.silenceSize);
		EXPECT_TRUE(values.adjustFtAndRelnote);
		// A field the text does not mention keeps the value the constructor gave it.
		EXPECT_EQ(SampleEditorControlLastValues::INT_NOT_SET, values.newSampleSize);
	}
}

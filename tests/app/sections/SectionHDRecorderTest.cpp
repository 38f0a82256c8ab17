// The hard-disk recorder on the real Tracker: the range its buttons step
// and what resets it (a load, an order insertion, a zap); the mixer volume
// as text and slider; the settings its controls show and write; the
// resampler list; the targets of sample mode with the selections that set
// them; "Record" and "As" in file mode (both proposals, the disk panel,
// the message of a rendering and of a failure); the rendering into a
// sample, its undo and its failures; muted channels.
#include "app/support/TrackerFixture.h"

#include "support/audio/WAVData.h"
#include "support/files/TempDirectory.h"
#include "support/formats/SongEquality.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"

#include "app/dialogs/DialogListBox.h"
#include "app/dialogs/DialogZap.h"
#include "app/play/Zapper.h"
#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionDiskMenu.h"
#include "app/sections/SectionHDRecorder.h"
#include "app/sections/SectionSwitcher.h"
#include "app/settings/SettingsKeys.h"
#include "editing/ModuleEditor.h"
#include "editing/ModuleServices.h"
#include "editing/PlayerController.h"
#include "editing/SampleEditor.h"
#include "ui/UxButton.h"
#include "ui/UxCheckBox.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxSlider.h"
#include "ui/UxStaticText.h"

#include "quibbplay/core/AllocationFaults.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
	typedef SectionHDRecorder R;
	constexpr qb_ubyte C4 = 49;

	// Notes of instrument 1 (a looped square) on the first two channels,
	// over the orders; the instruments after it are silent.
	XMBuilder::Song toneSong(int orders, int instruments = 1)
	{
		XMBuilder::Song song;
		song.speed = 3;
		song.patterns.push_back(XMBuilder::Pattern(8));
		song.patterns[0].set(0, 0, {C4, 1, 0, 0, 0});
		song.patterns[0].set(2, 1, {C4 + 7, 1, 0, 0, 0});
		song.orders.assign((size_t)orders, 0);
		song.instruments.push_back(XMBuilder::Instrument(XMFixtures::loopedSquare(64)));
		for (int i = 1; i < instruments; i++)
			song.instruments.push_back(XMBuilder::Instrument());
		return song;
	}

	class SectionHDRecorderTest : public ::testing::Test
	{
	protected:
		SectionHDRecorderTest() { load(toneSong(2)); }

		// As a user loads a song: the range and the name follow it.
		void load(const XMBuilder::Song& song, const std::string& name = "tune.xm")
		{
			const std::string path = directory.file(name);
			TempDirectory::writeFile(path, XMBuilder::bytes(song));
			ASSERT_TRUE(tracker().loadTypeFromFile(FileTypeSongAllModules, path.c_str(), true, false, false));
			tracker().eventKeyDownBinding_InvokeSectionHDRecorder();
		}

		Tracker& tracker() { return app.tracker(); }
		SectionHDRecorder& panel() { return *tracker().getSectionHDRecorder(); }
		ModuleEditor& document() { return *tracker().getModuleEditor(); }
		UxControl& child(ux_int32 id)
		{
			UxControl* found = static_cast<UxContainer*>(panel().getSectionContainer())->getControlByID(id);
			EXPECT_NE(nullptr, found) << id;
			return *found;
		}
		std::string text(ux_int32 id) { return static_cast<UxStaticText&>(child(id)).getText().getStrBuffer(); }
		void press(ux_int32 id, int times = 1, bool repeat = false)
		{
			for (int i = 0; i < times; i++)
				app.press(&child(id), repeat);
		}
		// Records into the file and answers the message.
		std::string recordInto(const std::string& path)
		{
			panel().setCurrentFileName(path.c_str());
			press(R::BUTTON_RECORD);
			return app.answerBox();
		}
		void toSampleMode()
		{
			if (panel().getRecorderMode() != R::RecorderModeToSample)
				press(R::BUTTON_MODE);
		}
		const TXMSample& slot(int instrument, int slotIndex)
		{
			return *document().slotSample(instrument, slotIndex);
		}

		TempDirectory directory;
		TrackerFixture app;
	};
}

TEST_F(SectionHDRecorderTest, TheRangeStaysWithinTheSongAndFollowsItsChanges)
{
	load(toneSong(10));
	EXPECT_EQ("00", text(R::STATICTEXT_FROM));
	EXPECT_EQ("09", text(R::STATICTEXT_TO));
	press(R::BUTTON_TO_PLUS, 3, true);
	EXPECT_EQ(9, panel().getToOrder());
	press(R::BUTTON_TO_MINUS, 4);
	press(R::BUTTON_FROM_PLUS, 10, true);
	EXPECT_EQ(5, panel().getFromOrder());
	EXPECT_EQ("05", text(R::STATICTEXT_FROM));
	press(R::BUTTON_TO_MINUS);
	EXPECT_EQ(5, panel().getToOrder());
	press(R::BUTTON_FROM_MINUS, 6);
	EXPECT_EQ(0, panel().getFromOrder());

	// An inserted order position: the whole song again.
	app.press(MainScreenIDs::BUTTON_ORDERLIST_INSERT);
	EXPECT_EQ(0, panel().getFromOrder());
	EXPECT_EQ(10, panel().getToOrder());
	EXPECT_EQ("0A", text(R::STATICTEXT_TO));

	// A zap of the song leaves one order.
	Zapper(tracker().getServices()).zapSong();
	EXPECT_EQ(0, panel().getToOrder());
	load(toneSong(3));
	EXPECT_EQ(2, panel().getToOrder());
}

TEST_F(SectionHDRecorderTest, TheMixerVolumeShowsAsPercentAndOnTheSlider)
{
	UxSlider& slider = static_cast<UxSlider&>(child(R::SLIDER_MIXER_VOLUME));
	EXPECT_EQ(256u, slider.getMaxValue());
	EXPECT_EQ(16384, slider.getBarSize());
	const struct
	{
		ux_int32 volume;
		const char* shown;
		ux_int32 bar;
	} cases[] = {{256, "100%", 65536}, {128, " 50%", 32768}, {0, "  0%", 0}, {255, " 99%", 65280}};
	for (const auto& c : cases)
	{
		panel().setMixerVolume(c.volume);
		panel().update(false);
		EXPECT_EQ(c.shown, text(R::STATICTEXT_MIXER_VOLUME));
		EXPECT_EQ(c.bar, slider.getBarPosition()) << c.volume;
	}
	// The slider writes the volume.
	slider.setCurrentValue(192);
	UxEvent edited(EventValueEdited);
	panel().handleEvent(&slider, &edited);
	EXPECT_EQ(192, panel().getMixerVolume());
	EXPECT_EQ(" 75%", text(R::STATICTEXT_MIXER_VOLUME));
}

// The settings the controls show, the controls' clicks the settings; the
// shift counts the other way from the choice.
TEST_F(SectionHDRecorderTest, TheControlsShowAndWriteTheSettings)
{
	UxRadioGroup& rates = static_cast<UxRadioGroup&>(child(R::RADIOGROUP_FREQUENCY));
	UxRadioGroup& amplify = static_cast<UxRadioGroup&>(child(R::RADIOGROUP_AMPLIFY));
	EXPECT_EQ(2, rates.getChoice());
	EXPECT_EQ(1, amplify.getChoice());
	panel().setSettingsFrequency(32000);
	EXPECT_EQ(2, rates.getChoice());
	EXPECT_EQ(44100, panel().getSettingsFrequency());
	panel().setSettingsFrequency(22050);
	EXPECT_EQ(1, rates.getChoice());
	panel().setSettingsMixerShift(0);
	EXPECT_EQ(2, amplify.getChoice());
	panel().setSettingsRamping(false);
	EXPECT_FALSE(static_cast<UxCheckBox&>(child(R::CHECKBOX_RAMPING)).isChecked());
	panel().setSettingsAllowMuting(true);
	EXPECT_TRUE(static_cast<UxCheckBox&>(child(R::CHECKBOX_ALLOW_MUTING)).isChecked());

	UxEvent rate = UxEvent::withInt(EventSelectionMade, 3);
	panel().handleEvent(&rates, &rate);
	EXPECT_EQ(48000, panel().getSettingsFrequency());
	UxEvent quarter = UxEvent::withInt(EventSelectionMade, 0);
	panel().handleEvent(&amplify, &quarter);
	EXPECT_EQ(2, panel().getSettingsMixerShift());
	UxCheckBox& ramping = static_cast<UxCheckBox&>(child(R::CHECKBOX_RAMPING));
	ramping.checkIt(true);
	press(R::CHECKBOX_RAMPING);
	EXPECT_TRUE(panel().getSettingsRamping());

	// What shut-down stores.
	tracker().shutDown();
	TrackerSettingsDatabase& settings = *tracker().getSettingsDatabase();
	EXPECT_EQ(48000, settings.restore(SettingsKeys::HDRECORDER_MIXFREQ)->getIntValue());
	EXPECT_EQ(2, settings.restore(SettingsKeys::HDRECORDER_MIXERSHIFT)->getIntValue());
	EXPECT_EQ(1, settings.restore(SettingsKeys::HDRECORDER_ALLOWMUTING)->getIntValue());
}

// A list replaced while it is shown ("Select" held) goes only once the
// new one has the screen; Ok takes the selection, Cancel does not.
TEST_F(SectionHDRecorderTest, TheResamplerListSetsTheResampler)
{
	press(R::BUTTON_RESAMPLER);
	press(R::BUTTON_RESAMPLER, 1, true);
	UxDialogBase& list = *panel().getMessageBox();
	ASSERT_EQ(list.getMessageBoxContainer(), app.screen().getModalControl());
	EXPECT_EQ(R::DIALOG_RESAMPLER, list.getID());
	UxListBox& names = *static_cast<DialogListBox&>(list).getListBox();
	EXPECT_EQ(10, names.getNumItems());
	EXPECT_EQ(1, names.getSelectedIndex());
	names.setSelectedIndex(4);
	app.press(list.getMessageBoxContainer()->getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_CANCEL));
	EXPECT_EQ(1, panel().getSettingsResampler());
	EXPECT_EQ(nullptr, app.screen().getModalControl());

	press(R::BUTTON_RESAMPLER);
	UxDialogBase& again = *panel().getMessageBox();
	static_cast<DialogListBox&>(again).getListBox()->setSelectedIndex(4);
	app.press(again.getMessageBoxContainer()->getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_YES));
	EXPECT_EQ(4, panel().getSettingsResampler());
	EXPECT_EQ(nullptr, app.screen().getModalControl());
}

TEST_F(SectionHDRecorderTest, SampleModeShowsItsTargetsWithinTheSong)
{
	load(toneSong(1, 12));
	EXPECT_FALSE(child(R::STATICTEXT_INSTRUMENT).isVisible());
	EXPECT_TRUE(child(R::STATICTEXT_FILE).isVisible());
	EXPECT_EQ("<None specified>", text(R::STATICTEXT_FILE));
	EXPECT_TRUE(static_cast<UxButton&>(child(R::BUTTON_RECORD_AS)).isClickable());
	// The mode button toggles also on repeats.
	press(R::BUTTON_MODE, 1, true);
	EXPECT_EQ(R::RecorderModeToSample, panel().getRecorderMode());
	EXPECT_EQ("Samp:", std::string(static_cast<UxButton&>(child(R::BUTTON_MODE)).getText().getStrBuffer()));
	EXPECT_FALSE(child(R::STATICTEXT_FILE).isVisible());
	EXPECT_FALSE(static_cast<UxButton&>(child(R::BUTTON_RECORD_AS)).isClickable());
	for (ux_int32 id : {33018, 33019, 33020, 33021, 33022, 33023})
		EXPECT_TRUE(child(id).isVisible()) << id;

	// The tenth instrument, 1-based; a sample slot, 0-based.
	tracker().selectInstrument(10);
	EXPECT_EQ(9, panel().getTargetInstrument());
	EXPECT_EQ("Ins:a", text(R::STATICTEXT_INSTRUMENT));
	UxEvent slot = UxEvent::withInt(EventSelectionMade, 3);
	tracker().handleEvent(tracker().getSampleListBox(), &slot);
	EXPECT_EQ(3, panel().getTargetSample());
	EXPECT_EQ("Smp:3", text(R::STATICTEXT_SAMPLE));
	// Past the last slot and the last instrument the next update steps back.
	press(R::BUTTON_SAMPLE_PLUS, 20, true);
	EXPECT_EQ(15, panel().getTargetSample());
	EXPECT_EQ("Smp:f", text(R::STATICTEXT_SAMPLE));
	press(R::BUTTON_INSTRUMENT_PLUS, 5);
	EXPECT_EQ("Ins:c", text(R::STATICTEXT_INSTRUMENT));
	press(R::BUTTON_INSTRUMENT_MINUS, 20);
	EXPECT_EQ("Ins:1", text(R::STATICTEXT_INSTRUMENT));
	press(R::BUTTON_MODE);
	EXPECT_EQ(R::RecorderModeToFile, panel().getRecorderMode());
}

// With a name Record renders at once; without, the save panel proposes
// the song's name; "As" always asks, and its answer becomes the name.
TEST_F(SectionHDRecorderTest, RecordAndAsInFileMode)
{
	tracker().setUseInternalDiskBrowser(false);
	ScriptedQuestions& questions = app.questions();
	const std::string first = directory.file("first.wav");
	questions.savePaths.push_back(first);
	press(R::BUTTON_RECORD);
	EXPECT_EQ((std::vector<std::string>{"Export Song to WAV", "tune.wav", "wav", "Uncompressed WAV"}), questions.savePanel);
	EXPECT_EQ(directory.path() + "/", questions.savePanelFolder) << "the song's folder";
	EXPECT_EQ("0:00 successfully recorded", app.answerBox());
	EXPECT_EQ(first, panel().getCurrentFileName().getStrBuffer());
	EXPECT_EQ("first.wav", text(R::STATICTEXT_FILE));
	ASSERT_FALSE(readWAVValues(first).empty());

	// A name with a directory in front of "Untitled" is a name.
	const std::string untitled = directory.file("Untitled.wav");
	EXPECT_EQ("0:00 successfully recorded", recordInto(untitled));
	EXPECT_FALSE(readWAVValues(untitled).empty());
	panel().setCurrentFileName("Untitled.xm");
	EXPECT_EQ("<None specified>", text(R::STATICTEXT_FILE));

	// "As" proposes the current name; cancelled, nothing happens.
	panel().setCurrentFileName(first.c_str());
	press(R::BUTTON_RECORD_AS);
	EXPECT_EQ("first.wav", questions.savePanel[1]);
	EXPECT_EQ("", app.answerBox());
	EXPECT_EQ(first, panel().getCurrentFileName().getStrBuffer());

	// With the internal browser the disk panel asks, on ".wav".
	tracker().setUseInternalDiskBrowser(true);
	panel().resetCurrentFileName();
	press(R::BUTTON_RECORD);
	SectionDiskMenu& disk = *tracker().getSectionDiskMenu();
	EXPECT_EQ(&disk, tracker().getSectionSwitcher()->getCurrentUpperSection());
	EXPECT_EQ(SectionDiskMenu::ClassicViewModules, disk.getKind());
	const UxControl* songs =
		static_cast<UxContainer*>(disk.getSectionContainer())->getControlByID(SectionDiskMenu::RADIOGROUP_SONG);
	ASSERT_NE(nullptr, songs);
	EXPECT_EQ(SectionDiskMenu::SongChoiceWAV, static_cast<const UxRadioGroup*>(songs)->getChoice());
}

TEST_F(SectionHDRecorderTest, SixtyFiveSecondsAreOneMinuteFive)
{
	// 27 rows of 31 ticks at 32 BPM: 65.4 seconds.
	XMBuilder::Song song = toneSong(1);
	song.speed = 31;
	song.tempo = 32;
	song.patterns[0].rows = 27;
	load(song);
	panel().setSettingsFrequency(11025);
	EXPECT_EQ("1:05 successfully recorded", recordInto(directory.file("long.wav")));
}

// The superuser writes anywhere: it meets a directory nobody can write.
TEST_F(SectionHDRecorderTest, AFailedRenderingSaysSoAndKeepsTheFileThere)
{
	const std::vector<qb_ubyte> old = {'R', 'I', 'F', 'F', 1, 2, 3};
	std::string target = "/proc/quibb-unwritable/song.wav";
	if (geteuid() != 0)
	{
		directory.makeDirectory("locked");
		target = directory.file("locked/song.wav");
		TempDirectory::writeFile(target, old);
		ASSERT_EQ(0, chmod(directory.file("locked").c_str(), 0500));
	}
	EXPECT_EQ("Recording failed.", recordInto(target));
	EXPECT_EQ(target, panel().getCurrentFileName().getStrBuffer());
	if (geteuid() != 0)
	{
		EXPECT_EQ(old, readFileBytes(target));
		chmod(directory.file("locked").c_str(), 0700);
	}
}

// The sample is the file's rendering as mono, (left + right) >> 1 a
// frame, 16-bit, at the output rate as its C-4 rate; one undo step puts
// the old one back; the sample editor goes back to its sample.
TEST_F(SectionHDRecorderTest, RecordingIntoASample)
{
	const std::string path = directory.file("tune.xm");
	ModuleEditor original;
	ASSERT_TRUE(original.openSong(path.c_str()));
	ASSERT_EQ("0:00 successfully recorded", recordInto(directory.file("file.wav")));
	const std::vector<qb_sword> stereo = readWAVValues(directory.file("file.wav"));
	ASSERT_GT(stereo.size(), 1000u);

	document().currentInstrumentIndex = 0;
	document().currentSampleIndex = 2;
	document().reloadSample(0, 2);
	const TXMSample* attached = tracker().getSampleEditor()->getSample();
	toSampleMode();
	tracker().selectInstrument(1);
	UxEvent second = UxEvent::withInt(EventSelectionMade, 1);
	tracker().handleEvent(tracker().getSampleListBox(), &second);
	document().currentSampleIndex = 2;
	press(R::BUTTON_RECORD);
	EXPECT_EQ("", app.answerBox());

	const TXMSample& sample = slot(0, 1);
	EXPECT_TRUE(sample.is16Bit());
	ASSERT_EQ(stereo.size() / 2, sample.length);
	for (qb_uint32 i = 0; i < sample.length; i++)
		ASSERT_EQ((stereo[2 * i] + stereo[2 * i + 1]) >> 1, sample.getSampleValue(i)) << i;
	qb_sbyte finetune = 0, relativeNote = 0;
	XModule::convertc4spd(44100, &finetune, &relativeNote);
	EXPECT_EQ(finetune, sample.finetune);
	EXPECT_EQ(relativeNote, sample.relativeNote);
	EXPECT_EQ(0u, sample.loopLength);
	EXPECT_EQ(attached, tracker().getSampleEditor()->getSample());
	EXPECT_TRUE(document().hasChanged());

	document().reloadSample(0, 1);
	ASSERT_TRUE(tracker().getSampleEditor()->undo());
	EXPECT_EQ("", SongEquality::describe(*original.getModule(), *document().getModule()));
}

// Nothing to record into: no instrument, or no memory for the sample.
TEST_F(SectionHDRecorderTest, ASampleThatCannotBeMadeIsReported)
{
	toSampleMode();
	const std::vector<qb_sint32> before = {slot(0, 0).getSampleValue(0), (qb_sint32)slot(0, 0).length};
	AllocationFaults::failNth(1);
	press(R::BUTTON_RECORD);
	AllocationFaults::failNth(0);
	EXPECT_EQ("Recording failed.", app.answerBox());
	EXPECT_EQ(before, (std::vector<qb_sint32>{slot(0, 0).getSampleValue(0), (qb_sint32)slot(0, 0).length}));
	document().reloadSample(0, 0);
	EXPECT_FALSE(tracker().getSampleEditor()->canUndo());

	// The loaders always leave one instrument; a song may come without.
	document().getModule()->header.instrumentCount = 0;
	panel().update(false);
	EXPECT_EQ("Ins:1", text(R::STATICTEXT_INSTRUMENT));
	press(R::BUTTON_RECORD);
	EXPECT_EQ("Recording failed.", app.answerBox());
	EXPECT_EQ(0, panel().getTargetInstrument());
	EXPECT_EQ(0, panel().getTargetSample());
}

// A channel muted on the main screen renders as if emptied, but only
// when muting is allowed.
TEST_F(SectionHDRecorderTest, MutedChannelsStayMutedWhenAllowed)
{
	const std::string all = directory.file("all.wav"), muted = directory.file("muted.wav"),
	                  allowed = directory.file("allowed.wav"), emptied = directory.file("emptied.wav");
	recordInto(all);
	tracker().getMuteChannels()[1] = 1;
	recordInto(muted);
	panel().setSettingsAllowMuting(true);
	recordInto(allowed);
	tracker().getMuteChannels()[1] = 0;
	XMBuilder::Song song = toneSong(2);
	song.patterns[0].cells.erase({2, 1});
	load(song, "emptied.xm");
	recordInto(emptied);
	EXPECT_EQ(readWAVValues(all), readWAVValues(muted));
	EXPECT_NE(readWAVValues(all), readWAVValues(allowed));
	EXPECT_EQ(readWAVValues(emptied), readWAVValues(allowed));
}

// Auto: the volume that brings the peak to full scale.
TEST_F(SectionHDRecorderTest, AutoFindsTheMixerVolume)
{
	panel().setSettingsMixerShift(0);
	press(R::BUTTON_AUTO);
	const ux_int32 volume = panel().getMixerVolume();
	EXPECT_GT(volume, 0);
	EXPECT_LE(volume, 256);
	const PlayerController& controller = *tracker().getPlayerController();
	qb_ubyte panning[ModuleEditor::MAX_CHANNELS];
	for (int channel = 0; channel < ModuleEditor::MAX_CHANNELS; channel++)
		panning[channel] = controller.getPanning((qb_ubyte)channel);
	ModuleServices::WAVWriterParameters parameters;
	parameters.mixerShift = 0;
	parameters.resamplerType = 3;
	parameters.toOrder = 1;
	parameters.playMode = controller.getPlayMode();
	parameters.panning = panning;
	EXPECT_EQ(document().getModuleServices()->estimateMixerVolume(parameters), volume);
	char shown[16];
	std::snprintf(shown, sizeof(shown), "%3i%%", volume * 100 / 256);
	EXPECT_EQ(shown, text(R::STATICTEXT_MIXER_VOLUME));
}

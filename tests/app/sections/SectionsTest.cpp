// The ten sections as the Tracker makes them: their order of creation and
// of destruction, and what each holds for the settings until its panel is
// built (defaults, the values that read back, the values a hand-edited
// configuration may hold that change nothing).
#include "app/support/TrackerFixture.h"

#include "support/files/TempDirectory.h"

#include "app/settings/ColorPaletteContainer.h"
#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionAbout.h"
#include "app/sections/SectionAdvancedEdit.h"
#include "app/sections/SectionDiskMenu.h"
#include "app/sections/SectionHDRecorder.h"
#include "app/sections/SectionInstruments.h"
#include "app/sections/SectionOptimize.h"
#include "app/sections/SectionQuickOptions.h"
#include "app/sections/SectionSamples.h"
#include "app/configuration/SectionSettings.h"
#include "app/sections/SectionTranspose.h"
#include "app/sections/SectionUpperLeft.h"
#include "app/settings/TrackerConfig.h"
#include "app/views/SampleEditorControl.h"
#include "editing/EnvelopeContainer.h"
#include "editing/ModuleEditor.h"
#include "ui/UxTransparentContainer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace
{
	// Filled by recordDestruction while the observer is installed, and cleared before each use.
	std::vector<const SectionAbstract*> destroyed;

	std::string text(const UxString& string)
	{
		return string.getStrBuffer();
	}

	// Installed as the destruction observer; it appends each section in the order the sections
	// report their destruction.
	void recordDestruction(const SectionAbstract* section)
	{
		destroyed.push_back(section);
	}

	TEST(SectionsTest, TheTenSectionsAreMadeInListOrderAndGoInThatOrderWhileTheScreenLives)
	{
		// Held by a unique_ptr so the Tracker can be destroyed at a chosen point, between
		// installing and removing the observer.
		std::unique_ptr<TrackerFixture> fixture(new TrackerFixture());
		Tracker& tracker = fixture->tracker();
		const std::vector<const SectionAbstract*> listOrder = {
			tracker.getSectionTranspose(),    tracker.getSectionAdvancedEdit(), tracker.getSectionDiskMenu(),
			tracker.getSectionHDRecorder(),   tracker.getSectionSettings(),     tracker.getSectionInstruments(),
			tracker.getSectionSamples(),      tracker.getSectionQuickOptions(), tracker.getSectionOptimize(),
			tracker.getSectionAbout()};
		std::vector<const SectionAbstract*> held;
		// getSections owns the sections, and its order must match the creation order listed above.
		for (const std::unique_ptr<SectionAbstract>& section : tracker.getSections())
			held.push_back(section.get());
		ASSERT_EQ(listOrder, held);
		// The screen built every section, hidden.
		for (const SectionAbstract* section : held)
		{
			EXPECT_TRUE(section->isInitialised());
			// Only the upper-left panels have a section container to check; the other three are
			// checked through isVisible below.
			const SectionUpperLeft* panel = dynamic_cast<const SectionUpperLeft*>(section);
			if (panel)
			{
				EXPECT_FALSE(panel->getSectionContainer()->isVisible());
			}
		}
		EXPECT_FALSE(tracker.getSectionSettings()->isVisible());
		EXPECT_FALSE(tracker.getSectionInstruments()->isVisible());
		EXPECT_FALSE(tracker.getSectionSamples()->isVisible());

		destroyed.clear();
		// The observer is installed only around the reset, so only this fixture's sections are
		// recorded. The sections are expected to go in creation order, not in reverse.
		SectionAbstract::setDestructionObserver(recordDestruction);
		fixture.reset();
		SectionAbstract::setDestructionObserver(nullptr);
		EXPECT_EQ(listOrder, destroyed);
	}

	TEST(SectionsTest, QuickOptionsKeepSettingsOnlyOnceBuilt)
	{
		TrackerFixture fixture;
		// One more than the Tracker's, which the screen has built.
		SectionQuickOptions options(fixture.tracker());
		EXPECT_FALSE(options.setKeepSettings(true));
		EXPECT_FALSE(options.keepSettings());
		// After init, the value is still false until it is set, and the setter then succeeds.
		options.init();
		EXPECT_FALSE(options.keepSettings());
		EXPECT_TRUE(options.setKeepSettings(true));
		EXPECT_TRUE(options.keepSettings());
	}

	TEST(SectionsTest, OptimizeFlagsReadBackAsTheirBoxesWould)
	{
		TrackerFixture fixture;
		SectionOptimize& optimize = *fixture.tracker().getSectionOptimize();
		// Group 0 defaults to 8 set bits and group 1 to 23 set bits; any other group index gives
		// 0.
		EXPECT_EQ(2, SectionOptimize::getNumFlagGroups());
		EXPECT_EQ(255u, SectionOptimize::getDefaultFlags(0));
		EXPECT_EQ(0x7FFFFFu, SectionOptimize::getDefaultFlags(1));
		EXPECT_EQ(0u, SectionOptimize::getDefaultFlags(2));

		// Bit 7 of group 0 is a box that is never checked.
		for (ux_int32 group = 0; group < 2; group++)
			optimize.setOptimizeCheckBoxFlags(group, SectionOptimize::getDefaultFlags(group));
		// Group 0 reads back 127 rather than 255 because its bit 7 never reads back as set.
		EXPECT_EQ(127u, optimize.getOptimizeCheckBoxFlags(0));
		EXPECT_EQ(0x7FFFFFu, optimize.getOptimizeCheckBoxFlags(1));

		optimize.setOptimizeCheckBoxFlags(0, 0);
		optimize.setOptimizeCheckBoxFlags(1, 0xFFFFFFFFu);
		EXPECT_EQ(0u, optimize.getOptimizeCheckBoxFlags(0));
		// Group 1 keeps only its low 23 bits: 0xFFFFFFFF reads back as 0x7FFFFF.
		EXPECT_EQ(0x7FFFFFu, optimize.getOptimizeCheckBoxFlags(1));

		// The settings' index is not checked before it arrives here.
		optimize.setOptimizeCheckBoxFlags(-1, 5);
		optimize.setOptimizeCheckBoxFlags(2, 5);
		// Indexes -1 and 2 store nothing and read 0, and the 0 stored in group 0 earlier is left
		// as it was.
		EXPECT_EQ(0u, optimize.getOptimizeCheckBoxFlags(-1));
		EXPECT_EQ(0u, optimize.getOptimizeCheckBoxFlags(2));
		EXPECT_EQ(0u, optimize.getOptimizeCheckBoxFlags(0));
	}

	TEST(SectionsTest, DiskMenuHoldsTheBrowserWordAndDirectory)
	{
		TrackerFixture fixture;
		SectionDiskMenu& disk = *fixture.tracker().getSectionDiskMenu();
		// The class default and the value before any setting are both 30.
		EXPECT_EQ(30u, SectionDiskMenu::getDefaultConfigUInt32());
		EXPECT_EQ(30u, disk.getConfigUInt32());

		struct
		{
			ux_uint32 stored;
			ux_uint32 readBack;
		} const words[] = {
			{0x0200001Fu, 0x0200001Fu},
			{0x01FFFFE1u, 0x01000001u},  // unused bits read 0
			{0x03000008u, 0x00000008u},  // no sort key 3: by name
		};
		for (const auto& word : words)
		{
			disk.setConfigUInt32(word.stored);
			EXPECT_EQ(word.readBack, disk.getConfigUInt32()) << std::hex << word.stored;
		}

		// The working directory is saved and restored at the end, because this test points the
		// browser at a real temporary directory.
		char workingDirectory[4096];
		ASSERT_NE(nullptr, getcwd(workingDirectory, sizeof(workingDirectory)));
		TempDirectory directory;
		const std::string path = directory.path() + "/";
		EXPECT_TRUE(disk.setCurrentPath(path.c_str(), false));
		const std::string reached = text(disk.getCurrentPath());
		// The path is compared with what was reached, not with the path given; the test only
		// requires it to end with '/'.
		EXPECT_EQ('/', reached.back());
		// A directory that does not exist fails and leaves the current path as it was.
		EXPECT_FALSE(disk.setCurrentPath((path + "missing/").c_str(), false));
		EXPECT_EQ(reached, text(disk.getCurrentPath()));
		ASSERT_EQ(0, chdir(workingDirectory));

		// Before the panel is built, both flags read false, and setting them to false keeps them
		// false.
		EXPECT_FALSE(disk.isActiveEditing());
		EXPECT_FALSE(disk.isShowingListsBeside());
		disk.setFileBrowserShowFocus(false);
		disk.setCycleFilenames(false);
		EXPECT_FALSE(disk.getFileBrowserShowFocus());
		EXPECT_FALSE(disk.getCycleFilenames());
	}

	TEST(SectionsTest, HDRecorderSettingsRangeAndName)
	{
		TrackerFixture fixture;
		SectionHDRecorder& recorder = *fixture.tracker().getSectionHDRecorder();
		// The recorder's defaults before its panel is built: 44100 Hz, shift 1, ramping on, muting
		// off, resampler 1, volume 256, writing to a file named "Untitled".
		EXPECT_EQ(44100, recorder.getSettingsFrequency());
		EXPECT_EQ(1, recorder.getSettingsMixerShift());
		EXPECT_TRUE(recorder.getSettingsRamping());
		EXPECT_FALSE(recorder.getSettingsAllowMuting());
		EXPECT_EQ(1, recorder.getSettingsResampler());
		EXPECT_EQ(256, recorder.getMixerVolume());
		EXPECT_EQ(SectionHDRecorder::RecorderModeToFile, recorder.getRecorderMode());
		EXPECT_STREQ("Untitled", recorder.getCurrentFileName().getStrBuffer());

		// A rate not offered and a shift out of range change nothing.
		recorder.setSettingsFrequency(32000);
		EXPECT_EQ(44100, recorder.getSettingsFrequency());
		recorder.setSettingsFrequency(22050);
		EXPECT_EQ(22050, recorder.getSettingsFrequency());
		recorder.setSettingsMixerShift(3);
		recorder.setSettingsMixerShift(-1);
		EXPECT_EQ(1, recorder.getSettingsMixerShift());
		recorder.setSettingsMixerShift(2);
		EXPECT_EQ(2, recorder.getSettingsMixerShift());

		ModuleEditor& document = *fixture.tracker().getModuleEditor();
		// Nine increases make the song 10 orders long; the "to" order stays 0 until adjustOrders
		// moves it to the last order, 9.
		for (int i = 0; i < 9; i++)
			document.increaseSongLength();
		EXPECT_EQ(0, recorder.getToOrder());
		recorder.adjustOrders();
		EXPECT_EQ(0, recorder.getFromOrder());
		EXPECT_EQ(9, recorder.getToOrder());

		recorder.setCurrentFileName("/tmp/song.wav");
		EXPECT_STREQ("/tmp/song.wav", recorder.getCurrentFileName().getStrBuffer());
		// Resetting brings back the default name "Untitled" after a full path was set.
		recorder.resetCurrentFileName();
		EXPECT_STREQ("Untitled", recorder.getCurrentFileName().getStrBuffer());
	}

	TEST(SectionsTest, InstrumentsKeepTenPredefinedEnvelopesOfEachType)
	{
		TrackerFixture fixture;
		SectionInstruments& instruments = *fixture.tracker().getSectionInstruments();
		ASSERT_EQ(10, SectionInstruments::getNumPredefinedEnvelopes());
		// The default strings are decoded and encoded again so they compare in the form
		// getEncodedEnvelope returns.
		const UxString volume =
			EnvelopeContainer::encodeEnvelope(EnvelopeContainer::decodeEnvelope(TrackerConfig::defaultPredefinedVolumeEnvelope));
		const UxString panning =
			EnvelopeContainer::encodeEnvelope(EnvelopeContainer::decodeEnvelope(TrackerConfig::defaultPredefinedPanningEnvelope));
		ASSERT_NE(text(volume), text(panning));
		for (ux_int32 index = 0; index < 10; index++)
		{
			EXPECT_EQ(text(volume), text(instruments.getEncodedEnvelope(SectionInstruments::EnvelopeTypeVolume, index)));
			EXPECT_EQ(text(panning), text(instruments.getEncodedEnvelope(SectionInstruments::EnvelopeTypePanning, index)));
		}

		// Two points, no sustain or loop, type on, speed 0.
		const UxString twoPoints("020000000100" "00000040" "00100020");
		// Only panning slot 3 changes; the panning slot beside it and volume slot 3 keep their
		// defaults.
		instruments.setEncodedEnvelope(SectionInstruments::EnvelopeTypePanning, 3, twoPoints);
		EXPECT_EQ(text(twoPoints), text(instruments.getEncodedEnvelope(SectionInstruments::EnvelopeTypePanning, 3)));
		EXPECT_EQ(text(panning), text(instruments.getEncodedEnvelope(SectionInstruments::EnvelopeTypePanning, 2)));
		EXPECT_EQ(text(volume), text(instruments.getEncodedEnvelope(SectionInstruments::EnvelopeTypeVolume, 3)));

		// The settings' index is not checked before it arrives here.
		instruments.setEncodedEnvelope(SectionInstruments::EnvelopeTypeVolume, 10, twoPoints);
		instruments.setEncodedEnvelope(SectionInstruments::EnvelopeTypeVolume, -1, twoPoints);
		// Slots 10 and -1 are ignored, so all ten volume slots keep the default.
		for (ux_int32 index = 0; index < 10; index++)
			EXPECT_EQ(text(volume), text(instruments.getEncodedEnvelope(SectionInstruments::EnvelopeTypeVolume, index)));
	}

	// The format goes to the view too; one only a hand-edited file holds
	// changes nothing.
	TEST(SectionsTest, SamplesOffsetFormatReachesTheView)
	{
		TrackerFixture fixture;
		SectionSamples& samples = *fixture.tracker().getSectionSamples();
		// The view is fetched once here, so the test can check that the section passes the format
		// on to it.
		SampleEditorControl& view = *samples.getSampleEditorControl(false);
		EXPECT_EQ(0u, samples.getOffsetFormat());
		samples.setOffsetFormat(2);
		EXPECT_EQ(2u, samples.getOffsetFormat());
		EXPECT_EQ(2u, view.getOffsetFormat());
		// Format 3 is refused: the section and the view both keep 2.
		samples.setOffsetFormat(3);
		EXPECT_EQ(2u, samples.getOffsetFormat());
		EXPECT_EQ(2u, view.getOffsetFormat());
	}

	TEST(SectionsTest, SettingsKeepSixPredefinedPalettesAndStartHidden)
	{
		TrackerFixture fixture;
		SectionSettings& settings = *fixture.tracker().getSectionSettings();
		EXPECT_FALSE(settings.isVisible());
		ASSERT_EQ(6, SectionSettings::getNumPredefinedColorPalettes());
		// Each slot holds its predefined palette, decoded and encoded again to compare in the
		// stored form.
		for (ux_int32 index = 0; index < 6; index++)
			EXPECT_EQ(text(ColorPaletteContainer::encodePalette(
						  ColorPaletteContainer::decodePalette(TrackerConfig::predefinedColorPalettes[index]))),
			          text(settings.getEncodedPalette(index)))
				<< index;

		const UxString twoColours("02" "FF0000" "00FF00");
		settings.setEncodedPalette(5, twoColours);
		// Slot 5 takes the new palette; slot 6 is outside the six slots and reads back as "00".
		settings.setEncodedPalette(6, twoColours);
		EXPECT_EQ(text(twoColours), text(settings.getEncodedPalette(5)));
		EXPECT_EQ("00", text(settings.getEncodedPalette(6)));

		// show(true) makes the section visible, and cancelSettings hides it again.
		settings.show(true);
		EXPECT_TRUE(settings.isVisible());
		settings.cancelSettings();
		EXPECT_FALSE(settings.isVisible());
	}

	TEST(SectionsTest, TransposeFollowsTheCurrentInstrument)
	{
		TrackerFixture fixture;
		SectionTranspose& transpose = *fixture.tracker().getSectionTranspose();
		// The defaults before any instrument is set: note 48 and amount 1.
		EXPECT_EQ(48, transpose.getNote());
		EXPECT_EQ(1, transpose.getAmount());
		// Instrument 5 is given 1-based and stored as 4, and both ends of the range follow it.
		transpose.setCurrentInstrument(5, false);
		EXPECT_EQ(4, transpose.getInstrument());
		EXPECT_EQ(4, transpose.getInstrumentFrom());
		EXPECT_EQ(4, transpose.getInstrumentTo());
	}

	// The screen's build visits the sections in list order, before it
	// builds the rest of the main screen: the panels they add lie in the
	// root in that order, below the main screen's containers. (No section
	// reacts to the instrument and sample broadcasts yet.)
	TEST(SectionsTest, TheScreenBuildsTheSectionsInListOrderFirst)
	{
		TrackerFixture fixture;
		const UxSimpleVector<UxControl>& root = fixture.screen().getRootContainer()->getControls();
		// Returns the control's index among the root's children, or -1 if it is not there.
		const auto place = [&root](const UxControl* control) {
			for (ux_int32 i = 0; i < root.size(); i++)
			{
				if (root.get(i) == control)
					return i;
			}
			return (ux_int32)-1;
		};
		std::vector<ux_int32> panels;
		for (const std::unique_ptr<SectionAbstract>& section : fixture.tracker().getSections())
		{
			if (const SectionUpperLeft* panel = dynamic_cast<const SectionUpperLeft*>(section.get()))
				panels.push_back(place(panel->getSectionContainer()));
		}
		// Seven of the ten sections are upper-left panels with containers in the root.
		ASSERT_EQ(7u, panels.size());
		// A first index of 0 or more means that panel was found in the root; sorted indexes mean
		// the panels were added in list order.
		EXPECT_LE(0, panels.front());
		EXPECT_TRUE(std::is_sorted(panels.begin(), panels.end())) << ::testing::PrintToString(panels);
		// The last panel must come before the order list and the title area, so the panels were
		// added before those containers.
		for (ux_int32 id : { MainScreenIDs::CONTAINER_ORDERLIST, MainScreenIDs::CONTAINER_TITLEAREA })
			EXPECT_LT(panels.back(), place(fixture.screen().getControlByID(id))) << id;
	}
}

// The panels' play marks and piano on the real main screen, the audio mixed
// buffer by buffer on the deterministic driver with a timer tick after
// each: the lead's C-4 at the song's start plays its looped sample, which
// the sample view marks where it plays, the instrument panel's envelope
// view where its volume envelope is, and the panel's piano as a pressed
// key; after Stop all of them are clear.
#include "app/support/TrackerFixture.h"
#include "editing/SteppingDriver.h"

#include "app/support/PanelSongs.h"
#include "support/files/TempDirectory.h"
#include "app/play/PlayerLogic.h"
#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionInstruments.h"
#include "app/sections/SectionSamples.h"
#include "app/views/EnvelopeEditorControl.h"
#include "app/views/PianoControl.h"
#include "app/views/SampleEditorControl.h"
#include "editing/PlayerMaster.h"

#include <gtest/gtest.h>

namespace
{
	// The lead's note: C-4 on channel 0 of the first row.
	constexpr ux_int32 LEAD_KEY = 48;
	constexpr int BUFFERS = 2;

	class PanelFollowingTest : public ::testing::Test
	{
	protected:
		PanelFollowingTest()
		{
			driver.keep = false;
			EXPECT_TRUE(app.tracker().getPlayerMaster()->start());
		}

		static std::string writeSong(TempDirectory& directory)
		{
			const std::string file = directory.file("tune.xm");
			TempDirectory::writeFile(file, XMBuilder::bytes(PanelSongs::tune()));
			return file;
		}

		void steps(int count)
		{
			for (int i = 0; i < count; i++)
			{
				driver.advance();
				UxEvent timer(EventTimerTick);
				app.screen().raiseEvent(&timer);
			}
		}

		static int marked(ShowMark* marks, ux_int32 count)
		{
			int found = 0;
			for (ux_int32 i = 0; i < count; i++)
				found += marks[i].position != ShowMark::NO_POSITION;
			return found;
		}

		TempDirectory directory;
		SteppingDriver driver;
		TrackerFixture app{ UxScreen::DEFAULT_WIDTH, UxScreen::DEFAULT_HEIGHT, writeSong(directory), 32, &driver };
	};
}

TEST_F(PanelFollowingTest, APlayingSampleMarksBothViewsAndPressesThePianosKey)
{
	app.press(MainScreenIDs::BUTTON_INSTRUMENT_EDITOR);
	SectionInstruments& instruments = *app.tracker().getSectionInstruments();
	EnvelopeEditorControl& envelope = *instruments.getEnvelopeEditorControl();
	PianoControl& piano = *instruments.getPianoControl();
	SampleEditorControl& sample = *app.tracker().getSectionSamples()->getSampleEditorControl(false);

	app.tracker().getPlayerLogic().playSong(0);
	steps(BUFFERS);
	EXPECT_TRUE(envelope.hasShowMarks());
	EXPECT_EQ(1, marked(envelope.getShowMarks(), envelope.getNumShowMarks()));
	EXPECT_EQ(256, envelope.getShowMarks()[0].volume);
	EXPECT_EQ(1, marked(sample.getShowMarks(), sample.getNumShowMarks()));
	const ShowMark& playing = sample.getShowMarks()[0];
	EXPECT_LT(0, playing.position);
	EXPECT_GT((ux_int32)PanelSongs::TUNE_LENGTH, playing.position);
	EXPECT_TRUE(piano.getNoteState(LEAD_KEY));

	app.tracker().getPlayerLogic().stopSong();
	steps(2);
	EXPECT_FALSE(envelope.hasShowMarks());
	EXPECT_EQ(0, marked(sample.getShowMarks(), sample.getNumShowMarks()));
	for (ux_int32 key = 0; key < SectionInstruments::PIANO_KEYS; key++)
		EXPECT_FALSE(piano.getNoteState(key)) << key;
}

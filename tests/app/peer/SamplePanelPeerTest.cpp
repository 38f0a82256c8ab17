// The sample panel's "Save" in the disk panel's two formats, read by sox:
// the bass's 16-bit sample as WAV with its width, frames and C-4 rate, the
// lead's 8-bit wave as IFF with its values.
#include "app/support/ScriptedSavePanel.h"
#include "app/support/TrackerFixture.h"

#include "app/support/PanelSongs.h"
#include "support/files/TempDirectory.h"
#include "support/formats/SampleTesting.h"
#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionDiskMenu.h"
#include "app/sections/SectionSamples.h"
#include "editing/SampleEditor.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace
{
	// Answers each save panel request with the next queued path, so the test's saves land in the
	// files it queued, in order: the first save gets bass.wav, the second lead.iff. Each request
	// needs a path in the queue.
	class PathQuestions : public ScriptedQuestions
	{
	public:
		std::deque<std::string> paths;

		UxSavePanel* makeSavePanel(UxScreen&, const UxString&, const UxString&, const UxString&) override
		{
			const std::string path = paths.front();
			paths.pop_front();
			return new ScriptedSavePanel(path);
		}
	};

	// The save button sits in one of the sample section's outer containers, so each container is
	// searched for its ID, and the button is pressed wherever it is found.
	void pressSave(TrackerFixture& app)
	{
		const UxSimpleVector<UxControl>& containers =
			app.tracker().getSectionSamples()->getOuterContainer()->getControls();
		for (ux_int32 i = 0; i < containers.size(); i++)
		{
			if (UxControl* save = static_cast<UxContainer*>(containers.get(i))->getControlByID(SectionSamples::BUTTON_SAVE))
				app.press(save);
		}
	}
}

TEST(SamplePanelPeer, SavedSamplesReadBySoxInTheDiskPanelsFormat)
{
	if (!soxAvailable())
		GTEST_SKIP() << "sox is not installed";
	TempDirectory directory;
	TrackerFixture app(320, 240, writeFileIn(directory, "tune.xm", XMBuilder::bytes(PanelSongs::tune())));
	Tracker& tracker = app.tracker();
	// With the internal browser off, the paths for the saves below come from the PathQuestions
	// panels.
	tracker.setUseInternalDiskBrowser(false);
	PathQuestions* questions = new PathQuestions();
	questions->paths = { directory.file("bass.wav"), directory.file("lead.iff") };
	// The unique_ptr owns the questions object; the raw pointer is kept only to fill the queue,
	// which is done before this line.
	tracker.setQuestions(std::unique_ptr<TrackerQuestions>(questions));

	// Instrument 1 is the bass; opening the sample editor shows its sample.
	tracker.getInstrumentListBox()->setSelectedIndex(1);
	app.press(MainScreenIDs::BUTTON_SAMPLE_EDITOR);
	const TXMSample& bass = *tracker.getSampleEditor()->getSample();
	ASSERT_TRUE(bass.is16Bit());
	pressSave(app);
	const std::string wav = directory.file("bass.wav");
	EXPECT_EQ("16\n", commandOutput("soxi -b " + wav));
	EXPECT_EQ(std::to_string(bass.length) + "\n", commandOutput("soxi -s " + wav));
	// soxi's rate must be the C-4 rate that the relative note and finetune give, and its -s count
	// must be the sample's length in frames.
	EXPECT_EQ(std::to_string(XModule::getc4spd(bass.relativeNote, bass.finetune)) + "\n",
	          commandOutput("soxi -r " + wav));

	// The second save writes IFF to the second queued path.
	tracker.getSectionDiskMenu()->selectSaveType(FileTypeSampleIFF);
	tracker.getInstrumentListBox()->setSelectedIndex(0);
	// The event below is what the tracker handles; the sample read next from the editor is the
	// lead's.
	UxEvent selection = UxEvent::withInt(EventSelectionMade, 0);
	tracker.handleEvent(tracker.getInstrumentListBox(), &selection);
	const TXMSample& lead = *tracker.getSampleEditor()->getSample();
	ASSERT_FALSE(lead.is16Bit());
	pressSave(app);
	const std::string iff = directory.file("lead.iff");
	EXPECT_EQ("8\n", commandOutput("soxi -b " + iff));
	// sox converts the file to raw signed 8-bit on stdout, one byte per frame, so the byte count
	// must equal the length.
	const std::string raw = commandOutput("sox " + iff + " -t raw -e signed-integer -b 8 -");
	ASSERT_EQ(lead.length, raw.size());
	for (qb_uint32 i = 0; i < lead.length; i++)
		ASSERT_EQ(lead.getSampleValue(i), (qb_sint32)(qb_sbyte)raw[i]) << i;
}

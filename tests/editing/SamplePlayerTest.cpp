/*
 * Tests preview playback: each case starts a preview through one of SamplePlayer's entry points,
 * the mixer runs, and the controller's preview channel is checked for the slot's data and either
 * its loop or the played range. Cases that must start nothing expect a silent voice. Slot 1 of
 * instrument 0 holds 2048 values, which bound the clamped ranges, and the note map sends note 60
 * to slot 1.
 */
#include "ControllerFixture.h"

#include "editing/SampleEditor.h"
#include "editing/SamplePlayer.h"

#include "quibbplay/replayer/PlayerSTD.h"

namespace
{
class SamplePlayerTest : public ControllerFixture
{
protected:
	SamplePlayer previews{document, controller};

	// The voice at the controller's preview channel index in the player's channel table.
	const ChannelMixer::TMixerChannel& previewVoice() const
	{
		return controller.getPlayer()->getChannels()[controller.getPreviewChannel()];
	}
};

struct PreviewCase
{
	const char* name;
	void (*play)(SamplePlayer&, SampleEditor&);
	// The slot whose data the voice plays, -1 nothing started.
	int slot;
	// The once-played range, or the whole sample with its loop when -1.
	int start;
	int end;
};

void selectAndPlay(SamplePlayer& previews, SampleEditor& editor, int start, int end)
{
	editor.selectionStart = start;
	editor.selectionEnd = end;
	previews.playCurrentSampleSelectionRange(48);
}

// Ranges are half-open: 300 to 100 plays [100, 300), a start of -1 becomes 0, and 1000 to 9000 is
// cut to slot 1's 2048 values; a selection wholly past the end, empty or absent plays nothing.
// Slot 16 and instrument 255 are refused, and with the note map note 60 plays slot 1 while 59
// falls on slot 0.
const PreviewCase previewCases[] = {
	{"given sample", [](SamplePlayer& p, SampleEditor& e) { p.playSample(*e.getSample(), 48); }, 1, -1, -1},
	{"given range", [](SamplePlayer& p, SampleEditor& e) { p.playSample(*e.getSample(), 48, 100, 300); }, 1, 100, 300},
	{"given empty range", [](SamplePlayer& p, SampleEditor& e) { p.playSample(*e.getSample(), 48, 300, 300); }, -1, 0, 0},
	{"slot", [](SamplePlayer& p, SampleEditor&) { p.playSample(0, 1, 48); }, 1, -1, -1},
	{"slot beyond 15", [](SamplePlayer& p, SampleEditor&) { p.playSample(0, 16, 48); }, -1, 0, 0},
	{"slot without data", [](SamplePlayer& p, SampleEditor&) { p.playSample(0, 5, 48); }, -1, 0, 0},
	{"instrument beyond the table", [](SamplePlayer& p, SampleEditor&) { p.playSample(255, 1, 48); }, -1, 0, 0},
	{"negative instrument", [](SamplePlayer& p, SampleEditor&) { p.playSample(-1, 48u); }, -1, 0, 0},
	{"note map", [](SamplePlayer& p, SampleEditor&) { p.playSample(0, 60u); }, 1, -1, -1},
	{"note map other note", [](SamplePlayer& p, SampleEditor&) { p.playSample(0, 59u); }, 0, -1, -1},
	{"note beyond the map", [](SamplePlayer& p, SampleEditor&) { p.playSample(0, 96u); }, -1, 0, 0},
	{"current sample", [](SamplePlayer& p, SampleEditor&) { p.playCurrentSample(48); }, 1, -1, -1},
	{"selection", [](SamplePlayer& p, SampleEditor& e) { selectAndPlay(p, e, 100, 300); }, 1, 100, 300},
	{"backward selection", [](SamplePlayer& p, SampleEditor& e) { selectAndPlay(p, e, 300, 100); }, 1, 100, 300},
	{"lower bound below 0", [](SamplePlayer& p, SampleEditor& e) { selectAndPlay(p, e, -1, 300); }, 1, 0, 300},
	{"upper bound past the end", [](SamplePlayer& p, SampleEditor& e) { selectAndPlay(p, e, 1000, 9000); }, 1, 1000, 2048},
	{"no selection", [](SamplePlayer& p, SampleEditor& e) { selectAndPlay(p, e, -1, -1); }, -1, 0, 0},
	{"empty selection", [](SamplePlayer& p, SampleEditor& e) { selectAndPlay(p, e, 200, 200); }, -1, 0, 0},
	{"selection past the end", [](SamplePlayer& p, SampleEditor& e) { selectAndPlay(p, e, 3000, 4000); }, -1, 0, 0},
};

TEST_F(SamplePlayerTest, PreviewsSetUpThePreviewVoice)
{
	giveSample(4096, true, 0);
	giveSample(2048, true, 1);
	// Every note maps to slot 0 except 60, which maps to slot 1.
	std::vector<qb_ubyte> map(ModuleEditor::NUM_NOTES, 0);
	map[60] = 1;
	document.updateSampleTable(0, map.data());
	start();
	for (const PreviewCase& c : previewCases)
	{
		SCOPED_TRACE(c.name);
		// Each case starts from a stopped voice, mixed twice, with slot 1 of instrument 0 loaded
		// in the editor that the editor-based cases play.
		previews.stopSamplePlayback();
		mix(2);
		document.reloadSample(0, 1);
		c.play(previews, *document.getSampleEditor());
		mix(1);
		const ChannelMixer::TMixerChannel& voice = previewVoice();
		if (c.slot < 0)
		{
			EXPECT_FALSE(voice.isPlaying());
			continue;
		}
		ASSERT_TRUE(voice.isPlaying());
		const TXMSample& sample = song.samples[c.slot];
		EXPECT_EQ((const qb_sbyte*)sample.data, voice.sampleData);
		// A whole-sample preview loops: the voice keeps the sample's loop end and a loop flag.
		if (c.start < 0)
		{
			EXPECT_EQ((qb_sint32)sample.loopEnd(), voice.loopEnd);
			EXPECT_NE(0u, voice.flags & ChannelMixer::TMixerChannel::FLAG_LOOP_MASK);
			continue;
		}
		// A range preview plays once: its length is the range's end and its position lies inside
		// the range.
		EXPECT_EQ(c.end, voice.sampleLength);
		EXPECT_EQ(0u, voice.flags & ChannelMixer::TMixerChannel::FLAG_LOOP_MASK);
		EXPECT_GE(voice.position, c.start);
		EXPECT_LT(voice.position, c.end);
	}
}

TEST_F(SamplePlayerTest, StopEndsThePreview)
{
	giveSample(4096, true, 0);
	start();
	previews.playSample(0, 0, 48);
	mix(1);
	ASSERT_TRUE(previewVoice().isPlaying());
	previews.stopSamplePlayback();
	mix(2);
	EXPECT_FALSE(previewVoice().isPlaying());
}

TEST_F(SamplePlayerTest, APreviewWhoseSampleEmptiedWhileQueuedEndsThePreview)
{
	TXMSample& sample = giveSample(4096, true, 0);
	start();
	previews.playSample(0, 0, 48);
	mix(1);
	ASSERT_TRUE(previewVoice().isPlaying());
	// Length 0 empties the sample, and 50 ends it before the queued range [100, 200) starts;
	// either way the voice must stop at the next mix.
	for (int length : {0, 50})
	{
		previews.playSample(sample, 48, 100, 200);
		sample.length = (qb_uint32)length;
		mix(2);
		EXPECT_FALSE(previewVoice().isPlaying()) << length;
		// The length is restored and a normal preview started, so the next round begins from a
		// playing voice.
		sample.length = 4096;
		previews.playSample(0, 0, 48);
		mix(1);
	}
}
}

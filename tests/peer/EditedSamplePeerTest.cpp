// What the sample and envelope editors leave in a song, saved as XM and
// read by libxmp: values, loops, envelope points (y as the file's 0..64),
// sustain and loop indices must read as the editors show them.
#include "XMPPeer.h"

#include "support/formats/SongBuilder.h"
#include "support/files/TempDirectory.h"

#include "editing/EnvelopeEditor.h"
#include "editing/SampleEditor.h"

#include <gtest/gtest.h>

namespace
{
	// The file keeps envelope y at a quarter of the model's 0..256.
	const int ENVELOPE_Y_SCALE = 4;
}

TEST(EditedSamplePeer, LibxmpReadsWhatTheEditorsShow)
{
	SongBuilder song;
	song.addPattern(4);
	song.setOrders({0});
	song.addEnvelope(XModule::EnvelopeVolume, {{0, 64}, {10, 128}, {20, 0}}, TEnvelope::TYPE_ON);
	for (bool wide : {false, true})
	{
		SongBuilder::SampleSpec spec;
		spec.values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
		spec.sixteenBit = wide;
		spec.loopKind = 1;
		spec.loopStart = 2;
		spec.loopLength = 4;
		spec.volumeEnvelope = 1;
		song.addInstrument(spec);
	}
	XModule& module = song.module();
	module.header.volumeEnvelopeCount = 1;

	SampleEditor samples;
	EnvelopeEditor envelopes;
	for (int index = 0; index < 2; index++)
	{
		samples.attachSample(&module.samples[index], &module);
		samples.preFilter(nullptr, nullptr);
		samples.prepareUndo();
		for (int i = 0; i < 10; i++)
			samples.setFloatSampleInWaveform(i, (float)(i - 5) / 6.0f);
		samples.finishUndo();
		samples.postFilter();
		samples.setLoopType(SampleEditor::LoopTypePingPong);
		samples.setRepeatStart(3);
		samples.setRepeatEnd(9);
		module.postProcessSamples();
	}
	envelopes.attachEnvelope(module.getEnvelope(XModule::EnvelopeVolume, 1), &module);
	envelopes.selectedPoint = 0;
	envelopes.addPoint();
	envelopes.selectNextSustainPoint();
	envelopes.selectNextLoopEndPoint();
	envelopes.selectNextLoopEndPoint();
	envelopes.enableSustain(true);
	envelopes.enableLoop(true);

	TempDirectory directory;
	const std::string path = directory.file("edited.xm");
	ASSERT_EQ(0, module.saveExtendedModule(path.c_str()));
	PeerView view;
	ASSERT_TRUE(XMPPeer::read(readFileBytes(path), view));
	ASSERT_EQ(2u, view.instruments.size());
	for (int index = 0; index < 2; index++)
	{
		const PeerView::Instrument& instrument = view.instruments[(size_t)index];
		ASSERT_EQ(1u, instrument.samples.size());
		const PeerView::Sample& read = instrument.samples[0];
		const TXMSample& shown = module.samples[index];
		EXPECT_EQ(2, read.loopKind);
		EXPECT_EQ(3u, read.loopStart);
		EXPECT_EQ(6u, read.loopLength);
		ASSERT_EQ(10u, read.values.size());
		// libxmp mirrors the values before a ping-pong loop's end into
		// those behind it for its interpolation; the ones up to the end
		// are the file's.
		for (qb_uint32 i = 0; i < shown.loopEnd(); i++)
			EXPECT_EQ(shown.getSampleValue(i), read.values[i]) << index << " " << i;

		const TEnvelope& edited = *module.getEnvelope(XModule::EnvelopeVolume, 1);
		const PeerView::Envelope& envelope = instrument.volumeEnvelope;
		EXPECT_TRUE(envelope.on && envelope.sustain && envelope.loop);
		EXPECT_EQ(edited.sustainStart, envelope.sustainPoint);
		EXPECT_EQ(edited.loopStart, envelope.loopStart);
		EXPECT_EQ(edited.loopEnd, envelope.loopEnd);
		ASSERT_EQ((size_t)edited.pointCount, envelope.points.size());
		for (int i = 0; i < edited.pointCount; i++)
		{
			EXPECT_EQ(edited.points[i].x, envelope.points[(size_t)i].first);
			EXPECT_EQ(edited.points[i].y / ENVELOPE_Y_SCALE, envelope.points[(size_t)i].second);
		}
	}
}

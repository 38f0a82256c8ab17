// IT songs played by our replayer, directly and after the XM writer, against
// libopenmpt's playback of the IT file itself: loudness per tick after one
// gain fit, aligned on the first onset.
// Differences by design, which these songs stay clear of: the replayer has
// no new-note actions; IT sample, instrument and channel volumes and the
// mix volume are not applied (hence the gain fit); a song saved as XM loses
// speeds above 31 and the channel-volume command.
#include "PeerRender.h"
#include "SignalAnalysis.h"
#include "support/formats/ITFixtures.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

namespace
{
	const qb_uint32 RATE = 48000;
	// At 125 BPM.
	const double TICK = RATE * 2.5 / 125;

	SignalAnalysis::Signal loudness(const PeerRender::Audio& audio, size_t ticks)
	{
		const SignalAnalysis::Signal x = SignalAnalysis::mono(audio);
		return SignalAnalysis::rms(x, (double)SignalAnalysis::firstOnset(x), TICK, ticks);
	}
}

// The instrument's volume envelope rises, holds on its sustain point and
// falls after the note off.
TEST(ImpulseTrackerPeer, SustainedInstrumentEnvelope)
{
	const std::vector<qb_ubyte> it = ITFixtures::sustainedEnvelope().build();
	XModule song;
	ASSERT_EQ(loadBytes(song, it), 0);
	const std::vector<qb_ubyte> xm = ITFixtures::savedAsXM(song);
	ASSERT_FALSE(xm.empty());

	const size_t ticks = 13 * 4;
	// The attack rises from silence, so the onsets that align the renders
	// fall a part of a tick apart; and the fade-out runs from the note off
	// (FastTracker 2's rule, kept), where Impulse Tracker starts it at the
	// envelope's end. Without the envelope the error is near 0.5.
	const double TOLERANCE = 0.1;
	for (PeerRender::Interpolation interpolation : PeerRender::INTERPOLATIONS)
	{
		const SignalAnalysis::Signal openmpt = loudness(PeerRender::openmpt(it, RATE, interpolation), ticks);
		const SignalAnalysis::Signal direct = loudness(PeerRender::quibb(it, RATE, interpolation), ticks);
		const SignalAnalysis::Signal written = loudness(PeerRender::quibb(xm, RATE, interpolation), ticks);
		EXPECT_LE(SignalAnalysis::fittedError(openmpt, direct), TOLERANCE) << "direct, " << PeerRender::name(interpolation);
		EXPECT_LE(SignalAnalysis::fittedError(openmpt, written), TOLERANCE) << "after the XM writer, " << PeerRender::name(interpolation);
	}
}

// Our replayer against libopenmpt and libxmp on the same generated XMs at
// 48 kHz, nearest and linear interpolation, no volume ramping: note onsets,
// song duration, the pitch of held notes and the loudness per tick. Raw
// amplitudes are never compared (levels and pan laws differ), and our first
// tick comes one tick after the start by design, so the renders are
// aligned on their first onset.
#include "OpenMPTPeer.h"
#include "PeerRender.h"
#include "SignalAnalysis.h"
#include "support/peers/PeerSongs.h"

#include <libopenmpt/libopenmpt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
	const qb_uint32 RATE = 48000;
	const double PACKET = RATE / 250;
	// At 125 BPM.
	const double TICK = RATE * 2.5 / 125;

	typedef SignalAnalysis::Signal Signal;
	typedef PeerRender::Interpolation Interpolation;


	struct Renders
	{
		Signal ours;
		Signal openmpt;
		Signal xmp;
		// libopenmpt's own length of the song in frames (it renders a
		// little past the end).
		double openmptLength;
	};

	Renders renderAll(const std::vector<qb_ubyte>& bytes, Interpolation interpolation)
	{
		Renders r;
		r.ours = SignalAnalysis::mono(PeerRender::quibb(bytes, RATE, interpolation));
		r.openmpt = SignalAnalysis::mono(PeerRender::openmpt(bytes, RATE, interpolation));
		r.xmp = SignalAnalysis::mono(PeerRender::xmp(bytes, RATE, interpolation));
		openmpt_module* mod = OpenMPTPeer::open(bytes);
		r.openmptLength = mod ? openmpt_module_get_duration_seconds(mod) * RATE : 0;
		openmpt_module_destroy(mod);
		return r;
	}

	::testing::AssertionResult onsetsAgree(const Signal& ours, const Signal& peer)
	{
		const std::vector<size_t> a = SignalAnalysis::noteOnsets(ours);
		const std::vector<size_t> b = SignalAnalysis::noteOnsets(peer);
		if (a.size() != b.size() || a.empty())
			return ::testing::AssertionFailure() << a.size() << " onsets against " << b.size();
		for (size_t i = 1; i < a.size(); i++)
		{
			const double difference = ((double)a[i] - (double)a[0]) - ((double)b[i] - (double)b[0]);
			if (std::fabs(difference) > PACKET)
				return ::testing::AssertionFailure() << "onset " << i << " differs by " << difference << " frames";
		}
		return ::testing::AssertionSuccess();
	}

	// Our length against a peer's, both from the first onset.
	::testing::AssertionResult durationsAgree(const Signal& ours, double peerLength, const Signal& peer)
	{
		const double a = (double)ours.size() - (double)SignalAnalysis::firstOnset(ours);
		const double b = peerLength - (double)SignalAnalysis::firstOnset(peer);
		if (std::fabs(a - b) > 2 * PACKET)
			return ::testing::AssertionFailure() << "lengths " << a << " and " << b;
		return ::testing::AssertionSuccess();
	}
}

TEST(PlaybackPeer, RowFlowOnsetsAndDuration)
{
	for (bool jumpBack : {false, true})
	{
		const std::vector<qb_ubyte> bytes = PeerSongs::rowFlow(jumpBack);
		for (Interpolation interpolation : PeerRender::INTERPOLATIONS)
		{
			const Renders r = renderAll(bytes, interpolation);
			const std::string what = std::string(PeerRender::name(interpolation)) + (jumpBack ? ", jump back" : "");
			EXPECT_TRUE(onsetsAgree(r.ours, r.openmpt)) << "libopenmpt, " << what;
			EXPECT_TRUE(onsetsAgree(r.ours, r.xmp)) << "libxmp, " << what;
			EXPECT_TRUE(durationsAgree(r.ours, r.openmptLength, r.openmpt)) << "libopenmpt, " << what;
			EXPECT_TRUE(durationsAgree(r.ours, (double)r.xmp.size(), r.xmp)) << "libxmp, " << what;
		}
	}
}

// Held notes in linear and Amiga frequency mode, with finetunes and
// relative notes, at and above C-4 where the 16.16 steps are fine enough.
// (Amiga-mode finetunes interpolate differently by design.)
TEST(PlaybackPeer, PitchOfHeldNotes)
{
	const double row = TICK * PeerSongs::HELD_NOTE_SPEED;
	const double TOLERANCE = 0.0005;
	for (const PeerSongs::HeldNotes& c : PeerSongs::HELD_NOTE_CASES)
	{
		const std::vector<qb_ubyte> bytes = PeerSongs::heldNotes(c);
		for (Interpolation interpolation : PeerRender::INTERPOLATIONS)
		{
			const Renders r = renderAll(bytes, interpolation);
			const Signal* peers[] = {&r.openmpt, &r.xmp};
			const size_t start = SignalAnalysis::firstOnset(r.ours);
			for (size_t n = 0; n < c.notes.size(); n++)
			{
				// The middle of the row, away from its edges.
				const size_t from = (size_t)(row * (double)n + 2 * TICK);
				const size_t to = (size_t)(row * (double)(n + 1) - 2 * TICK);
				const double ours = SignalAnalysis::frequency(r.ours, start + from, start + to);
				double theirs[2];
				for (int p = 0; p < 2; p++)
				{
					const size_t peerStart = SignalAnalysis::firstOnset(*peers[p]);
					theirs[p] = SignalAnalysis::frequency(*peers[p], peerStart + from, peerStart + to);
				}
				const bool close[] = {std::fabs(ours / theirs[0] - 1) <= TOLERANCE, std::fabs(ours / theirs[1] - 1) <= TOLERANCE};
				// Where the peers disagree (libxmp keeps finetunes FastTracker 2
				// rounds, and has Amiga periods of its own), one must agree.
				const bool peersAgree = std::fabs(theirs[0] / theirs[1] - 1) <= TOLERANCE;
				EXPECT_TRUE(peersAgree ? close[0] && close[1] : close[0] || close[1])
					<< (c.linear ? "linear" : "Amiga") << " note " << (int)c.notes[n] << " finetune " << (int)c.finetune << " relative "
					<< (int)c.relativeNote << ", " << PeerRender::name(interpolation) << ": " << ours * RATE << " Hz, libopenmpt " << theirs[0] * RATE
					<< ", libxmp " << theirs[1] * RATE;
			}
		}
	}
}

// One voice at a time: volume envelopes with sustain and loop, key off,
// fade-out, sample volumes. The loudness of each tick after one gain fit
// must follow a peer at least as closely as the other peer does (the two
// disagree on where within a tick an envelope step lands).
TEST(PlaybackPeer, LoudnessPerTick)
{
	const std::vector<qb_ubyte> bytes = PeerSongs::loudness();
	const size_t ticks = PeerSongs::LOUDNESS_ROWS * PeerSongs::LOUDNESS_SPEED;
	for (Interpolation interpolation : PeerRender::INTERPOLATIONS)
	{
		const Renders r = renderAll(bytes, interpolation);
		const Signal ours = SignalAnalysis::rms(r.ours, (double)SignalAnalysis::firstOnset(r.ours), TICK, ticks);
		const Signal openmpt = SignalAnalysis::rms(r.openmpt, (double)SignalAnalysis::firstOnset(r.openmpt), TICK, ticks);
		const Signal xmp = SignalAnalysis::rms(r.xmp, (double)SignalAnalysis::firstOnset(r.xmp), TICK, ticks);
		const double tolerance = 0.03;
		const double margin = 0.01;
		EXPECT_LE(SignalAnalysis::fittedError(openmpt, ours), std::max(tolerance, SignalAnalysis::fittedError(openmpt, xmp)) + margin)
			<< "libopenmpt, " << PeerRender::name(interpolation);
		EXPECT_LE(SignalAnalysis::fittedError(xmp, ours), std::max(tolerance, SignalAnalysis::fittedError(xmp, openmpt)) + margin)
			<< "libxmp, " << PeerRender::name(interpolation);
	}
}

// Our replayer against libopenmpt and libxmp on the same generated XMs at
// 48 kHz, nearest and linear interpolation, no volume ramping: note onsets,
// song duration, the pitch of held notes and the loudness per tick. Raw
// amplitudes are never compared (levels and pan laws differ), and our first
// tick comes one tick after the start by design, so the renders are
// aligned on their first onset.
#include "OpenMPTPeer.h"
#include "PeerRender.h"
#include "SignalAnalysis.h"
#include "support/XMFixtures.h"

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

	// A short square burst that ends at 0, so that no replayer leaves an
	// offset behind the note and each note starts after silence.
	XMBuilder::Instrument burst()
	{
		XMBuilder::Sample sample;
		for (int i = 0; i < 300; i++)
			sample.values.push_back((i % 20) < 10 ? 100 : -100);
		sample.values.resize(sample.values.size() + 16, 0);
		return XMBuilder::Instrument(sample);
	}

	XMBuilder::Cell note(qb_ubyte n, qb_ubyte instrument = 1)
	{
		XMBuilder::Cell cell;
		cell.note = n;
		cell.instrument = instrument;
		return cell;
	}

	XMBuilder::Cell effect(qb_ubyte number, qb_ubyte operand, XMBuilder::Cell cell = XMBuilder::Cell())
	{
		cell.effect = number;
		cell.operand = operand;
		return cell;
	}

	// Rows and orders: a break into the middle of the next pattern, a tempo
	// that puts ticks between packets, a pattern delay, a pattern loop, a
	// speed change and a note delay.
	std::vector<qb_ubyte> rowFlowSong(bool jumpBack)
	{
		XMBuilder::Song song = XMFixtures::fastTrackerSong(2, 3);
		song.instruments.push_back(burst());
		XMBuilder::Pattern first(8), second(8), third(8);
		for (int r : {0, 2, 4, 6})
			first.set(r, 0, note(49));
		first.set(5, 1, effect(0x0D, 0x03, note(49)));
		for (int r = 0; r < 8; r++)
			second.set(r, r % 2, note(49));
		second.set(4, 1, effect(0x0F, 0x96));
		second.set(6, 1, effect(0x0E, 0xE2));
		for (int r : {0, 1, 2, 3, 5, 7})
			third.set(r, 0, note(49));
		third.set(1, 1, effect(0x0E, 0x60));
		third.set(3, 1, effect(0x0E, 0x62));
		third.set(4, 1, effect(0x0F, 0x02));
		third.set(6, 0, effect(0x0E, 0xD1, note(49)));
		if (jumpBack)
			third.set(5, 1, effect(0x0B, 1));
		song.patterns = {first, second, third};
		song.orders = {0, 1, 2};
		return XMBuilder::bytes(song);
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
		const std::vector<qb_ubyte> bytes = rowFlowSong(jumpBack);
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
	struct Case
	{
		bool linear;
		qb_sbyte finetune;
		qb_sbyte relativeNote;
		std::vector<qb_ubyte> notes;
	};
	const Case cases[] = {
		{true, 0, 0, {49, 52, 58, 61, 73, 85}},
		{true, 64, 0, {49, 55, 70}},
		{true, -72, 5, {49, 60, 84}},
		{true, 127, -12, {61, 66, 90}},
		{false, 0, 0, {37, 44, 49, 52, 58, 61}},
	};
	const qb_uword speed = 31;
	const double row = TICK * speed;
	const double TOLERANCE = 0.0005;
	for (const Case& c : cases)
	{
		XMBuilder::Song song = XMFixtures::fastTrackerSong(1, speed);
		song.flags = c.linear ? 1 : 0;
		XMBuilder::Sample sample = XMFixtures::loopedSquare(64);
		sample.finetune = c.finetune;
		sample.relativeNote = c.relativeNote;
		song.instruments.push_back(XMBuilder::Instrument(sample));
		XMBuilder::Pattern pattern((qb_uint32)c.notes.size());
		for (size_t r = 0; r < c.notes.size(); r++)
			pattern.set((qb_uint32)r, 0, note(c.notes[r]));
		song.patterns = {pattern};
		song.orders = {0};
		const std::vector<qb_ubyte> bytes = XMBuilder::bytes(song);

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
	const qb_uword speed = 4;
	XMBuilder::Song song = XMFixtures::fastTrackerSong(1, speed);
	XMBuilder::Instrument held(XMFixtures::loopedSquare(48));
	held.volumeEnvelope.points = {{0, 64}, {10, 20}, {20, 50}, {40, 10}};
	held.volumeEnvelope.sustain = 2;
	held.volumeEnvelope.type = 1 | 2;
	held.fadeout = 0x200;
	XMBuilder::Instrument looped = held;
	looped.samples[0].volume = 64;
	looped.volumeEnvelope.points = {{0, 0}, {8, 64}, {16, 32}};
	looped.volumeEnvelope.type = 1 | 4;
	looped.volumeEnvelope.loopStart = 0;
	looped.volumeEnvelope.loopEnd = 2;
	XMBuilder::Instrument plain(XMFixtures::loopedSquare(32));
	song.instruments = {held, looped, plain};
	XMBuilder::Pattern pattern(40);
	pattern.set(0, 0, note(49, 1));
	pattern.set(12, 0, note(97, 0));
	pattern.set(18, 0, note(56, 2));
	pattern.set(26, 0, note(97, 0));
	pattern.set(32, 0, note(61, 3));
	pattern.set(36, 0, note(97, 0));
	song.patterns = {pattern};
	song.orders = {0};
	const std::vector<qb_ubyte> bytes = XMBuilder::bytes(song);

	const size_t ticks = 40 * speed;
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

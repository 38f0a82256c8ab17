/*
 * Drives the channel mixer through ScriptedMixer and checks its output and voice state. A test
 * builds a mixer for a channel count and rate, picks a resampler and buffer size, and calls play.
 * It then starts voices with playSample and setChannelFrequency, or writes voice fields such as
 * step, volume and panning directly, before calling mix, which fills interleaved left/right
 * frames. At 44100 Hz the mixer works in 176-frame packets. The optional `script` callback runs as
 * packets are produced and receives the packet number, while ScriptedMixer keeps each call's
 * packet indices and a running packet count for the tests to read back.
 */
#include "support/audio/MixerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	typedef ChannelMixer::TMixerChannel Voice;

	std::vector<qb_sint32> constantValues(qb_uint32 length, qb_sint32 value)
	{
		return std::vector<qb_sint32>(length, value);
	}

	// Renders `total` frames in buffers of `frames`, checking that each call
	// runs the timer handler for its packets with indices 0, 1, 2, ...
	std::vector<qb_sint32> render(ScriptedMixer& mixer, qb_uint32 frames, qb_uint32 total)
	{
		mixer.setBufferSize(frames);
		mixer.play();
		std::vector<qb_sint32> out;
		std::vector<qb_sint32> buffer(frames * 2);
		while (out.size() < total * 2)
		{
			std::fill(buffer.begin(), buffer.end(), 0);
			// Entries added by this call start at `before`, and the check expects each call's
			// packet indices to restart from 0.
			size_t before = mixer.indices.size();
			mixer.mix(buffer.data(), frames);
			for (size_t i = before; i < mixer.indices.size(); i++)
				EXPECT_EQ(mixer.indices[i], (qb_sint32)(i - before)) << "buffer of " << frames;
			out.insert(out.end(), buffer.begin(), buffer.end());
		}
		// Every call mixes a whole buffer, so the loop can overshoot `total`; the resize trims the
		// overshoot.
		out.resize(total * 2);
		return out;
	}

	// A song in miniature: voices start, retune, pan, mute, cross-fade to
	// new samples and stop at fixed packets.
	void scriptSong(ScriptedMixer& mixer, const PreparedSample& a, const PreparedSample& b, const PreparedSample& c)
	{
		// The lambda holds the mixer and the three samples by reference, so they must outlive
		// every render that runs the script.
		mixer.script = [&mixer, &a, &b, &c](qb_uint32 packet) {
			Voice* v = mixer.getChannels();
			if (packet == 0)
			{
				for (int ch = 0; ch < 4; ch++)
				{
					const PreparedSample& s = ch % 2 ? a : b;
					// Odd channels take `a` and even ones take `b`, starting at 0, 7, 14 and 21
					// and playing at 8363, 11363, 14363 and 17363 Hz. Only channel 3 passes true
					// as the last argument, which on an idle voice fades in (see
					// RampedStartsFadeInOrQueue).
					mixer.playSample(ch, s.data(), s.length(), ch * 7, 0, true, s.loopStart(), s.loopEnd(), s.mixerFlags(), ch == 3);
					mixer.setChannelFrequency(ch, 8363 + ch * 3000);
					v[ch].volume = 200 - ch * 30;
					v[ch].panning = ch * 80;
				}
			}
			if (packet == 7)
				mixer.playSample(1, c.data(), c.length(), 10, 0x8000, false, c.loopStart(), c.loopEnd(), c.mixerFlags() | 0x20, true);
			if (packet == 9)
				mixer.muteChannel(2, true);
			if (packet == 13)
			{
				mixer.setChannelFrequency(0, 30000);
				// A stop request on voice 3, which the mixer serves and clears at a packet (see
				// StopRequestFadesOrCuts).
				v[3].flags |= Voice::FLAG_STOP;
			}
			if (packet == 20)
				mixer.playSample(0, a.data(), a.length(), 0, 0, false, 0, 0, a.mixerFlags() | 0x80, true);
			if (packet == 40)
				mixer.muteChannel(2, false);
		};
	}

	struct GainCase
	{
		qb_sint32 panning, separation, volume, master;
		qb_sint32 leftFactor, rightFactor;
	};
}

TEST(ChannelMixer, BufferPartitionDoesNotChangeOutput)
{
	PreparedSample a(rampValues(3000, true, 53), true, 1000, 1500, 1);
	PreparedSample b(rampValues(800, false, 5), false, 100, 600, 2);
	PreparedSample c(rampValues(2000, true, -71), true, 500, 700, 1);
	const qb_uint32 total = 24576;
	for (MixerSettings::ResamplerTypes kind : {MixerSettings::ResamplerNearest, MixerSettings::ResamplerLinearRamping})
	{
		std::vector<qb_sint32> reference;
		// 64 and 1000 cut packets midway, 176 is exactly one packet, and 8192 spans many. The
		// first size's output is the reference that every other size must equal frame for frame.
		for (qb_uint32 frames : {64u, 176u, 1000u, 2048u, 8192u})
		{
			ScriptedMixer mixer(4, 44100);
			mixer.setResamplerType(kind);
			scriptSong(mixer, a, b, c);
			std::vector<qb_sint32> out = render(mixer, frames, total);
			// 24576 frames are 139 full 176-frame packets plus 112 frames, so at least 139 packets
			// must have run whatever the buffer size.
			EXPECT_GE(mixer.packet, total / 176);
			if (reference.empty())
				reference = out;
			else
				EXPECT_TRUE(out == reference) << "kind " << kind << ", buffer of " << frames;
		}
	}
}

TEST(ChannelMixer, GainsFollowTheBalancePanLaw)
{
	// Columns are panning, separation, volume and master, then the expected left and right
	// factors. Full separation at centre gives 127 and 128, and separation 0 gives the same pair
	// whatever the panning. Half separation puts 64 on the far side.
	const GainCase cases[] = {
		{128, 256, 255, 256, 127, 128},
		{0, 256, 255, 256, 128, 0},
		{255, 256, 255, 256, 0, 128},
		{128, 0, 255, 256, 127, 128},
		{0, 0, 255, 256, 127, 128},
		{0, 128, 64, 256, 128, 64},
		{255, 128, 255, 100, 64, 128},
		{40, 256, 0, 256, 128, 40},
	};
	PreparedSample sample(constantValues(4000, 16384), true);
	for (const GainCase& c : cases)
	{
		ScriptedMixer mixer(1, 44100);
		mixer.setBufferSize(176);
		mixer.setPanningSeparation(c.separation);
		mixer.setMasterVolume(c.master);
		mixer.play();
		mixer.playSample(0, sample.data(), sample.length(), 0, 0, false, 0, 0, sample.mixerFlags(), false);
		mixer.setChannelFrequency(0, 44100);
		mixer.getChannels()[0].volume = c.volume;
		mixer.getChannels()[0].panning = c.panning;
		std::vector<qb_sint32> out(176 * 2);
		mixer.mix(out.data(), 176);
		// First row worked through: 127 × 255 × 256 × 64 >> 15 = 16192, then 16384 × 16192 >> 15 =
		// 8096. With volume 0 both products are 0, so the last row expects silence whatever its
		// factors.
		const qb_sint32 left = (16384 * ((c.leftFactor * c.volume * c.master * 64) >> 15)) >> 15;
		const qb_sint32 right = (16384 * ((c.rightFactor * c.volume * c.master * 64) >> 15)) >> 15;
		EXPECT_EQ(out[0], left) << "panning " << c.panning << " separation " << c.separation;
		EXPECT_EQ(out[1], right) << "panning " << c.panning << " separation " << c.separation;
	}
}

TEST(ChannelMixer, MutedVoiceAdvancesSilently)
{
	PreparedSample sample(constantValues(1000, 1000), true);
	ScriptedMixer mixer(2, 44100);
	mixer.setBufferSize(176);
	mixer.play();
	for (int ch = 0; ch < 2; ch++)
	{
		mixer.playSample(ch, sample.data(), sample.length(), 0, 0, false, 0, 0, sample.mixerFlags(), false);
		// At three times the mix rate the 1000-frame sample runs out within two 176-frame packets
		// (352 frames, about 1056 source frames). Both voices must advance and stop together, and
		// the muted one must stay muted.
		mixer.setChannelFrequency(ch, 44100 * 3);
		mixer.getChannels()[ch].volume = 255;
	}
	mixer.muteChannel(1, true);
	EXPECT_TRUE(mixer.isChannelMuted(1));
	std::vector<qb_sint32> out(176 * 2);
	for (int packet = 0; packet < 2; packet++)
	{
		mixer.mix(out.data(), 176);
		EXPECT_EQ(mixer.getChannels()[0].position, mixer.getChannels()[1].position);
		EXPECT_EQ(mixer.getChannels()[0].isPlaying(), mixer.getChannels()[1].isPlaying());
	}
	EXPECT_FALSE(mixer.getChannels()[1].isPlaying());
	EXPECT_TRUE(mixer.isChannelMuted(1));
}

TEST(ChannelMixer, PlaySampleCases)
{
	struct Case
	{
		const char* name;
		qb_sint32 start, startFraction;
		bool wrap;
		qb_sint32 loopStart, loopEnd, flags;
		// Expected: -1 for a stop request, 0 for nothing done, 1 started.
		int outcome;
		qb_sint32 position, expectLoopStart, expectLoopEnd, pending, expectFlags;
	};
	const qb_sint32 length = 1000;
	// Outcome -1 leaves only FLAG_PLAYING | FLAG_STOP with position 77, outcome 0 leaves the
	// preset state untouched, and outcome 1 checks the new state. Example: a forward wrap from 650
	// in loop 100..400 gives 100 + (650 − 100) % 300 = 350. Once-then-loop forward plays to the
	// sample end with 400 pending, while backward starts at 1000 − 5 = 995 with 100 pending.
	const Case cases[] = {
		{"equal loop bounds play once", 10, 0, false, 300, 300, 1 | 0x20, 1, 10, 0, length, 0, 0x100},
		{"loop type 3 is ping-pong", 10, 0, false, 100, 400, 3, 1, 10, 100, 400, 0, 0x102},
		{"backwards counts from the end", 10, 0, false, 0, length, 0x80, 1, length - 10, 0, length, 0, 0x180},
		{"no loop past the end stops", length, 0, false, 0, length, 0, -1, 0, 0, 0, 0, 0},
		{"no loop past the end with wrap is ignored", length + 5, 0, true, 0, length, 0, 0, 0, 0, 0, 0, 0},
		{"ping-pong past the end stops", 600, 0, false, 100, 400, 2, -1, 0, 0, 0, 0, 0},
		{"ping-pong past the end with wrap is ignored", 600, 0, true, 100, 400, 2, 0, 0, 0, 0, 0, 0},
		{"forward past the end stops", 600, 0, false, 100, 400, 1, -1, 0, 0, 0, 0, 0},
		{"forward past the end wraps", 650, 0, true, 100, 400, 1, 1, 350, 100, 400, 0, 0x101},
		{"forward at the end with a fraction wraps", 400, 5, true, 100, 400, 1, 1, 100, 100, 400, 0, 0x101},
		{"forward at the end without fraction stays", 400, 0, true, 100, 400, 1, 1, 400, 100, 400, 0, 0x101},
		{"once then loop forward", 5, 0, false, 100, 400, 1 | 0x20, 1, 5, 100, length, 400, 0x2100},
		{"once then loop backward", 5, 0, false, 100, 400, 1 | 0x20 | 0x80, 1, length - 5, 0, 400, 100, 0x2180},
	};
	PreparedSample sample(constantValues(length, 1), false);
	for (const Case& c : cases)
	{
		ScriptedMixer mixer(1, 44100);
		Voice& v = mixer.getChannels()[0];
		// A playing, fading-in voice at position 77 lets each case tell a stop request or an
		// ignored call apart from a fresh start.
		v.flags = Voice::FLAG_PLAYING | Voice::FLAG_FADE_IN;
		v.position = 77;
		mixer.playSample(0, sample.data(), length, c.start, c.startFraction, c.wrap, c.loopStart, c.loopEnd, c.flags, false);
		if (c.outcome == -1)
		{
			EXPECT_EQ(v.flags, Voice::FLAG_PLAYING | Voice::FLAG_STOP) << c.name;
			EXPECT_EQ(v.position, 77) << c.name;
			continue;
		}
		if (c.outcome == 0)
		{
			EXPECT_EQ(v.flags, Voice::FLAG_PLAYING | Voice::FLAG_FADE_IN) << c.name;
			EXPECT_EQ(v.position, 77) << c.name;
			continue;
		}
		EXPECT_EQ(v.flags, (qb_uint32)c.expectFlags) << c.name;
		EXPECT_EQ(v.position, c.position) << c.name;
		EXPECT_EQ(v.loopStart, c.expectLoopStart) << c.name;
		EXPECT_EQ(v.loopEnd, c.expectLoopEnd) << c.name;
		if (c.expectFlags & 0x2000)
		{
			EXPECT_EQ(v.pendingLoopBound, c.pending) << c.name;
		}
		EXPECT_EQ(v.positionFraction, c.startFraction) << c.name;
		EXPECT_EQ(v.sampleData, sample.data()) << c.name;
	}
}

TEST(ChannelMixer, RampedStartsFadeInOrQueue)
{
	PreparedSample a(constantValues(100, 5), false);
	PreparedSample b(constantValues(100, 7), false);
	ScriptedMixer mixer(1, 44100);
	Voice& v = mixer.getChannels()[0];
	v.gainLeft = v.gainRight = 12345;
	// On an idle voice a ramped start fades in from zero gain, overwriting the 12345 gains.
	mixer.playSample(0, a.data(), 100, 0, 0, false, 0, 0, 0, true);
	EXPECT_EQ(v.flags, Voice::FLAG_PLAYING | Voice::FLAG_FADE_IN);
	EXPECT_EQ(v.gainLeft, 0);
	EXPECT_EQ(v.gainRight, 0);

	// On the now playing voice a second ramped start is queued, so the voice keeps sample `a` at
	// position 0 until the mixer takes the new one over.
	mixer.playSample(0, b.data(), 100, 3, 0, false, 0, 0, 0, true);
	EXPECT_EQ(v.flags, Voice::FLAG_PLAYING | Voice::FLAG_QUEUED);
	EXPECT_EQ(v.sampleData, a.data());
	EXPECT_EQ(v.position, 0);
}

TEST(ChannelMixer, StopRequestFadesOrCuts)
{
	PreparedSample sample(constantValues(2000, 20000), true, 0, 2000, 1);
	for (MixerSettings::ResamplerTypes kind : {MixerSettings::ResamplerNearest, MixerSettings::ResamplerNearestRamping})
	{
		ScriptedMixer mixer(1, 44100);
		mixer.setResamplerType(kind);
		mixer.setBufferSize(176);
		mixer.play();
		mixer.playSample(0, sample.data(), sample.length(), 0, 0, false, 0, 2000, sample.mixerFlags(), false);
		mixer.setChannelFrequency(0, 44100);
		Voice& v = mixer.getChannels()[0];
		v.volume = 255;
		std::vector<qb_sint32> out(176 * 2);
		for (int i = 0; i < 2; i++)
		{
			std::fill(out.begin(), out.end(), 0);
			mixer.mix(out.data(), 176);
		}
		// `full` is the last frame of the second packet, taken at full gain. After FLAG_STOP, the
		// next packet must end with the voice stopped and the request cleared for both resamplers.
		const qb_sint32 full = out[2 * 175];
		ASSERT_GT(full, 0);
		v.flags |= Voice::FLAG_STOP;
		std::fill(out.begin(), out.end(), 0);
		mixer.mix(out.data(), 176);
		EXPECT_FALSE(v.isPlaying());
		EXPECT_EQ(v.flags & Voice::FLAG_STOP, 0u);
		if (kind == MixerSettings::ResamplerNearest)
		{
			EXPECT_EQ(out[0], 0) << "a plain mixer cuts at the packet boundary";
			continue;
		}
		// Falls by gain / 176 per frame.
		EXPECT_EQ(out[0], full);
		for (int k = 1; k < 176; k++)
			EXPECT_LE(out[k * 2], out[(k - 1) * 2]);
		// The last of the 176 falling frames must be below 1% of full.
		EXPECT_LT(out[175 * 2], full / 100);
	}
}

TEST(ChannelMixer, CrossFadeStartsNewSampleAtZeroGain)
{
	PreparedSample oldSample(constantValues(5000, 16000), true, 0, 5000, 1);
	PreparedSample newSample(constantValues(5000, -16000), true, 0, 5000, 1);
	ScriptedMixer mixer(1, 44100);
	mixer.setResamplerType(MixerSettings::ResamplerNearestRamping);
	mixer.setBufferSize(176);
	mixer.play();
	mixer.playSample(0, oldSample.data(), 5000, 0, 0, false, 0, 5000, oldSample.mixerFlags(), false);
	mixer.setChannelFrequency(0, 44100);
	Voice& v = mixer.getChannels()[0];
	v.volume = 255;
	v.panning = 0;
	std::vector<qb_sint32> out(176 * 2);
	for (int i = 0; i < 2; i++)
	{
		std::fill(out.begin(), out.end(), 0);
		mixer.mix(out.data(), 176);
	}
	const qb_sint32 full = out[0];
	// The script runs at the next packet, starts the new sample ramped at double the rate, and
	// clears itself so that it runs only once.
	mixer.script = [&](qb_uint32) {
		mixer.playSample(0, newSample.data(), 5000, 0, 0, false, 0, 5000, newSample.mixerFlags(), true);
		mixer.setChannelFrequency(0, 88200);
		mixer.script = nullptr;
	};
	std::fill(out.begin(), out.end(), 0);
	mixer.mix(out.data(), 176);
	// The first frame is the old sample alone, the last the new one alone.
	EXPECT_EQ(out[0], full);
	EXPECT_LT(out[175 * 2], -full * 98 / 100);
	EXPECT_EQ(v.sampleData, newSample.data());
	// The new sample runs at the new pitch, the old faded out at its own.
	EXPECT_EQ(v.position, (176 * v.step) >> 16);
	// Once the cross-fade packet is done, no request flag may remain.
	EXPECT_EQ(v.flags & Voice::FLAG_REQUESTS, 0u);
}

TEST(ChannelMixer, QueuedTakeOverKeepsALaterMute)
{
	PreparedSample a(constantValues(5000, 100), false);
	for (MixerSettings::ResamplerTypes kind : {MixerSettings::ResamplerNearest, MixerSettings::ResamplerNearestRamping})
	{
		ScriptedMixer mixer(1, 44100);
		mixer.setResamplerType(kind);
		mixer.setBufferSize(176);
		mixer.play();
		// The unramped start makes the voice play, and the ramped start after it is queued. The
		// mute set afterwards must survive the queued sample taking over during the mix.
		mixer.playSample(0, a.data(), 5000, 0, 0, false, 0, 0, 0, false);
		mixer.playSample(0, a.data(), 5000, 9, 0, false, 0, 0, 0, true);
		mixer.muteChannel(0, true);
		std::vector<qb_sint32> out(176 * 2);
		mixer.mix(out.data(), 176);
		EXPECT_TRUE(mixer.isChannelMuted(0)) << "kind " << kind;
		EXPECT_TRUE(mixer.getChannels()[0].isPlaying());
	}
}

TEST(ChannelMixer, OnceThenLoopPlaysToTheEndThenLoops)
{
	PreparedSample sample(rampValues(1000, true), true, 200, 300, 1);
	ScriptedMixer mixer(1, 44100);
	mixer.setBufferSize(176);
	mixer.play();
	// With once-then-loop the voice first plays to the sample end, 1000. At 5.5 frames per step,
	// that is 100 frames from 450 (450 + 100 × 5.5 = 1000).
	mixer.playSample(0, sample.data(), 1000, 450, 0, false, 200, 500, sample.mixerFlags() | 0x20, false);
	Voice& v = mixer.getChannels()[0];
	v.step = 65536 * 11 / 2;
	v.reciprocalStep = 0xFFFFFFFFu / (qb_uint32)v.step;
	v.volume = 255;
	std::vector<qb_sint32> out(176 * 2);
	mixer.mix(out.data(), 176);
	// The end came at frame 100: the rest of that packet is silent.
	EXPECT_NE(out[99 * 2 + 1], 0);
	EXPECT_EQ(out[100 * 2 + 1], 0);
	EXPECT_EQ(out[175 * 2 + 1], 0);
	EXPECT_EQ(v.flags & (Voice::FLAG_ONCE_THEN_LOOP | Voice::FLAG_LOOP_MASK), Voice::FLAG_LOOP_FORWARD);
	EXPECT_EQ(v.loopEnd, 500);
	// The loop then becomes forward 200..500 and the position wraps to 200 + (1000 − 200) % 300 =
	// 400.
	EXPECT_EQ(v.position, 400);
	for (int i = 0; i < 4; i++)
		mixer.mix(out.data(), 176);
	EXPECT_GE(v.position, 200);
	EXPECT_LT(v.position, 500);
}

TEST(ChannelMixer, RecordsSnapshotEveryPacket)
{
	PreparedSample sample(rampValues(1000, true), true, 100, 300, 1);
	ScriptedMixer mixer(2, 44100);
	mixer.setBufferSize(176 * 3);
	mixer.play();
	// Once-then-loop gives the voice the sample's end as its loop end while it plays once, yet
	// each record must show 400.
	mixer.playSample(0, sample.data(), 1000, 0, 0, false, 100, 400, sample.mixerFlags() | 0x20, false);
	Voice* v = mixer.getChannels();
	v[0].step = 65536;
	v[0].volume = 0x40;
	v[0].panning = 0x80;
	// Four records back a three-packet buffer. Voice 1's third record is pre-filled to see whether
	// silent packets overwrite it.
	ASSERT_EQ(v[0].recordCount, 4);
	v[1].records[2].sampleLength = 4242;
	std::vector<qb_sint32> out(176 * 3 * 2);
	mixer.mix(out.data(), 176 * 3);
	for (int i = 0; i < 3; i++)
	{
		const ChannelMixer::TMixerChannelRecord& r = v[0].records[i];
		// Step 1.0 moves 176 frames a packet, and volPan packs panning 0x80 above volume 0x40. The
		// unplayed voice records no data, position -1, and volume 0 with panning 0x80.
		EXPECT_EQ(r.position, 176 * i);
		EXPECT_EQ(r.volPan, 0x800040);
		EXPECT_EQ(r.loopEnd, 400) << "the real loop end while playing once";
		EXPECT_EQ(r.sampleData, sample.data());
		EXPECT_EQ(r.step, 65536);
		const ChannelMixer::TMixerChannelRecord& silent = v[1].records[i];
		EXPECT_EQ(silent.sampleData, nullptr);
		EXPECT_EQ(silent.position, -1);
		EXPECT_EQ(silent.volPan, 0x800000);
	}
	EXPECT_EQ(v[1].records[2].sampleLength, 4242) << "records of silent voices keep older fields";
}

TEST(ChannelMixer, BeatPacketsAndIndices)
{
	// A packet is 1/250 of a second: 44100 / 250 = 176 (truncated) and 48000 / 250 = 192, so 10
	// packets are 1920 frames.
	EXPECT_EQ(ChannelMixer::beatPacketsToBufferSize(44100, 1), 176u);
	EXPECT_EQ(ChannelMixer::beatPacketsToBufferSize(48000, 10), 1920u);
	ScriptedMixer mixer(1, 48000);
	EXPECT_EQ(mixer.getBeatPacketSize(), 192u);
	mixer.setBufferSize(2048);
	// The index is the position divided by 192, clamped below at 0 and above at a bound that
	// depends on the buffer size. With 2048 frames, 1727 and 1728 both give 8; with 300 frames,
	// 250 gives 0.
	EXPECT_EQ(mixer.getBeatIndexFromSamplePos(0), 0);
	EXPECT_EQ(mixer.getBeatIndexFromSamplePos(191), 0);
	EXPECT_EQ(mixer.getBeatIndexFromSamplePos(192), 1);
	EXPECT_EQ(mixer.getBeatIndexFromSamplePos(1727), 8);
	EXPECT_EQ(mixer.getBeatIndexFromSamplePos(1728), 8);
	EXPECT_EQ(mixer.getBeatIndexFromSamplePos(100000), 8);
	EXPECT_EQ(mixer.getBeatIndexFromSamplePos(-5), 0);
	mixer.setBufferSize(300);
	EXPECT_EQ(mixer.getBeatIndexFromSamplePos(250), 0);
}

TEST(ChannelMixer, ShortBufferIsServedFromTheMixedAheadPacket)
{
	ScriptedMixer mixer(1, 44100);
	mixer.setBufferSize(50);
	mixer.play();
	std::vector<qb_sint32> out(100);
	// 176-frame packets: the first call mixes one ahead, the next two live
	// on its rest, the fourth takes the last 26 frames and begins a packet.
	const qb_uint32 packets[] = {1, 1, 1, 2};
	for (qb_uint32 expected : packets)
	{
		mixer.mix(out.data(), 50);
		EXPECT_EQ(mixer.packet, expected);
	}
	mixer.resetChannelsWithoutMuting();
	mixer.mix(out.data(), 50);
	EXPECT_EQ(mixer.packet, 3u) << "the rest was dropped";
}

TEST(ChannelMixer, DisabledMixingStillTicks)
{
	PreparedSample sample(constantValues(5000, 100), true);
	ScriptedMixer mixer(1, 44100);
	mixer.setBufferSize(176 * 2);
	mixer.play();
	mixer.playSample(0, sample.data(), 5000, 0, 0, false, 0, 0, sample.mixerFlags(), false);
	mixer.setChannelFrequency(0, 44100);
	// With mixing disabled, packets still advance the count, but the voice does not move and no
	// record is written.
	mixer.setDisableMixing(true);
	std::vector<qb_sint32> out(176 * 4, 0);
	mixer.mix(out.data(), 176 * 2);
	EXPECT_EQ(mixer.packet, 2u);
	EXPECT_EQ(mixer.getChannels()[0].position, 0);
	EXPECT_EQ(mixer.getChannels()[0].records[0].sampleData, nullptr);
}

TEST(ChannelMixer, WithoutResamplerOnlyTicks)
{
	PreparedSample sample(constantValues(5000, 100), true);
	// 25 lies outside the named resampler kinds and must behave like ResamplerNone: ticks, silence
	// and no advance.
	for (MixerSettings::ResamplerTypes kind : {MixerSettings::ResamplerNone, (MixerSettings::ResamplerTypes)25})
	{
		ScriptedMixer mixer(1, 44100);
		mixer.setResamplerType(kind);
		mixer.setBufferSize(176 * 2);
		mixer.play();
		mixer.playSample(0, sample.data(), 5000, 0, 0, false, 0, 0, sample.mixerFlags(), false);
		mixer.setChannelFrequency(0, 44100);
		mixer.getChannels()[0].volume = 255;
		std::vector<qb_sint32> out(176 * 4, 0);
		mixer.mix(out.data(), 176 * 2);
		EXPECT_EQ(mixer.packet, 2u);
		EXPECT_EQ(out[0], 0);
		EXPECT_EQ(mixer.getChannels()[0].position, 0);
	}
}

TEST(ChannelMixer, StepIsClampedAndFormedIn64Bits)
{
	ScriptedMixer mixer(1, 44100);
	Voice& v = mixer.getChannels()[0];
	// (44100 * (0x7FFFFFFF / 44100)) >> 15 falls just short of 1.0.
	mixer.setChannelFrequency(0, 44100);
	EXPECT_EQ(v.step, 65534);
	EXPECT_EQ(v.reciprocalStep, 0xFFFFFFFFu / 65534);
	mixer.setChannelFrequency(0, 0x7FFFFFFF);
	// The reciprocal check and the 384 × 128 position below show MAX_STEP as 1 << 23, which is 128
	// source frames per output frame.
	EXPECT_EQ(v.step, ChannelMixer::MAX_STEP);
	EXPECT_EQ(v.reciprocalStep, 0xFFFFFFFFu / (1u << 23));
	// A negative frequency gives step 0 and a reciprocal of 0.
	mixer.setChannelFrequency(0, -44100);
	EXPECT_EQ(v.step, 0);
	EXPECT_EQ(v.reciprocalStep, 0u);

	// The largest step over a whole packet at the highest rate moves 128
	// source frames per output frame without overflowing.
	ScriptedMixer fast(1, 96000);
	fast.setBufferSize(384);
	fast.play();
	PreparedSample sample(constantValues(60000, 1000), true, 0, 60000, 1);
	fast.playSample(0, sample.data(), 60000, 0, 0, false, 0, 60000, sample.mixerFlags(), false);
	fast.setChannelFrequency(0, 0x7FFFFFFF);
	fast.getChannels()[0].volume = 255;
	std::vector<qb_sint32> out(384 * 2);
	fast.mix(out.data(), 384);
	// 384 × 128 = 49152 stays inside the 60000-frame loop, so the position shows the full travel.
	// The constant sample makes the first and last right values equal.
	EXPECT_EQ(fast.getChannels()[0].position, 384 * 128);
	EXPECT_EQ(out[383 * 2 + 1], out[1]);
}

TEST(ChannelMixer, SettingsAreClamped)
{
	// Rate 0 is raised to 8000 Hz, giving 32-frame packets. 1000000 is lowered to 96000, master
	// volume is held to 0..256, and separation is held to at most 256.
	ScriptedMixer mixer(1, 0);
	EXPECT_EQ(mixer.getMixFrequency(), 8000);
	EXPECT_EQ(mixer.getBeatPacketSize(), 32u);
	mixer.setFrequency(1000000);
	EXPECT_EQ(mixer.getMixFrequency(), 96000);
	mixer.setMasterVolume(1000);
	EXPECT_EQ(mixer.getMasterVolume(), 256);
	mixer.setMasterVolume(-3);
	EXPECT_EQ(mixer.getMasterVolume(), 0);
	mixer.setPanningSeparation(300);
	EXPECT_EQ(mixer.getPanningSeparation(), 256);
}

TEST(ChannelMixer, RateChangeKeepsTheSampleCounterIn64Bits)
{
	ScriptedMixer mixer(1, 44100);
	std::vector<qb_sint32> out(2);
	// Three counts of 0x7FFFFFFF exceed 32 bits, so the counter must be 64-bit. Halving the rate
	// halves the counter and gives 88-frame packets (22050 / 250 truncated).
	for (int i = 0; i < 3; i++)
		mixer.mix(out.data(), 0x7FFFFFFF);
	EXPECT_EQ(mixer.getSampleCounter(), 3LL * 0x7FFFFFFF);
	EXPECT_EQ(mixer.adjustFrequency(22050), 0);
	EXPECT_EQ(mixer.getSampleCounter(), 3LL * 0x7FFFFFFF / 2);
	EXPECT_EQ(mixer.getBeatPacketSize(), 88u);
}

TEST(ChannelMixer, ShrinkingTheVoicesKeepsActiveVoicesWithinTheArrays)
{
	ScriptedMixer mixer(32, 44100);
	// 32 voices are activated before the allocation shrinks to 4. The test has no check after mix
	// and passes if mixing 1000 frames runs to the end.
	mixer.setActiveChannels(32);
	mixer.setNumChannels(4);
	mixer.setBufferSize(1000);
	EXPECT_EQ(mixer.getNumAllocatedChannels(), 4u);
	mixer.play();
	std::vector<qb_sint32> out(2000);
	mixer.mix(out.data(), 1000);
}

TEST(ChannelMixer, ResetKeepsExactlyTheMuteBits)
{
	ScriptedMixer mixer(3, 44100);
	PreparedSample sample(constantValues(100, 1), false);
	for (int ch = 0; ch < 3; ch++)
		mixer.playSample(ch, sample.data(), 100, 0, 0, false, 0, 0, 0, false);
	mixer.muteChannel(1, true);
	// The plain reset clears every flag except FLAG_MUTED and zeroes the active count, and the
	// full reset also clears the mute.
	mixer.resetChannelsWithoutMuting();
	EXPECT_EQ(mixer.getChannels()[0].flags, 0u);
	EXPECT_EQ(mixer.getChannels()[1].flags, Voice::FLAG_MUTED);
	EXPECT_EQ(mixer.getNumActiveChannels(), 0);
	mixer.resetChannelsFull();
	EXPECT_EQ(mixer.getChannels()[1].flags, 0u);
}

TEST(ChannelMixer, RateChangeDropsTheMixedAheadRest)
{
	ScriptedMixer mixer(1, 44100);
	mixer.setBufferSize(100);
	mixer.play();
	std::vector<qb_sint32> out(200);
	mixer.mix(out.data(), 100);
	// 76 frames of a 176-frame packet are left; a 32-frame packet cannot
	// hold them.
	mixer.setFrequency(8000);
	mixer.mix(out.data(), 100);
	// With the rest dropped, the second call needs ceil(100 / 32) = 4 new packets: 1 + 4 = 5.
	EXPECT_EQ(mixer.packet, 5u);
}

TEST(ChannelMixer, LoopWithoutLengthStopsTheVoice)
{
	PreparedSample sample(constantValues(100, 1000), true);
	for (MixerSettings::ResamplerTypes kind : {MixerSettings::ResamplerNearest, MixerSettings::ResamplerLinearRamping})
	{
		for (qb_sint32 loopType : {1, 2})
		{
			ScriptedMixer mixer(1, 44100);
			mixer.setResamplerType(kind);
			mixer.setBufferSize(176);
			mixer.play();
			mixer.playSample(0, sample.data(), 100, 0, 0, false, 0, 0, sample.mixerFlags(), false);
			Voice& v = mixer.getChannels()[0];
			v.step = 65536 * 3;
			v.reciprocalStep = 0xFFFFFFFFu / (qb_uint32)v.step;
			// The replayer may write loop bounds directly.
			v.flags |= (qb_uint32)loopType;
			// Equal loop bounds of 10 give a loop with no length. At step 3 the voice passes 10
			// within four frames and must stop, for both loop types and both resamplers.
			v.loopStart = v.loopEnd = 10;
			std::vector<qb_sint32> out(176 * 2);
			mixer.mix(out.data(), 176);
			EXPECT_FALSE(v.isPlaying()) << "kind " << kind << " loop " << loopType;
		}
	}
}

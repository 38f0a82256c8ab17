// The audio thread must never allocate: this program's operator new counts
// the allocations made while a test watches.
#include "allocation/AllocationWatch.h"
#include "quibbplay/audio/AudioDriver_NULL.h"
#include "quibbplay/audio/MasterMixer.h"
#include "support/audio/MixerTestSupport.h"
#include "quibbplay/replayer/PlayerSTD.h"
#include "support/formats/SongBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// For each of the four resampler kinds, a fresh null driver, master and eight-channel scripted
// mixer run one warm-up packet, then 200 watched packets that must count zero allocations.
TEST(MixAllocation, MixingAllocatesNothing)
{
	// a is 16-bit with a forward loop of 2000 values from 500; b is 8-bit with a ping-pong loop of
	// 300 from 100, so both widths and both loop kinds reach the mixer.
	PreparedSample a(rampValues(3000, true, 11), true, 500, 2000, 1);
	PreparedSample b(rampValues(700, false, 3), false, 100, 300, 2);
	for (MixerSettings::ResamplerTypes kind : {MixerSettings::ResamplerNearest, MixerSettings::ResamplerNearestRamping,
			 MixerSettings::ResamplerLinear, MixerSettings::ResamplerLinearRamping})
	{
		AudioDriver_NULL driver;
		MasterMixer master(44100, 1000, 1, &driver);
		ScriptedMixer mixer(8, 44100);
		mixer.setResamplerType(kind);
		mixer.setBufferSize(1000);
		mixer.play();
		// Voices start, cross-fade and stop on the audio thread.
		mixer.script = [&](qb_uint32 packet) {
			// Packet 5, say, plays a on channel 5 at frequency 20500, and since 5 % 5 == 0 it
			// flags channel 0 to stop; the trailing playSample argument is true on every third
			// packet.
			const PreparedSample& s = packet % 2 ? a : b;
			qb_sint32 ch = (qb_sint32)(packet % 8);
			mixer.playSample(ch, s.data(), s.length(), 0, 0, false, s.loopStart(), s.loopEnd(), s.mixerFlags(), packet % 3 == 0);
			mixer.setChannelFrequency(ch, 20000 + (qb_sint32)packet * 100);
			mixer.getChannels()[ch].volume = 200;
			if (packet % 5 == 0)
				mixer.getChannels()[(ch + 3) % 8].flags |= ChannelMixer::TMixerChannel::FLAG_STOP;
		};
		master.addDevice(&mixer);
		ASSERT_EQ(master.start(), 0);
		// Reserved before the watch, so growth of indices within this capacity during the watched
		// packets needs no new allocation.
		mixer.indices.reserve(100000);
		// One packet runs outside the watch, so anything the first mix sets up is not counted.
		driver.advance();
		{
			AllocationWatch watch;
			for (int i = 0; i < 200; i++)
				driver.advance();
			EXPECT_EQ(watch.count(), 0u) << "kind " << kind;
		}
	}
}

namespace
{
	// Plays a live note on every fifth tick, as the editing core's listener
	// does with queued key presses.
	class LiveNotes : public PlayerSTD::StatusEventListener
	{
	public:
		explicit LiveNotes(qb_sint32 instrument) : instrument(instrument), ticks(0) {}
		// ticks counts every tick; ticks 5, 10, 15 ... play the note 40 + ticks % 30 on channel 3,
		// e.g. 45 at tick 5 and 40 at tick 30.
		void playerTickStarted(PlayerSTD& player, XModule& module) override
		{
			if (++ticks % 5 == 0)
				player.playNote(3, (qb_ubyte)(40 + ticks % 30), instrument);
		}
		qb_sint32 instrument;
		qb_uint32 ticks;
	};
}

TEST(MixAllocation, ReplayingAllocatesNothing)
{
	SongBuilder song(4);
	SongBuilder::SampleSpec sample = SongBuilder::loopedSquare();
	sample.fadeout = 300;
	sample.vibratoDepth = 20;
	sample.vibratoRate = 9;
	// Fadeout, vibrato and an envelope that is on, sustained and looped give the player instrument
	// state to update on its ticks.
	sample.volumeEnvelope = song.addEnvelope(XModule::EnvelopeVolume, {{0, 256}, {8, 100}, {20, 200}},
		TEnvelope::TYPE_ON | TEnvelope::TYPE_SUSTAIN | TEnvelope::TYPE_LOOP, 1, 0, 2);
	const qb_ubyte instrument = (qb_ubyte)song.addInstrument(sample);
	song.addPattern(16);
	song.addPattern(8);
	// Orders 0, 1, 0 play pattern 0 twice with pattern 1 between.
	song.setOrders({0, 1, 0});
	for (qb_sint32 row = 0; row < 16; row += 2)
	{
		song.note(0, row, row % 3, (qb_ubyte)(37 + row), instrument);
		song.note(0, row + 1, row % 3, XModule::NOTE_OFF);
	}
	song.effect(0, 3, 1, 1, EffectNoteDelay, 2);
	song.note(0, 3, 1, 50, instrument);
	// Row 4 sets the loop start and row 6 repeats back to it twice.
	song.effect(0, 4, 0, 1, EffectPatternLoop, 0);
	song.effect(0, 6, 0, 1, EffectPatternLoop, 2);
	song.effect(0, 9, 2, 1, EffectSampleOffset, 3);
	song.effect(1, 7, 0, 1, EffectPatternBreak, 0x04);
	song.note(1, 2, 2, XModule::NOTE_CUT);
	// Every effect but those that change the song's flow or its clock, in
	// the first column.
	const std::vector<qb_ubyte> flow = {EffectPositionJump, EffectPatternBreak, EffectSetSpeedOrTempo, EffectSetTempo, EffectSetSpeed,
		EffectPositionJumpWithRow, EffectPatternLoop, EffectNoteDelay, EffectPatternDelay, EffectSetTempoScale};
	qb_uint32 slot = 0;
	// Each remaining effect takes the next slot with parameter 0x23: slots 0..63 fill pattern 0's
	// 16 rows by 4 columns, later ones pattern 1, e.g. slot 65 goes to pattern 1, row 0, column 1.
	for (qb_ubyte code = EffectPortamentoUp; code <= EffectGlobalVolumeSlideFine; code++)
	{
		if (std::find(flow.begin(), flow.end(), code) != flow.end())
			continue;
		const qb_sint32 pattern = slot < 64 ? 0 : 1;
		const qb_uint32 place = slot < 64 ? slot : slot - 64;
		song.effect(pattern, (qb_sint32)(place / 4), (qb_sint32)(place % 4), 0, code, 0x23);
		slot++;
	}
	for (MixerSettings::ResamplerTypes kind : {MixerSettings::ResamplerNearest, MixerSettings::ResamplerNearestRamping,
			 MixerSettings::ResamplerLinear, MixerSettings::ResamplerLinearRamping})
	{
		AudioDriver_NULL driver;
		MasterMixer master(44100, 1000, 1, &driver);
		LiveNotes listener(instrument);
		PlayerSTD player(44100, &listener);
		player.setResamplerType(kind);
		player.setBufferSize(1000);
		ASSERT_EQ(player.startPlaying(&song.module(), true), 0);
		master.addDevice(&player);
		ASSERT_EQ(master.start(), 0);
		driver.advance();
		{
			AllocationWatch watch;
			for (int i = 0; i < 300; i++)
				driver.advance();
			EXPECT_EQ(watch.count(), 0u) << "kind " << kind;
		}
		// More than 300 ticks shows the player and its live notes ran through the watched packets.
		EXPECT_GT(listener.ticks, 300u);
	}
}

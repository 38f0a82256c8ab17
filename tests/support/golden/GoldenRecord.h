// A render of a song by the replayer and the channel mixer alone, reduced
// to what pins our output: a hash of the 32-bit mix and, after every tick,
// the voices the replayer leaves behind (frequency step, volume, panning
// and position of each playing voice). The integer mixer is deterministic,
// so any change to what either of them does shows here.
#ifndef QUIBBTEST_GOLDENRECORD_H
#define QUIBBTEST_GOLDENRECORD_H

#include "quibbplay/mixer/MixerSettings.h"
#include "quibbplay/replayer/PlayModeSettings.h"

#include <cstdint>
#include <string>
#include <vector>

class GoldenRecord
{
public:
	static constexpr uint32_t RATE = 48000;
	// A song that has not ended by then is cut there.
	static constexpr uint32_t MAX_TICKS = 20000;

	struct Voice
	{
		int32_t channel;
		int32_t step;
		int32_t volume;
		int32_t panning;
		int32_t position;
		bool operator==(const Voice& other) const;
	};

	struct Tick
	{
		int32_t order;
		int32_t row;
		std::vector<Voice> voices;
		bool operator==(const Tick& other) const;
	};

	struct Render
	{
		bool loaded = false;
		uint64_t frames = 0;
		uint64_t audioHash = 0;
		uint64_t voiceHash = 0;
		std::vector<Tick> ticks;
	};

	// From the song's first order to its end, in buffers of bufferFrames
	// (0: one beat packet) at rate.
	static Render render(const std::vector<uint8_t>& bytes, PlayModeSettings::PlayModes mode, MixerSettings::ResamplerTypes kind,
		uint32_t rate = RATE, uint32_t bufferFrames = 0);

	// One line per tick: "order row" and per voice
	// "channel:step,volume,panning,position".
	static std::string format(const Tick& tick);
	// False for a line that format did not write.
	static bool parse(const std::string& line, Tick& tick);
	static std::string format(const Voice& voice);

	// 64-bit FNV-1a, fed 32-bit values.
	static uint64_t hash(uint64_t state, int32_t value);
	static constexpr uint64_t HASH_START = 14695981039346656037ull;
};

#endif

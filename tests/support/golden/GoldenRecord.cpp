/*
 * Plays a module through PlayerSTD and reduces the run to hashes and per-tick voice records, and
 * converts those records to and from text lines. render loads the bytes and attaches a Recorder as
 * the player's status listener. It then mixes buffers until the song halts or MAX_TICKS ticks are
 * recorded. The Recorder appends to the same Render that render returns, so the ticks and
 * voiceHash fill in as a side effect of mix.
 */
#include "GoldenRecord.h"

#include "support/formats/ReaderTestSupport.h"
#include "quibbplay/replayer/PlayerSTD.h"

#include <cstdio>
#include <sstream>

namespace
{
	// Records the voices after every tick and hashes the mix packet by packet.
	class Recorder : public PlayerSTD::StatusEventListener
	{
	public:
		explicit Recorder(GoldenRecord::Render& out) : out(out) {}

		void playerTickEnded(PlayerSTD& player, XModule& module) override
		{
			GoldenRecord::Tick tick;
			qb_sint32 order, row, tickInRow;
			player.getLivePosition(order, row, tickInRow);
			tick.order = order;
			tick.row = row;
			// The position goes into the hash before the voices, so the same voices at another
			// order or row hash differently.
			out.voiceHash = GoldenRecord::hash(GoldenRecord::hash(out.voiceHash, order), row);
			const ChannelMixer::TMixerChannel* voices = player.getChannels();
			for (qb_uint32 c = 0; c < player.getNumChannels(); c++)
			{
				if (!voices[c].isPlaying())
					continue;
				const GoldenRecord::Voice voice = {(int32_t)c, voices[c].step, voices[c].volume, voices[c].panning, voices[c].position};
				for (int32_t value : {voice.channel, voice.step, voice.volume, voice.panning, voice.position})
					out.voiceHash = GoldenRecord::hash(out.voiceHash, value);
				tick.voices.push_back(voice);
			}
			// -1 ends each tick's values, so the same values split differently across ticks give
			// different hashes.
			out.voiceHash = GoldenRecord::hash(out.voiceHash, -1);
			out.ticks.push_back(tick);
		}

	private:
		GoldenRecord::Render& out;
	};
}

bool GoldenRecord::Voice::operator==(const Voice& other) const
{
	return channel == other.channel && step == other.step && volume == other.volume && panning == other.panning &&
		position == other.position;
}

bool GoldenRecord::Tick::operator==(const Tick& other) const
{
	return order == other.order && row == other.row && voices == other.voices;
}

uint64_t GoldenRecord::hash(uint64_t state, int32_t value)
{
	const uint64_t PRIME = 1099511628211ull;
	// Feeds the four bytes from lowest to highest. For example, 0x01020304 is fed as 04, 03, 02,
	// 01, each XORed in and then multiplied by the FNV prime.
	for (int shift = 0; shift < 32; shift += 8)
		state = (state ^ (((uint32_t)value >> shift) & 0xFF)) * PRIME;
	return state;
}

GoldenRecord::Render GoldenRecord::render(const std::vector<uint8_t>& bytes, PlayModeSettings::PlayModes mode, MixerSettings::ResamplerTypes kind,
	uint32_t rate, uint32_t bufferFrames)
{
	Render out;
	out.audioHash = out.voiceHash = HASH_START;
	XModule module;
	if (loadBytes(module, bytes) != MODULE_LOAD_OK)
		return out;
	out.loaded = true;

	Recorder recorder(out);
	// 0 picks rate / 250, which is 192 frames at 48000.
	const qb_uint32 frames = bufferFrames ? bufferFrames : rate / 250;
	PlayerSTD player(rate, &recorder);
	player.setBufferSize(frames);
	player.setResamplerType(kind);
	player.setPlayMode(mode);
	if (player.startPlaying(&module) != 0)
		return out;
	std::vector<qb_sint32> buffer(frames * 2);
	// The tick count is checked only between buffers, so the ticks recorded can pass MAX_TICKS by
	// up to one buffer's worth.
	while (!player.hasSongHalted() && out.ticks.size() < MAX_TICKS)
	{
		// Clears the buffer so that each mix starts from zeros, whatever is left from the previous
		// buffer.
		std::fill(buffer.begin(), buffer.end(), 0);
		player.mix(buffer.data(), frames);
		for (qb_sint32 value : buffer)
			out.audioHash = hash(out.audioHash, value);
		out.frames += frames;
	}
	player.stopPlaying();
	return out;
}

std::string GoldenRecord::format(const Voice& voice)
{
	char text[80];
	std::snprintf(text, sizeof(text), "%d:%d,%d,%d,%d", voice.channel, voice.step, voice.volume, voice.panning, voice.position);
	return text;
}

std::string GoldenRecord::format(const Tick& tick)
{
	std::string line = std::to_string(tick.order) + " " + std::to_string(tick.row);
	for (const Voice& voice : tick.voices)
		line += " " + format(voice);
	return line;
}

bool GoldenRecord::parse(const std::string& line, Tick& tick)
{
	std::istringstream in(line);
	// Resets the tick first so that no voices remain from an earlier call. A word that does not
	// yield all five numbers fails the whole line.
	tick = Tick();
	if (!(in >> tick.order >> tick.row))
		return false;
	std::string word;
	while (in >> word)
	{
		Voice voice;
		if (std::sscanf(word.c_str(), "%d:%d,%d,%d,%d", &voice.channel, &voice.step, &voice.volume, &voice.panning, &voice.position) != 5)
			return false;
		tick.voices.push_back(voice);
	}
	return true;
}

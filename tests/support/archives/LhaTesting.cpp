/*
 * Runs CLhaArchive over bytes held in memory, through MemoryStreamer, with caller-chosen member
 * and total limits. It also makes deterministic members: a MOD whose size is set by its sample
 * length, and text drawn from a fixed word list.
 */
#include "LhaTesting.h"

#include "MemoryStreamer.h"
#include "support/formats/ModBuilder.h"

#include <string>

LhaExtraction extractLha(const std::vector<uint8_t>& archive, const CLhaArchive::IDNotifier* notifier,
	uint32_t memberLimit, uint64_t totalLimit)
{
	// The streamer keeps a reference to `archive`, which outlives lha inside this function.
	MemoryStreamer streamer(archive);
	CLhaArchive lha(streamer, (qb_uint32)archive.size(), notifier, memberLimit, totalLimit);
	LhaExtraction result;
	result.isArchive = lha.IsArchive();
	result.extracted = lha.ExtractFile();
	if (lha.getOutput())
		result.output.assign(lha.getOutput(), lha.getOutput() + lha.getOutputSize());
	return result;
}

std::vector<uint8_t> lhaTestModule(size_t size)
{
	ModBuilder mod;
	mod.title = "packed song";
	mod.addPattern().cell(0, 0, 428, 1, 0, 0).cell(16, 1, 320, 1, 0xC, 0x20);
	// Sizes above 2200 give a sample of size − 2108 bytes, so the file lands near `size`. Smaller
	// sizes fall back to 92 bytes. Example: 3000 gives 892 bytes, passed as 446.
	const size_t sampleBytes = size > 2200 ? size - 2108 : 92;
	mod.samples[0] = modSample("ramp", (uint16_t)(sampleBytes / 2));
	return mod.build();
}

// Words picked by a fixed pseudo-random sequence, so the text both repeats
// (matches) and varies (a spread of literals).
std::vector<uint8_t> lhaTestText(size_t size)
{
	static const char* const WORDS[] = {"pattern", "sample", "note", "the", "of", "volume", "envelope", "tracker",
		"order", "row", "channel", "a", "loop", "instrument", "Effect", "9xx", "portamento", "and", "to", "0123"};
	std::string text;
	uint32_t seed = 12345;
	for (int word = 1; text.size() < size; word++)
	{
		// A linear congruential step with 32-bit wraparound, so a fixed seed gives the same text
		// on every run.
		seed = seed * 1103515245 + 12345;
		text += WORDS[(seed >> 16) % (sizeof(WORDS) / sizeof(WORDS[0]))];
		// Every eleventh word ends with a full stop and a newline.
		text += word % 11 == 0 ? ".\n" : " ";
	}
	// Words are added until the text reaches `size`, and the result is then cut to exactly that
	// length.
	return std::vector<uint8_t>(text.begin(), text.begin() + size);
}

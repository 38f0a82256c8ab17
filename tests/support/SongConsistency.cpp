/*
 * Checks a loaded XModule against the limits of the model and returns the first problem found as
 * text, or an empty string when there is none. problems checks the header counts and the order
 * list first, because the helpers below index the pattern, sample and instrument tables by those
 * counts. It then runs the pattern, sample and instrument checks in that order, and checks the
 * message last; each later step runs only while no problem has been found.
 */
#include "SongConsistency.h"

#include "SampleBlock.h"

#include <cstring>

namespace
{
	std::string patternProblems(const XModule& module, qb_uint32 index)
	{
		const TXMPattern& pattern = module.patterns[index];
		std::string name = "pattern " + std::to_string(index);
		// The row, channel and effect-column limits are checked before the cell loop, which walks
		// every row and channel that the pattern claims.
		if (!pattern.data)
			return name + " has no cells";
		if (pattern.rows < 1 || pattern.rows > XModule::MAX_ROWS)
			return name + " has " + std::to_string(pattern.rows) + " rows";
		if (pattern.channels < 1 || pattern.channels > XModule::MAX_CHANNELS)
			return name + " has " + std::to_string(pattern.channels) + " channels";
		if (pattern.effectColumns < 1 || pattern.effectColumns > 4)
			return name + " has " + std::to_string(pattern.effectColumns) + " effect columns";
		for (qb_uint32 row = 0; row < pattern.rows; row++)
		{
			for (qb_uint32 channel = 0; channel < pattern.channels; channel++)
			{
				// The first byte of each cell is reported as the note, and any value above
				// NOTE_FADE is rejected.
				if (pattern.cell(row, channel)[0] > XModule::NOTE_FADE)
					return name + " holds note " + std::to_string(pattern.cell(row, channel)[0]);
			}
		}
		return "";
	}

	std::string sampleProblems(const XModule& module, qb_uint32 index)
	{
		const TXMSample& sample = module.samples[index];
		std::string name = "sample " + std::to_string(index);
		// A zero-length sample is consistent only without a block, so length 0 with a block is
		// reported.
		if (sample.length == 0)
			return sample.data ? name + " is empty but has a block" : "";
		if (!sample.data)
			return name + " has no block";
		// The required byte count is computed in 64 bits so that doubling for 16-bit samples
		// cannot overflow; for example, 1000 values of 16 bits need a block of at least 2000
		// bytes.
		qb_uint64 bytes = (qb_uint64)sample.length * (sample.is16Bit() ? 2 : 1);
		if (SampleBlock::length(sample.data) < bytes)
			return name + " is longer than its block";
		// The sum is widened so it cannot wrap around; for example, length 100 with loop start 90
		// and loop length 20 gives 110, which is reported.
		if ((qb_uint64)sample.loopStart + sample.loopLength > sample.length)
			return name + " loops past its end";
		// An envelope index equal to the list's count passes, and only a larger one is reported.
		if (sample.volumeEnvelope > module.envelopeCount[XModule::EnvelopeVolume]
			|| sample.panningEnvelope > module.envelopeCount[XModule::EnvelopePanning])
			return name + " names a missing envelope";
		return "";
	}

	std::string instrumentProblems(const XModule& module, qb_uint32 index)
	{
		const TModuleInstrument& instrument = module.instruments[index];
		for (qb_sword entry : instrument.sampleMap)
		{
			// A map entry of -1 is accepted; any other entry must be a sample index below
			// MAX_SAMPLES.
			if (entry < -1 || entry >= (qb_sint32)XModule::MAX_SAMPLES)
				return "instrument " + std::to_string(index) + " maps to sample " + std::to_string(entry);
		}
		return "";
	}
}

std::string SongConsistency::problems(const XModule& module)
{
	const TModuleHeader& header = module.header;
	// The order, pattern and channel counts must be at least 1, while the instrument and sample
	// counts below may be zero.
	if (header.orderCount < 1 || header.orderCount > XModule::MAX_ORDERS)
		return "order count " + std::to_string(header.orderCount);
	if (header.patternCount < 1 || header.patternCount > XModule::MAX_PATTERNS)
		return "pattern count " + std::to_string(header.patternCount);
	if (header.channelCount < 1 || header.channelCount > XModule::MAX_CHANNELS)
		return "channel count " + std::to_string(header.channelCount);
	if (header.instrumentCount > XModule::MAX_INSTRUMENTS || header.sampleCount > XModule::MAX_SAMPLES)
		return "instrument or sample count beyond the tables";
	for (qb_uint32 i = 0; i < header.orderCount; i++)
	{
		// The loop is bounded by orderCount, which has already been held to MAX_ORDERS; each order
		// must name a pattern below patternCount.
		if (header.orders[i] >= header.patternCount)
			return "order " + std::to_string(i) + " names a missing pattern";
	}
	// The counts stored in the header must equal the module's own envelope list counts.
	if (header.volumeEnvelopeCount != module.envelopeCount[XModule::EnvelopeVolume]
		|| header.panningEnvelopeCount != module.envelopeCount[XModule::EnvelopePanning])
		return "envelope counts differ from the lists";

	std::string problem;
	// All three loops share problem, so each one stops at the first message and the later loops do
	// not start.
	for (qb_uint32 i = 0; i < header.patternCount && problem.empty(); i++)
		problem = patternProblems(module, i);
	for (qb_uint32 i = 0; i < header.sampleCount && problem.empty(); i++)
		problem = sampleProblems(module, i);
	for (qb_uint32 i = 0; i < header.instrumentCount && problem.empty(); i++)
		problem = instrumentProblems(module, i);
	// A null message passes, but a non-null message must have a zero byte within its first
	// messageSize bytes.
	if (problem.empty() && module.message && !std::memchr(module.message, 0, module.messageSize))
		problem = "the message is not terminated";
	return problem;
}

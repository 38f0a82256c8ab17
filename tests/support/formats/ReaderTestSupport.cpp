/*
 * Checks that a loaded song is consistent in itself, and that any bytes load either to such a song
 * or to a refusal of the file. songKeepsInvariants gathers every broken rule into one failure
 * message instead of stopping at the first, so one bad fixture reports all of its problems at
 * once. loadsCleanly loads through the registry and runs that check only after a successful load.
 * expectFieldChangeResults patches one field per case and asks for both the named result and a
 * clean load.
 */
#include "ReaderTestSupport.h"

#include "quibbplay/model/SampleBlock.h"
#include "ByteWriter.h"

#include <cstring>
#include <sstream>

::testing::AssertionResult songKeepsInvariants(const XModule& module)
{
	// Each problem appends text ending in "; ", so an empty stream at the end means the song
	// passed.
	std::ostringstream problems;
	const TModuleHeader& header = module.header;
	if (header.orderCount < 1 || header.orderCount > 256)
		problems << "orderCount " << header.orderCount << "; ";
	if (header.patternCount > 256 || header.instrumentCount > 256 || header.sampleCount > 4096)
		problems << "table counts; ";
	if (header.channelCount < 1 || header.channelCount > 32)
		problems << "channelCount " << header.channelCount << "; ";
	// The extra bound of 256 keeps the scan inside the orders table even when orderCount was
	// already reported as too large; the loops below cap their counts the same way.
	for (qb_uint32 i = 0; i < header.orderCount && i < 256; i++)
	{
		if (header.orders[i] >= header.patternCount)
			problems << "order " << i << " names a missing pattern; ";
	}
	for (qb_uint32 p = 0; p < header.patternCount && p < 256; p++)
	{
		const TXMPattern& pattern = module.patterns[p];
		if (pattern.rows < 1 || pattern.rows > 256 || !pattern.data || pattern.channels < 1 || pattern.channels > 32
			|| pattern.effectColumns < 1 || pattern.effectColumns > 4)
		{
			problems << "pattern " << p << " shape; ";
			// A pattern with a bad shape skips the cell scan, because cellAt over null data or
			// wrong dimensions would read outside the block.
			continue;
		}
		for (qb_uint32 row = 0; row < pattern.rows; row++)
		{
			for (qb_uint32 channel = 0; channel < pattern.channels; channel++)
			{
				if (pattern.cellAt(row, channel).note() > XModule::NOTE_FADE)
					problems << "pattern " << p << " note; ";
			}
		}
	}
	for (qb_uint32 i = 0; i < header.instrumentCount && i < 256; i++)
	{
		const TModuleInstrument& instrument = module.instruments[i];
		for (qb_sword entry : instrument.sampleMap)
		{
			if (entry < -1 || entry >= 4096)
				problems << "instrument " << i << " sample map; ";
		}
		// An envelope number may equal the list's count but not exceed it: with 3 volume
		// envelopes, 3 passes and 4 is reported.
		if (instrument.volumeEnvelope > module.envelopeCount[XModule::EnvelopeVolume]
			|| instrument.panningEnvelope > module.envelopeCount[XModule::EnvelopePanning]
			|| instrument.pitchEnvelope > module.envelopeCount[XModule::EnvelopePitch])
			problems << "instrument " << i << " envelope number; ";
	}
	for (qb_uint32 s = 0; s < header.sampleCount && s < 4096; s++)
	{
		const TXMSample& sample = module.samples[s];
		// The loop end is tested as loopLength > length - loopStart so the sum cannot overflow,
		// and the subtraction runs only once loopStart <= length holds. For example, length 100,
		// start 90 and loop length 20 gives 20 > 10, which is reported.
		if (sample.loopStart > sample.length || sample.loopLength > sample.length - sample.loopStart)
			problems << "sample " << s << " loop; ";
		// Sixteen-bit samples need two bytes a value, so 1000 values need a block of at least 2000
		// bytes.
		const qb_uint32 bytes = sample.length * (sample.is16Bit() ? 2 : 1);
		if (sample.data && SampleBlock::length(sample.data) < bytes)
			problems << "sample " << s << " data shorter than its length; ";
		if (!sample.data && sample.length > 0)
			problems << "sample " << s << " length without data; ";
		if (sample.data && sample.length == 0)
			problems << "sample " << s << " keeps a block without values; ";
		if (sample.volumeEnvelope > module.envelopeCount[XModule::EnvelopeVolume]
			|| sample.panningEnvelope > module.envelopeCount[XModule::EnvelopePanning]
			|| sample.frequencyEnvelope > module.envelopeCount[XModule::EnvelopeFrequency]
			|| sample.vibratoEnvelope > module.envelopeCount[XModule::EnvelopeVibrato])
			problems << "sample " << s << " envelope number; ";
	}
	if (header.volumeEnvelopeCount != module.envelopeCount[XModule::EnvelopeVolume]
		|| header.panningEnvelopeCount != module.envelopeCount[XModule::EnvelopePanning]
		|| header.frequencyEnvelopeCount != module.envelopeCount[XModule::EnvelopeFrequency]
		|| header.vibratoEnvelopeCount != module.envelopeCount[XModule::EnvelopeVibrato])
		problems << "envelope counts differ from the lists; ";
	// The message must hold a zero somewhere within its messageSize bytes.
	if (module.message && !std::memchr(module.message, 0, module.messageSize))
		problems << "message without its terminating NUL; ";
	const std::string text = problems.str();
	if (text.empty())
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << text;
}

::testing::AssertionResult loadsCleanly(const std::vector<uint8_t>& bytes)
{
	XModule module;
	const qb_sint32 result = loadBytes(module, bytes);
	if (result == MODULE_LOAD_OK)
		return songKeepsInvariants(module);
	// Both refusals of the file count as clean; only any other result code fails.
	if (result == MODULE_LOAD_MALFORMED || result == MODULE_LOAD_UNKNOWN_FORMAT)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "load result " << result;
}

void expectFieldChangeResults(const std::vector<uint8_t>& bytes, const std::vector<FieldChange>& cases, bool bigEndian)
{
	for (const FieldChange& c : cases)
	{
		// Each case starts from an untouched copy, so the changes never add up.
		std::vector<uint8_t> changed = bytes;
		putField(changed, c.offset, c.value, c.width, bigEndian);
		XModule module;
		EXPECT_EQ(loadBytes(module, changed), c.result) << c.what;
		// This loads the changed bytes a second time, now checking the invariants whatever the
		// result.
		EXPECT_TRUE(loadsCleanly(changed)) << c.what;
	}
}

// Packed sample data against decoders nobody here wrote: the values our
// decoders give equal those the peers decode from the same bytes.
#include "PeerRender.h"
#include "support/formats/AMSBuilder.h"
#include "support/formats/ITBuilder.h"
#include "support/formats/ITSampleEncoder.h"
#include "support/formats/MDLBuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <xmp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
	// The values of each sample libxmp loads; empty when it loads nothing.
	std::vector<std::vector<int>> xmpSampleValues(const std::vector<uint8_t>& bytes)
	{
		std::vector<std::vector<int>> values;
		xmp_context context = xmp_create_context();
		if (xmp_load_module_from_memory(context, bytes.data(), (long)bytes.size()) == 0)
		{
			xmp_module_info info;
			xmp_get_module_info(context, &info);
			for (int s = 0; s < info.mod->smp; s++)
			{
				const xmp_sample& sample = info.mod->xxs[s];
				std::vector<int> data;
				for (int i = 0; i < sample.len; i++)
				{
					if (sample.flg & XMP_SAMPLE_16BIT)
						data.push_back(reinterpret_cast<const int16_t*>(sample.data)[i]);
					else
						data.push_back(reinterpret_cast<const int8_t*>(sample.data)[i]);
				}
				values.push_back(data);
			}
			xmp_release_module(context);
		}
		xmp_free_context(context);
		return values;
	}
}

TEST(PackedSamplePeers, MDLPackedValuesEqualLibxmps)
{
	std::vector<int> eight;
	std::vector<int> wide;
	for (int i = 0; i < 300; i++)
	{
		eight.push_back((i * 37 + i * i) % 256 - 128);
		wide.push_back((i * 4099 + i * i * 31) % 65536 - 32768);
	}
	MDLBuilder mdl;
	mdl.tracks = {MDLBuilder::packTrack({MDLCell{49, 1, 0, 0, 0, 0}})};
	mdl.patterns = {{63, {1, 0, 0, 0}}};
	MDLInstrumentSpec instrument;
	instrument.ranges = {mdlRange(1, 59), mdlRange(2, 119)};
	mdl.instruments = {instrument};
	MDLSampleSpec packed8;
	packed8.number = 1;
	packed8.length = (uint32_t)eight.size();
	packed8.flags = 0x04;
	packed8.data = MDLBuilder::packSample(eight, false);
	MDLSampleSpec packed16 = packed8;
	packed16.number = 2;
	packed16.length = (uint32_t)wide.size() * 2;
	packed16.flags = 0x09;
	packed16.data = MDLBuilder::packSample(wide, true);
	mdl.samples = {packed8, packed16};
	const std::vector<uint8_t> bytes = mdl.build();

	std::unique_ptr<XModule> module(new XModule());
	ASSERT_EQ(loadBytes(*module, bytes), 0);
	const std::vector<std::vector<int>> theirs = xmpSampleValues(bytes);
	ASSERT_EQ(theirs.size(), 2u);
	EXPECT_EQ(valuesOf(module->samples[0]), theirs[0]);
	EXPECT_EQ(valuesOf(module->samples[1]), theirs[1]);
	EXPECT_EQ(valuesOf(module->samples[0]), eight);
	EXPECT_EQ(valuesOf(module->samples[1]), wide);
}

// An IT song cut inside its packed sample: libxmp too keeps values the
// whole file gives, up to about where the file ends, and silence after
// them.
TEST(PackedSamplePeers, CutITPackedValuesAgreeWithLibxmps)
{
	for (bool sixteenBit : {false, true})
	{
		SCOPED_TRACE(sixteenBit);
		std::vector<qb_sint32> values;
		for (int i = 0; i < 40000; i++)
			values.push_back(sixteenBit ? (int16_t)((i * 997) % 60000 / ((i / 500) % 7 + 1)) : (int8_t)((i * 37) % 251 / ((i / 300) % 5 + 1)));
		ITSampleSpec sample;
		sample.name = "packed";
		sample.flags = sixteenBit ? 0x0B : 0x09;
		sample.length = (uint32_t)values.size();
		sample.data = ITSampleEncoder::encode(values, sixteenBit, false);
		ITBuilder it;
		it.flags = 0x09;
		it.orders = {0, 255};
		it.samples = {sample};
		it.patterns = {{true, 64, ITBuilder::pack({itEvent(0, 0, 60, 1)}, 64)}};
		const std::vector<uint8_t> bytes = it.build();
		const size_t dataAt = bytes.size() - sample.data.size();
		const size_t secondBlock = dataAt + 2 + (bytes[dataAt] | bytes[dataAt + 1] << 8);
		for (size_t cut : {dataAt + 100, secondBlock, secondBlock + 1, secondBlock + 2 + 777, bytes.size() - 3})
		{
			SCOPED_TRACE(cut - dataAt);
			const std::vector<uint8_t> cutBytes(bytes.begin(), bytes.begin() + (long)cut);
			std::unique_ptr<XModule> module(new XModule());
			ASSERT_EQ(loadBytes(*module, cutBytes), 0);
			const std::vector<std::vector<int>> theirs = xmpSampleValues(cutBytes);
			ASSERT_EQ(theirs.size(), 1u);
			const long ours = wholeValuesThenSilence(valuesOf(module->samples[0]), values);
			const long their = wholeValuesThenSilence(theirs[0], values);
			// libxmp gives up a code or two before the end of what the file
			// holds (as it gives the last value of a whole sample as 0): it
			// keeps no value that we do not.
			EXPECT_GT(their, 0);
			EXPECT_LE(their, ours);
		}
	}
}

// libopenmpt renders an AMS song alike whether its sample is packed by our
// test packer or stored plain, and we read the same values from both.
TEST(PackedSamplePeers, AMSPackedSampleSoundsAsItsPlainForm)
{
	// Varied values; the tone ends in silence, as libopenmpt renders the
	// last hundred or so values of the two forms a step apart.
	std::vector<uint8_t> values;
	uint32_t state = 99;
	for (int i = 0; i < 2000; i++)
	{
		state = state * 1664525u + 1013904223u;
		values.push_back(i < 1872 ? (uint8_t)(state >> 24) : 0);
	}
	const auto song = [&](bool packed) {
		AMSBuilder ams;
		ams.shape = 0x20;
		AMSSampleSpec sample;
		sample.name = "tone";
		sample.length = (uint32_t)values.size();
		sample.flags = packed ? 0x01 : 0x00;
		sample.data = packed ? AMSBuilder::pack(values) : values;
		AMSInstrumentSpec instrument;
		instrument.name = "tone";
		instrument.samples = {sample};
		ams.instruments = {instrument};
		AMSPatternSpec pattern;
		pattern.shape = 0x20;
		AMSEvent event;
		event.note = 37;
		event.instrument = 1;
		pattern.events = {event};
		ams.patterns = {pattern};
		return ams.build();
	};
	const std::vector<uint8_t> packed = song(true);
	const std::vector<uint8_t> plain = song(false);

	std::unique_ptr<XModule> fromPacked(new XModule());
	std::unique_ptr<XModule> fromPlain(new XModule());
	ASSERT_EQ(loadBytes(*fromPacked, packed), 0);
	ASSERT_EQ(loadBytes(*fromPlain, plain), 0);
	EXPECT_EQ(valuesOf(fromPacked->samples[0]), valuesOf(fromPlain->samples[0]));

	const PeerRender::Audio packedAudio = PeerRender::openmpt(packed, 44100, PeerRender::Nearest);
	const PeerRender::Audio plainAudio = PeerRender::openmpt(plain, 44100, PeerRender::Nearest);
	ASSERT_FALSE(plainAudio.empty());
	EXPECT_TRUE(std::any_of(plainAudio.begin(), plainAudio.end(), [](qb_sword v) { return v != 0; }));
	EXPECT_TRUE(packedAudio == plainAudio);
}

// Packed sample data against decoders nobody here wrote: the values our
// decoders give equal those the peers decode from the same bytes.
#include "support/MDLBuilder.h"
#include "support/ReaderTestSupport.h"

#include <xmp.h>

#include <gtest/gtest.h>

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

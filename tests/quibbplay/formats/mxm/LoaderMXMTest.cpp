/*
 * Tests the MXM loader with files from MXMBuilder, in both the layout with a table and the one
 * without. It checks header fields, instruments, samples, envelopes and pattern cells, then the
 * pitch-word decoding, then whether out-of-range fields are refused or accepted. twoInstruments
 * builds the shared song, and the hostile-value test changes single fields of its bytes.
 */
#include "quibbplay/formats/mxm/LoaderMXM.h"
#include "support/formats/MXMBuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	MXMSampleSpec mxmSample(bool wide, size_t length, uint8_t loopFlags = 0, uint32_t loopStart = 0, uint32_t loopEnd = 0)
	{
		MXMSampleSpec sample;
		sample.wide = wide;
		for (size_t i = 0; i < length; i++)
			sample.values.push_back((int16_t)(wide ? (int)i * 300 - 2000 : (int)i * 3 - 20));
		sample.loopFlags = loopFlags;
		sample.loopStart = loopStart;
		// Without loop flags, the end is set to the full length.
		sample.loopEnd = loopFlags ? loopEnd : (uint32_t)length;
		return sample;
	}

	// Two instruments of one and two samples; one pattern of 3 rows.
	MXMBuilder twoInstruments(bool withTable)
	{
		MXMBuilder mxm;
		mxm.withTable = withTable;
		mxm.channels = 3;
		mxm.orders = {0, 0};
		MXMInstrumentSpec first;
		first.samples.push_back(mxmSample(false, 20, 0x08, 4, 20));
		// By the pitch-table rule, 0x0042 gives k = 96 and l = 161, since 0x9F00 + 256*96 + 2*161
		// = 0x10042. That makes note 0 and finetune 33, as the first test expects.
		first.samples[0].pitch = 0x0042;
		first.fadeout = 100;
		first.vibrato[0] = 2;
		first.vibrato[1] = 5;
		first.vibrato[2] = 7;
		first.vibrato[3] = 9;
		first.volumeSettings[0] = 3;
		first.volumeSettings[1] = 1;
		// Envelope y values read back four times larger, so the third point's 16 becomes 64.
		first.volumePoints = {{4, 64}, {6, 32}, {10, 16}, {0, 0}};
		MXMInstrumentSpec second;
		second.samples.push_back(mxmSample(true, 10));
		second.samples.push_back(mxmSample(false, 6, 0x10, 0, 6));
		// Map entries index this instrument's own samples from 0, offset to its first global
		// sample, 1: 1 → 2 and 0 → 1. Entries 2 and 9 lie past its two samples and give -1.
		second.map = {1, 0, 2, 9};
		mxm.instruments = {first, second};
		// Each entry is a channel ORed with flags for note and instrument (0x20), volume (0x40)
		// and effect (0x80), followed by their bytes. A 0 closes the row, and the third row stays
		// empty.
		mxm.patterns.push_back({3, {
			0x20 | 0x40 | 0x80, 49, 1, 0x30, 37, 5,  // note, volume 0x30, effect 37 (E1x)
			0x80 | 1, 0x21, 0x15,                    // extra fine portamento up
			0x80 | 2, 0x13, 0x44, 0,                 // no XM effect
			0x20 | 5, 97, 2,                         // channel 5 is not in the song
			0x20 | 1, 97, 2, 0,
		}});
		return mxm;
	}
}

TEST(LoaderMXM, BothVariantsReadTheSameSong)
{
	for (bool withTable : {false, true})
	{
		SCOPED_TRACE(withTable ? "with table" : "without table");
		XModule module;
		ASSERT_EQ(loadBytes(module, twoInstruments(withTable).build()), MODULE_LOAD_OK);
		EXPECT_EQ(module.type, XModule::ModuleType_MXM);
		EXPECT_EQ(0, std::memcmp(module.header.signature, "MXM", 4));
		EXPECT_STREQ(module.header.tracker, "..converted..");
		EXPECT_EQ(module.header.flags, 0xF0u);
		EXPECT_EQ(module.header.reserved, 119);
		EXPECT_EQ(module.header.frequencyTable, 1);
		EXPECT_EQ(module.header.channelCount, 3);
		ASSERT_EQ(module.header.sampleCount, 3);

		const TModuleInstrument& second = module.instruments[1];
		EXPECT_EQ(second.sampleMap[0], 2);
		EXPECT_EQ(second.sampleMap[1], 1);
		EXPECT_EQ(second.sampleMap[2], -1);
		EXPECT_EQ(second.sampleMap[3], -1);

		const TXMSample& looped = module.samples[0];
		EXPECT_EQ(looped.length, 20u);
		EXPECT_EQ(looped.loopStart, 4u);
		EXPECT_EQ(looped.loopLength, 16u);
		EXPECT_EQ(looped.loopKind(), TXMSample::TYPE_LOOP_FORWARD);
		EXPECT_EQ(looped.getSampleValue(3), -11);
		EXPECT_EQ(looped.relativeNote, 0);
		EXPECT_EQ(looped.finetune, 33);
		EXPECT_EQ(looped.vibratoType, 1);
		EXPECT_EQ(looped.vibratoDepth, 14);
		// Fadeout 100 reads as 200; the second instrument's fadeout stays 0.
		EXPECT_EQ(looped.fadeout, 200);
		EXPECT_EQ(looped.volumeEnvelope, 1);
		const TEnvelope* envelope = module.getEnvelope(XModule::EnvelopeVolume, 1);
		ASSERT_NE(envelope, nullptr);
		EXPECT_EQ(envelope->pointCount, 4);
		EXPECT_EQ(envelope->points[2].x, 10);
		EXPECT_EQ(envelope->points[2].y, 64);
		EXPECT_EQ(envelope->type, TEnvelope::TYPE_ON | TEnvelope::TYPE_SUSTAIN);

		const TXMSample& wide = module.samples[1];
		EXPECT_TRUE(wide.is16Bit());
		EXPECT_EQ(wide.length, 10u);
		EXPECT_EQ(wide.getSampleValue(9), 700);
		EXPECT_EQ(wide.fadeout, 0);
		const TXMSample& pingPong = module.samples[2];
		EXPECT_EQ(pingPong.loopKind(), TXMSample::TYPE_LOOP_PINGPONG);
		EXPECT_EQ(pingPong.getSampleValue(5), -5);

		EXPECT_EQ(cellOf(module, 0, 0, 0), (std::vector<int>{49, 1, 0x0C, 128, 0x31, 5}));
		EXPECT_EQ(cellOf(module, 0, 0, 1), (std::vector<int>{0, 0, 0, 0, 0x41, 5}));
		EXPECT_EQ(cellOf(module, 0, 0, 2), (std::vector<int>{0, 0, 0, 0, 0, 0}));
		EXPECT_EQ(cellOf(module, 0, 1, 1), (std::vector<int>{XModule::NOTE_OFF, 2, 0, 0, 0, 0}));
	}
}

TEST(LoaderMXM, PitchWordsMatchTheirTable)
{
	// The first (k, l) with 0x9F00 + 256k + 2l ≡ p gives note k − 96, finetune l − 128.
	std::vector<int> notes(65536, 1000);
	std::vector<int> finetunes(65536, 0);
	// Counting down means the last write to each p comes from the smallest k and then the smallest
	// l, which is the first pair in ascending order.
	for (int k = 255; k >= 0; k--)
	{
		for (int l = 255; l >= 0; l--)
		{
			const int p = (0x9F00 + 256 * k + 2 * l) & 0xFFFF;
			notes[p] = k - 96;
			finetunes[p] = l - 128;
		}
	}
	for (int p = 0; p < 65536; p++)
	{
		qb_sint32 note;
		qb_sint32 finetune;
		LoaderMXM::decodePitch((qb_uword)p, note, finetune);
		const bool odd = p & 1;
		// Odd pitch words give note 0 and finetune 0, and notes above 127 are capped at 127.
		ASSERT_EQ(note, odd ? 0 : std::min(notes[p], 127)) << p;
		ASSERT_EQ(finetune, odd ? 0 : finetunes[p]) << p;
	}
}

TEST(LoaderMXM, HostileValuesAreRefused)
{
	const std::vector<uint8_t> twoSamples = twoInstruments(false).build();
	// The first pattern's row count, at the offset the file gives at 848.
	const size_t rowsAt = (size_t)(twoSamples[848] | twoSamples[849] << 8);
	// Each entry rewrites one field of the two-instrument file and expects that load result. A
	// loop end past the data still loads, while a loop start past the sample is refused.
	expectFieldChangeResults(twoSamples, {
		{"no channels", 12, 0, 4, MODULE_LOAD_MALFORMED},
		{"33 channels", 12, 33, 4, MODULE_LOAD_MALFORMED},
		{"257 patterns", 16, 257, 4, MODULE_LOAD_MALFORMED},
		{"257 instruments", 20, 257, 4, MODULE_LOAD_MALFORMED},
		{"no orders", 4, 0, 4, MODULE_LOAD_MALFORMED},
		{"257 orders", 4, 257, 4, MODULE_LOAD_MALFORMED},
		{"pattern past the file", 848, 0xFFFFFF00, 4, MODULE_LOAD_MALFORMED},
		{"4097 samples", 1872, 4097, 4, MODULE_LOAD_MALFORMED},
		{"loop end past the area", 1872 + 256 + 6, 30, 3, MODULE_LOAD_OK},
		{"loop start past the sample", 1872 + 256 + 3, 25, 3, MODULE_LOAD_MALFORMED},
		{"8-bit area empty", 32, 0, 4, MODULE_LOAD_OK},
		{"sample data offset past the file", 28, 0xFFFFFFF0, 4, MODULE_LOAD_OK},
		{"300 rows", rowsAt, 300, 4, MODULE_LOAD_OK},
	});
	std::vector<uint8_t> bytes = twoInstruments(true).build();
	// With the instrument count set to 2 and the file cut short, the load must fail rather than
	// read past the end.
	putField(bytes, 20, 2, 4);
	bytes.resize(1872 + 8192 + 200);
	XModule module;
	EXPECT_EQ(loadBytes(module, bytes), MODULE_LOAD_MALFORMED) << "instrument cut by the end";
}

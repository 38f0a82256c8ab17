/*
 * Tests LoaderXM on songs that XMBuilder encodes from XMFixtures: twoInstruments in layouts 0x104,
 * 0x103 and 0x102, sampleKinds, and manySampleHeaders. The tests compare the loaded XModule's
 * header, pattern cells, instrument maps, samples, envelopes and message with the fixture's
 * values. loaded, cellAt and text read results compactly, and expectSameSong compares two whole
 * songs apart from their version. Hostile fields and every truncated prefix must either return an
 * error code or give a song that passes songKeepsInvariants.
 */
#include "quibbplay/formats/xm/LoaderXM.h"
#include "support/files/MemoryFile.h"
#include "support/formats/ReaderTestSupport.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// Six bytes hold a cell with two effect columns: note, instrument, then an effect and operand
	// per column.
	typedef std::array<qb_ubyte, 6> CellBytes;

	// Uses EXPECT rather than ASSERT, so the module is still returned when the result code
	// differs. Callers expecting an error simply ignore the module.
	std::unique_ptr<XModule> loaded(const XMBuilder::Song& song, qb_sint32 expected = MODULE_LOAD_OK)
	{
		std::unique_ptr<XModule> module(new XModule());
		EXPECT_EQ(loadBytes(*module, XMBuilder::bytes(song)), expected);
		return module;
	}

	// Copies the first six bytes of the pattern's raw cell, so only two effect columns are
	// compared.
	CellBytes cellAt(const XModule& module, qb_uint32 pattern, qb_uint32 row, qb_uint32 channel)
	{
		CellBytes cell;
		std::memcpy(cell.data(), module.patterns[pattern].cell(row, channel), cell.size());
		return cell;
	}

	// strnlen stops at size, so a field that fills its whole size with no NUL still converts.
	std::string text(const char* field, size_t size)
	{
		return std::string(field, strnlen(field, size));
	}

	// Everything a song holds except what names the file's version.
	void expectSameSong(const XModule& a, const XModule& b)
	{
		// The header copies get their version zeroed, because layouts 0x102 to 0x104 are expected
		// to differ only there.
		TModuleHeader ha = a.header;
		TModuleHeader hb = b.header;
		ha.version = hb.version = 0;
		EXPECT_EQ(0, std::memcmp(&ha, &hb, sizeof(ha)));
		for (qb_uint32 i = 0; i < a.header.patternCount; i++)
		{
			const TXMPattern& pa = a.patterns[i];
			const TXMPattern& pb = b.patterns[i];
			ASSERT_EQ(pa.rows, pb.rows);
			ASSERT_EQ(pa.channels, pb.channels);
			EXPECT_EQ(0, std::memcmp(pa.data, pb.data, pa.dataSize())) << "pattern " << i;
		}
		EXPECT_EQ(0, std::memcmp(a.instruments, b.instruments, sizeof(TModuleInstrument) * XModule::MAX_INSTRUMENTS));
		for (qb_uint32 i = 0; i < a.header.sampleCount; i++)
		{
			// Data pointers differ between two loads, so the values are compared first, and the
			// pointers are nulled in the copies before the rest is compared byte for byte.
			TXMSample sa = a.samples[i];
			TXMSample sb = b.samples[i];
			EXPECT_EQ(valuesOf(sa), valuesOf(sb)) << "sample " << i;
			sa.data = sb.data = nullptr;
			EXPECT_EQ(0, std::memcmp(&sa, &sb, sizeof(sa))) << "sample " << i;
		}
		for (int kind = 0; kind < XModule::EnvelopeKindCount; kind++)
		{
			ASSERT_EQ(a.envelopeCount[kind], b.envelopeCount[kind]);
			// Envelope arrays are compared only when the kind has any envelopes.
			if (a.envelopeCount[kind] > 0)
			{
				EXPECT_EQ(0, std::memcmp(a.envelopes[kind], b.envelopes[kind], sizeof(TEnvelope) * a.envelopeCount[kind]));
			}
		}
		ASSERT_EQ(a.message == nullptr, b.message == nullptr);
		if (a.message)
		{
			EXPECT_STREQ(a.message, b.message);
		}
	}
}

TEST(LoaderXM, IdentifiesTheSignature)
{
	std::vector<qb_ubyte> header(XModule::IDENTIFY_HEADER_SIZE, 0);
	std::vector<qb_ubyte> bytes = XMBuilder::bytes(XMFixtures::twoInstruments());
	// The first 100 bytes of a real song are copied and the rest is left zero. Byte 15 lies inside
	// "Extended Module: ", so changing it must stop both the loader and XModule's dispatch from
	// recognising the file.
	std::copy(bytes.begin(), bytes.begin() + 100, header.begin());
	LoaderXM loader;
	EXPECT_STREQ(loader.identifyModule(header.data()), "XM");
	EXPECT_STREQ(XModule::identifyModule(header.data()), "XM");
	header[15] = 'X';
	EXPECT_EQ(loader.identifyModule(header.data()), nullptr);
}

TEST(LoaderXM, ReadsTheSongHeader)
{
	std::unique_ptr<XModule> module = loaded(XMFixtures::twoInstruments());
	const TModuleHeader& header = module->header;
	EXPECT_EQ(module->type, XModule::ModuleType_XM);
	EXPECT_EQ(0, std::memcmp(header.signature, "Extended Module: ", 17));
	EXPECT_EQ(text(header.title, 33), "Quibb fixture");
	EXPECT_EQ(header.titleTerminator, 0);
	EXPECT_EQ(text(header.tracker, 32), "QuibbTest");
	EXPECT_EQ(header.version, 0x104);
	EXPECT_EQ(header.headerSize, 272u);
	EXPECT_EQ(header.orderCount, 3);
	EXPECT_EQ(std::vector<qb_ubyte>(header.orders, header.orders + 4), (std::vector<qb_ubyte>{0, 1, 0, 0}));
	EXPECT_EQ(header.restartPosition, 1);
	EXPECT_EQ(header.channelCount, 4);
	EXPECT_EQ(header.patternCount, 2);
	EXPECT_EQ(header.instrumentCount, 2);
	// Two instruments give 32 sample slots: each instrument takes 16, so bass's samples start at
	// slot 16.
	EXPECT_EQ(header.sampleCount, 32);
	EXPECT_EQ(header.frequencyTable, 1);
	EXPECT_EQ(header.speed, 5);
	EXPECT_EQ(header.tempo, 130);
	EXPECT_EQ(header.flags, TModuleHeader::FLAGS_FASTTRACKER2);
	EXPECT_EQ(header.reserved, 119);
	EXPECT_EQ(header.mainVolume, 255);
	for (int channel = 0; channel < 32; channel++)
		EXPECT_EQ(header.panning[channel], 128);
	EXPECT_TRUE(songKeepsInvariants(*module));
}

TEST(LoaderXM, TranslatesCellsOfPackedAndUnpackedPatterns)
{
	std::unique_ptr<XModule> module = loaded(XMFixtures::twoInstruments());
	struct Case
	{
		qb_uint32 pattern, row, channel;
		CellBytes cell;
	};
	const Case cases[] = {
		{0, 0, 0, {49, 1, 0x0C, 192, 0x0C, 128}},  // volume column and effect C scaled to 0..255
		{0, 0, 1, {61, 2, 0, 0, 0x39, 3}},         // E93 is E-command 9 with operand 3
		{0, 1, 0, {121, 0, 0, 0, 0, 0}},           // note 97 is key off
		{0, 2, 2, {0, 0, 0, 0, 0x41, 2}},          // X12 is extra fine portamento up
		{0, 3, 3, {0, 0, 0, 0, 0x20, 0x37}},       // effect 0 with an operand is arpeggio
		{0, 4, 0, {50, 1, 0x08, 128, 0x0F, 6}},    // all five fields: stored unpacked
		{0, 5, 1, {0, 0, 0, 0, 0, 0}},             // 0x13 is no XM effect
		{0, 6, 2, {0, 0, 0x0A, 0x50, 0x10, 255}},  // global volume 70 scaled and clamped
		{0, 7, 3, {0, 0, 0, 0, 0x0D, 0x10}},
		{0, 8, 0, {25, 1, 0x3A, 1, 0x1B, 0x31}},
		{0, 9, 1, {0, 0, 0x03, 0x40, 0x03, 0x08}},
		{0, 10, 0, {0, 0, 0, 0, 0, 0}},
		{1, 0, 0, {1, 2, 0x0C, 0, 0x01, 0x20}},
		{1, 16, 2, {37, 2, 0x0A, 0x0F, 0x0A, 0x0F}},
		{1, 31, 3, {96, 1, 0, 0, 0x0B, 0}},
	};
	for (const Case& c : cases)
		EXPECT_EQ(cellAt(*module, c.pattern, c.row, c.channel), c.cell) << c.pattern << ":" << c.row << ":" << c.channel;
	EXPECT_EQ(module->patterns[0].rows, 64);
	EXPECT_EQ(module->patterns[1].rows, 32);
	// XM patterns are expected to get two effect columns, one for the volume column and one for
	// the effect.
	EXPECT_EQ(module->patterns[1].effectColumns, 2);
	EXPECT_EQ(module->patterns[1].channels, 4);
}

TEST(LoaderXM, ReadsInstrumentsAndTheirNoteMaps)
{
	std::unique_ptr<XModule> module = loaded(XMFixtures::twoInstruments());
	const TModuleInstrument& lead = module->instruments[0];
	const TModuleInstrument& bass = module->instruments[1];
	EXPECT_EQ(text(lead.name, 32), "Lead");
	EXPECT_EQ(lead.headerSize, 263u);
	EXPECT_EQ(lead.sampleHeaderSize, 40u);
	EXPECT_EQ(lead.sampleCount, 1);
	EXPECT_EQ(bass.sampleCount, 2);
	for (int note = 0; note < 96; note++)
	{
		EXPECT_EQ(lead.sampleMap[note], 0);
		// With 16 slots per instrument, bass's two samples are global 16 and 17, and note 48
		// starts the second.
		EXPECT_EQ(bass.sampleMap[note], note < 48 ? 16 : 17);
	}
	// Notes above 96 have no entry in the file and play global sample 0.
	for (int note = 96; note < 120; note++)
		EXPECT_EQ(bass.sampleMap[note], 0);
}

TEST(LoaderXM, ReadsSampleSettingsAndData)
{
	XMBuilder::Song song = XMFixtures::twoInstruments();
	std::unique_ptr<XModule> module = loaded(song);

	const TXMSample& lead = module->samples[0];
	EXPECT_EQ(lead.length, 32u);
	EXPECT_EQ(lead.loopStart, 8u);
	EXPECT_EQ(lead.loopLength, 16u);
	EXPECT_EQ(lead.type, +TXMSample::TYPE_LOOP_FORWARD);
	EXPECT_EQ(lead.volume, 192);
	EXPECT_EQ(lead.finetune, -16);
	EXPECT_EQ(lead.panning, 100);
	EXPECT_EQ(lead.relativeNote, 12);
	EXPECT_EQ(lead.flags, TXMSample::FLAGS_DEFAULT);
	EXPECT_EQ(lead.volumeEnvelope, 1);
	EXPECT_EQ(lead.panningEnvelope, 1);
	EXPECT_EQ(lead.vibratoType, 1);
	EXPECT_EQ(lead.vibratoSweep, 2);
	EXPECT_EQ(lead.vibratoDepth, 6);
	EXPECT_EQ(lead.vibratoRate, 4);
	EXPECT_EQ(lead.fadeout, 0x200);
	EXPECT_EQ(text(lead.name, 32), "lead sample");
	EXPECT_EQ(valuesOf(lead), song.instruments[0].samples[0].values);

	const TXMSample& wide = module->samples[16];
	EXPECT_EQ(wide.length, 40u);
	EXPECT_EQ(wide.loopStart, 4u);
	EXPECT_EQ(wide.loopLength, 20u);
	EXPECT_EQ(wide.type, TXMSample::TYPE_16BIT | TXMSample::TYPE_LOOP_PINGPONG);
	EXPECT_EQ(wide.volume, 255);
	EXPECT_EQ(wide.relativeNote, -12);
	EXPECT_EQ(wide.volumeEnvelope, 2);
	EXPECT_EQ(wide.fadeout, 0);
	EXPECT_EQ(valuesOf(wide), song.instruments[1].samples[0].values);

	const TXMSample& click = module->samples[17];
	EXPECT_EQ(click.volume, 128);
	EXPECT_EQ(click.type, 0);
	EXPECT_EQ(valuesOf(click), song.instruments[1].samples[1].values);
	// Slot 18 is past bass's two samples, so it stays empty with no data.
	EXPECT_EQ(module->samples[18].length, 0u);
	EXPECT_EQ(module->samples[18].data, nullptr);
}

TEST(LoaderXM, BuildsEnvelopesWithFourfoldValues)
{
	std::unique_ptr<XModule> module = loaded(XMFixtures::twoInstruments());
	ASSERT_EQ(module->envelopeCount[XModule::EnvelopeVolume], 2u);
	ASSERT_EQ(module->envelopeCount[XModule::EnvelopePanning], 2u);
	EXPECT_EQ(module->header.volumeEnvelopeCount, 2);
	EXPECT_EQ(module->header.panningEnvelopeCount, 2);

	// Envelope numbers start at 1, and y values are stored four times the file's value: 64 gives
	// 256, 32 gives 128, and the second envelope's last point 55 gives (64 - 55) * 4 = 36 after
	// the fixture's inversion. XM's single sustain point is expected in sustainStart, with
	// sustainEnd left 0.
	const TEnvelope* volume = module->getEnvelope(XModule::EnvelopeVolume, 1);
	EXPECT_EQ(volume->pointCount, 4);
	EXPECT_EQ(volume->points[0].y, 256);
	EXPECT_EQ(volume->points[1].x, 10);
	EXPECT_EQ(volume->points[1].y, 128);
	EXPECT_EQ(volume->points[3].y, 0);
	EXPECT_EQ(volume->sustainStart, 1);
	EXPECT_EQ(volume->sustainEnd, 0);
	EXPECT_EQ(volume->loopStart, 1);
	EXPECT_EQ(volume->loopEnd, 2);
	EXPECT_EQ(volume->type, TEnvelope::TYPE_ON | TEnvelope::TYPE_SUSTAIN | TEnvelope::TYPE_LOOP);
	EXPECT_EQ(volume->speed, 0);
	const TEnvelope* panning = module->getEnvelope(XModule::EnvelopePanning, 1);
	EXPECT_EQ(panning->pointCount, 2);
	EXPECT_EQ(panning->points[0].y, 128);
	EXPECT_EQ(module->getEnvelope(XModule::EnvelopeVolume, 2)->pointCount, 12);
	EXPECT_EQ(module->getEnvelope(XModule::EnvelopeVolume, 2)->points[11].y, (64 - 55) * 4);
}

TEST(LoaderXM, EnvelopesKeepAtMostTwelvePoints)
{
	XMBuilder::Song song = XMFixtures::twoInstruments();
	// A point count of 40 claims more points than the record holds, and only 12 are kept.
	song.instruments[0].volumeEnvelope.countField = 40;
	std::unique_ptr<XModule> module = loaded(song);
	EXPECT_EQ(module->getEnvelope(XModule::EnvelopeVolume, 1)->pointCount, 12);
}

TEST(LoaderXM, TextChunkReplacesTheSampleNames)
{
	std::unique_ptr<XModule> withText = loaded(XMFixtures::twoInstruments());
	ASSERT_NE(withText->message, nullptr);
	EXPECT_STREQ(withText->message, "Fixture message\rSecond line");

	XMBuilder::Song song = XMFixtures::twoInstruments();
	song.text.reset();
	// Without a text chunk, the message is built from the sample names joined by carriage returns.
	std::unique_ptr<XModule> withoutText = loaded(song);
	ASSERT_NE(withoutText->message, nullptr);
	EXPECT_STREQ(withoutText->message, "lead sample\rbass 16");
}

TEST(LoaderXM, OlderLayoutsLoadTheSameSong)
{
	std::unique_ptr<XModule> reference = loaded(XMFixtures::twoInstruments(0x104));
	for (qb_uword version : {0x103, 0x102})
	{
		SCOPED_TRACE(version);
		std::unique_ptr<XModule> module = loaded(XMFixtures::twoInstruments(version));
		EXPECT_EQ(module->header.version, version);
		expectSameSong(*reference, *module);
	}
}

TEST(LoaderXM, LoadsAModuleInsideALargerFile)
{
	std::unique_ptr<XModule> reference = loaded(XMFixtures::twoInstruments());
	// 5000 bytes of 0x5A filler come before the song. The load must still give a song equal to the
	// reference, so none of the filler enters it.
	std::vector<qb_ubyte> bytes(5000, 0x5A);
	std::vector<qb_ubyte> module = XMBuilder::bytes(XMFixtures::twoInstruments());
	bytes.insert(bytes.end(), module.begin(), module.end());
	XModule inside;
	MemoryFile file(bytes, 5000);
	ASSERT_EQ(inside.loadModule(file), MODULE_LOAD_OK);
	expectSameSong(*reference, inside);
}

TEST(LoaderXM, DecodesEverySampleKind)
{
	std::unique_ptr<XModule> module = loaded(XMFixtures::sampleKinds());
	const TXMSample* samples = module->samples;

	// Stereo data: left half then right half, mixed to their mean.
	EXPECT_EQ(valuesOf(samples[0]), (std::vector<qb_sint32>{15, 15, 15, 15}));
	EXPECT_EQ(samples[0].type, +TXMSample::TYPE_LOOP_FORWARD);
	EXPECT_EQ(samples[0].loopStart, 1u);
	EXPECT_EQ(samples[0].loopLength, 2u);
	EXPECT_EQ(valuesOf(samples[1]), (std::vector<qb_sint32>{-16884, 17383, 2000}));
	EXPECT_EQ(samples[1].type, +TXMSample::TYPE_16BIT);

	// The ADPCM samples decode to the fixture's values, and the reserved field that carried the
	// mark is expected back at 0.
	EXPECT_EQ(valuesOf(samples[2]), XMFixtures::adpcmValues());
	EXPECT_EQ(samples[2].reserved, 0);
	// 16-bit data carrying the ADPCM mark is plain data, and every byte of
	// it is consumed: the sample after it is intact.
	EXPECT_EQ(valuesOf(samples[3]), (std::vector<qb_sint32>{100, -200, 300}));
	EXPECT_EQ(samples[3].reserved, 0);
	EXPECT_EQ(samples[4].length, 12u);
	EXPECT_EQ(samples[4].getSampleValue(11), 33);
	EXPECT_EQ(samples[4].type, +TXMSample::TYPE_LOOP_PINGPONG);
	EXPECT_TRUE(songKeepsInvariants(*module));
}

TEST(LoaderXM, OddByteCountOf16BitDataIsConsumedWhole)
{
	XMBuilder::Song song = XMFixtures::twoInstruments();
	XMBuilder::Sample& wide = song.instruments[1].samples[0];
	// Writes 81 bytes for 40 16-bit frames. The length stays 40, and the stray byte must be
	// skipped so that sample 17 still reads correctly.
	wide.rawData = XMBuilder::sampleData(wide);
	wide.rawData->push_back(0x77);
	std::unique_ptr<XModule> module = loaded(song);
	EXPECT_EQ(module->samples[16].length, 40u);
	EXPECT_EQ(valuesOf(module->samples[17]), song.instruments[1].samples[1].values);
}

TEST(LoaderXM, OrdersNamingMissingPatternsGetEmptyPatterns)
{
	XMBuilder::Song song = XMFixtures::twoInstruments();
	// Order 9 names a pattern past the two written, so patterns 2 to 9 are created empty with 64
	// rows, 4 channels and 2 effect columns.
	song.orders = {0, 1, 9};
	std::unique_ptr<XModule> module = loaded(song);
	ASSERT_EQ(module->header.patternCount, 10);
	for (qb_uint32 i = 2; i < 10; i++)
	{
		const TXMPattern& pattern = module->patterns[i];
		ASSERT_NE(pattern.data, nullptr);
		EXPECT_EQ(pattern.rows, 64);
		EXPECT_EQ(pattern.channels, 4);
		EXPECT_EQ(pattern.effectColumns, 2);
		EXPECT_EQ(cellAt(*module, i, 63, 3), (CellBytes{0, 0, 0, 0, 0, 0}));
	}
	EXPECT_EQ(module->header.orders[2], 9);
}

TEST(LoaderXM, InstrumentWithoutSampleHeadersMapsNoNotes)
{
	XMBuilder::Song song = XMFixtures::twoInstruments();
	XMBuilder::Instrument empty;
	empty.name = "Empty";
	// A header size of 29 holds no sample headers, so none of the 3 claimed samples are read and
	// the instrument maps no notes. It still takes 16 slots: sampleCount becomes 48, and lead's
	// data moves to slot 16. Lead's volume envelope stays number 1, so this instrument adds no
	// envelope.
	empty.headerSizeField = 29;
	empty.sampleCountField = 3;
	song.instruments.insert(song.instruments.begin(), empty);
	std::unique_ptr<XModule> module = loaded(song);
	const TModuleInstrument& instrument = module->instruments[0];
	EXPECT_EQ(text(instrument.name, 32), "Empty");
	for (qb_sword entry : instrument.sampleMap)
		EXPECT_EQ(entry, -1);
	EXPECT_EQ(module->header.sampleCount, 48);
	EXPECT_EQ(module->header.volumeEnvelopeCount, 2);
	EXPECT_EQ(module->samples[16].volumeEnvelope, 1);
	EXPECT_EQ(module->samples[0].length, 0u);
}

TEST(LoaderXM, ShortInstrumentHeadersOfVersion104)
{
	XMBuilder::Song song = XMFixtures::twoInstruments();
	XMBuilder::Instrument shortHeader;
	shortHeader.name = "Short";
	// A 12-byte header still holds the start of the name. The next instrument must be found right
	// after it, since "Lead" and its 32-frame sample come through intact.
	shortHeader.headerSizeField = 12;
	song.instruments.insert(song.instruments.begin(), shortHeader);
	std::unique_ptr<XModule> module = loaded(song);
	EXPECT_EQ(text(module->instruments[0].name, 32), "Short\0\0\0");
	EXPECT_EQ(module->instruments[0].sampleMap[0], -1);
	EXPECT_EQ(text(module->instruments[1].name, 32), "Lead");
	EXPECT_EQ(module->samples[16].length, 32u);
}

TEST(LoaderXM, CutOffLastInstrumentLeavesTheOnesBefore)
{
	XMBuilder::Song song = XMFixtures::twoInstruments();
	song.text.reset();
	std::vector<qb_ubyte> bytes = XMBuilder::bytes(song);
	// Bass takes its instrument header, two sample headers, 80 bytes for 40 16-bit frames, and 10
	// bytes of click data. Keeping only 100 bytes of that cuts the file inside bass's header.
	// instrumentCount stays 2, but only lead's 16 slots are counted.
	size_t bassSize = XMBuilder::STANDARD_INSTRUMENT_HEADER_SIZE + 2 * XMBuilder::SAMPLE_HEADER_SIZE + 80 + 10;
	bytes.resize(bytes.size() - bassSize + 100);
	XModule module;
	ASSERT_EQ(loadBytes(module, bytes), MODULE_LOAD_OK);
	EXPECT_EQ(module.header.instrumentCount, 2);
	EXPECT_EQ(module.header.sampleCount, 16);
	EXPECT_EQ(module.samples[0].length, 32u);
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderXM, OddCellsAndFieldsAreMadeSafe)
{
	XMBuilder::Song song = XMFixtures::twoInstruments();
	XMBuilder::Pattern& pattern = song.patterns[0];
	pattern.set(20, 0, {130, 0, 0, 0x21, 0x52}); // no note 130; X5 exists in no XM
	// Note 120 is kept, and X21 is expected as effect 0x42 with operand 1.
	pattern.set(21, 0, {120, 0, 0, 0x21, 0x21});
	pattern.set(22, 0, {0xFF, 1, 0, 0, 0});      // a packed note byte of 255
	// A restart of 7 lies past the three orders, so 0 is expected.
	song.restartPosition = 7;
	song.instruments[1].noteSamples[0] = 40;    // no sample 40: the first sample plays
	std::unique_ptr<XModule> module = loaded(song);
	EXPECT_EQ(cellAt(*module, 0, 20, 0), (CellBytes{0, 0, 0, 0, 0, 0}));
	EXPECT_EQ(cellAt(*module, 0, 21, 0), (CellBytes{120, 0, 0, 0, 0x42, 1}));
	EXPECT_EQ(cellAt(*module, 0, 22, 0), (CellBytes{0, 1, 0, 0, 0, 0}));
	EXPECT_EQ(module->header.restartPosition, 0);
	EXPECT_EQ(module->instruments[1].sampleMap[0], 16);
}

TEST(LoaderXM, ShortPackedDataAndShortHeadersReadAsZeros)
{
	XMBuilder::Song song = XMFixtures::twoInstruments();
	// Packed byte 0x83 has bit 7 set, with bits 0 and 1 saying a note (49) and an instrument (1)
	// follow. The data then ends, so every later cell of pattern 0 reads as zeros.
	song.patterns[0].rawPackedData = std::vector<qb_ubyte>{0x83, 49, 1};
	song.patterns[1].rowsField = 0;
	std::unique_ptr<XModule> module = loaded(song);
	EXPECT_EQ(cellAt(*module, 0, 0, 0), (CellBytes{49, 1, 0, 0, 0, 0}));
	EXPECT_EQ(cellAt(*module, 0, 0, 1), (CellBytes{0, 0, 0, 0, 0, 0}));
	// A pattern of 0 rows is read as 64.
	EXPECT_EQ(module->patterns[1].rows, 64);
	EXPECT_EQ(cellAt(*module, 1, 0, 0), (CellBytes{1, 2, 0x0C, 0, 0x01, 0x20}));

	// A song header cut after the tempo: no orders, the patterns follow it.
	XMBuilder::Song cut = XMFixtures::twoInstruments();
	// Per the expectations, the header is cut after the tempo. headerSize reads back as 16,
	// orderCount is still 3, and the orders read as 0, yet the patterns are found right after the
	// cut header.
	cut.headerSizeField = 20;
	std::unique_ptr<XModule> shortHeader = loaded(cut);
	EXPECT_EQ(shortHeader->header.tempo, 130);
	EXPECT_EQ(shortHeader->header.headerSize, 16u);
	EXPECT_EQ(shortHeader->header.orderCount, 3);
	EXPECT_EQ(shortHeader->header.orders[1], 0);
	EXPECT_EQ(cellAt(*shortHeader, 1, 31, 3), (CellBytes{96, 1, 0, 0, 0x0B, 0}));
}

TEST(LoaderXM, HostileFieldsGiveAnErrorOrAConsistentSong)
{
	struct Case
	{
		const char* name;
		std::function<void(XMBuilder::Song&)> change;
		qb_sint32 result;
		std::function<void(const XModule&)> check;
	};
	// In each case only one field changes. For example, a loop length of 0xFFFFFFFF is clamped to
	// lead's 32 frames minus its loop start of 8, which is 24. A sample header size of 60 is kept
	// in the instrument, yet sample 17 is still read with its length of 10.
	const Case cases[] = {
		{"order count 300 is clamped", [](XMBuilder::Song& s) { s.orderCountField = 300; }, MODULE_LOAD_OK,
			[](const XModule& m) { EXPECT_EQ(m.header.orderCount, 256); }},
		{"text length 0xFFFFFFFF skips the chunk", [](XMBuilder::Song& s) { s.textLengthField = 0xFFFFFFFF; }, MODULE_LOAD_OK,
			[](const XModule& m) { EXPECT_STREQ(m.message, "lead sample\rbass 16"); }},
		{"sample length 0xFFFFFFF0 shrinks to the file", [](XMBuilder::Song& s) { s.instruments[0].samples[0].lengthField = 0xFFFFFFF0; },
			MODULE_LOAD_OK, [](const XModule& m) { EXPECT_LT(m.samples[0].length, 2000u); EXPECT_EQ(m.header.sampleCount, 16); }},
		{"ADPCM length beyond the file shrinks", [](XMBuilder::Song& s) {
				XMBuilder::Sample& sample = s.instruments[0].samples[0];
				sample.reserved = 0xAD;
				sample.lengthField = 0x7FFFFFFF;
			}, MODULE_LOAD_OK, [](const XModule& m) { EXPECT_GT(m.samples[0].length, 0u); }},
		{"loop past the end is clamped", [](XMBuilder::Song& s) { s.instruments[0].samples[0].loopLengthField = 0xFFFFFFFF; },
			MODULE_LOAD_OK, [](const XModule& m) { EXPECT_EQ(m.samples[0].loopLength, 24u); }},
		{"sample header size 60 is read as 40", [](XMBuilder::Song& s) { s.instruments[1].sampleHeaderSizeField = 60; }, MODULE_LOAD_OK,
			[](const XModule& m) { EXPECT_EQ(m.instruments[1].sampleHeaderSize, 60u); EXPECT_EQ(m.samples[17].length, 10u); }},
		{"33 samples in an instrument", [](XMBuilder::Song& s) { s.instruments[1].samples.resize(33); }, MODULE_LOAD_MALFORMED, nullptr},
		{"33 samples claimed without headers", [](XMBuilder::Song& s) {
				s.instruments[1].headerSizeField = 29;
				s.instruments[1].sampleCountField = 33;
			}, MODULE_LOAD_MALFORMED, nullptr},
		{"32 samples claimed without headers", [](XMBuilder::Song& s) {
				s.instruments[1].headerSizeField = 29;
				s.instruments[1].sampleCountField = 32;
			}, MODULE_LOAD_OK, [](const XModule& m) { EXPECT_LE(m.instruments[1].sampleCount, 16); }},
		{"1000 rows", [](XMBuilder::Song& s) { s.patterns[1].rows = 1000; }, MODULE_LOAD_MALFORMED, nullptr},
		{"257 rows", [](XMBuilder::Song& s) { s.patterns[1].rows = 257; }, MODULE_LOAD_MALFORMED, nullptr},
		{"256 rows", [](XMBuilder::Song& s) { s.patterns[1].rows = 256; }, MODULE_LOAD_OK,
			[](const XModule& m) { EXPECT_EQ(m.patterns[1].rows, 256); }},
		{"33 channels", [](XMBuilder::Song& s) { s.channels = 33; }, MODULE_LOAD_MALFORMED, nullptr},
		{"no channels", [](XMBuilder::Song& s) { s.channels = 0; }, MODULE_LOAD_MALFORMED, nullptr},
		{"32 channels", [](XMBuilder::Song& s) { s.channels = 32; }, MODULE_LOAD_OK,
			[](const XModule& m) { EXPECT_EQ(m.patterns[0].channels, 32); }},
		{"257 patterns", [](XMBuilder::Song& s) { s.patternCountField = 257; }, MODULE_LOAD_MALFORMED, nullptr},
		{"257 instruments", [](XMBuilder::Song& s) { s.instrumentCountField = 257; }, MODULE_LOAD_MALFORMED, nullptr},
		{"more instruments claimed than present", [](XMBuilder::Song& s) { s.instrumentCountField = 256; s.text.reset(); },
			MODULE_LOAD_OK, [](const XModule& m) { EXPECT_EQ(m.header.sampleCount, 32); }},
		{"header size 3", [](XMBuilder::Song& s) { s.headerSizeField = 3; }, MODULE_LOAD_MALFORMED, nullptr},
		{"header size beyond the file", [](XMBuilder::Song& s) { s.headerSizeField = 0xFFFFFFFF; }, MODULE_LOAD_MALFORMED, nullptr},
		{"instrument header size 2", [](XMBuilder::Song& s) { s.instruments[0].headerSizeField = 2; }, MODULE_LOAD_MALFORMED, nullptr},
		{"instrument header size 300 ends the instruments", [](XMBuilder::Song& s) { s.instruments[1].headerSizeField = 300; },
			MODULE_LOAD_OK, [](const XModule& m) { EXPECT_EQ(m.header.sampleCount, 16); }},
		{"version 0x105", [](XMBuilder::Song& s) { s.version = 0x105; }, MODULE_LOAD_MALFORMED, nullptr},
		{"version 0x101", [](XMBuilder::Song& s) { s.version = 0x101; }, MODULE_LOAD_MALFORMED, nullptr},
		{"version 0x103 with instrument header size 300", [](XMBuilder::Song& s) {
				s.version = 0x103;
				s.instruments[1].headerSizeField = 300;
			}, MODULE_LOAD_MALFORMED, nullptr},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		XMBuilder::Song song = XMFixtures::twoInstruments();
		c.change(song);
		std::unique_ptr<XModule> module = loaded(song, c.result);
		if (c.result == MODULE_LOAD_OK)
		{
			EXPECT_TRUE(songKeepsInvariants(*module));
			c.check(*module);
		}
	}
}

TEST(LoaderXM, TruncatedFilesFailOrLoadConsistently)
{
	for (qb_uword version : {0x104, 0x103, 0x102})
	{
		std::vector<qb_ubyte> bytes = XMBuilder::bytes(XMFixtures::twoInstruments(version));
		// Tries every prefix from 0 bytes up to one byte short of the whole file.
		for (size_t size = 0; size < bytes.size(); size++)
		{
			XModule module;
			qb_sint32 result = loadBytes(module, std::vector<qb_ubyte>(bytes.begin(), bytes.begin() + size));
			if (result == MODULE_LOAD_OK)
			{
				ASSERT_TRUE(songKeepsInvariants(module)) << "version " << version << ", " << size << " bytes";
			}
			else
				ASSERT_TRUE(result == MODULE_LOAD_MALFORMED || result == MODULE_LOAD_UNKNOWN_FORMAT) << size << " bytes: " << result;
		}
	}
}

// Other trackers write up to 32 sample headers to an instrument: the song
// keeps the first 16 that have data in its 16 slots, every data block is
// passed (the next instrument reads its own), and the note map follows the
// samples to their slots or to no sample.
TEST(LoaderXM, InstrumentsWithMoreThan16SampleHeaders)
{
	for (qb_uword version : {0x104, 0x102})
	{
		SCOPED_TRACE(version);
		XMBuilder::Song song = XMFixtures::manySampleHeaders();
		song.version = version;
		std::unique_ptr<XModule> module = loaded(song);
		EXPECT_TRUE(songKeepsInvariants(*module));
		const TModuleInstrument& many = module->instruments[0];
		EXPECT_EQ(many.sampleCount, 5);
		for (size_t slot = 0; slot < 5; slot++)
		{
			const XMBuilder::Sample& written = song.instruments[0].samples[XMFixtures::MANY_HEADERS_WITH_DATA[slot]];
			EXPECT_EQ(valuesOf(module->samples[slot]), written.values) << "slot " << slot;
			EXPECT_EQ(text(module->samples[slot].name, 22), written.name) << "slot " << slot;
		}
		EXPECT_EQ(module->samples[5].length, 0u);
		EXPECT_EQ(many.sampleMap[0], 3) << "header 18";
		EXPECT_EQ(many.sampleMap[24], 1) << "header 4";
		EXPECT_EQ(many.sampleMap[48], -1) << "the empty header 3";
		EXPECT_EQ(many.sampleMap[95], 4) << "header 22";
		EXPECT_EQ(valuesOf(module->samples[16]), song.instruments[1].samples[0].values) << "the next instrument's data";
		EXPECT_NE(std::string(module->message).find("header 3\r"), std::string::npos) << "every header's name joins the message";
	}

	// More than 16 with data: the first 16 are kept, the rest dropped.
	XMBuilder::Song song = XMFixtures::manySampleHeaders();
	std::vector<XMBuilder::Sample>& samples = song.instruments[0].samples;
	samples.resize(20);
	for (size_t k = 0; k < samples.size(); k++)
		samples[k].values = std::vector<qb_sint32>(4 + k, (qb_sint32)k);
	// Header 17 is marked ADPCM with length 10 and carries a 16-byte table plus 5 bytes of data.
	// It is dropped, yet those 21 bytes must be skipped exactly for the next instrument to read
	// its own data.
	samples[17].reserved = 0xAD;
	samples[17].lengthField = 10;
	samples[17].rawData = std::vector<qb_ubyte>(16 + 5, 1);
	// An empty header with the ADPCM mark holds no bytes, not even a table.
	samples.resize(21);
	samples[20].reserved = 0xAD;
	std::unique_ptr<XModule> module = loaded(song);
	EXPECT_TRUE(songKeepsInvariants(*module));
	EXPECT_EQ(module->instruments[0].sampleCount, 16);
	EXPECT_EQ(valuesOf(module->samples[15]), samples[15].values);
	EXPECT_EQ(module->instruments[0].sampleMap[0], -1) << "header 18 was dropped";
	// Now that every header holds data, header 4 keeps slot 4.
	EXPECT_EQ(module->instruments[0].sampleMap[24], 4);
	EXPECT_EQ(valuesOf(module->samples[16]), song.instruments[1].samples[0].values) << "dropped data, ADPCM too, is passed";
}

// The song clean-up and the song-wide transpose against libopenmpt and
// libxmp: a cleaned song (unused parts removed, loop tails cut) sounds as
// before, sample for sample, and has fewer patterns, instruments and
// samples; a transposed song shows every note moved.
#include "OpenMPTPeer.h"
#include "PeerRender.h"

#include "support/files/TempDirectory.h"

#include "editing/ModuleEditor.h"
#include "editing/PatternTools.h"

#include "quibbplay/model/ModuleEffectCodes.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
	const qb_uint32 RATE = 44100;
	const int SLOTS = ModuleEditor::SLOTS_PER_INSTRUMENT;
	// Of the song's 18 rows at speed 2 and tempo 125 (0.72 s), the part up
	// to the last note's decay.
	const double SONG_SECONDS = 0.7;

	std::vector<qb_ubyte> saved(ModuleEditor& document, const TempDirectory& directory)
	{
		const std::string path = directory.file("song.xm");
		EXPECT_EQ(0, document.getModule()->saveExtendedModule(path.c_str()));
		return readFileBytes(path);
	}

	// A square wave of `period` values looped over its first `loop` values;
	// the rest is a tail the song never plays.
	void giveSample(ModuleEditor& document, int instrument, int slot, qb_uint32 length, qb_uint32 loop, int period)
	{
		XModule& song = *document.getModule();
		TXMSample& sample = song.samples[instrument * SLOTS + slot];
		sample.data = song.allocSampleMem(length);
		sample.length = length;
		for (qb_uint32 i = 0; i < length; i++)
			sample.setSampleValue(i, (int)(i % (qb_uint32)period) < period / 2 ? 90 : -90);
		sample.loopStart = 0;
		sample.loopLength = loop;
		sample.type = loop ? TXMSample::TYPE_LOOP_FORWARD : 0;
		sample.volume = 255;
		document.finishSamples();
	}

	void note(ModuleEditor& document, int pattern, int row, int channel, int note, int instrument)
	{
		qb_ubyte* cell = document.getPattern(pattern, false)->cell((qb_uint32)row, (qb_uint32)channel);
		cell[0] = (qb_ubyte)note;
		cell[1] = (qb_ubyte)instrument;
	}

	void effect(ModuleEditor& document, int pattern, int row, int channel, qb_ubyte command, qb_ubyte operand)
	{
		qb_ubyte* cell = document.getPattern(pattern, false)->cell((qb_uint32)row, (qb_uint32)channel);
		cell[4] = command;
		cell[5] = operand;
	}

	// The XM writer keeps the empty instruments of a new song, so what
	// counts is how many instruments and samples hold sound.
	struct Counts
	{
		int patterns, instruments, samples;
	};

	Counts xmpCounts(const std::vector<qb_ubyte>& bytes)
	{
		xmp_context context = xmp_create_context();
		Counts counts = {-1, 0, 0};
		if (xmp_load_module_from_memory(context, bytes.data(), (long)bytes.size()) == 0)
		{
			xmp_module_info info;
			xmp_get_module_info(context, &info);
			const xmp_module& mod = *info.mod;
			counts.patterns = mod.pat;
			for (int i = 0; i < mod.ins; i++)
				counts.instruments += mod.xxi[i].nsm > 0;
			for (int i = 0; i < mod.smp; i++)
				counts.samples += mod.xxs[i].len > 0;
			xmp_release_module(context);
		}
		xmp_free_context(context);
		return counts;
	}

	// Four patterns, two of them in no order; instruments 1, 3 and 4 are
	// played (4 only behind a jump, 3 also alone, which changes no sample in
	// XM), 2 only in a pattern in no order; instrument 1 has a second,
	// unused sample.
	void buildSong(ModuleEditor& document)
	{
		document.createNewSong(4);
		XModule& song = *document.getModule();
		song.header.instrumentCount = 5;
		song.header.sampleCount = 5 * SLOTS;
		song.header.patternCount = 4;
		song.header.orderCount = 2;
		song.header.orders[0] = 0;
		song.header.orders[1] = 3;
		song.header.speed = 2;
		for (int p = 0; p < 4; p++)
			document.getPattern(p, false);
		giveSample(document, 0, 0, 96, 64, 16);
		giveSample(document, 0, 1, 64, 0, 8);
		giveSample(document, 1, 0, 64, 0, 32);
		giveSample(document, 2, 0, 200, 100, 20);
		giveSample(document, 3, 0, 300, 150, 12);
		note(document, 0, 0, 0, 49, 1);
		note(document, 0, 4, 1, 53, 3);
		note(document, 0, 6, 1, 0, 3);
		effect(document, 0, 8, 0, EffectPositionJump, 1);
		// Skipped by the jump.
		note(document, 0, 10, 2, 56, 1);
		note(document, 1, 0, 0, 49, 2);
		note(document, 3, 0, 2, 56, 4);
		note(document, 3, 4, 2, 60, 0);
		effect(document, 3, 8, 0, EffectPatternBreak, 0);
		document.buildInstrumentTable();
	}
}

TEST(CleanUpPeer, ACleanedSongSoundsTheSameWithFewerPartsInBothPeers)
{
	TempDirectory directory;
	ModuleEditor document;
	buildSong(document);
	const std::vector<qb_ubyte> before = saved(document, directory);
	const Counts original = xmpCounts(before);
	EXPECT_EQ(document.removeUnusedPatterns(false), 2);
	EXPECT_EQ(document.removeUnusedInstruments(false, false), 2);
	EXPECT_EQ(document.removeUnusedSamples(false), 1);
	int converted = 0, minimized = 0;
	document.optimizeSamples(true, true, converted, minimized, false);
	EXPECT_EQ(converted, 0);
	EXPECT_EQ(minimized, 3);
	const std::vector<qb_ubyte> after = saved(document, directory);

	// libopenmpt's frames after the song's end differ from render to
	// render: the song part is compared.
	const size_t song = (size_t)(SONG_SECONDS * RATE) * 2;
	const PeerRender::Audio expected = PeerRender::openmpt(before, RATE, PeerRender::Nearest);
	const PeerRender::Audio actual = PeerRender::openmpt(after, RATE, PeerRender::Nearest);
	ASSERT_GE(expected.size(), song);
	ASSERT_GE(actual.size(), song);
	EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + (long)song, actual.begin()));
	const Counts counts = xmpCounts(after);
	EXPECT_EQ(counts.patterns, original.patterns - 2);
	EXPECT_EQ(original.instruments, 4);
	EXPECT_EQ(counts.instruments, 3);
	EXPECT_EQ(original.samples, 5);
	EXPECT_EQ(counts.samples, 3);
}

TEST(CleanUpPeer, ATransposedSongShowsEveryNoteMoved)
{
	TempDirectory directory;
	ModuleEditor document;
	buildSong(document);
	note(document, 0, 12, 3, 1, 1);
	note(document, 0, 13, 3, PatternTools::NOTE_OFF, 0);
	openmpt_module* before = OpenMPTPeer::open(saved(document, directory));
	const PatternEditorTools::TransposeParameters down = {96, 0, 255, 1, 96, -1};
	EXPECT_EQ(document.noteTransposeSong(down, false), 6);
	openmpt_module* after = OpenMPTPeer::open(saved(document, directory));
	ASSERT_NE(before, nullptr);
	ASSERT_NE(after, nullptr);
	struct Cell
	{
		int pattern, row, channel;
	};
	const auto noteAt = [](openmpt_module* module, const Cell& c)
	{
		return openmpt_module_get_pattern_row_channel_command(module, c.pattern, c.row, c.channel,
			OPENMPT_MODULE_COMMAND_NOTE);
	};
	const Cell moved[] = {{0, 0, 0}, {0, 4, 1}, {0, 10, 2}, {1, 0, 0}, {3, 0, 2}, {3, 4, 2}};
	for (const Cell& c : moved)
		EXPECT_EQ(noteAt(after, c), noteAt(before, c) - 1) << c.pattern << " " << c.row;
	const Cell erased = {0, 12, 3}, keyOff = {0, 13, 3};
	EXPECT_NE(noteAt(before, erased), 0);
	EXPECT_EQ(noteAt(after, erased), 0);
	EXPECT_EQ(noteAt(after, keyOff), noteAt(before, keyOff));
	EXPECT_NE(noteAt(after, keyOff), 0);
	openmpt_module_destroy(before);
	openmpt_module_destroy(after);
}

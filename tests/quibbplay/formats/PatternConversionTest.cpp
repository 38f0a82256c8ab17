#include "quibbplay/formats/PatternConversion.h"
#include "support/formats/PatternTesting.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	struct EffectCase
	{
		qb_ubyte effect;
		qb_ubyte operand;
		qb_ubyte xmEffect;
		qb_ubyte xmOperand;
	};

	TWorkBuffers freshBuffers()
	{
		TWorkBuffers buffers;
		buffers.reset();
		return buffers;
	}

	EffectCase convert(qb_ubyte effect, qb_ubyte operand, TWorkBuffers& buffers, bool tempoSlides = false, qb_sint32 channel = 0)
	{
		EffectCase result{effect, operand, 0xEE, 0xEE};
		convertEffect(effect, operand, result.xmEffect, result.xmOperand, channel, buffers, tempoSlides);
		return result;
	}

	void expectConversion(TWorkBuffers& buffers, const EffectCase& c, bool tempoSlides = false)
	{
		EffectCase got = convert(c.effect, c.operand, buffers, tempoSlides);
		EXPECT_EQ(got.xmEffect, c.xmEffect) << std::hex << "internal " << (int)c.effect << " " << (int)c.operand;
		EXPECT_EQ(got.xmOperand, c.xmOperand) << std::hex << "internal " << (int)c.effect << " " << (int)c.operand;
	}

	// Runs a sequence of conversions on one set of work buffers and checks
	// every output.
	void expectSequence(TWorkBuffers& buffers, const std::vector<EffectCase>& cases, bool tempoSlides = false)
	{
		for (const EffectCase& c : cases)
			expectConversion(buffers, c, tempoSlides);
	}

	// A pattern of the song with every cell zero.
	TXMPattern& addPattern(XModule& module, qb_uint32 index, qb_uword rows, qb_ubyte channels, qb_ubyte columns = 2)
	{
		TXMPattern& pattern = module.patterns[index];
		EXPECT_TRUE(pattern.allocate(rows, channels, columns));
		module.header.patternCount = std::max<qb_uword>(module.header.patternCount, (qb_uword)(index + 1));
		return pattern;
	}

	struct Grid
	{
		qb_sint32 width;
		std::vector<TXMEvent> events;

		Grid(qb_uint32 rows, qb_sint32 width) : width(width), events((size_t)rows * width, TXMEvent{0, 0, 0, 0, 0}) {}
		const TXMEvent& at(qb_uint32 row, qb_uint32 channel) const { return events[row * width + channel]; }
	};

	Grid convertWith(const XModule* module, const TXMPattern& pattern, TWorkBuffers& buffers, qb_sint32 width)
	{
		Grid grid(std::max<qb_uint32>(pattern.rows, 1), width);
		EXPECT_EQ(convertPattern(module, &pattern, grid.events.data(), width, buffers), 0);
		return grid;
	}

	void expectEvent(const TXMEvent& event, qb_ubyte note, qb_ubyte instrument, qb_ubyte volume, qb_ubyte effect, qb_ubyte operand)
	{
		EXPECT_EQ(event.note, note);
		EXPECT_EQ(event.instrument, instrument);
		EXPECT_EQ(event.volume, volume);
		EXPECT_EQ(event.effect, effect);
		EXPECT_EQ(event.operand, operand);
	}
}

TEST(PatternConversion, EffectTableWithFreshState)
{
	const std::vector<EffectCase> cases = {
		// Codes XM has under the same number.
		{0x01, 0x12, 0x01, 0x12}, {0x03, 0x35, 0x03, 0x35}, {0x08, 0x80, 0x08, 0x80}, {0x0A, 0x0F, 0x0A, 0x0F},
		{0x0B, 0x05, 0x0B, 0x05}, {0x0D, 0x10, 0x0D, 0x10}, {0x0E, 0x93, 0x0E, 0x93}, {0x11, 0x21, 0x11, 0x21},
		{0x15, 0x07, 0x15, 0x07}, {0x19, 0x12, 0x19, 0x12}, {0x1B, 0x34, 0x1B, 0x34}, {0x1D, 0x21, 0x1D, 0x21},
		// Volumes 0..255 become 0..64.
		{0x0C, 255, 0x0C, 64}, {0x0C, 128, 0x0C, 32}, {0x10, 255, 16, 64}, {0x10, 128, 16, 32},
		// Speed and tempo.
		{0x0F, 0x06, 0x0F, 0x06}, {0x0F, 0x90, 0x0F, 0x90}, {0x16, 0x90, 0x0F, 0x90}, {0x16, 0x12, 0, 0},
		{0x1C, 0, 0, 0}, {0x1C, 5, 0x0F, 5}, {0x1C, 40, 0x0F, 31}, {0x70, 0xF5, 0x0F, 5}, {0x70, 0x35, 0, 0},
		// Renumbered codes.
		{0x14, 3, 20, 3}, {0x51, 5, 20, 5}, {0x1F, 0x12, 0x09, 0x12}, {0x2B, 3, 11, 3}, {0x20, 0x37, 0x00, 0x37},
		{0x30, 0x01, 0x0E, 0x01}, {0x31, 0x05, 0x0E, 0x15}, {0x3C, 0x23, 0x0E, 0xC3}, {0x3E, 0x02, 0x0E, 0xE2},
		{0x41, 5, 33, 0x15}, {0x41, 20, 33, 0x1F}, {0x42, 5, 33, 0x25}, {0x42, 16, 33, 0x2F},
		// Portamentos with fine (Fy) and extra fine (Ey) forms.
		{0x43, 0x20, 0x01, 0x20}, {0x43, 0xE6, 33, 0x13}, {0x43, 0xF6, 0x0E, 0x16},
		{0x44, 0x20, 0x02, 0x20}, {0x44, 0xE6, 33, 0x23}, {0x44, 0xF6, 0x0E, 0x26},
		{0x47, 0x30, 0x01, 0x30}, {0x47, 0xE6, 33, 0x16}, {0x48, 0xF3, 0x0E, 0x23},
		{0x4D, 0x20, 0x01, 8}, {0x4E, 0x21, 0x02, 8},
		// Volume slides in 0..255 units and ScreamTracker style.
		{0x45, 0x20, 0x0A, 0x80}, {0x45, 0x40, 0x0A, 0xF0}, {0x45, 0xE8, 0x0E, 0xA2}, {0x45, 0xF8, 0x0E, 0xA8},
		{0x46, 0x20, 0x0A, 0x08}, {0x46, 0xE8, 0x0E, 0xB2}, {0x46, 0xF8, 0x0E, 0xB8},
		{0x49, 0x0F, 0x0A, 0x0F}, {0x49, 0xF0, 0x0A, 0xF0}, {0x49, 0x3F, 0x0E, 0xA3}, {0x49, 0xF3, 0x0E, 0xB3},
		{0x49, 0x32, 0x0A, 0x30}, {0x49, 0xFF, 0x0E, 0xAF},
		{0x4B, 0x20, 0x0E, 0xA8}, {0x4B, 0xFF, 0x0E, 0xAF}, {0x4C, 0x20, 0x0E, 0xB8},
		// Without an XM equivalent.
		{0x00, 0x00, 0, 0}, {0x12, 0x10, 0, 0}, {0x1E, 0x12, 0, 0}, {0x21, 0x10, 0, 0}, {0x23, 0x01, 0, 0},
		{0x4F, 0x01, 0, 0}, {0x50, 0x80, 0, 0}, {0x54, 0x01, 0, 0}, {0x5A, 0x01, 0, 0}, {0xFF, 0xFF, 0, 0},
	};
	for (const EffectCase& c : cases)
	{
		TWorkBuffers buffers = freshBuffers();
		expectConversion(buffers, c);
	}
}

TEST(PatternConversion, OperandZeroRecallsTheChannelsMemory)
{
	TWorkBuffers buffers = freshBuffers();
	// Nothing remembered yet: nothing to write.
	expectSequence(buffers, {{0x20, 0, 0, 0}, {0x43, 0, 0, 0}, {0x49, 0x00, 0, 0}, {0x59, 0, 0, 0}});
	expectSequence(buffers, {
		{0x20, 0x37, 0x00, 0x37}, {0x20, 0, 0x00, 0x37},
		// One portamento memory for the four portamento codes.
		{0x43, 0x20, 0x01, 0x20}, {0x47, 0, 0x01, 0x20}, {0x44, 0, 0x02, 0x20}, {0x48, 0xF2, 0x0E, 0x22}, {0x43, 0, 0x0E, 0x12},
		// One volume-slide memory for 0x45, 0x46 and 0x49.
		{0x49, 0x04, 0x0A, 0x04}, {0x45, 0, 0x0A, 0x10}, {0x46, 0x40, 0x0A, 0x0F}, {0x49, 0, 0x0A, 0x40},
	});
	// Memories are per channel.
	EXPECT_EQ(convert(0x20, 0, buffers, false, 1).xmEffect, 0);
	EXPECT_EQ(convert(0x20, 0, buffers, false, 1).xmOperand, 0);
	EXPECT_EQ(convert(0x20, 0, buffers, false, 255).xmOperand, 0);
	// A channel outside the 256 memories neither remembers nor recalls.
	EXPECT_EQ(convert(0x20, 0x11, buffers, false, 256).xmOperand, 0x11);
	EXPECT_EQ(convert(0x20, 0, buffers, false, 256).xmOperand, 0);
	EXPECT_EQ(convert(0x20, 0, buffers, false, -1).xmOperand, 0);
	EXPECT_EQ(convert(0x20, 0, buffers, false, 0).xmOperand, 0x37);
}

TEST(PatternConversion, TempoScaleRewritesTempos)
{
	TWorkBuffers buffers = freshBuffers();
	expectSequence(buffers, {
		{0x52, 250, 0x0F, 250},  // 125 x 250 / 125
		{0x52, 20, 0x0F, 32},    // below 32 would be a speed
		{0x52, 125, 0, 0},       // neutral factor: nothing to write
		{0x52, 100, 0x0F, 100},
		{0x0F, 0x90, 0x0F, 115}, // 144 x 100 / 125
		{0x0F, 0x06, 0x0F, 0x06}, // speeds are not scaled
		{0x16, 0xA0, 0x0F, 128},  // 160 x 100 / 125
		{0x52, 200, 0x0F, 255},   // 160 x 200 / 125 = 256, limited
	});
	EXPECT_EQ(buffers.bpm, 160);
	EXPECT_EQ(buffers.tempoBase, 200);
}

TEST(PatternConversion, TempoSlidesOnlyWhenEnabled)
{
	TWorkBuffers buffers = freshBuffers();
	expectSequence(buffers, {{0x16, 0x12, 0, 0}, {0x16, 0, 0, 0}});
	EXPECT_EQ(buffers.bpm, 125);

	// Up by 2 on each of the 5 ticks after the first, from memory, then down.
	expectSequence(buffers, {{0x16, 0x12, 0x0F, 135}, {0x16, 0, 0x0F, 145}, {0x16, 0x03, 0x0F, 130}}, true);
	buffers.bpm = 40;
	expectSequence(buffers, {{0x16, 0x0F, 0x0F, 32}}, true);
	buffers.bpm = 250;
	expectSequence(buffers, {{0x16, 0x1F, 0x0F, 255}}, true);
	// A song starting below 32 BPM still gets a tempo, never a speed.
	buffers.bpm = 10;
	expectSequence(buffers, {{0x16, 0x11, 0x0F, 32}}, true);
}

TEST(PatternConversion, GlobalVolumeSlidesFollowTheGlobalVolume)
{
	TWorkBuffers buffers = freshBuffers();
	buffers.ticksPerRow = 3;
	expectSequence(buffers, {
		{0x59, 0xF3, 16, 61},    // fine down by 3
		{0x59, 0x2F, 16, 63},    // fine up by 2
		{0x59, 0x5F, 16, 64},    // limited to 64
		{0x59, 0x04, 17, 0x04},  // down by 4 on 2 ticks
		{0x59, 0, 17, 0x04},
		{0x59, 0x20, 17, 0x20},
		{0x10, 0, 16, 0},
		{0x59, 0xF1, 16, 0},     // limited to 0
	});
	EXPECT_EQ(buffers.globalVolume, 0);
	buffers.globalVolume = 60;
	convert(0x59, 0x20, buffers);
	EXPECT_EQ(buffers.globalVolume, 64);
}

TEST(PatternConversion, VolumeColumnForms)
{
	struct Case
	{
		qb_ubyte effect;
		qb_ubyte operand;
		qb_ubyte volume;
	};
	const Case cases[] = {
		{0x0C, 0, 0x10}, {0x0C, 64, 0x50},
		{0x0A, 0, 0x60}, {0x0A, 0x05, 0x65}, {0x0A, 0x30, 0x73}, {0x0A, 0x35, 0x65},
		{0x0E, 0xA3, 0x93}, {0x0E, 0xB4, 0x84}, {0x0E, 0x13, 0},
		{0x04, 0x05, 0xB5}, {0x04, 0x30, 0xA3}, {0x04, 0x35, 0}, {0x04, 0, 0xB0},
		{0x08, 0x80, 0xC8}, {0x08, 0xFF, 0xCF},
		{25, 0, 0xD0}, {25, 0x04, 0xD4}, {25, 0x40, 0xE4},
		{0x03, 0x40, 0xF4}, {0x03, 0x45, 0xF4},
		{0x0F, 6, 0}, {0x01, 3, 0}, {0x00, 0x37, 0}, {16, 64, 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(convertToVolume(c.effect, c.operand), c.volume) << std::hex << (int)c.effect << " " << (int)c.operand;
}

TEST(PatternConversion, PlacementBetweenVolumeColumnAndEffect)
{
	OwnedPattern pattern;
	ASSERT_TRUE(pattern.allocate(8, 1, 2));
	setCell(pattern, 0, 0, {0, 0, 0x0C, 255, 0, 0});
	setCell(pattern, 1, 0, {0, 0, 0x0C, 128, 0x0A, 0x20});
	// A tone portamento whose speed has a low nibble does not fit the
	// volume column; one without does.
	setCell(pattern, 2, 0, {0, 0, 0x03, 0x35, 0, 0});
	setCell(pattern, 3, 0, {0, 0, 0x03, 0x30, 0, 0});
	// The effect column is taken: a later entry goes to the volume column.
	setCell(pattern, 4, 0, {0, 0, 0x01, 0x10, 0x0C, 128});
	// Neither fits: the second is dropped.
	setCell(pattern, 5, 0, {0, 0, 0x01, 0x10, 0x02, 0x20});
	// Nothing written for an effect without equivalent.
	setCell(pattern, 6, 0, {0, 0, 0x50, 0x10, 0x0A, 0x01});
	setCell(pattern, 7, 0, {0, 0, 0x03, 0, 0x0A, 0x20});
	TWorkBuffers buffers = freshBuffers();
	Grid grid = convertWith(nullptr, pattern, buffers, 1);
	expectEvent(grid.at(0, 0), 0, 0, 0x50, 0, 0);
	expectEvent(grid.at(1, 0), 0, 0, 0x30, 0x0A, 0x20);
	expectEvent(grid.at(2, 0), 0, 0, 0, 0x03, 0x35);
	expectEvent(grid.at(3, 0), 0, 0, 0xF3, 0, 0);
	expectEvent(grid.at(4, 0), 0, 0, 0x30, 0x01, 0x10);
	expectEvent(grid.at(5, 0), 0, 0, 0, 0x01, 0x10);
	expectEvent(grid.at(6, 0), 0, 0, 0, 0x0A, 0x01);
	// Two entries only: no merge into 5.
	expectEvent(grid.at(7, 0), 0, 0, 0xF0, 0x0A, 0x20);
}

TEST(PatternConversion, OneColumnPatternsWriteTheEffectDirectly)
{
	OwnedPattern pattern;
	ASSERT_TRUE(pattern.allocate(1, 2, 1));
	setCell(pattern, 0, 0, {49, 1, 0x0C, 255});
	setCell(pattern, 0, 1, {0, 0, 0x20, 0x12});
	TWorkBuffers buffers = freshBuffers();
	Grid grid = convertWith(nullptr, pattern, buffers, 2);
	expectEvent(grid.at(0, 0), 49, 1, 0, 0x0C, 64);
	expectEvent(grid.at(0, 1), 0, 0, 0, 0x00, 0x12);
}

TEST(PatternConversion, ContinuingPortamentoOrVibratoTakesOverAVolumeSlide)
{
	OwnedPattern pattern;
	ASSERT_TRUE(pattern.allocate(2, 1, 3));
	setCell(pattern, 0, 0, {0, 0, 0x0C, 255, 0x03, 0, 0x0A, 0x04});
	setCell(pattern, 1, 0, {0, 0, 0, 0, 0x04, 0, 0x0A, 0x30});
	TWorkBuffers buffers = freshBuffers();
	Grid grid = convertWith(nullptr, pattern, buffers, 1);
	expectEvent(grid.at(0, 0), 0, 0, 0x50, 0x05, 0x04);
	expectEvent(grid.at(1, 0), 0, 0, 0, 0x06, 0x30);
}

TEST(PatternConversion, SongWideCommandsWithoutPlaceMoveToTheNextCell)
{
	OwnedPattern pattern;
	ASSERT_TRUE(pattern.allocate(4, 3, 2));
	// Two speeds: the second moves to channel 1.
	setCell(pattern, 0, 0, {0, 0, 0x0F, 6, 0x0F, 0x90});
	// Channel 1 is taken as well: the tempo goes on to channel 2.
	setCell(pattern, 1, 0, {0, 0, 0x0F, 6, 0x0F, 0x90});
	setCell(pattern, 1, 1, {0, 0, 0x0C, 64, 0x01, 0x02});
	// Jump and break; the break finds no place in the row and lands in the
	// next row's first channel.
	setCell(pattern, 2, 2, {0, 0, 0x0B, 2, 0x0D, 0x10});
	// A pattern delay moves, a note cut does not.
	setCell(pattern, 3, 1, {0, 0, 0x3C, 1, 0x3E, 2});
	setCell(pattern, 3, 2, {0, 0, 0x01, 1, 0x3C, 2});
	TWorkBuffers buffers = freshBuffers();
	Grid grid = convertWith(nullptr, pattern, buffers, 3);
	expectEvent(grid.at(0, 0), 0, 0, 0, 0x0F, 6);
	expectEvent(grid.at(0, 1), 0, 0, 0, 0x0F, 0x90);
	expectEvent(grid.at(1, 1), 0, 0, 0x10 + 16, 0x01, 0x02);
	expectEvent(grid.at(1, 2), 0, 0, 0, 0x0F, 0x90);
	expectEvent(grid.at(2, 2), 0, 0, 0, 0x0B, 2);
	expectEvent(grid.at(3, 0), 0, 0, 0, 0x0D, 0x10);
	expectEvent(grid.at(3, 1), 0, 0, 0, 0x0E, 0xC1);
	expectEvent(grid.at(3, 2), 0, 0, 0, 0x01, 1);

	// Whatever is still carried at the end of the pattern is dropped; the
	// next call starts with nothing carried.
	OwnedPattern last;
	ASSERT_TRUE(last.allocate(1, 1, 2));
	setCell(last, 0, 0, {0, 0, 0x0F, 6, 0x0F, 0x90});
	Grid lastGrid = convertWith(nullptr, last, buffers, 1);
	expectEvent(lastGrid.at(0, 0), 0, 0, 0, 0x0F, 6);
	OwnedPattern next;
	ASSERT_TRUE(next.allocate(1, 1, 2));
	Grid nextGrid = convertWith(nullptr, next, buffers, 1);
	expectEvent(nextGrid.at(0, 0), 0, 0, 0, 0, 0);
}

TEST(PatternConversion, NotesShiftAndFoldIntoXMRange)
{
	OwnedPattern pattern;
	ASSERT_TRUE(pattern.allocate(7, 1, 2));
	setCell(pattern, 0, 0, {50, 1, 0, 0, 0, 0});
	setCell(pattern, 1, 0, {100, 0, 0, 0, 0, 0}); // instrument 1 remembered
	setCell(pattern, 2, 0, {3, 0, 0, 0, 0, 0});   // shifted below 1
	setCell(pattern, 3, 0, {121, 0, 0, 0, 0, 0});
	setCell(pattern, 4, 0, {122, 2, 0, 0, 0, 0});
	setCell(pattern, 5, 0, {123, 0, 0, 0, 0, 0});
	setCell(pattern, 6, 0, {100, 0, 0, 0, 0, 0}); // instrument 2 has no shift
	TWorkBuffers buffers = freshBuffers();
	buffers.noteShift[0] = -4;
	Grid grid = convertWith(nullptr, pattern, buffers, 1);
	expectEvent(grid.at(0, 0), 46, 1, 0, 0, 0);
	expectEvent(grid.at(1, 0), 96, 0, 0, 0, 0);
	expectEvent(grid.at(2, 0), 0, 0, 0, 0, 0);
	expectEvent(grid.at(3, 0), 97, 0, 0, 0, 0);
	expectEvent(grid.at(4, 0), 97, 2, 0, 0, 0);
	expectEvent(grid.at(5, 0), 0, 0, 0, 0, 0);
	expectEvent(grid.at(6, 0), 0, 0, 0, 0, 0);
	EXPECT_EQ(buffers.lastNote[0], 100);
	EXPECT_EQ(buffers.lastInstrument[0], 2);
}

TEST(PatternConversion, GridWidthBoundsTheChannels)
{
	OwnedPattern wide;
	ASSERT_TRUE(wide.allocate(1, 4, 2));
	for (qb_uint32 channel = 0; channel < 4; channel++)
		setCell(wide, 0, channel, {(qb_ubyte)(10 + channel), 1, 0, 0, 0x01, 1});
	TWorkBuffers buffers = freshBuffers();
	Grid narrow = convertWith(nullptr, wide, buffers, 2);
	ASSERT_EQ(narrow.events.size(), 2u);
	expectEvent(narrow.at(0, 1), 11, 1, 0, 0x01, 1);

	OwnedPattern thin;
	ASSERT_TRUE(thin.allocate(1, 1, 2));
	Grid grid(1, 3);
	grid.events[2].effect = 0x0F;
	grid.events[2].operand = 3;
	convertPattern(nullptr, &thin, grid.events.data(), 3, buffers);
	expectEvent(grid.at(0, 2), 0, 0, 0, 0x0F, 3);
}

TEST(PatternConversion, PatternsOfTheOrderListStartFromThePlayedState)
{
	XModule module;
	module.createEmptySong(true, true, 2);
	module.type = XModule::ModuleType_IT;
	TXMPattern& first = addPattern(module, 0, 2, 2);
	setCell(first, 0, 0, {49, 3, 0x1C, 3, 0x20, 0x37});
	setCell(first, 1, 1, {0, 0, 0x45, 0x20, 0x16, 0x90});
	// Jumps are not followed: order 1 counts although the jump skips it.
	setCell(first, 1, 0, {0, 0, 0, 0, 0x0B, 2});
	TXMPattern& skipped = addPattern(module, 1, 1, 2);
	setCell(skipped, 0, 0, {0, 0, 0x10, 128, 0x59, 0x02});
	TXMPattern& played = addPattern(module, 2, 1, 2);
	setCell(played, 0, 0, {0, 0, 0, 0, 0x20, 0});
	setCell(played, 0, 1, {0, 0, 0x46, 0, 0x16, 0x12});
	module.header.orders[0] = 0;
	module.header.orders[1] = 1;
	module.header.orders[2] = 2;
	module.header.orderCount = 3;

	TWorkBuffers buffers = freshBuffers();
	buffers.bpm = 60;
	buffers.noteShift[2] = -7;
	Grid grid = convertWith(&module, played, buffers, 2);
	expectEvent(grid.at(0, 0), 0, 0, 0, 0x00, 0x37);
	// Volume slide from memory (0x20 / 4 = 8 down); tempo 144 slid by
	// (3 - 1) x 2.
	expectEvent(grid.at(0, 1), 0, 0, 0x68, 0x0F, 148);
	EXPECT_EQ(buffers.ticksPerRow, 3);
	// 128 x 64 / 255 = 32, then the slide by (3 - 1) x 2.
	EXPECT_EQ(buffers.globalVolume, 28);
	EXPECT_EQ(buffers.lastNote[0], 49);
	EXPECT_EQ(buffers.lastInstrument[0], 3);
	// The note shifts are the writer's and stay.
	EXPECT_EQ(buffers.noteShift[2], -7);
}

TEST(PatternConversion, PatternsOutsideTheOrderListContinueThePreviousState)
{
	XModule module;
	module.createEmptySong(true, true, 1);
	addPattern(module, 0, 1, 1);
	TXMPattern& loose = addPattern(module, 5, 1, 1);
	setCell(loose, 0, 0, {0, 0, 0, 0, 0x20, 0});
	TWorkBuffers buffers = freshBuffers();
	buffers.arpeggioMemory[0] = 0x44;
	Grid grid = convertWith(&module, loose, buffers, 1);
	expectEvent(grid.at(0, 0), 0, 0, 0, 0x00, 0x44);

	// A pattern that is not the song's own is taken the same way.
	OwnedPattern foreign;
	ASSERT_TRUE(foreign.allocate(1, 1, 2));
	setCell(foreign, 0, 0, {0, 0, 0, 0, 0x20, 0});
	Grid other = convertWith(&module, foreign, buffers, 1);
	expectEvent(other.at(0, 0), 0, 0, 0, 0x00, 0x44);
}

TEST(PatternConversion, PLMJumpsGetAPatternBreakRightOfThem)
{
	XModule module;
	module.createEmptySong(true, true, 3);
	module.type = XModule::ModuleType_PLM;
	TXMPattern& pattern = addPattern(module, 0, 2, 3);
	// Jump to order 3, row 18, in channel 1: the free channel 0 takes the
	// jump and channel 1 the break.
	setCell(pattern, 0, 1, {0, 0, 0x2B, 3, 0x00, 18});
	// Channel 0 is busy: the break goes to channel 2.
	setCell(pattern, 1, 0, {0, 0, 0, 0, 0x01, 4});
	setCell(pattern, 1, 1, {0, 0, 0x2B, 3, 0x00, 7});
	module.header.orderCount = 1;
	TWorkBuffers buffers = freshBuffers();
	Grid grid = convertWith(&module, pattern, buffers, 3);
	expectEvent(grid.at(0, 0), 0, 0, 0, 0x0B, 3);
	expectEvent(grid.at(0, 1), 0, 0, 0, 0x0D, 0x18);
	expectEvent(grid.at(1, 1), 0, 0, 0, 0x0B, 3);
	expectEvent(grid.at(1, 2), 0, 0, 0, 0x0D, 0x07);
}

TEST(PatternConversion, InstrumentWithoutNoteSetsTheSampleVolumeWhereTheSongAsks)
{
	XModule module;
	module.createEmptySong(true, true, 1);
	module.instruments[0].sampleCount = 1;
	module.instruments[0].sampleMap[0] = 7;
	module.samples[7].volume = 128;
	TXMPattern& pattern = addPattern(module, 0, 3, 1);
	setCell(pattern, 0, 0, {0, 1, 0, 0, 0, 0});
	setCell(pattern, 1, 0, {49, 1, 0, 0, 0, 0});
	setCell(pattern, 2, 0, {0, 1, 0x0C, 64, 0, 0});
	TWorkBuffers buffers = freshBuffers();
	Grid plain = convertWith(&module, pattern, buffers, 1);
	EXPECT_EQ(plain.at(0, 0).volume, 0);

	module.header.flags |= TModuleHeader::FLAG_SCREAM_TRACKER3_RULES;
	Grid flagged = convertWith(&module, pattern, buffers, 1);
	EXPECT_EQ(flagged.at(0, 0).volume, 0x10 + 32);
	EXPECT_EQ(flagged.at(1, 0).volume, 0);
	EXPECT_EQ(flagged.at(2, 0).volume, 0x10 + 16);
}

TEST(PatternConversion, MTMSampleOffsetWithoutNoteRepeatsTheLastNote)
{
	XModule module;
	module.createEmptySong(true, true, 1);
	module.type = XModule::ModuleType_MTM;
	TXMPattern& pattern = addPattern(module, 0, 4, 1);
	setCell(pattern, 0, 0, {50, 1, 0, 0, 0, 0});
	setCell(pattern, 1, 0, {0, 0, 0, 0, 0x09, 0x10});
	setCell(pattern, 2, 0, {110, 0, 0, 0, 0, 0});
	setCell(pattern, 3, 0, {0, 0, 0, 0, 0x09, 0x10});
	TWorkBuffers buffers = freshBuffers();
	Grid grid = convertWith(&module, pattern, buffers, 1);
	expectEvent(grid.at(1, 0), 50, 0, 0, 0x09, 0x10);
	// A note XM cannot hold is not repeated.
	expectEvent(grid.at(3, 0), 0, 0, 0, 0x09, 0x10);
}

TEST(PatternConversion, PackingMarksPresentFields)
{
	const TXMEvent events[] = {
		{0, 0, 0, 0, 0},
		{49, 2, 0x40, 0x0C, 0x20},
		{49, 0, 0, 0x0F, 0},
		{0, 0, 0, 0, 0x12},
	};
	qb_ubyte out[4 * 5];
	const qb_uint32 size = packPattern(events, out, 2, 2);
	const std::vector<qb_ubyte> expected = {0x80, 49, 2, 0x40, 0x0C, 0x20, 0x89, 49, 0x0F, 0x90, 0x12};
	ASSERT_EQ(size, expected.size());
	EXPECT_EQ(std::vector<qb_ubyte>(out, out + size), expected);
}

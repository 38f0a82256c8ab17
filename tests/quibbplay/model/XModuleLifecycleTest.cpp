/*
 * Tests for XModule's song lifecycle: the state of a newly constructed song and what cleanUp
 * keeps. They check the defaults createEmptySong writes and what each of its two flags leaves in
 * place when called again on a filled song. They also check that song message lines are joined by
 * carriage returns in a buffer that grows, and that validate replaces an uncounted pattern with
 * one empty pattern.
 */
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(XModuleLifecycle, ConstructedSongIsEmpty)
{
	XModule module;
	EXPECT_EQ(module.type, XModule::ModuleType_NONE);
	EXPECT_FALSE(module.isModuleLoaded());
	EXPECT_EQ(module.header.orderCount, 0);
	EXPECT_EQ(module.message, nullptr);
}

// cleanUp clears the loaded flag but leaves the type as it was set.
TEST(XModuleLifecycle, CleanUpKeepsType)
{
	XModule module;
	module.type = XModule::ModuleType_S3M;
	module.setModuleLoaded(true);
	module.cleanUp();
	EXPECT_EQ(module.type, XModule::ModuleType_S3M);
	EXPECT_FALSE(module.isModuleLoaded());
}

TEST(XModuleLifecycle, NewSongDefaults)
{
	XModule module;
	// Channel panning alternates 64 and 192, so five channels give 64, 192, 64, 192, 64; sample
	// defaults reach index 4095.
	module.createEmptySong(true, true, 5);
	EXPECT_TRUE(module.isModuleLoaded());
	EXPECT_EQ(module.type, XModule::ModuleType_XM);
	EXPECT_EQ(module.header.channelCount, 5);
	EXPECT_EQ(module.header.tempo, 125);
	EXPECT_EQ(module.header.speed, 6);
	EXPECT_EQ(module.header.frequencyTable, 1);
	EXPECT_EQ(module.header.mainVolume, 255);
	EXPECT_EQ(module.header.flags, TModuleHeader::FLAGS_FASTTRACKER2);
	EXPECT_EQ(module.header.instrumentCount, 128);
	EXPECT_EQ(module.header.sampleCount, 2048);
	EXPECT_EQ(module.header.orderCount, 1);
	const qb_ubyte expectedPanning[] = {64, 192, 64, 192, 64};
	EXPECT_EQ(0, std::memcmp(module.header.panning, expectedPanning, 5));
	EXPECT_EQ(module.samples[4095].volume, 255);
	EXPECT_EQ(module.samples[0].panning, 128);
	EXPECT_EQ(module.samples[17].flags, TXMSample::FLAGS_DEFAULT);
	EXPECT_EQ(module.samples[17].fadeout, 0xFFFF);
}

TEST(XModuleLifecycle, ClearingPatternsOnlyKeepsInstrumentsAndMessage)
{
	XModule module;
	module.createEmptySong(true, true, 8);
	module.addSongMessageLine("hello");
	module.header.speed = 3;
	module.header.orders[0] = 4;
	module.header.orderCount = 3;
	// Clearing only the patterns resets the order list to one order 0, while the message and the
	// speed stay.
	module.createEmptySong(true, false, 8);
	ASSERT_NE(module.message, nullptr);
	EXPECT_STREQ(module.message, "hello");
	EXPECT_EQ(module.header.speed, 3);
	EXPECT_EQ(module.header.orderCount, 1);
	EXPECT_EQ(module.header.orders[0], 0);
}

TEST(XModuleLifecycle, ClearingInstrumentsOnlyKeepsPatternsAndChannels)
{
	XModule module;
	module.createEmptySong(true, true, 4);
	module.header.orderCount = 2;
	// The channel count passed here is ignored: the song keeps its 4 channels and its 2 orders.
	module.createEmptySong(false, true, 8);
	EXPECT_EQ(module.header.channelCount, 4);
	EXPECT_EQ(module.header.orderCount, 2);
}

TEST(XModuleLifecycle, MessageLinesAreSeparatedByCarriageReturn)
{
	XModule module;
	module.addSongMessageLine("a");
	module.addSongMessageLine("b");
	// The first line gets no separator; each later line is preceded by '\r'.
	EXPECT_STREQ(module.message, "a\rb");
}

TEST(XModuleLifecycle, MessageGrowsForLongLines)
{
	XModule module;
	std::string line(600, 'x');
	module.addSongMessageLine(line.c_str());
	module.addSongMessageLine(line.c_str());
	// 600 + 1 separator + 600 = 1201 characters, and the buffer needs one more byte for the
	// terminator.
	EXPECT_EQ(std::strlen(module.message), 1201u);
	EXPECT_GE(module.messageSize, 1202u);
}

TEST(XModuleLifecycle, ValidationFreesAnUncountedPatternItReplaces)
{
	// A reader that filled pattern 0 but counted no patterns: validation
	// gives the song one empty pattern, and the cells it replaces are freed
	// (the leak checker of the sanitizer build catches them otherwise).
	XModule module;
	module.header.channelCount = 4;
	ASSERT_TRUE(module.patterns[0].allocate(64, 4, 1));
	module.header.patternCount = 0;
	ASSERT_TRUE(module.validate());
	EXPECT_EQ(module.header.patternCount, 1);
	EXPECT_EQ(module.patterns[0].rows, 64);
	// The replacement pattern has 64 rows and two effect columns, not the single column of the one
	// it replaces.
	EXPECT_EQ(module.patterns[0].effectColumns, 2);
}

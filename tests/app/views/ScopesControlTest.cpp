/*
 * Tests for the channel scopes: how a channel count is laid out over one or two rows, and which
 * points hit a scope. They also cover how left and right clicks change the mute and record flag
 * tables and report the change to the listener. The painter is checked for its value-to-row
 * mapping, its colour gradient and its drawing styles, each against a memory device's pixels. With
 * a player attached, the tests cover polling for changes, a played channel's waveform and the text
 * painted over muted scopes.
 */
#include "app/views/ScopePainter.h"
#include "app/views/ScopesControl.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ControllerFixture.h"

#include "ui/UxFont.h"
#include "ui/UxGraphicsAbstract.h"
#include "base/KeyModifiers.h"
#include "ui/support/RecordingListener.h"
#include "ui/support/ScreenFixture.h"
#include "ui/support/TextProbe.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The painter tests clear the device to (9, 9, 9), so a black pixel is one the painter drew, such
// as the centre row it blanks under a bar or dot.
const UxColor BLACK(0, 0, 0);

// Scopes 294 x 40 at (0, 0): visible 292 x 36.
class ScopesTest : public ::testing::Test
{
protected:
	// At the default screen width of 320 a row holds 16 channels (see
	// ChannelsPerRowFollowTheScreenWidth). The control is added to the screen so that painting and
	// screen events can reach it.
	explicit ScopesTest(ux_int32 screenWidth = 320, UxSize size = UxSize(294, 40)) :
		stage(32, screenWidth, 240), scopes(new ScopesControl(10004, &stage.screen, &owner, UxPoint(0, 0), size, true))
	{
		stage.screen.addControl(scopes);
	}

	// The point is 4 pixels right of and 2 below the scope's corner, inside the area that
	// pointToChannel accepts. The event goes straight to the control, not through the screen.
	void click(EEventDescriptor id, ux_int32 channel)
	{
		const ScopesControl::Place where = scopes->placeOf(channel);
		UxEvent event(id, UxPoint(where.x + 4, where.top + 2));
		scopes->dispatchEvent(&event);
	}

	// Copies the first count flag bytes into ints, so they compare with brace lists and print as
	// numbers when a check fails.
	std::vector<int> flags(const ux_uint8* table, int count) const { return std::vector<int>(table, table + count); }

	ScreenFixture stage;
	RecordingListener owner;
	ScopesControl* scopes;
};

TEST_F(ScopesTest, RemainderGoesToEveryFourthOfSixteen)
{
	scopes->setNumChannels(16);
	ux_int32 x = 2;
	for (ux_int32 channel = 0; channel < 16; channel++)
	{
		const ScopesControl::Place where = scopes->placeOf(channel);
		// 16 entries of 18 plus 1 on channels 0, 4, 8 and 12 sum to 292. So channel 15 starts at 2
		// + 15 * 18 + 4 = 276, and its drawn width is cut to 290 - 274 = 16, not its entry width
		// of 18.
		const ux_int32 expected = 18 + (channel % 4 == 0 && channel < 16 ? 1 : 0);
		EXPECT_EQ(where.widthEntry, expected) << channel;
		EXPECT_EQ(where.x, x) << channel;
		EXPECT_EQ(where.top, 2);
		EXPECT_EQ(where.centre, 2 + 18);
		x += where.widthEntry;
	}
	// The last scope reaches the visible width less 2.
	const ScopesControl::Place last = scopes->placeOf(15);
	EXPECT_EQ(last.drawnWidth, 292 - 2 - (last.x - 2));
}

TEST_F(ScopesTest, MoreChannelsThanARowHoldSplitIntoTwoRows)
{
	// count is the channel number, firstRow how many of them the top row holds. The bottom row
	// starts 18 pixels lower, half the visible height of 36.
	struct Case
	{
		ux_int32 count, firstRow;
	};
	// Odd counts put the larger half on top so that the last channel shows.
	const Case cases[] = {{17, 9}, {18, 9}, {24, 12}, {31, 16}, {32, 16}};
	for (const Case& c : cases)
	{
		scopes->setNumChannels(c.count);
		const ScopesControl::Place top = scopes->placeOf(c.firstRow - 1);
		const ScopesControl::Place bottom = scopes->placeOf(c.firstRow);
		const ScopesControl::Place last = scopes->placeOf(c.count - 1);
		EXPECT_EQ(top.top, 2) << c.count;
		EXPECT_TRUE(top.lastOfRow) << c.count;
		EXPECT_EQ(bottom.top, 2 + 18) << c.count;
		EXPECT_EQ(bottom.x, 2) << c.count;
		EXPECT_EQ(last.top, 2 + 18) << c.count;
		EXPECT_EQ(last.x + last.drawnWidth, 2 + 290) << c.count;
		// Both a point just inside the last scope and one 2 pixels left of the right edge at 292
		// map to the last channel, so the widened last entry is hit-tested too.
		EXPECT_EQ(scopes->pointToChannel(UxPoint(last.x + 3, last.top + 2)), c.count - 1) << c.count;
		EXPECT_EQ(scopes->pointToChannel(UxPoint(2 + 290 - 2, last.top + 2)), c.count - 1) << c.count;
	}
}

TEST_F(ScopesTest, HitTestKeepsOffTheEdges)
{
	scopes->setNumChannels(16);
	const ScopesControl::Place second = scopes->placeOf(1);
	// Channel 1 starts at x 21, after channel 0's entry of 19. A point at 22 misses and one at 23
	// hits; to the right, 37 hits and 38 misses. Downward, top + 34 hits and top + 35 misses.
	EXPECT_EQ(scopes->pointToChannel(UxPoint(second.x + 1, second.top)), -1);
	EXPECT_EQ(scopes->pointToChannel(UxPoint(second.x + 2, second.top)), 1);
	EXPECT_EQ(scopes->pointToChannel(UxPoint(second.x + second.widthEntry - 2, second.top + 34)), 1);
	EXPECT_EQ(scopes->pointToChannel(UxPoint(second.x + second.widthEntry - 1, second.top)), -1);
	EXPECT_EQ(scopes->pointToChannel(UxPoint(second.x + 5, second.top + 35)), -1);
	scopes->setNumChannels(1);
	EXPECT_EQ(scopes->pointToChannel(UxPoint(10, 10)), -1);
}

class WideScopesTest : public ScopesTest
{
protected:
	// A 1280-pixel screen allows 32 channels a row, so all 32 share row top 2.
	WideScopesTest() : ScopesTest(1280, UxSize(1200, 40)) {}
};

TEST_F(WideScopesTest, ThirtyTwoChannelsFitOneRowOnAWideScreen)
{
	EXPECT_EQ(scopes->WRAPCHANNELS(), 32);
	scopes->setNumChannels(32);
	EXPECT_EQ(scopes->placeOf(31).top, 2);
	EXPECT_EQ(scopes->placeOf(31).centre, 2 + 18);
}

TEST(ScopesWrap, ChannelsPerRowFollowTheScreenWidth)
{
	// Pairs of screen width and channels per row. Each step takes effect at its lower width, e.g.
	// 799 still gives 16 and 800 gives 20.
	const ux_int32 widths[][2] = {{320, 16}, {799, 16}, {800, 20}, {1023, 20}, {1024, 22}, {1279, 22}, {1280, 32}};
	for (const auto& w : widths)
	{
		ScreenFixture stage(32, w[0], 240);
		ScopesControl scopes(1, &stage.screen, nullptr, UxPoint(0, 0), UxSize(100, 20));
		EXPECT_EQ(scopes.WRAPCHANNELS(), w[1]) << w[0];
	}
}

TEST_F(ScopesTest, LeftClickActsByTheClickMode)
{
	scopes->setNumChannels(4);
	struct Case
	{
		ux_int32 mode;
		std::vector<int> mutes, records;
		ux_uint32 kind;
	};
	// All cases click channel 2 of 4. Mute sets only its flag, solo mutes the other three, and
	// both record modes arm only channel 2. The metadata tells which table the single
	// EventValueEdited carries, and its data spans all MAX_CHANNELS bytes.
	const Case cases[] = {
		{ScopesControl::ClickModeMute, {0, 0, 1, 0}, {0, 0, 0, 0}, ScopesControl::FlagsMute},
		{ScopesControl::ClickModeSolo, {1, 1, 0, 1}, {0, 0, 0, 0}, ScopesControl::FlagsMute},
		{ScopesControl::ClickModeRecord, {0, 0, 0, 0}, {0, 0, 1, 0}, ScopesControl::FlagsRecord},
		{ScopesControl::ClickModeSingleRecord, {0, 0, 0, 0}, {0, 0, 1, 0}, ScopesControl::FlagsRecord},
	};
	for (const Case& c : cases)
	{
		// Both whole tables are reset, not just the 4 channels in use, because solo and unmute
		// also write flags beyond the channel count.
		memset(scopes->getMuteFlags(), 0, ScopesControl::MAX_CHANNELS);
		memset(scopes->getRecordFlags(), 0, ScopesControl::MAX_CHANNELS);
		owner.clear();
		scopes->setClickMode(c.mode);
		click(EventLeftButtonDown, 2);
		click(EventLeftButtonUp, 2);
		EXPECT_EQ(flags(scopes->getMuteFlags(), 4), c.mutes) << c.mode;
		EXPECT_EQ(flags(scopes->getRecordFlags(), 4), c.records) << c.mode;
		ASSERT_EQ(owner.events().size(), 1u) << c.mode;
		const UxEvent& event = owner.events()[0].event;
		EXPECT_EQ(event.getID(), EventValueEdited);
		EXPECT_EQ(event.getDataSize(), (ux_uint32)ScopesControl::MAX_CHANNELS);
		EXPECT_EQ(event.getMetaData(), c.kind) << c.mode;
	}
	// A release on another channel does nothing.
	owner.clear();
	click(EventLeftButtonDown, 1);
	click(EventLeftButtonUp, 2);
	EXPECT_TRUE(owner.events().empty());
}

TEST_F(ScopesTest, SoloAndUnmuteActOnAllFlags)
{
	scopes->setNumChannels(4);
	scopes->handleSolo(1);
	// Solo on channel 1 also mutes index 200, far past the 4 channels in use.
	EXPECT_EQ(scopes->getMuteFlags()[200], 1);
	EXPECT_TRUE(scopes->isSoloChannel(1));
	// Solo on the only unmuted channel unmutes all, beyond the count too.
	scopes->handleSolo(1);
	EXPECT_EQ(scopes->getMuteFlags()[200], 0);
	EXPECT_EQ(flags(scopes->getMuteFlags(), 4), (std::vector<int>{0, 0, 0, 0}));
	scopes->getMuteFlags()[3] = 1;
	scopes->getMuteFlags()[255] = 1;
	scopes->handleUnmuteAll();
	EXPECT_EQ(scopes->getMuteFlags()[3], 0);
	EXPECT_EQ(scopes->getMuteFlags()[255], 0);
}

TEST_F(ScopesTest, RightButtonGestures)
{
	scopes->setNumChannels(4);
	// Right click arms; with Shift it arms that channel alone, and on the
	// only armed channel it arms all.
	click(EventRightButtonDown, 1);
	click(EventRightButtonUp, 1);
	EXPECT_EQ(flags(scopes->getRecordFlags(), 4), (std::vector<int>{0, 1, 0, 0}));
	click(EventRightButtonDown, 3);
	click(EventRightButtonUp, 3);
	// The forced Shift stays set until cleared, so both Shift clicks see it.
	setForceKeyModifier(KeyModifierShift);
	click(EventRightButtonDown, 2);
	click(EventRightButtonUp, 2);
	EXPECT_EQ(flags(scopes->getRecordFlags(), 4), (std::vector<int>{0, 0, 1, 0}));
	click(EventRightButtonDown, 2);
	click(EventRightButtonUp, 2);
	clearForceKeyModifier(KeyModifierShift);
	EXPECT_EQ(flags(scopes->getRecordFlags(), 4), (std::vector<int>{1, 1, 1, 1}));
	EXPECT_EQ(scopes->getRecordFlags()[255], 1);

	// Right held on 3 and a left click on 3 solos it; the right release
	// then arms nothing.
	memset(scopes->getRecordFlags(), 0, ScopesControl::MAX_CHANNELS);
	click(EventRightButtonDown, 3);
	click(EventLeftButtonDown, 3);
	click(EventLeftButtonUp, 3);
	click(EventRightButtonUp, 3);
	EXPECT_EQ(flags(scopes->getMuteFlags(), 4), (std::vector<int>{1, 1, 1, 0}));
	EXPECT_EQ(flags(scopes->getRecordFlags(), 4), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(ScopesTest, WithoutListenerClicksDoNothing)
{
	scopes->setNumChannels(4);
	scopes->setListener(nullptr);
	UxEvent press(EventLeftButtonDown, UxPoint(10, 10));
	// With no listener the press is not handled, and dispatchEvent returns -1.
	EXPECT_EQ(scopes->dispatchEvent(&press), -1);
}

// --- The painter --------------------------------------------------------------

class ScopePainterTest : public ::testing::Test
{
protected:
	ScopePainterTest() : device(320, 240, 32)
	{
		// The non-black background lets the checks tell pixels the painter left alone from ones it
		// drew.
		device.clear(device.pack(UxColor(9, 9, 9)));
		graphics = device.open();
		graphics->setClipRect(UxRect(0, 0, 320, 240));
	}

	~ScopePainterTest() override { device.close(); }

	MemoryDisplayDevice device;
	UxGraphicsAbstract* graphics;
};

TEST_F(ScopePainterTest, RowOfAValue)
{
	struct Case
	{
		int value;
		ux_int32 rowHeight, row;
	};
	// Arithmetic shifts: small negative values round away from the centre;
	// the product is taken in 64 bits.
	const Case cases[] = {{0, 36, 50},     {32767, 36, 50 - 18}, {-32768, 36, 50 + 18},
	                      {1024, 64, 49},  {1023, 64, 49},       {-1, 64, 50},
	                      {-1024, 64, 51}, {1 << 30, 100000, 50 - 1638400000}};
	for (const Case& c : cases)
		EXPECT_EQ(ScopePainter::rowOf(50, c.rowHeight, c.value), c.row) << c.value;
}

TEST_F(ScopePainterTest, GradientRunsFromTheEdgeToTheCentreAndBack)
{
	// 11 columns: 8 gradient columns, steps of (200 - 40) / 4 = 40 a column.
	const UxColor centre(200, 100, 0), edge(40, 20, 0);
	ScopePainter painter(graphics, 11, 20, centre, edge, 10, 30, ScopePainter::StyleDots);
	// Each fetchSampleData call draws one column, so 11 calls fill the 11-column scope from x 10.
	// A value of 0 lands on the centre row 30, and the row below stays black.
	for (int i = 0; i < 11; i++)
		painter.fetchSampleData(0);
	const ux_int32 red[] = {40, 80, 120, 160, 200, 160, 120, 80, 40, 0, 0};
	for (int i = 0; i < 11; i++)
	{
		EXPECT_EQ(device.pixel(10 + i, 30).r, red[i]) << i;
		EXPECT_EQ(device.pixel(10 + i, 31), BLACK) << i;
	}
}

TEST_F(ScopePainterTest, StylesDrawTheirPixels)
{
	const UxColor c(100, 100, 100);
	// Bars: above the centre a line down to it, black at the centre.
	ScopePainter bars(graphics, 4, 64, c, c, 10, 50, ScopePainter::StyleBars);
	// Rows here follow rowOf with centre 50 and height 64: 3 * 1024 gives 47 and -3 * 1024 gives
	// 53.
	bars.fetchSampleData(3 * 1024);   // row 47
	bars.fetchSampleData(-3 * 1024);  // row 53
	bars.fetchSampleData(0);
	EXPECT_EQ(device.pixel(10, 47), c);
	EXPECT_EQ(device.pixel(10, 49), c);
	EXPECT_EQ(device.pixel(10, 50), BLACK);
	EXPECT_EQ(device.pixel(10, 46), UxColor(9, 9, 9));
	EXPECT_EQ(device.pixel(11, 50), c);
	EXPECT_EQ(device.pixel(11, 52), c);
	EXPECT_EQ(device.pixel(11, 53), BLACK);
	EXPECT_EQ(device.pixel(12, 50), c);
	EXPECT_EQ(device.pixel(12, 51), BLACK);

	// Lines: the first point as a pixel, then lines through every other
	// column and the last.
	ScopePainter lines(graphics, 4, 64, c, c, 20, 50, ScopePainter::StyleLines);
	lines.fetchSampleData(0);
	lines.fetchSampleData(-10 * 1024);  // odd column: not drawn
	lines.fetchSampleData(0);
	lines.fetchSampleData(0);
	EXPECT_NE(device.pixel(20, 50), UxColor(9, 9, 9));
	EXPECT_EQ(device.pixel(20, 51), BLACK);
	EXPECT_EQ(device.pixel(21, 60), UxColor(9, 9, 9));
	EXPECT_NE(device.pixel(21, 50), UxColor(9, 9, 9));
	EXPECT_NE(device.pixel(22, 50), UxColor(9, 9, 9));

	// 7 is not one of the named styles, and the column stays the background colour.
	ScopePainter none(graphics, 4, 64, c, c, 30, 50, 7);
	none.fetchSampleData(0);
	EXPECT_EQ(device.pixel(30, 50), UxColor(9, 9, 9));
}

// --- Polling and painting with a player -----------------------------------

class ScopesPlayerTest : public ControllerFixture
{
protected:
	ScopesPlayerTest() : stage(32, 320, 240), scopes(new ScopesControl(10004, &stage.screen, &owner, UxPoint(0, 0),
	                                                                    UxSize(294, 40), true))
	{
		stage.screen.addControl(scopes);
		scopes->setNumChannels(4);
	}

	// Paints the scopes in full and returns the whole screen image, so two calls can be compared
	// pixel by pixel.
	RgbImage paint()
	{
		stage.screen.paintControl(scopes, true);
		return stage.device.snapshot();
	}

	ScreenFixture stage;
	RecordingListener owner;
	ScopesControl* scopes;
};

TEST_F(ScopesPlayerTest, PollingReportsChanges)
{
	// needsUpdate reports a change once and then false until something else changes: attaching, a
	// flag of a channel in use, or a new channel count.
	EXPECT_FALSE(scopes->needsUpdate());
	scopes->attachSource(&controller);
	EXPECT_TRUE(scopes->needsUpdate());
	EXPECT_FALSE(scopes->needsUpdate());
	scopes->getMuteFlags()[2] = 1;
	EXPECT_TRUE(scopes->needsUpdate());
	EXPECT_FALSE(scopes->needsUpdate());
	scopes->getRecordFlags()[3] = 1;
	EXPECT_TRUE(scopes->needsUpdate());
	EXPECT_FALSE(scopes->needsUpdate());
	// A flag beyond the count is not looked at.
	scopes->getMuteFlags()[10] = 1;
	EXPECT_FALSE(scopes->needsUpdate());
	// Re-attaching forces a change although nothing else changed.
	scopes->attachSource(&controller);
	EXPECT_TRUE(scopes->needsUpdate());
	scopes->setNumChannels(6);
	EXPECT_TRUE(scopes->needsUpdate());
	EXPECT_FALSE(scopes->needsUpdate());
}

TEST_F(ScopesPlayerTest, APlayedChannelLeavesTheCentreRow)
{
	songOf(1, 64);
	giveSample();
	scopes->attachSource(&controller);
	start();
	controller.playSong(0, 0, nullptr);
	mix(3);
	ASSERT_TRUE(controller.hasSampleData(0));
	EXPECT_TRUE(scopes->needsUpdate());
	// While sample data plays, each poll reports a change, unlike the one-shot reports above.
	EXPECT_TRUE(scopes->needsUpdate());  // every tick while data plays
	const RgbImage playing = paint();
	scopes->enable(false);
	const RgbImage silent = paint();
	const ScopesControl::Place first = scopes->placeOf(0), second = scopes->placeOf(1);
	bool differs = false;
	// Channel 0, the one the song plays, differs from the disabled paint somewhere. Channel 1's
	// inner area, 2 pixels in from each side, matches exactly.
	for (ux_int32 y = first.top; y < first.top + 36; y++)
		for (ux_int32 x = first.x; x < second.x; x++)
			differs = differs || playing.at(x, y) != silent.at(x, y);
	EXPECT_TRUE(differs);
	for (ux_int32 y = second.top; y < second.top + 36; y++)
		for (ux_int32 x = second.x + 2; x < second.x + second.widthEntry - 2; x++)
			ASSERT_EQ(playing.at(x, y), silent.at(x, y)) << x << ", " << y;
}

TEST_F(ScopesPlayerTest, MutedScopesSayMuteInTheFontThatFits)
{
	scopes->attachSource(&controller);
	scopes->getMuteFlags()[1] = 1;
	paint();
	const UxFont* font = UxFont::getFont(UxFont::FONT_SYSTEM);
	const ScopesControl::Place wide = scopes->placeOf(1);
	// At 4 channels a scope is wide enough for "MUTE" in the system font, centred on the entry's
	// width and 4 rows above the centre row.
	const ux_int32 textX = wide.x + wide.widthEntry / 2 - (ux_int32)font->getStrWidth("MUTE") / 2;
	EXPECT_TRUE(textAt(stage.device, textX, wide.centre - 4, font, "MUTE", TrackerConfig::colorHighLight_1));

	scopes->setNumChannels(16);
	paint();
	const UxFont* tiny = UxFont::getFont(UxFont::FONT_TINY);
	const ScopesControl::Place narrow = scopes->placeOf(1);
	// At 16 channels the narrow scope shows "<M>" in the tiny font, centred both ways.
	const ux_int32 tinyX = narrow.x + narrow.widthEntry / 2 - (ux_int32)tiny->getStrWidth("<M>") / 2;
	EXPECT_TRUE(textAt(stage.device, tinyX, narrow.centre - (ux_int32)tiny->getCharHeight() / 2, tiny, "<M>",
	                   TrackerConfig::colorHighLight_1));
}
}

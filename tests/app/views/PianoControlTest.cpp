#include "app/views/PianoBitmapLarge.h"
#include "app/views/PianoBitmapSmall.h"
#include "app/views/PianoControl.h"
#include "app/settings/TrackerConfig.h"

#include "ui/UxFont.h"
#include "ui/support/RecordingListener.h"
#include "ui/support/ScreenFixture.h"
#include "ui/support/TextProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
typedef PianoBitmapSmall Small;

const UxColor BLACK(0, 0, 0);
const UxColor WHITE(255, 255, 255);

// The key of every lookup column by name: c d e f g a b the white keys,
// 1 2 3 4 5 the black ones (C#, D#, F#, G#, A#), '.' no key.
const char* const UPPER_ROW = "ccccc111111dd222222eeee.fffff333333gg444444aa555555bbbb.";
const char* const EDGE_ROW = "cccccc1111dddd2222eeeee.ffffff3333gggg4444aaaa5555bbbbb.";
const char* const LOWER_ROW = "ccccccc.ddddddd.eeeeeee.fffffff.ggggggg.aaaaaaa.bbbbbbb.";

// What the lookup image stores for a key name.
std::vector<int> lookupOf(char name)
{
	const std::string keys = "c1d2ef3g4a5b";
	const size_t semitone = keys.find(name);
	if (semitone == std::string::npos)
		return {255, 0, 0};
	const bool black = name >= '1' && name <= '5';
	const int value = black ? (int)semitone : 240 + (int)semitone;
	return {value, value, value};
}

const char* rowNames(int row)
{
	return row < 14 ? UPPER_ROW : (row == 14 ? EDGE_ROW : LOWER_ROW);
}

TEST(PianoBitmap, LookupImageFollowsTheKeyGeometry)
{
	for (int row = 0; row < Small::HEIGHT; row++)
		for (int column = 0; column < Small::LUT_WIDTH; column++)
		{
			const ux_uint8* pixel = &Small::PIANO_LUT[(row * Small::LUT_WIDTH + column) * 3];
			const std::vector<int> expected = lookupOf(rowNames(row)[column]);
			ASSERT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2]}), expected)
				<< "row " << row << " column " << column;
		}
}

TEST(PianoBitmap, PictureShowsWhiteKeysLightBlackKeysDarkAndGapsBetween)
{
	for (int row = 0; row < Small::HEIGHT; row++)
		for (int column = 0; column < Small::WIDTH; column++)
		{
			const char name = rowNames(row)[column % Small::LUT_WIDTH];
			const int grey = Small::PIANO[row * Small::WIDTH + column];
			const int expected =
				name == '.' ? Small::GREY_GAP : (name >= '1' && name <= '5' ? Small::GREY_BLACK_KEY : Small::GREY_WHITE_KEY);
			ASSERT_EQ(grey, expected) << "row " << row << " column " << column;
		}
	EXPECT_LT(Small::GREY_BLACK_KEY, Small::GREY_GAP);
	EXPECT_LT(Small::GREY_GAP, Small::GREY_WHITE_KEY);
}

TEST(PianoBitmap, SmallAndLargeAccessors)
{
	const PianoBitmapBase* small = UxSingleton<PianoBitmapSmall>::getInstance();
	EXPECT_EQ(small, UxSingleton<PianoBitmapSmall>::getInstance());
	EXPECT_EQ(small->getBitmapWidth() / small->getBitmapLUTWidth(), PianoControl::KEYWIDTH);
	EXPECT_EQ(small->getBitmapHeight(), 25);
	EXPECT_EQ(small->getDIVLUT()[55], 0);
	EXPECT_EQ(small->getDIVLUT()[56], 12);
	EXPECT_EQ(small->getDIVLUT()[447], 84);
	EXPECT_EQ(small->getMODLUT()[57], 3);
	EXPECT_EQ(small->getMODLUT()[447], 55 * 3);
	const PianoBitmapBase* large = UxSingleton<PianoBitmapLarge>::getInstance();
	EXPECT_EQ(large->getBitmap(), nullptr);
	EXPECT_EQ(large->getBitmapLUT(), nullptr);
	EXPECT_EQ(large->getBitmapWidth(), 0);
	EXPECT_EQ(large->getDIVLUT(), nullptr);
}

// A 96-key piano 302 x 37 at (4, 10): visible 300 x 25, x scale 2, y scale 1,
// scrolled to the start.
class PianoTest : public ::testing::Test
{
protected:
	static constexpr ux_int32 X = 4, Y = 10;

	explicit PianoTest(UxSize size = UxSize(302, 37), ux_uint8 notes = 96, ux_int32 screenWidth = 320) :
		stage(32, screenWidth, 240),
		piano(new PianoControl(10001, &stage.screen, &owner, UxPoint(X, Y), size, notes, true))
	{
		stage.screen.addControl(piano);
		savedTheme = TrackerConfig::colorThemeMain;
	}

	~PianoTest() override { TrackerConfig::colorThemeMain = savedTheme; }

	// The screen point of a picture column and row at the current scroll.
	UxPoint at(ux_int32 column, ux_int32 row) const
	{
		const ux_int32 xs = piano->getxScale();
		return UxPoint(X + 1 + (column - piano->getScrollOffset() / xs) * xs, Y + 1 + row * piano->getyScale());
	}

	void raise(EEventDescriptor id, const UxPoint& point)
	{
		UxEvent event(id, point);
		piano->dispatchEvent(&event);
	}

	std::vector<ux_int32> notesSent() const
	{
		std::vector<ux_int32> notes;
		for (const RecordedEvent& recorded : owner.events())
			if (recorded.id == EventSelectionMade)
				notes.push_back(recorded.event.getInt());
		return notes;
	}

	void paint() { stage.screen.paintControl(piano, true); }

	ScreenFixture stage;
	RecordingListener owner;
	PianoControl* piano;
	UxColor savedTheme;
};

TEST_F(PianoTest, HitTestReadsTheLookupImage)
{
	struct Hit
	{
		ux_int32 column, row, note;
	};
	const Hit hits[] = {
		{2, 20, 0},    // C, lower half
		{7, 20, -1},   // the gap between C and D below
		{7, 5, 1},     // the same column higher up: C#
		{5, 14, 0},    // the black keys' lower edge row: still C
		{5, 13, 1},    // one row up: C#
		{23, 5, -1},   // the E-F gap runs the whole height
		{23, 20, -1},
		{56 + 48, 20, 12 + 11},  // B of the second octave
	};
	for (const Hit& hit : hits)
		EXPECT_EQ(piano->positionToNote(at(hit.column, hit.row)), hit.note) << hit.column << ", " << hit.row;
	// Outside the key area: the border, the scrollbar rows.
	EXPECT_EQ(piano->positionToNote(UxPoint(X, Y + 5)), -1);
	EXPECT_EQ(piano->positionToNote(UxPoint(X + 10, Y + 1 + 25)), -1);
	piano->setSampleIndex(-1);
	EXPECT_EQ(piano->positionToNote(at(2, 20)), -1);
}

TEST_F(PianoTest, WheelScrollsByOneKeyWidthAndIsAlwaysConsumed)
{
	UxEvent back = UxEvent::wheel(at(2, 20), 1);
	piano->dispatchEvent(&back);
	EXPECT_EQ(back.getID(), EventInvalid);
	EXPECT_EQ(piano->getScrollOffset(), 0);
	UxEvent forward = UxEvent::wheel(at(2, 20), -1);
	piano->dispatchEvent(&forward);
	EXPECT_EQ(forward.getID(), EventInvalid);
	EXPECT_EQ(piano->getScrollOffset(), PianoControl::KEYWIDTH * 2);
	// The first visible column is now picture column 8: D.
	EXPECT_EQ(piano->positionToNote(UxPoint(X + 1, Y + 21)), 2);
	for (int i = 0; i < 200; i++)
	{
		UxEvent step = UxEvent::wheel(at(2, 20), -1);
		piano->dispatchEvent(&step);
	}
	EXPECT_EQ(piano->getScrollOffset(), piano->getMaxWidth() - 300);
}

TEST_F(PianoTest, PlayModeDragSendsPressAndReleaseOfEveryKeyCrossed)
{
	piano->setMode(PianoControl::ModePlay);
	piano->assureNoteVisible(48);
	const ux_int32 octave4 = 4 * Small::LUT_WIDTH;
	raise(EventLeftButtonDown, at(octave4 + 3, 20));
	raise(EventLeftButtonDrag, at(octave4 + 4, 21));  // still C-4: nothing
	raise(EventLeftButtonDrag, at(octave4 + 11, 20));
	raise(EventLeftButtonDrag, at(octave4 + 7, 20));  // the gap: nothing
	raise(EventLeftButtonDrag, at(octave4 + 19, 20));
	raise(EventLeftButtonUp, at(octave4 + 19, 20));
	const ux_int32 R = PianoControl::RELEASE_FLAG;
	EXPECT_EQ(notesSent(), (std::vector<ux_int32>{48, 48 + R, 50, 50 + R, 52, 52 + R}));
}

TEST_F(PianoTest, EditModeStoresTheLowFourBitsAndReportsTheTable)
{
	piano->setSampleIndex(18);
	raise(EventLeftButtonDown, at(56 + 2, 20));
	ASSERT_EQ(owner.events().size(), 1u);
	const UxEvent& event = owner.events()[0].event;
	EXPECT_EQ(event.getID(), EventValueEdited);
	const ux_uint8* table = event.getPointer<ux_uint8>();
	ASSERT_EQ(table, piano->getSampleTable());
	EXPECT_EQ(table[12], 2);
	EXPECT_EQ(table[0], 0);
	// A gap assigns nothing and reports nothing.
	raise(EventLeftButtonDown, at(7, 20));
	EXPECT_EQ(owner.events().size(), 1u);
}

TEST_F(PianoTest, WithoutListenerNothingHappens)
{
	piano->setListener(nullptr);
	piano->setSampleIndex(5);
	UxEvent press(EventLeftButtonDown, at(2, 20));
	EXPECT_EQ(piano->dispatchEvent(&press), -1);
	EXPECT_EQ(piano->getSampleTable()[0], 0);
}

TEST_F(PianoTest, EditLabelsShowTheSampleSlot)
{
	std::vector<ux_uint8> table(96, 0);
	table[0] = PianoControl::NO_SAMPLE;
	table[2] = 10;
	piano->setSampleTable(table.data());
	paint();
	const UxFont* font = UxFont::getFont(UxFont::FONT_SYSTEM);
	// x scale 2: the system font, 2 pixels right of the label column, one row up.
	EXPECT_TRUE(textAt(stage.device, X + 1 + 1 * 2 + 2, Y + 1 + 17 - 1, font, "-", BLACK));
	EXPECT_TRUE(textAt(stage.device, X + 1 + 9 * 2 + 2, Y + 1 + 17 - 1, font, "A", BLACK));
	piano->setSampleTable(nullptr);
	EXPECT_EQ(piano->getSampleTable()[0], 0);
}

TEST_F(PianoTest, PlayLabelsShowNoteNamesCut)
{
	piano->setMode(PianoControl::ModePlay);
	piano->assureNoteVisible(48);
	paint();
	const UxFont* font = UxFont::getFont(UxFont::FONT_TINY);
	const ux_int32 base = X + 1 - piano->getScrollOffset() + 4 * Small::LUT_WIDTH * 2;
	const ux_int32 shift = std::max(0, 8 - (ux_int32)font->getStrWidth("C4") / 2 - 3);
	EXPECT_TRUE(textAt(stage.device, base + 1 * 2 + shift, Y + 1 + 17 - 1, font, "C4", BLACK));
	EXPECT_TRUE(textAt(stage.device, base + 5 * 2 + 1 + shift, Y + 1 + 6 - 1, font, "C#", WHITE));
}

TEST_F(PianoTest, NoPlayLabelsAtScaleOne)
{
	piano->setMode(PianoControl::ModePlay);
	piano->setxScale(1);
	paint();
	// C's label place shows the bare key.
	const UxPoint c = at(4 * Small::LUT_WIDTH + 1, 17);
	for (ux_int32 dx = 0; dx < 6; dx++)
		EXPECT_EQ(stage.device.pixel(c.x + dx, c.y), UxColor(224, 224, 224)) << dx;
}

TEST_F(PianoTest, ScaleSixBringsNote48ToTheLeftEdge)
{
	piano->setxScale(6);
	EXPECT_EQ(piano->positionToNote(UxPoint(X + 1, Y + 21)), 48);
	piano->setSize(UxSize(302, 37));
	EXPECT_EQ(piano->positionToNote(UxPoint(X + 1, Y + 21)), 48);
}

TEST_F(PianoTest, PressedKeysAreTintedWithTheTheme)
{
	TrackerConfig::colorThemeMain = UxColor(64, 120, 67);
	struct Case
	{
		bool muted;
		ux_int32 column, row;
		UxColor color;
	};
	// Tints (96, 180, 107), their average 127; white keys 224, black 40.
	const Case cases[] = {
		{false, 0, 20, UxColor(84, 157, 93)},    // white: v x tint >> 8
		{false, 7, 1, UxColor(104, 160, 107)},   // black: v + theme
		{true, 0, 20, UxColor(111, 111, 111)},   // muted white: v x average >> 8
		{true, 7, 1, UxColor(71, 71, 71)},       // muted black: v + average / 4
	};
	for (const Case& c : cases)
	{
		piano->pressNote(0, true, c.muted);
		piano->pressNote(1, true, c.muted);
		paint();
		const UxPoint p = at(c.column, c.row);
		EXPECT_EQ(stage.device.pixel(p.x, p.y), c.color) << c.muted << " " << c.column;
	}
	piano->pressNote(0, false);
	paint();
	const UxPoint p = at(0, 20);
	EXPECT_EQ(stage.device.pixel(p.x, p.y), UxColor(224, 224, 224));
	// Outside the keys the state is ignored.
	piano->pressNote(96, true);
	piano->pressNote(-1, true);
	EXPECT_FALSE(piano->getNoteState(96));
	EXPECT_FALSE(piano->getNoteState(-1));
	EXPECT_TRUE(piano->getNoteState(1));
}

// Wider than the picture at x scale 1 and taller than it: the rest is
// background, and neither paint nor hit test reads past the images.
class WidePianoTest : public PianoTest
{
protected:
	WidePianoTest() : PianoTest(UxSize(2 + 448 + 40, 12 + 25 + 10), 96, 640) { piano->setxScale(1); }
};

TEST_F(WidePianoTest, BeyondThePictureIsBackgroundAndNoKey)
{
	paint();
	EXPECT_EQ(piano->getScrollOffset(), 0);
	EXPECT_EQ(piano->positionToNote(UxPoint(X + 1 + 448 + 5, Y + 21)), -1);
	EXPECT_EQ(piano->positionToNote(UxPoint(X + 1 + 2, Y + 1 + 30)), -1);
	EXPECT_EQ(piano->positionToNote(UxPoint(X + 1 + 2, Y + 21)), 0);
	EXPECT_EQ(stage.device.pixel(X + 1 + 448 + 5, Y + 21), BLACK);
	EXPECT_EQ(stage.device.pixel(X + 1 + 2, Y + 1 + 30), BLACK);
	EXPECT_TRUE(stage.device.guardsIntact());
}

class FewKeysPianoTest : public PianoTest
{
protected:
	FewKeysPianoTest() : PianoTest(UxSize(302, 37), 13) {}
};

TEST_F(FewKeysPianoTest, KeysBeyondTheNoteCountDoNothing)
{
	EXPECT_EQ(piano->positionToNote(at(56 + 2, 20)), 12);
	EXPECT_EQ(piano->positionToNote(at(56 + 10, 20)), -1);
	paint();
	EXPECT_TRUE(stage.device.guardsIntact());
}
}

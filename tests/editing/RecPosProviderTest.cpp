/*
 * Checks RecPosProvider against the position the controller reports. With rounding on, a tick in
 * the second half of a row becomes tick 0 of the next row and wraps past the song's or the
 * pattern's end; without rounding, row and tick match the controller. The helpers play and reach
 * set up a three-order song at BPM 32 and mix one buffer at a time until a given row and tick are
 * heard.
 */
#include "ControllerFixture.h"

#include "editing/RecPosProvider.h"

namespace
{
struct Position
{
	int order, row, tick;
	// Lets EXPECT_EQ compare whole positions. operator<< below prints them in failure messages.
	bool operator==(const Position& other) const { return order == other.order && row == other.row && tick == other.tick; }
};

std::ostream& operator<<(std::ostream& out, const Position& p)
{
	return out << "(" << p.order << ", " << p.row << ", " << p.tick << ")";
}

class RecPosProviderTest : public ControllerFixture
{
protected:
	// Three orders of 8 rows at BPM 32: a tick lasts longer than a buffer,
	// so every tick is heard after some buffer.
	void play(int speed, bool patternPlay)
	{
		songOf(3);
		start();
		controller.setSpeed(32, speed);
		document.currentPatternIndex = 1;
		if (patternPlay)
			controller.playPattern(1, 1, 0, nullptr);
		else
			controller.playSong(0, 0, nullptr);
	}

	// Mixes until the controller is heard at row and tick (of order, unless
	// a pattern plays).
	bool reach(const Position& raw)
	{
		// Capped at 4000 buffers, so a position never heard fails the test instead of looping
		// forever.
		for (int i = 0; i < 4000; i++)
		{
			Position now{};
			controller.getPosition(now.order, now.row, now.tick);
			// An order of -1 matches any order, which is the case during pattern play.
			if (now.row == raw.row && now.tick == raw.tick && (raw.order < 0 || now.order == raw.order))
				return true;
			mix(1);
		}
		return false;
	}
};

struct RoundingCase
{
	int speed;
	bool patternPlay;
	Position heard;
	Position rounded;
};

// The second half starts at speed / 2: tick 3 of 6, and tick 2 of 5 by integer division. The last
// row of the song or pattern wraps to 0, 0.
const RoundingCase roundingCases[] = {
	{6, false, {0, 3, 2}, {0, 3, 2}},
	{6, false, {0, 3, 3}, {0, 4, 0}},
	{6, false, {0, 7, 3}, {1, 0, 0}},
	{6, false, {2, 7, 5}, {0, 0, 0}},
	{5, false, {1, 2, 1}, {1, 2, 1}},
	{5, false, {1, 2, 2}, {1, 3, 0}},
	{5, false, {1, 7, 4}, {2, 0, 0}},
	{6, true, {-1, 4, 3}, {-1, 5, 0}},
	{6, true, {-1, 7, 4}, {-1, 0, 0}},
	{6, true, {-1, 7, 1}, {-1, 7, 1}},
};

TEST_F(RecPosProviderTest, RoundsTheSecondHalfOfARowToTheNextRow)
{
	for (const RoundingCase& c : roundingCases)
	{
		SCOPED_TRACE(::testing::Message() << "speed " << c.speed << " pattern " << c.patternPlay << " heard " << c.heard);
		play(c.speed, c.patternPlay);
		ASSERT_TRUE(reach(c.heard));
		Position rounded{};
		// The second argument true turns rounding on.
		RecPosProvider(controller, true).getPosition(rounded.order, rounded.row, rounded.tick);
		EXPECT_EQ(c.rounded, rounded);
		Position exact{};
		RecPosProvider(controller).getPosition(exact.order, exact.row, exact.tick);
		EXPECT_EQ(c.heard.row, exact.row);
		EXPECT_EQ(c.heard.tick, exact.tick);
		// In pattern play the exact order must be -1. In song play this comparison always holds.
		EXPECT_EQ(c.heard.order, c.patternPlay ? exact.order : c.heard.order);
		mixer.stop();
	}
}
}

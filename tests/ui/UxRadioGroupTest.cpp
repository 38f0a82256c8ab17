/*
 * Drives a radio group through presses and painting on a screen fixture. Each press is raised at
 * an offset from the group's inner corner. The listener's recorded events are then read back as
 * chosen indices, showing which rows and horizontal spans select, what getItem returns out of
 * range and which pixels the diamonds paint.
 */
#include "ui/UxRadioGroup.h"
#include "ui/support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace
{
const UxPoint GROUP_AT(10, 10);

class RadioGroupTest : public ::testing::Test
{
protected:
	ScreenFixture stage;
	RecordingListener listener;
	UxRadioGroup* group = new UxRadioGroup(8, &stage.screen, &listener, GROUP_AT, UxSize(100, 60), 2);

	RadioGroupTest() { stage.screen.addControl(group); }

	// A press at (px, py) from the group's inner corner (location + 2).
	void pressAt(ux_int32 px, ux_int32 py)
	{
		UxPoint point(GROUP_AT.x + 2 + px, GROUP_AT.y + 2 + py);
		stage.raise({UxEvent(EventLeftButtonDown, point), UxEvent(EventLeftButtonUp, point)});
	}

	// Turns each recorded event into its chosen index, and fails the test on any event that is not
	// a selection carrying four bytes.
	std::vector<ux_int32> selections() const
	{
		std::vector<ux_int32> result;
		for (const RecordedEvent& entry : listener.events())
		{
			EXPECT_EQ(EventSelectionMade, entry.id);
			EXPECT_EQ(4u, entry.event.getDataSize());
			result.push_back(entry.event.getInt());
		}
		return result;
	}
};

TEST_F(RadioGroupTest, PressesSelectByRowAndOnlyOverTheText)
{
	EXPECT_EQ(nullptr, group->getItem(0));
	group->addItem("One");
	group->addItem("Two");
	// Before the third item exists, y = 25 lies in no row, so nothing is reported.
	pressAt(0, 25);
	EXPECT_TRUE(selections().empty()) << "row 2 does not exist yet";
	group->addItem("Three");
	pressAt(0, 25);
	pressAt(0, 0);
	pressAt(0, 0);
	// The hit span is the text width plus 12. For "One" that is 3 × 8 + 12 = 36, so x = 36 misses,
	// x = 35 selects item 0 again and x = -1 lies left of the row.
	pressAt(3 * 8 + 12, 1);
	pressAt(3 * 8 + 11, 1);
	pressAt(-1, 1);
	EXPECT_EQ((std::vector<ux_int32>{2, 0, 0, 0}), selections()) << "the current choice reports too";
	EXPECT_EQ(0, group->getChoice());
	// Indices outside 0 to 2 fall back to the first item rather than giving null.
	EXPECT_STREQ("One", group->getItem(-1));
	EXPECT_STREQ("One", group->getItem(3));
	EXPECT_STREQ("Three", group->getItem(2));
	// The width comes from the widest text, "Three": 5 × 8 + 14 = 54.
	group->fitSize();
	EXPECT_EQ(UxSize(5 * 8 + 14, 33), group->getSize());
}

TEST_F(RadioGroupTest, HorizontalItemsAreTheWidestTextPlusFourteenApart)
{
	group->setHorizontal(true);
	group->addItem("ABCDE");
	group->addItem("F");
	// Item 1 starts 5 × 8 + 14 = 54 across, so x = 60 falls on "F". Its span ends at 54 + 8 + 12 =
	// 74, where the second press misses.
	pressAt(60, 0);
	pressAt(54 + 8 + 12, 0);
	EXPECT_EQ((std::vector<ux_int32>{1}), selections());
	UxRadioGroup loose(1, nullptr, nullptr, GROUP_AT, UxSize(10, 10), 0);
	UxEvent press(EventLeftButtonDown, GROUP_AT);
	// A group with no screen and no listener answers a press with -1.
	EXPECT_EQ(-1, loose.dispatchEvent(&press));
}

TEST_F(RadioGroupTest, DiamondsAndTheDot)
{
	group->addItem("One");
	group->addItem("Two");
	stage.screen.paint(true, true);
	// Button colour (128, 128, 0): light × 1.25, dark × 0.75, darkest × 0.125.
	const UxColor plain(128, 128, 0), light(160, 160, 0), dark(96, 96, 0), darkest(16, 16, 0), white(255, 255, 255);
	// Choice 0, sunk: V = 12, W = 17.
	EXPECT_EQ(dark, stage.device.pixel(19, 18));
	EXPECT_EQ(darkest, stage.device.pixel(20, 17));
	EXPECT_EQ(darkest, stage.device.pixel(12, 16));
	EXPECT_EQ(plain, stage.device.pixel(13, 18));
	EXPECT_EQ(white, stage.device.pixel(16, 16));
	EXPECT_EQ(white, stage.device.pixel(14, 18));
	EXPECT_EQ(white, stage.device.pixel(16, 20));
	EXPECT_NE(white, stage.device.pixel(15, 16));
	// Choice 1, raised: V = 12, W = 27.
	EXPECT_EQ(plain, stage.device.pixel(16, 27));
	EXPECT_EQ(light, stage.device.pixel(16, 22));
	EXPECT_EQ(darkest, stage.device.pixel(15, 32));
	EXPECT_EQ(darkest, stage.device.pixel(17, 32));
}
}

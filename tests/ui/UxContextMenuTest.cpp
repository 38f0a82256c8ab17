/*
 * Checks UxContextMenu layout, clicks, sub menus and painting. The layout test builds menus with
 * no screen or listener and reads sizes, entries and locations straight from them. The fixture
 * tests open a menu on a ScreenFixture screen with setContextMenuControl and feed pointer events
 * through stage.raise. They then read back the actions the RecordingListener saw and the pixels
 * the device drew. The fixture's menu has the hide entry, so its rows are First, Greyed, More
 * (which owns sub), a separator, then Hide menu.
 */
#include "ui/UxContextMenu.h"
#include "ui/UxMenu.h"
#include "ui/support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
const UxColor SELECTION(128, 128, 255);

UxEvent at(EEventDescriptor id, ux_int32 x, ux_int32 y)
{
	return UxEvent(id, UxPoint(x, y));
}

std::string entryText(const UxContextMenu& menu, ux_int32 index)
{
	return std::string(menu.getMenu()->getEntry(index)->text);
}

TEST(ContextMenuLayoutTest, SizeHideMenuAndSeparatorLength)
{
	UxContextMenu plain(1, nullptr, nullptr, UxPoint(0, 0), SELECTION, false);
	plain.addEntry("Cut", 1);
	plain.addEntry("Paste", 2);
	plain.addEntry("Copy", 3);
	// The expected size follows the longest text and the entry count: "Paste" gives 5 × 8 + 5 = 45
	// wide and three rows give 3 × 8 + 4 = 28 high, which matches the one-entry Cut menu's 29 × 12
	// below.
	EXPECT_EQ(UxSize(45, 28), plain.getSize());

	// With the last flag true the menu appends a separator and a Hide menu entry, and later
	// addEntry calls insert before those two.
	UxContextMenu hiding(2, nullptr, nullptr, UxPoint(0, 0), SELECTION, true);
	hiding.addEntry("Cut", 1);
	hiding.addEntry("Copy", 2);
	ASSERT_EQ(4, hiding.getMenu()->getEntries().size());
	EXPECT_EQ("Copy", entryText(hiding, 1));
	// The separator's length follows the entries: 9 characters beside "Hide menu", then 13 once
	// "Twelve chars" is added.
	EXPECT_EQ(std::string(9, '\xc4'), entryText(hiding, 2));
	EXPECT_EQ(UxMenu::SEPARATOR_ID, hiding.getMenu()->getEntry(2)->id);
	EXPECT_EQ("Hide menu", entryText(hiding, 3));
	EXPECT_EQ(65536, hiding.getMenu()->getEntry(3)->id);
	hiding.addEntry("Twelve chars", 3);
	EXPECT_EQ(5, hiding.getMenu()->getEntries().size());
	EXPECT_EQ(std::string(13, '\xc4'), entryText(hiding, 3));

	UxContextMenu edge(3, nullptr, nullptr, UxPoint(0, 0), SELECTION, false);
	edge.addEntry("Cut", 1);
	edge.setLocation(UxPoint(300, 230));
	// A location that would run off the 320 × 240 screen is pulled back to leave 2 pixels: 320 -
	// 29 - 2 = 289 and 240 - 12 - 2 = 226.
	EXPECT_EQ(UxPoint(320 - 29 - 2, 240 - 12 - 2), edge.getLocation());
	EXPECT_TRUE(plain.getMenu()->setState(2, UxMenu::STATE_GREYED));
	// setState reports whether an entry with that id exists, so the unknown id 9 gives false.
	EXPECT_FALSE(plain.getMenu()->setState(9, UxMenu::STATE_GREYED));
}

class ContextMenuTest : public ::testing::Test
{
protected:
	ScreenFixture stage;
	RecordingListener listener;
	// Opened at (100, 50) with the hide entry, so row 3 is the separator and row 4 is Hide menu.
	UxContextMenu menu{1, &stage.screen, &listener, UxPoint(100, 50), SELECTION, true};
	UxContextMenu sub{2, &stage.screen, &listener, UxPoint(0, 0), SELECTION, false};

	ContextMenuTest()
	{
		// sub is attached to More (id 12), so the pointer over row 2 opens it.
		sub.setSubMenu(true);
		sub.addEntry("Deep", 20);
		menu.addEntry("First", 10);
		menu.addEntry("Greyed", 11);
		menu.addEntry("More", 12, &sub);
		menu.getMenu()->setState(11, UxMenu::STATE_GREYED);
	}

	// The middle of entry j: entries are hit from 4 pixels below the top.
	ux_int32 rowY(ux_int32 j) const { return 50 + 4 + j * 8 + 2; }

	// Collects the int payload of each EventAction the listener recorded, in order, which are the
	// ids of the chosen entries.
	std::vector<ux_int32> actions() const
	{
		std::vector<ux_int32> result;
		for (const RecordedEvent& entry : listener.events())
		{
			if (entry.id == EventAction)
				result.push_back(entry.event.getInt());
		}
		return result;
	}
};

TEST_F(ContextMenuTest, TheOpeningReleaseChoosesNothingThenAClickChooses)
{
	stage.screen.setContextMenuControl(&menu);
	// The release of the click that opened the menu lands on First but must not choose it.
	stage.raise(at(EventLeftButtonUp, 110, rowY(0)));
	EXPECT_TRUE(actions().empty());
	stage.raise({at(EventLeftButtonDown, 110, rowY(1)), at(EventLeftButtonUp, 110, rowY(1))});
	stage.raise({at(EventLeftButtonDown, 110, rowY(3)), at(EventLeftButtonUp, 110, rowY(3))});
	EXPECT_TRUE(actions().empty()) << "greyed entries and separators do nothing";
	EXPECT_TRUE(stage.screen.hasContextMenu(&menu));
	stage.raise({at(EventLeftButtonDown, 110, rowY(0)), at(EventLeftButtonUp, 110, rowY(0))});
	EXPECT_EQ((std::vector<ux_int32>{10}), actions());
	// Choosing an entry closes the menu along with any others.
	EXPECT_EQ(0, stage.screen.getNumContextMenus());
}

TEST_F(ContextMenuTest, SubMenusOpenBesideTheEntryAndCloseOverTheParent)
{
	stage.screen.setContextMenuControl(&menu, false);
	stage.raise(at(EventPointerMove, 110, rowY(2)));
	ASSERT_EQ(2, stage.screen.getNumContextMenus());
	// The sub menu overlaps the parent's right edge by 2 pixels and sits at y 50 + 16 - 2 = 64, 6
	// pixels above the top of the More row (70).
	EXPECT_EQ(UxPoint(100 + menu.getSize().width - 2, 50 + 2 * 8 - 2), sub.getLocation());
	UxPoint inSub(sub.getLocation().x + 10, sub.getLocation().y + 6);
	stage.raise(at(EventPointerMove, inSub.x, inSub.y));
	stage.raise({at(EventLeftButtonDown, inSub.x, inSub.y), at(EventLeftButtonUp, inSub.x, inSub.y)});
	EXPECT_EQ((std::vector<ux_int32>{20}), actions());
	// A choice in the sub menu closes both the parent and the sub menu.
	EXPECT_EQ(0, stage.screen.getNumContextMenus());

	stage.screen.setContextMenuControl(&menu, false);
	stage.raise({at(EventPointerMove, 110, rowY(2)), at(EventPointerMove, inSub.x, inSub.y),
	             at(EventPointerMove, 110, rowY(0))});
	EXPECT_EQ(1, stage.screen.getNumContextMenus()) << "back over the parent closes the sub menu";
}

TEST_F(ContextMenuTest, BackgroundRowsBevelAndShadow)
{
	stage.screen.setContextMenuControl(&menu);
	// Greys 224, 210, 198, 210, 224 less 64, row by row; the bevel of the
	// background colour (224) × 87163 on top, × 20000 at the bottom.
	ux_int32 x = 101;
	EXPECT_EQ(UxColor(255, 255, 255), stage.device.pixel(x + 50, 50));
	for (ux_int32 n : {1, 2, 3, 4, 6})
	{
		// Row n takes grey index n % 5, so row 2 is 198 - 64 = 134 and row 6 repeats row 1's 146.
		ux_int32 grey = (n % 5 == 1 || n % 5 == 3) ? 146 : n % 5 == 2 ? 134 : 160;
		EXPECT_EQ(UxColor(grey, grey, grey), stage.device.pixel(175, 50 + n)) << n;
	}
	ux_int32 h = menu.getSize().height, w = menu.getSize().width;
	// The last row inside is the dark bevel (68); the row below it and the column past the right
	// edge are the black shadow.
	EXPECT_EQ(UxColor(68, 68, 68), stage.device.pixel(x + 20, 50 + h - 1));
	EXPECT_EQ(UxColor(0, 0, 0), stage.device.pixel(x + 20, 50 + h));
	EXPECT_EQ(UxColor(0, 0, 0), stage.device.pixel(100 + w + 1, 60));
}
}

namespace
{
TEST(ContextMenuColorTest, ShadeOfOwnerColoursNeverGoesBelowBlack)
{
	ScreenFixture stage;
	UxContextMenu menu(1, &stage.screen, nullptr, UxPoint(10, 10), SELECTION, false);
	menu.addEntry("Shade", 1);
	// A selected text darker than the text: (selected - text) / 2 < 0.
	const UxColor dark(0, 0, 0), bright(255, 255, 255);
	menu.getMenu()->setTextColors(&dark, &bright);
	stage.screen.setContextMenuControl(&menu);
	// With the text colours swapped, every pixel must still be one of the default menu's colours,
	// so the negative shade must not wrap into some other value.
	const std::vector<UxColor> allowed = {UxColor(160, 160, 160), UxColor(146, 146, 146), UxColor(134, 134, 134),
	                                      UxColor(255, 255, 255), UxColor(0, 0, 0), UxColor(68, 68, 68)};
	for (ux_int32 y = 10; y < 10 + menu.getSize().height; y++)
	{
		for (ux_int32 x = 10; x < 10 + menu.getSize().width; x++)
		{
			UxColor seen = stage.device.pixel(x, y);
			EXPECT_NE(allowed.end(), std::find(allowed.begin(), allowed.end(), seen)) << x << "," << y;
		}
	}
	stage.device.clearPushed();
	menu.setLocation(UxPoint(400, 400));
	stage.screen.paintContextMenuControl(&menu, true);
	// Painting a menu placed at (400, 400), beyond the screen, still pushes exactly one update.
	EXPECT_EQ(1u, stage.device.pushed().size()) << "the menu is kept on screen";
}
}

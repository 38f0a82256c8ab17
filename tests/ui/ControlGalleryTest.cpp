// Whole-screen pictures of every control family and of an open menu with
// its sub menu, compared with stored pictures that were looked at.
#include "ui/UxButton.h"
#include "ui/UxCheckBox.h"
#include "ui/UxContextMenu.h"
#include "ui/UxMenu.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxScrollbar.h"
#include "ui/UxSeperator.h"
#include "ui/UxSlider.h"
#include "ui/UxStaticText.h"
#include "ui/support/Golden.h"
#include "ui/support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace
{
// SEPARATOR is the colour given to the separator line, and SELECTION is given to both context
// menus in the menu test.
const UxColor SEPARATOR(192, 192, 192);
const UxColor SELECTION(128, 128, 255);

TEST(ControlGalleryTest, EveryControlFamily)
{
	ScreenFixture stage;
	UxScreen& screen = stage.screen;
	// Every control is created with new and handed to the screen with addControl, and the test
	// never deletes any of them.
	UxButton* button = new UxButton(1, &screen, nullptr, UxPoint(10, 10), UxSize(60, 14));
	button->setText("Play");
	UxButton* pressed = new UxButton(2, &screen, nullptr, UxPoint(80, 10), UxSize(60, 14));
	pressed->setText("Stop");
	pressed->setPressed(true);
	UxButton* greyed = new UxButton(3, &screen, nullptr, UxPoint(150, 10), UxSize(60, 14), true, false);
	greyed->setText("Greyed");
	screen.addControl(button);
	screen.addControl(pressed);
	screen.addControl(greyed);
	screen.addControl(new UxCheckBox(4, &screen, nullptr, UxPoint(10, 40), true));
	screen.addControl(new UxCheckBox(5, &screen, nullptr, UxPoint(30, 40), false));
	screen.addControl(new UxStaticText(6, &screen, nullptr, UxPoint(50, 41), "Shadowed label", true));
	screen.addControl(new UxSeperator(7, &screen, UxPoint(10, 60), 200, SEPARATOR, true));
	UxScrollbar* vertical = new UxScrollbar(8, &screen, nullptr, UxPoint(300, 10), 120, false);
	// Bar sizes, positions and the slider value are all set before the single paint(true, true) at
	// the end, so the snapshot shows them as set.
	vertical->setBarSize(24000, false);
	vertical->setBarPosition(20000, false);
	UxScrollbar* horizontal = new UxScrollbar(9, &screen, nullptr, UxPoint(10, 70), 200, true);
	horizontal->setBarSize(16384, false);
	UxSlider* slider = new UxSlider(10, &screen, nullptr, UxPoint(10, 90), 150, true);
	slider->setBarSize(8000, false);
	slider->setCurrentValue(100);
	screen.addControl(vertical);
	screen.addControl(horizontal);
	screen.addControl(slider);
	// fitSize runs after all three items are added, so the group's size covers each of them.
	UxRadioGroup* group = new UxRadioGroup(11, &screen, nullptr, UxPoint(10, 110), UxSize(10, 10), 2);
	group->addItem("Linear");
	group->addItem("Cubic");
	group->addItem("Off");
	group->setChoice(1);
	group->fitSize();
	screen.addControl(group);
	// One full paint draws every control, and its snapshot is compared with the stored
	// "controls-gallery" picture.
	screen.paint(true, true);
	EXPECT_TRUE(matchesGolden("controls-gallery", stage.device.snapshot()));
}

TEST(ControlGalleryTest, OpenMenuWithSubMenu)
{
	ScreenFixture stage;
	// Only the menu at (40, 40) is installed on the screen. The sub menu is reached through the
	// third argument of addEntry on the "Waveform" entry.
	UxContextMenu menu(1, &stage.screen, nullptr, UxPoint(40, 40), SELECTION, true);
	UxContextMenu sub(2, &stage.screen, nullptr, UxPoint(0, 0), SELECTION, false);
	sub.setSubMenu(true);
	sub.addEntry("Sine", 20);
	sub.addEntry("Square", 21);
	menu.addEntry("Cut", 10);
	menu.addEntry("Greyed", 11);
	menu.addEntry("Waveform", 12, &sub);
	menu.getMenu()->setState(11, UxMenu::STATE_GREYED);
	stage.screen.setContextMenuControl(&menu);
	// The pointer y works out to 40 + 4 + 2 * 8 + 2 = 62, measured from the menu's top at 40. The
	// stored "menu-with-sub-menu" picture is taken after this one move.
	UxEvent move(EventPointerMove, UxPoint(50, 40 + 4 + 2 * 8 + 2));
	stage.screen.raiseEvent(&move);
	EXPECT_TRUE(matchesGolden("menu-with-sub-menu", stage.device.snapshot()));
}
}

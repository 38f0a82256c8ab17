/*
 * Exercises how the screen routes raised events and how it paints, using a recording fixture. The
 * screen's listener hears each event first; a modal control, the stack of context menus or the
 * control tree receives it next, and timer ticks go to registered visible controls. Controls made
 * with add join the screen's tree, while loose ones stand outside it and are owned by the test, as
 * menus and dialogs are. A shared journal records which listener or control heard which event, and
 * in what order. Other tests cover the pause and display counters, pointer scaling, a screen with
 * no device and the forgetting of deleted controls.
 */
#include "ui/UxContainer.h"
#include "ui/UxScreen.h"
#include "ui/UxTransparentContainer.h"
#include "base/VirtualKeys.h"
#include "ui/support/RecordingControl.h"
#include "ui/support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
const UxRect BELOW(0, 0, 100, 100);
const UxRect MENU(50, 50, 150, 150);
const UxRect SUB_MENU(140, 60, 200, 120);

// Writes what it hears into a journal under its name, to show the order
// across listeners and controls.
class JournalListener : public EventListenerInterface
{
public:
	JournalListener(const char* name, Journal& journal) : name(name), journal(journal) {}
	// Returns 0 after each entry, so the event is not consumed and the control it listens for
	// still hears it next.
	int handleEvent(UxObject*, UxEvent* event) override
	{
		journal.push_back(JournalEntry{name, event->getID(), event->getPoint()});
		return 0;
	}

private:
	std::string name;
	Journal& journal;
};

class ScreenTest : public ::testing::Test
{
protected:
	ScreenFixture stage;
	Journal journal;
	// Members initialise in declaration order, so stage and journal already exist when add uses
	// them. The control is handed to the screen's tree.
	RecordingControl* below = add("below", BELOW);

	RecordingControl* add(const char* name, const UxRect& bounds)
	{
		RecordingControl* control = new RecordingControl(name, journal, &stage.screen, bounds);
		stage.screen.addControl(control);
		return control;
	}

	// A free-standing control: menus and dialogs are not in the tree.
	std::unique_ptr<RecordingControl> loose(const char* name, const UxRect& bounds)
	{
		return std::unique_ptr<RecordingControl>(new RecordingControl(name, journal, &stage.screen, bounds));
	}
};

TEST_F(ScreenTest, ConsumedEventsReachNoControl)
{
	// A consumed event stops at the screen's listener, which records the screen as sender.
	stage.listener.consume(EventLeftButtonDown);
	stage.raise(UxEvent(EventLeftButtonDown, UxPoint(10, 10)));
	EXPECT_TRUE(journal.empty());
	EXPECT_EQ((std::vector<EEventDescriptor>{EventLeftButtonDown}), stage.listener.ids());
	EXPECT_EQ(&stage.screen, stage.listener.events()[0].sender);
}

TEST_F(ScreenTest, ModalListenerHearsFirstAndNothingReachesBelow)
{
	auto dialog = loose("dialog", BELOW);
	JournalListener dialogListener("dialogListener", journal);
	dialog->setListener(&dialogListener);
	stage.screen.setModalControl(dialog.get());
	// Cleared because making the dialog modal already writes focus entries.
	journal.clear();
	UxPoint point(10, 10);
	stage.raise(UxEvent(EventLeftButtonDown, point));
	EXPECT_EQ((Journal{{"dialogListener", EventLeftButtonDown, point}, {"dialog", EventLeftButtonDown, point}}),
	          journal);
	EXPECT_EQ(dialog.get(), stage.screen.getModalControl());
	// Clearing the modal control hides the dialog it held.
	stage.screen.setModalControl(nullptr, false);
	EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ScreenTest, ClickOutsideANotifyingMenuReportsTheDismissal)
{
	auto menu = loose("menu", MENU);
	RecordingListener menuListener;
	menu->setListener(&menuListener);
	// With the notice wanted, a click outside closes the menu. Its listener then gets
	// EventMenuDismissed with the closing event's id at offset 0 and its point at offset 4, and
	// the full 320 × 240 screen is pushed afterwards.
	menu->setWantsDismissNotice(true);
	stage.screen.setContextMenuControl(menu.get());
	UxPoint outside(10, 10);
	stage.raise(UxEvent(EventRightButtonDown, outside));
	EXPECT_TRUE(below->ids().empty()) << "the click that closes is not passed on";
	EXPECT_EQ((std::vector<EEventDescriptor>{EventFocusIn, EventFocusOut}), menu->ids());
	EXPECT_EQ(0, stage.screen.getNumContextMenus());
	ASSERT_EQ(1u, menuListener.events().size());
	const RecordedEvent& notice = menuListener.events()[0];
	EXPECT_EQ(EventMenuDismissed, notice.id);
	EXPECT_EQ(menu.get(), notice.sender);
	EXPECT_EQ(EventRightButtonDown, notice.event.getInt(0));
	EXPECT_EQ(outside, notice.event.getPoint(4));
	EXPECT_EQ(UxRect(0, 0, 320, 240), stage.device.pushed().back());
}

TEST_F(ScreenTest, MovesGoToTheMenusUnderThePointerElseToAll)
{
	auto menu = loose("menu", MENU);
	auto sub = loose("sub", SUB_MENU);
	stage.screen.setContextMenuControl(menu.get(), false);
	stage.screen.addContextMenuControl(sub.get(), false);
	journal.clear();
	// sub is added last and sits on top. (180, 100) lies only in sub; (145, 100) lies in both, and
	// sub hears first; (300, 200) lies in neither, so every menu hears in the order added.
	UxPoint overSubOnly(180, 100), overBoth(145, 100), overNone(300, 200);
	stage.raise(UxEvent(EventPointerMove, overSubOnly));
	EXPECT_EQ((Journal{{"sub", EventPointerMove, overSubOnly}}), journal);
	journal.clear();
	stage.raise(UxEvent(EventPointerMove, overBoth));
	EXPECT_EQ((Journal{{"sub", EventPointerMove, overBoth}, {"menu", EventPointerMove, overBoth}}), journal);
	journal.clear();
	stage.raise(UxEvent(EventPointerMove, overNone));
	EXPECT_EQ((Journal{{"menu", EventPointerMove, overNone}, {"sub", EventPointerMove, overNone}}), journal);
	journal.clear();
	stage.raise(UxEvent::key(EventKeyPress, VK_ESCAPE, 1, 27));
	EXPECT_EQ(2u, journal.size()) << "keys go to the menus, not to the root";
	EXPECT_TRUE(below->ids().empty());
	// Removal works from the top, and removing the last menu fails once the stack is empty.
	EXPECT_TRUE(stage.screen.removeLastContextMenuControl(false));
	EXPECT_FALSE(stage.screen.hasContextMenu(sub.get()));
	EXPECT_TRUE(stage.screen.removeContextMenuControl(menu.get(), false));
	EXPECT_FALSE(stage.screen.removeLastContextMenuControl(false));
}

TEST_F(ScreenTest, TicksReachOnlyVisibleTimerControlsWhateverTheModalState)
{
	RecordingControl* shown = add("shown", UxRect(0, 0, 5, 5));
	RecordingControl* hidden = add("hidden", UxRect(0, 0, 5, 5));
	shown->setWantsTicks(true);
	hidden->setWantsTicks(true);
	stage.screen.addTimerEventControl(shown);
	stage.screen.addTimerEventControl(hidden);
	hidden->hide(true);
	auto dialog = loose("dialog", BELOW);
	// Passing false gives the quiet focus entry seen for the dialog. The hidden control gets no
	// tick although it is registered.
	stage.screen.setModalControl(dialog.get(), false);
	stage.raise(UxEvent(EventTimerTick));
	EXPECT_EQ((Journal{{"dialog", EventFocusInQuiet, UxPoint()}, {"shown", EventTimerTick, UxPoint()}}), journal);
	// The second removal fails because the control is no longer registered.
	EXPECT_TRUE(stage.screen.removeTimerEventControl(shown));
	EXPECT_FALSE(stage.screen.removeTimerEventControl(shown));
}

TEST_F(ScreenTest, CountersNestAndNeverGoNegative)
{
	// The first resume has nothing to undo and is ignored, so the last call undoes the one pause.
	stage.screen.pauseUpdate(false);
	stage.screen.pauseUpdate(true);
	stage.screen.pauseUpdate(false);
	EXPECT_FALSE(stage.device.isUpdatePaused());
	// Two disables need two enables. After only one, painting draws nothing; the extra enable at
	// the end still leaves the display enabled.
	stage.screen.enableDisplay(false);
	stage.screen.enableDisplay(false);
	stage.screen.enableDisplay(true);
	stage.screen.paint(true, false);
	EXPECT_EQ(0, below->paintCount());
	EXPECT_FALSE(stage.screen.isDisplayEnabled());
	stage.screen.enableDisplay(true);
	stage.screen.enableDisplay(true);
	stage.screen.paint(true, false);
	EXPECT_EQ(1, below->paintCount());
	EXPECT_TRUE(stage.screen.isDisplayEnabled());
}

class ScaledDevice : public MemoryDisplayDevice
{
public:
	ScaledDevice() : MemoryDisplayDevice(320, 240, 32) { scaleFactor = 2; }
	bool supportsScaling() const override { return true; }
};

// Pointer points are divided by the factor and truncated, so (101, 51) becomes (50, 25). The wheel
// direction and the key's data pass through unchanged.
TEST(ScreenScaleTest, PointerPointsAreHalvedAtScaleTwo)
{
	ScaledDevice device;
	RecordingListener listener;
	UxScreen screen(&device, &listener);
	UxEvent wheel = UxEvent::wheel(UxPoint(101, 51), -1);
	screen.raiseEvent(&wheel);
	UxEvent key = UxEvent::key(EventKeyPress, 300, 301, 302);
	screen.raiseEvent(&key);
	EXPECT_EQ(UxPoint(50, 25), listener.events()[0].event.getPoint());
	EXPECT_EQ(-1, listener.events()[0].event.getWheelDirection());
	EXPECT_EQ(300, listener.events()[1].event.getWord(0)) << "only pointer events are scaled";
}

TEST_F(ScreenTest, PaintControlUnderAFullScreenModal)
{
	UxContainer* dialog = new UxContainer(9, &stage.screen, nullptr, UxPoint(0, 0), UxSize(320, 240), false);
	UxContainer* panel = new UxContainer(10, &stage.screen, nullptr, UxPoint(10, 10), UxSize(100, 100), false);
	dialog->addControl(panel);
	RecordingControl* button = new RecordingControl("button", journal, &stage.screen, UxRect(20, 20, 40, 30));
	panel->addControl(button);
	stage.screen.addControl(dialog);
	dialog->hide(true);
	stage.screen.setModalControl(dialog, false);

	// Cleared so that only what paintControl pushes is compared.
	stage.device.clearPushed();
	stage.screen.paintControl(below);
	// A control under the full-screen modal is neither painted nor pushed.
	EXPECT_EQ(0, below->paintCount());
	EXPECT_TRUE(stage.device.pushed().empty());

	stage.screen.paintControl(button);
	EXPECT_EQ(2, button->paintCount()) << "by its panel, then again by the modal painting over it";
	// The pushed area is the panel's bounds, 10 to 110, grown by one pixel on each side.
	EXPECT_EQ((std::vector<UxRect>{UxRect(9, 9, 111, 111)}), stage.device.pushed());
	stage.screen.paint(true, false);
	EXPECT_EQ(0, below->paintCount()) << "the main screen is not painted under a full-screen modal";
	stage.screen.setModalControl(nullptr, false);
}

TEST_F(ScreenTest, PaintControlRepaintsMenusItTouches)
{
	auto menu = loose("menu", UxRect(100, 0, 150, 50));
	stage.screen.setContextMenuControl(menu.get(), false);
	stage.screen.paintControl(below, false);
	// below spans x 0 to 100 and the menu starts at x = 100, so they share an edge.
	EXPECT_EQ(1, menu->paintCount()) << "edges that touch count as overlap";
	below->setLocation(UxPoint(0, 120));
	stage.screen.paintControl(below, false);
	EXPECT_EQ(1, menu->paintCount());
}

TEST_F(ScreenTest, UpdateControlClampsToTheScreen)
{
	// Each push is the control's bounds grown by one pixel and clamped to the 320 × 240 screen.
	// (0, 0, 100, 100) gives (0, 0, 101, 101); at (300, 230) it gives (299, 229, 320, 240); at x =
	// 400 nothing is on screen and nothing is pushed.
	stage.device.clearPushed();
	stage.screen.updateControl(below);
	below->setLocation(UxPoint(300, 230));
	stage.screen.updateControl(below);
	below->setLocation(UxPoint(400, 10));
	stage.screen.updateControl(below);
	EXPECT_EQ((std::vector<UxRect>{UxRect(0, 0, 101, 101), UxRect(299, 229, 320, 240)}), stage.device.pushed());
}

TEST_F(ScreenTest, DragFrameIsThreePixelsOfLightBlue)
{
	stage.screen.setShowDragHilite(true);
	const UxColor frame(181, 213, 255);
	// Each edge is three pixels thick: rows 0 to 2 and 237 to 239, columns 0 to 2 and 317 to 319.
	// The fourth pixel in is not frame.
	for (int i = 0; i < 3; i++)
	{
		EXPECT_EQ(frame, stage.device.pixel(160, i));
		EXPECT_EQ(frame, stage.device.pixel(160, 239 - i));
		EXPECT_EQ(frame, stage.device.pixel(i, 120));
		EXPECT_EQ(frame, stage.device.pixel(319 - i, 120));
	}
	EXPECT_NE(frame, stage.device.pixel(160, 3));
	EXPECT_NE(frame, stage.device.pixel(316, 120));
}

TEST(ScreenWithoutDeviceTest, AnswersNeutralValues)
{
	// With no device the size getters return -1, and paint, update, clear and raiseEvent all run.
	// The root container still takes a new size.
	UxScreen screen(nullptr, nullptr);
	EXPECT_EQ(-1, screen.getWidth());
	EXPECT_EQ(-1, screen.getHeight());
	EXPECT_EQ(320, UxScreen::getDefaultWidth());
	EXPECT_EQ(240, UxScreen::getDefaultHeight());
	EXPECT_FALSE(screen.supportsScaling());
	EXPECT_EQ(1, screen.getScaleFactor());
	EXPECT_FALSE(screen.isFullScreen());
	EXPECT_EQ(UxSize(-1, -1), screen.getDisplayResolution());
	EXPECT_EQ(0, (int)screen.getCurrentActiveMouseCursor());
	screen.paint(true, true);
	screen.update();
	screen.clear();
	screen.setSize(UxSize(200, 100));
	EXPECT_EQ(UxSize(200, 100), screen.getRootContainer()->getSize());
	UxEvent click(EventLeftButtonDown, UxPoint(1, 1));
	screen.raiseEvent(&click);
}

TEST(ScreenLifetimeTest, DeletedControlsAreForgottenAndTheTreeGoesWithTheScreen)
{
	Journal journal;
	ScreenFixture stage;
	RecordingControl* ticking = new RecordingControl("t", journal, &stage.screen, BELOW);
	ticking->setWantsTicks(true);
	stage.screen.addControl(ticking);
	RecordingControl* dialog = new RecordingControl("d", journal, &stage.screen, BELOW);
	RecordingControl* menu = new RecordingControl("m", journal, &stage.screen, MENU);
	// Deleting a control that the screen holds as modal or as context menu clears that hold. The
	// later tick, click and paint run with those controls gone.
	stage.screen.setModalControl(dialog, false);
	delete dialog;
	EXPECT_EQ(nullptr, stage.screen.getModalControl());
	stage.screen.setContextMenuControl(menu, false);
	delete menu;
	EXPECT_EQ(0, stage.screen.getNumContextMenus());
	stage.screen.removeControl(ticking);
	stage.raise(UxEvent(EventTimerTick));
	stage.raise(UxEvent(EventLeftButtonDown, UxPoint(60, 60)));
	stage.screen.paint(true, true);
	// The screen's end deletes the rest of the tree (a leak check sees it).
	stage.screen.addControl(new RecordingControl("x", journal, &stage.screen, BELOW));
}
}

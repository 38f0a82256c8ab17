/*
 * Checks how the screen's root container routes events to its children. RecordingControl children
 * write every event they get into one shared Journal, so the order across children can be checked.
 * The tests cover pointer capture, hover enter and leave, focus and keys, hidden and disabled
 * children, and what removing a child clears. They also cover timer ticks through a hidden
 * container, lookup by id, recursive moves and fitting a container to its children.
 */
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxTransparentContainer.h"
#include "ui/support/RecordingControl.h"
#include "ui/support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace
{
const UxRect LEFT_BOX(10, 10, 50, 50);
const UxRect RIGHT_BOX(60, 10, 100, 50);
const UxPoint IN_LEFT(20, 20);
const UxPoint IN_RIGHT(70, 20);

UxEvent at(EEventDescriptor id, const UxPoint& point)
{
	return UxEvent(id, point);
}

// left and right are created in their initialisers. They follow stage and journal in declaration
// order because add() uses both.
class RoutingTest : public ::testing::Test
{
protected:
	ScreenFixture stage;
	Journal journal;
	RecordingControl* left = add("A", LEFT_BOX);
	RecordingControl* right = add("B", RIGHT_BOX);

	RecordingControl* add(const char* name, const UxRect& bounds, UxContainer* into = nullptr)
	{
		RecordingControl* control = new RecordingControl(name, journal, &stage.screen, bounds);
		(into ? into : stage.screen.getRootContainer())->addControl(control);
		return control;
	}

	Journal entries(std::initializer_list<JournalEntry> list) { return Journal(list); }
};

TEST_F(RoutingTest, CaptureHoldsUntilEveryButtonIsReleased)
{
	// Press, drag out and release: all of it goes to the pressed child.
	stage.raise({at(EventLeftButtonDown, IN_LEFT), at(EventLeftButtonDrag, IN_RIGHT), at(EventLeftButtonUp, IN_RIGHT)});
	EXPECT_EQ((std::vector<EEventDescriptor>{EventLeftButtonDown, EventLeftButtonDrag, EventLeftButtonUp}), left->ids());
	EXPECT_TRUE(right->ids().empty());

	// Left and right on A, left released over B: A keeps the capture until
	// the right button is up too.
	journal.clear();
	// Left gets six events: the left down, the right down, the left up, then the second left down
	// and up, and the right up, all while captured. The last press comes after every button is up,
	// so it goes to B.
	stage.raise({at(EventLeftButtonDown, IN_LEFT), at(EventRightButtonDown, IN_LEFT), at(EventLeftButtonUp, IN_RIGHT),
	             at(EventLeftButtonDown, IN_RIGHT), at(EventLeftButtonUp, IN_RIGHT), at(EventRightButtonUp, IN_RIGHT),
	             at(EventLeftButtonDown, IN_RIGHT)});
	EXPECT_EQ(6u, left->ids().size());
	EXPECT_EQ((std::vector<EEventDescriptor>{EventLeftButtonDown}), right->ids());
}

TEST_F(RoutingTest, FirstAddedWinsInAnOverlap)
{
	// C overlaps A at (40, 40) but was added later, so A takes the press.
	RecordingControl* over = add("C", UxRect(30, 30, 80, 80));
	stage.raise(at(EventLeftButtonDown, UxPoint(40, 40)));
	EXPECT_EQ(1u, left->ids().size());
	EXPECT_TRUE(over->ids().empty());
}

TEST_F(RoutingTest, MoveFromOneChildToAnother)
{
	stage.raise(at(EventPointerMove, IN_LEFT));
	// The journal shows each child's Enter before its first Move.
	EXPECT_EQ(entries({{"A", EventPointerEnter, IN_LEFT}, {"A", EventPointerMove, IN_LEFT}}), journal);
	journal.clear();
	stage.raise(at(EventPointerMove, IN_RIGHT));
	// A's Leave carries the new point, and A still receives this move after B's Enter.
	EXPECT_EQ(entries({{"A", EventPointerLeave, IN_RIGHT},
	                   {"B", EventPointerEnter, IN_RIGHT},
	                   {"A", EventPointerMove, IN_RIGHT},
	                   {"B", EventPointerMove, IN_RIGHT}}),
	          journal);
	EXPECT_EQ(IN_RIGHT, stage.screen.getRootContainer()->getLastPointerPosition());
}

TEST_F(RoutingTest, KeysGoOnlyToTheFocusedChild)
{
	UxEvent key = UxEvent::key(EventKeyPress, 65, 30, 'a');
	stage.raise(key);
	EXPECT_TRUE(journal.empty()) << "no focus: keys are dropped";

	left->setFocusable(true);
	stage.screen.setFocus(left);
	// Moving the pointer over B does not move focus. A hears only the FocusIn from setFocus and
	// then the key.
	stage.raise({at(EventPointerMove, IN_RIGHT), key});
	EXPECT_EQ((std::vector<EEventDescriptor>{EventFocusIn, EventKeyPress}), left->ids());
	EXPECT_TRUE(left->gotFocus());
	EXPECT_EQ(left, stage.screen.getFocusedControl());
}

TEST_F(RoutingTest, PointerIdsWithoutCaptureAreDropped)
{
	// An up, a drag, a double click or an enter arriving without a press to capture is delivered
	// to nobody.
	stage.raise({at(EventLeftButtonUp, IN_LEFT), at(EventLeftButtonDrag, IN_LEFT), at(EventLeftDoubleClick, IN_LEFT),
	             at(EventPointerEnter, IN_LEFT)});
	EXPECT_TRUE(journal.empty());
	stage.raise(UxEvent::wheel(IN_RIGHT, 1));
	EXPECT_EQ((std::vector<EEventDescriptor>{EventWheel}), right->ids());
	stage.raise(at(EventLeftButtonUp, IN_RIGHT));
	// Because the wheel took no capture, the following release over B is dropped and B still has
	// one event.
	EXPECT_EQ(1u, right->ids().size()) << "a wheel takes no capture";
}

TEST_F(RoutingTest, HiddenAndDisabledChildrenAreSkipped)
{
	// C lies under A and was added later. With A hidden, C gets both events; with A disabled, it
	// gets the third.
	RecordingControl* under = add("C", LEFT_BOX);
	left->hide(true);
	stage.raise(at(EventLeftButtonDown, IN_LEFT));
	stage.raise(at(EventLeftButtonUp, IN_LEFT));
	EXPECT_EQ(2u, under->ids().size());
	left->show(true);
	left->enable(false);
	stage.raise(at(EventLeftButtonDown, IN_LEFT));
	EXPECT_EQ(3u, under->ids().size());
	EXPECT_TRUE(left->ids().empty());
}

TEST_F(RoutingTest, RemovingAChildDropsCaptureFocusAndHover)
{
	UxContainer* root = stage.screen.getRootContainer();
	left->setFocusable(true);
	stage.screen.setFocus(left);
	stage.raise({at(EventPointerMove, IN_LEFT), at(EventLeftButtonDown, IN_LEFT)});
	EXPECT_TRUE(root->removeControl(left));
	EXPECT_EQ(nullptr, root->getCaughtControl());
	EXPECT_EQ(nullptr, root->getFocusedControl());
	journal.clear();
	stage.raise({at(EventPointerMove, IN_RIGHT), at(EventLeftButtonDown, IN_RIGHT)});
	EXPECT_EQ((std::vector<EEventDescriptor>{EventPointerEnter, EventPointerMove, EventLeftButtonDown}), right->ids());
	// The three journal entries all belong to B, so the removed A was sent no Leave.
	EXPECT_EQ(3u, journal.size()) << "no other control heard anything";
	// A control that was never added is not found, and removeControl returns false.
	RecordingControl stranger("S", journal, nullptr, LEFT_BOX);
	EXPECT_FALSE(root->removeControl(&stranger));
}

TEST_F(RoutingTest, FocusInFocusesTheFirstChildThatTakesIt)
{
	right->setFocusable(true);
	// A is not focusable, so the root's FocusIn passes over it and focuses B.
	UxEvent in(EventFocusIn);
	stage.screen.getRootContainer()->dispatchEvent(&in);
	EXPECT_EQ(right, stage.screen.getRootContainer()->getFocusedControl());
	EXPECT_EQ((std::vector<EEventDescriptor>{EventFocusIn}), right->ids());
}

TEST_F(RoutingTest, TimerTicksSurviveRepeatedHides)
{
	UxContainer* box = new UxContainer(7, &stage.screen, nullptr, UxPoint(0, 100), UxSize(100, 100), false);
	stage.screen.addControl(box);
	RecordingControl* list = new RecordingControl("L", journal, &stage.screen, UxRect(0, 100, 50, 150));
	list->setWantsTicks(true);
	box->addControl(list);
	// Once the box is shown again with show(false), a tick still does not reach the list and it
	// reports itself not visible. After show(true), the next tick arrives.
	box->hide(true);
	box->show(false);
	stage.raise(UxEvent(EventTimerTick));
	EXPECT_TRUE(list->ids().empty());
	EXPECT_FALSE(list->isVisible());
	EXPECT_TRUE(list->hit(UxPoint(10, 110))) << "hit looks at the own flag only";
	box->show(true);
	stage.raise(UxEvent(EventTimerTick));
	EXPECT_EQ((std::vector<EEventDescriptor>{EventTimerTick}), list->ids());
}

TEST(ContainerLookupTest, ChildrenAreFoundBeforeGrandchildren)
{
	ScreenFixture stage;
	Journal journal;
	UxContainer* box = new UxContainer(7, &stage.screen, nullptr, UxPoint(0, 100), UxSize(100, 100), false);
	stage.screen.addControl(box);
	// Both controls carry id 5. The direct child is found first; once it is removed, the
	// grandchild is found. An unused id gives nullptr.
	RecordingControl* grandchild = new RecordingControl("G", journal, &stage.screen, UxRect(0, 100, 10, 110), 5);
	box->addControl(grandchild);
	RecordingControl* child = new RecordingControl("C", journal, &stage.screen, UxRect(0, 200, 10, 210), 5);
	stage.screen.addControl(child);
	EXPECT_EQ(child, stage.screen.getControlByID(5));
	stage.screen.removeControl(child);
	EXPECT_EQ(grandchild, stage.screen.getControlByID(5));
	EXPECT_EQ(nullptr, stage.screen.getControlByID(42));
}

TEST(ContainerGeometryTest, MoveIsRecursiveAndAdjustClamps)
{
	ScreenFixture stage;
	Journal journal;
	UxContainer* outer = new UxContainer(1, &stage.screen, nullptr, UxPoint(10, 10), UxSize(100, 100), true);
	UxContainer* inner = new UxContainer(2, &stage.screen, nullptr, UxPoint(20, 20), UxSize(50, 50), false);
	stage.screen.addControl(outer);
	outer->addControl(inner);
	RecordingControl* leaf = new RecordingControl("L", journal, &stage.screen, UxRect(30, 30, 40, 40));
	inner->addControl(leaf);
	// Moving by (5, -5) shifts every level: outer (10, 10) to (15, 5), inner (20, 20) to (25, 15),
	// and leaf (30, 30) to (35, 25).
	outer->move(UxPoint(5, -5));
	EXPECT_EQ(UxPoint(15, 5), outer->getLocation());
	EXPECT_EQ(UxPoint(15, 5), outer->getBackdrop()->getLocation());
	EXPECT_EQ(UxPoint(25, 15), inner->getLocation());
	EXPECT_EQ(UxPoint(35, 25), leaf->getLocation());

	// Fitting shrinks inner to its only child, the 10 x 10 leaf at (35, 25).
	inner->adjustContainerSize();
	EXPECT_EQ(UxPoint(35, 25), inner->getLocation());
	EXPECT_EQ(UxSize(10, 10), inner->getSize());
	UxContainer* empty = new UxContainer(3, &stage.screen, nullptr, UxPoint(1, 1), UxSize(9, 9), false);
	outer->addControl(empty);
	// With no children, the container moves to (320, 240), the screen's size, and its size becomes
	// 0 x 0.
	empty->adjustContainerSize();
	EXPECT_EQ(UxPoint(320, 240), empty->getLocation());
	EXPECT_EQ(UxSize(0, 0), empty->getSize());
}
}

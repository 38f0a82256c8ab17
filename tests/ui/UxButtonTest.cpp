/*
 * Checks buttons, check boxes, static texts and separators, each driven through a ScreenFixture.
 * Events go in through stage.raise, and a RecordingListener shows what each control passed on and
 * what commands it made. Repaints are read from the device's pushed rectangles. Font choice,
 * number formatting and text shrinking are checked on controls without a screen. A
 * depth-parameterised fixture then probes painted pixels in packed form, so the same colours are
 * checked at 16 and 32 bits.
 */
#include "ui/UxButton.h"
#include "ui/UxCheckBox.h"
#include "ui/UxFont.h"
#include "ui/UxSeperator.h"
#include "ui/UxStaticText.h"
#include "ui/support/EventBuilders.h"
#include "ui/support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace
{
// The button covers x 10 to 49 and y 10 to 29, so INSIDE (20, 20) is on it and OUTSIDE (100, 100)
// is well clear of it.
const UxPoint ORIGIN(10, 10);
const UxSize BUTTON_SIZE(40, 20);
const UxPoint INSIDE(20, 20);
const UxPoint OUTSIDE(100, 100);

// update is passed as the button's last constructor flag. commands lists the Action ids expected
// from the button, and pressedAfter is its pressed state once the events have run.
struct ButtonCase
{
	const char* name;
	bool update;
	std::vector<UxEvent> events;
	std::vector<EEventDescriptor> commands;
	bool pressedAfter;
};

UxEvent at(EEventDescriptor id, const UxPoint& point)
{
	return UxEvent(id, point);
}

// The commands among what the listener heard: the events the button made
// itself rather than passed on.
std::vector<EEventDescriptor> commandsIn(const RecordingListener& listener)
{
	std::vector<EEventDescriptor> commands;
	for (EEventDescriptor id : listener.ids())
	{
		if (id == EventAction || id == EventActionRight || id == EventActionRepeat)
			commands.push_back(id);
	}
	return commands;
}

TEST(ButtonEventTest, PressReleaseDragAndRepeatTable)
{
	// Each row starts from a new button. In the repeat row the button stays pressed and keeps
	// sending repeats even when the second repeat is outside.
	const std::vector<ButtonCase> cases = {
		{"left click", true, {at(EventLeftButtonDown, INSIDE), at(EventLeftButtonUp, INSIDE)}, {EventAction}, false},
		{"right click", true, {at(EventRightButtonDown, INSIDE), at(EventRightButtonUp, INSIDE)}, {EventActionRight},
		 false},
		{"drag out, release outside", true,
		 {at(EventLeftButtonDown, INSIDE), at(EventLeftButtonDrag, OUTSIDE), at(EventLeftButtonUp, OUTSIDE)}, {}, false},
		{"drag out and back", true,
		 {at(EventLeftButtonDown, INSIDE), at(EventLeftButtonDrag, OUTSIDE), at(EventLeftButtonDrag, INSIDE),
		  at(EventLeftButtonUp, INSIDE)},
		 {EventAction}, false},
		{"dragged out, still down", true, {at(EventLeftButtonDown, INSIDE), at(EventLeftButtonDrag, OUTSIDE)}, {}, false},
		{"dragged out without update keeps its look", false,
		 {at(EventLeftButtonDown, INSIDE), at(EventLeftButtonDrag, OUTSIDE)}, {}, true},
		{"no update still clicks", false, {at(EventLeftButtonDown, INSIDE), at(EventLeftButtonUp, INSIDE)}, {EventAction},
		 false},
		{"both buttons cancel", true,
		 {at(EventLeftButtonDown, INSIDE), at(EventRightButtonDown, INSIDE), at(EventLeftButtonUp, INSIDE),
		  at(EventRightButtonUp, INSIDE)},
		 {}, false},
		{"repeats while pressed", true,
		 {at(EventLeftButtonDown, INSIDE), at(EventLeftButtonRepeat, INSIDE), at(EventLeftButtonRepeat, OUTSIDE)},
		 {EventActionRepeat, EventActionRepeat}, true},
	};
	for (const ButtonCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		ScreenFixture stage;
		RecordingListener listener;
		// A fresh fixture and listener per case keep capture and pressed state from leaking
		// between rows.
		UxButton* button = new UxButton(1, &stage.screen, &listener, ORIGIN, BUTTON_SIZE, true, true, c.update);
		stage.screen.addControl(button);
		// Rectangles pushed while adding the control are dropped, so only repaints caused by the
		// events are counted.
		stage.device.clearPushed();
		stage.raise(c.events);
		EXPECT_EQ(c.commands, commandsIn(listener));
		EXPECT_EQ(c.pressedAfter, button->isPressed());
		// The listener must hear each input event plus each command. For a left click that is 2 +
		// 1 = 3 events.
		EXPECT_EQ(c.events.size() + c.commands.size(), listener.events().size()) << "every event is passed on";
		if (!c.update)
		{
			EXPECT_TRUE(stage.device.pushed().empty());
		}
	}
}

TEST(ButtonEventTest, PressRepaintsOnlyWithUpdate)
{
	ScreenFixture stage;
	RecordingListener listener;
	UxButton* button = new UxButton(1, &stage.screen, &listener, ORIGIN, BUTTON_SIZE);
	stage.screen.addControl(button);
	stage.device.clearPushed();
	stage.raise(at(EventLeftButtonDown, INSIDE));
	// The button spans (10, 10) to (50, 30), and the single repaint pushed for the press is that
	// area grown by one pixel on each side.
	EXPECT_EQ((std::vector<UxRect>{UxRect(9, 9, 51, 31)}), stage.device.pushed());
	// A button with no screen and no listener returns -1 from dispatchEvent and stays unpressed.
	UxButton loose(2, nullptr, nullptr, ORIGIN, BUTTON_SIZE);
	UxEvent press = at(EventLeftButtonDown, INSIDE);
	EXPECT_EQ(-1, loose.dispatchEvent(&press)) << "no listener: ignored";
	EXPECT_FALSE(loose.isPressed());
}

TEST(ButtonTextTest, AutosizeFallsBackToTheTinyFontAndStaysThere)
{
	UxFont* system = UxFont::getFont(UxFont::FONT_SYSTEM);
	UxFont* tiny = UxFont::getFont(UxFont::FONT_TINY);
	// At 8 pixels a character, "ABCD" takes 32 of the 40 pixels and keeps the system font.
	// "ABCDEFG" needs 56 and falls back to the tiny font.
	ASSERT_EQ(8u, system->getCharWidth());
	const struct
	{
		const char* text;
		UxFont* font;
	} cases[] = {{"ABCD", system}, {"ABCDEFG", tiny}, {"ABCDEF.", tiny}, {"ABCD.", system}};
	for (const auto& c : cases)
	{
		UxButton button(1, nullptr, nullptr, ORIGIN, UxSize(40, 11));
		button.setText(c.text);
		EXPECT_EQ(c.font, button.getFont()) << c.text;
		button.setText("A");
		EXPECT_EQ(c.font, button.getFont()) << "never switches back";
	}
	UxButton low(1, nullptr, nullptr, ORIGIN, UxSize(40, 7));
	low.setText("A");
	EXPECT_EQ(tiny, low.getFont()) << "a font taller than the button";
	// Asked for 2 x 3, the button reports 8 x 8.
	low.setSize(UxSize(2, 3));
	EXPECT_EQ(UxSize(8, 8), low.getSize());
}

TEST(CheckBoxTest, TogglesOnEveryLeftReleaseAndReportsOnlyInside)
{
	ScreenFixture stage;
	RecordingListener listener;
	UxCheckBox* box = new UxCheckBox(4, &stage.screen, &listener, ORIGIN, false);
	stage.screen.addControl(box);
	// (15, 15) lies inside the check box, whose 10 x 10 size is confirmed at the end.
	const UxPoint inBox(15, 15);
	stage.raise(leftClick(inBox));
	EXPECT_TRUE(box->isChecked());
	ASSERT_FALSE(listener.events().empty());
	// The Action comes between the press and the release, sent by the box itself as events()[1]
	// shows.
	EXPECT_EQ((std::vector<EEventDescriptor>{EventLeftButtonDown, EventAction, EventLeftButtonUp}), listener.ids());
	EXPECT_EQ(box, listener.events()[1].sender);
	listener.clear();
	// A release outside still flips the box back, but no Action is sent.
	stage.raise({at(EventLeftButtonDown, inBox), at(EventLeftButtonUp, OUTSIDE)});
	EXPECT_FALSE(box->isChecked()) << "released outside: toggled all the same";
	EXPECT_EQ((std::vector<EEventDescriptor>{EventLeftButtonDown, EventLeftButtonUp}), listener.ids());
	box->checkIt(true);
	EXPECT_TRUE(box->isChecked());
	EXPECT_EQ(UxSize(10, 10), box->getSize());
}

TEST(StaticTextTest, NumbersAsText)
{
	UxStaticText label(1, nullptr, nullptr, ORIGIN, "");
	// These rows show what digits does to the formatted string. It keeps only the lowest digits
	// (1234 with 2 gives "34"), and the sign takes one of the places ("-05", and "+" alone for 1
	// place). Zero means no padding, 20 pads to ten places, and -1 unsigned prints as 4294967295.
	const struct
	{
		ux_int32 value;
		ux_uint32 digits;
		bool sign;
		bool hex;
		const char* shown;
	} cases[] = {
		{-5, 3, true, false, "-05"},         {7, 0, true, false, "+7"},
		{1234, 2, false, false, "34"},       {255, 0, false, true, "FF"},
		{INT_MIN, 0, true, false, "-2147483648"}, {-1, 0, false, false, "4294967295"},
		{42, 20, false, false, "0000000042"}, {0xBEEF, 2, false, true, "EF"},
		{3, 1, true, false, "+"},
	};
	for (const auto& c : cases)
	{
		label.setValue(c.value, c.hex, c.digits, c.sign);
		EXPECT_STREQ(c.shown, label.getText()) << c.value;
	}
}

TEST(StaticTextTest, SizeFollowsTheTextAndAPressInsideActs)
{
	ScreenFixture stage;
	RecordingListener listener;
	UxStaticText* label = new UxStaticText(6, &stage.screen, &listener, ORIGIN, "a\nb\n", true);
	stage.screen.addControl(label);
	ux_int32 height = (ux_int32)label->getFont()->getCharHeight();
	// The four-character string gives a width of 8 * 4 + 1 = 33 and a height of two lines plus
	// one.
	EXPECT_EQ(UxSize(8 * 4 + 1, 2 * height + 1), label->getSize()) << "a trailing line break is no line";
	label->setText("a\n\nb");
	EXPECT_EQ(3 * height + 1, label->getSize().height);
	// The press outside reaches the label's listener with no Action from it. Only the press at
	// (11, 11) makes the label send one.
	stage.raise({at(EventLeftButtonDown, OUTSIDE), at(EventLeftButtonDown, UxPoint(11, 11))});
	EXPECT_EQ((std::vector<EEventDescriptor>{EventAction}), listener.idsFrom(label));
}

TEST(StaticTextTest, AutoShrinkKeepsBothEndsAroundAnEllipsis)
{
	UxStaticText label(1, nullptr, nullptr, ORIGIN, "0123456789", false, false, true);
	EXPECT_STREQ("0123456789", label.getShownText());
	// Narrowed to 48 pixels, the text keeps its first three and last three characters with one
	// byte between them.
	label.setExtent(UxSize(48, 8));
	EXPECT_EQ(std::string("012\xef" "789"), std::string(label.getShownText()));
}

// Probes in packed form, so that the same numbers check both depths.
class ControlPixelTest : public ::testing::TestWithParam<int>
{
protected:
	// The fixture is built at the parameter's depth, 16 or 32.
	ScreenFixture stage{GetParam()};

	void expectPixel(ux_int32 x, ux_int32 y, const UxColor& color)
	{
		EXPECT_EQ(stage.device.pack(color), stage.device.rawPixel(x, y)) << "at " << x << "," << y;
	}

	bool anyPixel(const UxRect& area, const UxColor& color)
	{
		// The probe area is half-open: x runs from x1 up to x2 - 1, and y likewise.
		for (ux_int32 y = area.y1; y < area.y2; y++)
			for (ux_int32 x = area.x1; x < area.x2; x++)
				if (stage.device.rawPixel(x, y) == stage.device.pack(color))
					return true;
		return false;
	}
};

TEST_P(ControlPixelTest, ButtonFaceBevelAndBorder)
{
	UxButton* button = new UxButton(1, &stage.screen, nullptr, ORIGIN, BUTTON_SIZE);
	stage.screen.addControl(button);
	stage.screen.paint(true, true);
	// (192, 192, 192): bevel × 87163 capped at 255 and × 20000; gradient
	// from × 80000 (234) down to × 40000 (117) over 20 rows.
	expectPixel(20, 10, UxColor(255, 255, 255));
	expectPixel(10, 20, UxColor(255, 255, 255));
	expectPixel(20, 29, UxColor(58, 58, 58));
	expectPixel(49, 20, UxColor(58, 58, 58));
	expectPixel(20, 11, UxColor(228, 228, 228));
	expectPixel(20, 28, UxColor(128, 128, 128));
	// The black pixels just above the face and just right of it belong to the border outside the
	// 40 x 20 face.
	expectPixel(20, 9, UxColor(0, 0, 0));
	expectPixel(50, 20, UxColor(0, 0, 0));

	// Pressing and repainting only this control changes the bevel and gradient colours checked
	// next.
	button->setPressed(true);
	stage.screen.paintControl(button);
	expectPixel(20, 10, UxColor(96, 96, 96));
	expectPixel(20, 29, UxColor(48, 48, 48));
	// 175 down to 87: the first row below the bevel.
	expectPixel(20, 11, UxColor(170, 170, 170));
}

TEST_P(ControlPixelTest, GreyedTextDisabledLabelAndSeparator)
{
	// This button is built with the flags false, false, true, and its single "W" must show only
	// greyed pixels, never black.
	UxButton* button = new UxButton(1, &stage.screen, nullptr, ORIGIN, BUTTON_SIZE, false, false, true);
	button->setText("W");
	UxColor face(192, 192, 192);
	UxStaticText* label = new UxStaticText(2, &stage.screen, nullptr, UxPoint(100, 10), "WWW");
	label->enable(false);
	// A 20-pixel horizontal separator at (10, 100) is dark along y 100 from x 10 to 29, with white
	// at (30, 101) and black at (10, 101). The vertical one at (100, 100) ends dark at (100, 119)
	// and white at (101, 120).
	UxSeperator* line = new UxSeperator(3, &stage.screen, UxPoint(10, 100), 20, face, true);
	UxSeperator* column = new UxSeperator(4, &stage.screen, UxPoint(100, 100), 20, face, false);
	stage.screen.addControl(button);
	stage.screen.addControl(label);
	stage.screen.addControl(line);
	stage.screen.addControl(column);
	stage.screen.paint(true, true);
	EXPECT_TRUE(anyPixel(button->getBounds(), UxColor(96, 96, 96))) << "(black + face) / 2";
	EXPECT_FALSE(anyPixel(button->getBounds(), UxColor(0, 0, 0)));
		EXPECT_TRUE(anyPixel(label->getBounds(), UxColor(155, 155, 155))) << "white × 40000";
	EXPECT_FALSE(anyPixel(label->getBounds(), UxColor(255, 255, 255)));
	expectPixel(10, 100, UxColor(58, 58, 58));
	expectPixel(29, 100, UxColor(58, 58, 58));
	expectPixel(30, 101, UxColor(255, 255, 255));
	expectPixel(10, 101, UxColor(0, 0, 0));
	expectPixel(100, 119, UxColor(58, 58, 58));
	expectPixel(101, 120, UxColor(255, 255, 255));
}

// The pixel tests run at 16 and 32 bits per pixel.
INSTANTIATE_TEST_SUITE_P(Depths, ControlPixelTest, ::testing::Values(16, 32));
}

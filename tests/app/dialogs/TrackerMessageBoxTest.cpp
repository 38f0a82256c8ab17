// The Tracker's message boxes (their geometry, replacing a shown box, the
// answers and the quit question) and the splash's fades on a clock of the
// test's own.
#include "app/support/TrackerFixture.h"

#include "app/screen/SplashFader.h"
#include "ui/UxButton.h"
#include "ui/UxFont.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxStaticText.h"
#include "base/UxEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// A screen point with its own equality, so EXPECT_EQ can compare a control's place with an
	// expected x and y.
	struct Place
	{
		ux_int32 x;
		ux_int32 y;
		bool operator==(const Place& other) const { return x == other.x && y == other.y; }
	};

	// gtest finds this next to Place, so a failed comparison prints "(x, y)" instead of raw bytes.
	void PrintTo(const Place& place, std::ostream* out) { *out << "(" << place.x << ", " << place.y << ")"; }

	class TrackerMessageBoxTest : public ::testing::Test
	{
	protected:
		TrackerFixture fixture;
		// Bound to the fixture's Tracker; it must stay declared after fixture, because members are
		// initialised in declaration order.
		Tracker& tracker = fixture.tracker();

		// Returns the Tracker's shown message box and also checks that the screen holds it as its
		// modal control, so every query made through it checks both.
		UxMessageBoxContainer& box()
		{
			UxMessageBoxContainer* shown = tracker.getMessageBoxContainer();
			EXPECT_NE(nullptr, shown);
			EXPECT_EQ(shown, fixture.screen().getModalControl());
			return *shown;
		}

		Place placeOf(ux_int32 id)
		{
			UxControl* control = box().getControlByID(id);
			EXPECT_NE(nullptr, control) << id;
			// A missing control yields (-1, -1), which no expected place equals, so the test fails
			// on that ID instead of dereferencing null.
			return control ? Place { control->getLocation().x, control->getLocation().y } : Place { -1, -1 };
		}

		std::string buttonText(ux_int32 id)
		{
			// Reads the control as a button, so callers pass only button IDs.
			return static_cast<UxButton*>(box().getControlByID(id))->getText().getStrBuffer();
		}

		// Sends the event straight to the Tracker's handler with the control as sender, with no
		// mouse position involved; EventAction, the default, is a full press.
		void click(ux_int32 id, EEventDescriptor what = EventAction)
		{
			UxEvent event(what);
			tracker.handleEvent(box().getControlByID(id), &event);
		}

		static ux_int32 centred(const char* text, ux_int32 boxCentre)
		{
			// Left edge for a text centred on boxCentre in the system font; the width is halved
			// with integer division, so an odd width puts the extra pixel on the right.
			return boxCentre - (ux_int32)UxFont::getFont(UxFont::FONT_SYSTEM)->getStrWidth(text) / 2;
		}
	};

	TEST_F(TrackerMessageBoxTest, TwoLinesWithAutomaticSize)
	{
		// -1, -1 asks for the automatic size, and the box is centred: 15 + 290 + 15 = 320 and 77 +
		// 86 + 77 = 240. Line one sits at 77 + 28 = 105 and line two 12 lower; the button is at x
		// 160 − 30 and y 77 + 86 − 26 = 137.
		tracker.showMessageBoxSized(29999, "First line\nsecond", Tracker::MessageBox_OK, -1, -1);
		EXPECT_EQ(29999, box().getID());
		EXPECT_EQ(Place({ 15, 77 }), Place({ box().getLocation().x, box().getLocation().y }));
		EXPECT_EQ(290, box().getSize().width);
		EXPECT_EQ(86, box().getSize().height);
		EXPECT_STREQ("System request", box().getCaption().getStrBuffer());
		EXPECT_EQ(Place({ centred("First line", 160), 105 }), placeOf(1));
		EXPECT_EQ(Place({ centred("second", 160), 117 }), placeOf(2));
		EXPECT_EQ(Place({ 130, 137 }), placeOf(Tracker::MESSAGEBOX_BUTTON_YES));
		EXPECT_EQ("Okay", buttonText(Tracker::MESSAGEBOX_BUTTON_YES));
		EXPECT_EQ(60, box().getControlByID(Tracker::MESSAGEBOX_BUTTON_YES)->getSize().width);
		EXPECT_EQ(11, box().getControlByID(Tracker::MESSAGEBOX_BUTTON_YES)->getSize().height);
	}

	TEST_F(TrackerMessageBoxTest, OneLineInTheFixedBoxWithTwoButtons)
	{
		// One line makes the box 12 shorter: 74 high at (240 − 74) / 2 = 83, its line at 83 + 28.
		// The two buttons, 70 apart, sit at 160 − 65 and 160 + 5.
		tracker.showMessageBox(29999, "Sure?", Tracker::MessageBox_YESNO);
		EXPECT_EQ(Place({ 15, 83 }), Place({ box().getLocation().x, box().getLocation().y }));
		EXPECT_EQ(74, box().getSize().height);
		EXPECT_EQ(Place({ centred("Sure?", 160), 111 }), placeOf(1));
		EXPECT_EQ(Place({ 95, 131 }), placeOf(Tracker::MESSAGEBOX_BUTTON_YES));
		EXPECT_EQ(Place({ 165, 131 }), placeOf(Tracker::MESSAGEBOX_BUTTON_NO));
		EXPECT_EQ("No", buttonText(Tracker::MESSAGEBOX_BUTTON_NO));
	}

	TEST_F(TrackerMessageBoxTest, ThreeButtonsAndBoxesWithoutButtonsOrText)
	{
		tracker.showMessageBox(29999, "Save?", Tracker::MessageBox_YESNOCANCEL);
		// Three buttons keep the 70 px pitch: 60, 130 and 200 put the middle button's centre at
		// 160.
		EXPECT_EQ(60, placeOf(Tracker::MESSAGEBOX_BUTTON_YES).x);
		EXPECT_EQ(130, placeOf(Tracker::MESSAGEBOX_BUTTON_NO).x);
		EXPECT_EQ(200, placeOf(Tracker::MESSAGEBOX_BUTTON_CANCEL).x);
		EXPECT_EQ("Cancel", buttonText(Tracker::MESSAGEBOX_BUTTON_CANCEL));

		// An empty text with this button kind leaves only the 62 px frame, 12 less than one line
		// of text, with neither a line control nor a Yes button.
		tracker.showMessageBoxSized(29999, "", 3, -1, -1);
		EXPECT_EQ(62, box().getSize().height);
		EXPECT_EQ(nullptr, box().getControlByID(1)) << "no line";
		EXPECT_EQ(nullptr, box().getControlByID(Tracker::MESSAGEBOX_BUTTON_YES)) << "no button";
	}

	TEST_F(TrackerMessageBoxTest, ANewBoxReplacesTheShownOne)
	{
		tracker.showMessageBox(29999, "first", Tracker::MessageBox_OK);
		UxMessageBoxContainer* first = &box();
		tracker.showMessageBox(30006, "second", Tracker::MessageBox_YESNO);
		EXPECT_NE(first, &box());
		EXPECT_EQ(30006, box().getID());
		// The first box's answer can no longer arrive: the Tracker answers
		// the box on the screen, and "No" closes it.
		click(Tracker::MESSAGEBOX_BUTTON_NO);
		EXPECT_EQ(nullptr, fixture.screen().getModalControl());
	}

	TEST_F(TrackerMessageBoxTest, OnlyTheHeldButtonsAnswerOnRepeats)
	{
		tracker.showMessageBox(29999, "notice", Tracker::MessageBox_OK);
		// A repeat of the action reaches the handler but leaves the box modal; only the plain
		// action closes it.
		click(Tracker::MESSAGEBOX_BUTTON_YES, EventActionRepeat);
		EXPECT_EQ(tracker.getMessageBoxContainer(), fixture.screen().getModalControl());
		click(Tracker::MESSAGEBOX_BUTTON_YES);
		EXPECT_EQ(nullptr, fixture.screen().getModalControl());
	}

	TEST_F(TrackerMessageBoxTest, TheQuitQuestionKeepsOrReplacesItsButtonTexts)
	{
		tracker.eventKeyDownBinding_ExitApplication();
		EXPECT_EQ(30006, box().getID());
		// The quit question has one line of text, so it gets the one-line height.
		EXPECT_EQ(86 - 12, box().getSize().height);
		EXPECT_EQ("Yes", buttonText(Tracker::MESSAGEBOX_BUTTON_YES));
		EXPECT_EQ("No", buttonText(Tracker::MESSAGEBOX_BUTTON_NO));
		EXPECT_STREQ("Quit QuibbTracker?",
		             static_cast<UxStaticText*>(box().getControlByID(1))->getText().getStrBuffer());

		// A nullptr second text keeps the default "No" while the first text is replaced.
		tracker.showQuitMessageBox("Really?", "Leave", nullptr);
		EXPECT_EQ("Leave", buttonText(Tracker::MESSAGEBOX_BUTTON_YES));
		EXPECT_EQ("No", buttonText(Tracker::MESSAGEBOX_BUTTON_NO));
	}

	TEST_F(TrackerMessageBoxTest, TheExitActionAsksNothingOverAModalControl)
	{
		// A shown box is modal, so the exit binding opens no quit question over it, and the shown
		// box keeps its ID.
		tracker.showMessageBox(29999, "busy", Tracker::MessageBox_OK);
		UxControl* shown = fixture.screen().getModalControl();
		tracker.eventKeyDownBinding_ExitApplication();
		EXPECT_EQ(shown, fixture.screen().getModalControl());
		EXPECT_EQ(29999, box().getID());
	}

	// A clock that moves by the frame's time while the painter paints.
	struct FakeFrames
	{
		// The fake clock's time in milliseconds. The fader reads it, and only painting advances
		// it.
		ux_uint32 now = 1000;
		// The time each paint takes. After the last entry that entry repeats, so a single entry
		// makes every frame equally long.
		std::vector<ux_uint32> frameMillis;
		size_t frame = 0;
		// Every intensity the fader painted, in order.
		std::vector<int> painted;

		// Both lambdas capture this, so the returned fader may only be used while this FakeFrames
		// lives; the tests call it at once.
		SplashFader fader()
		{
			return SplashFader([this] { return now; },
			                   [this](int intensity) {
				                   painted.push_back(intensity);
				                   now += frameMillis[std::min(frame++, frameMillis.size() - 1)];
			                   });
		}
	};

	TEST(SplashFaderTest, TheFadeRisesByTheTimeOfThePreviousFrame)
	{
		FakeFrames frames;
		frames.frameMillis = { 10 };
		frames.fader().fadeIn();
		ASSERT_GE(frames.painted.size(), 4u);
		// After the first step to 16, 10 ms frames add 1.6 each: 17.6 and 19.2 paint as 17 and 19,
		// so fractions are dropped.
		EXPECT_EQ((std::vector<int> { 0, 16, 17, 19 }), std::vector<int>(frames.painted.begin(), frames.painted.begin() + 4));
		// 16 + 1.6 per frame passes 256 after 150 more frames; then the
		// last paint at full intensity.
		EXPECT_EQ(2u + 150u + 1u, frames.painted.size());
		EXPECT_EQ(256, frames.painted.back());
		EXPECT_LE(frames.painted[frames.painted.size() - 2], 256);
	}

	TEST(SplashFaderTest, AFrameOfNoTimeCountsOneMillisecond)
	{
		FakeFrames frames;
		frames.frameMillis = { 0 };
		frames.fader().fadeIn();
		EXPECT_EQ(0, frames.painted[0]);
		EXPECT_EQ(16, frames.painted[1]);
		// With 0 ms counted as 1, each frame adds 0.16. Index 2 is 16.16, index 5 is 16 + 4 × 0.16
		// = 16.64 and index 8 is 16 + 7 × 0.16 = 17.12, painted as 16, 16 and 17.
		EXPECT_EQ(16, frames.painted[2]) << "16.16";
		EXPECT_EQ(16 + 0, frames.painted[5]) << "16.64";
		EXPECT_EQ(17, frames.painted[8]) << "17.12";
	}

	TEST(SplashFaderTest, TheFadeOutFallsFromFullToNothing)
	{
		FakeFrames frames;
		frames.frameMillis = { 500 };
		frames.fader().fadeOut();
		// At 0.16 per millisecond, the 100 ms first frame takes 16 (256 to 240). Each 500 ms frame
		// then takes 80 more, and reaching 0 ends the fade.
		EXPECT_EQ((std::vector<int> { 256, 240, 160, 80, 0 }), frames.painted) << "the first frame counts 100 ms";
	}

	TEST(SplashFaderTest, TheSplashStaysHalfASecondAtLeast)
	{
		// The arguments are start and now, and the result is 500 minus the time already shown:
		// 1300 − 1000 = 300 leaves 200. A now earlier than start still waits the full 500.
		EXPECT_EQ(500u, SplashFader::remainingShowTime(1000, 1000));
		EXPECT_EQ(200u, SplashFader::remainingShowTime(1000, 1300));
		EXPECT_EQ(0u, SplashFader::remainingShowTime(1000, 1500));
		EXPECT_EQ(0u, SplashFader::remainingShowTime(1000, 9000));
		EXPECT_EQ(500u, SplashFader::remainingShowTime(1000, 999)) << "the clock went back";
	}
}

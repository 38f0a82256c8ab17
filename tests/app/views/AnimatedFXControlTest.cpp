// The about display on a screen in memory with a fake clock: the version
// in the corner, the scroller's line, its pace and its refill across the
// text's end, repaints on every second timer tick, one command a click,
// the effect and buffer only while shown, the logo on displays of other
// sizes (the sanitizer build checks the buffer's bounds), and a frame an
// hour after the last.
#include "app/support/FakeClock.h"

#include "app/generated/LogoSmall.h"
#include "app/views/AnimatedFXControl.h"
#include "fx/Starfield.h"
#include "ui/UxFont.h"

#include "ui/support/RecordingListener.h"
#include "ui/support/ScreenFixture.h"
#include "ui/support/TextProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
	const UxColor WHITE(255, 255, 255);
	const UxPoint AT(0, 100);
	const UxSize ABOUT_SIZE(320, 118);
	// The scroller's units for one character of the 8-pixel font.
	constexpr ux_int32 CELL = 8 * 256;

	const UxFont* systemFont()
	{
		return UxFont::getFont(UxFont::FONT_SYSTEM);
	}

	std::string scrollText()
	{
		return std::string(AnimatedFXControl::getScrollText(), (size_t)AnimatedFXControl::getScrollTextLength());
	}

	class AboutDisplay : public ::testing::Test
	{
	protected:
		FakeClock clock{1000};
		RecordingListener owner;
		std::unique_ptr<ScreenFixture> stage;
		AnimatedFXControl* display = nullptr;

		void make(const UxSize& size = ABOUT_SIZE, ux_int32 version = TrackerConfig::version,
		          const UxPoint& at = AT, const UxSize& screen = UxSize(320, 240))
		{
			stage.reset(new ScreenFixture(32, screen.width, screen.height));
			display = new AnimatedFXControl(9000, &stage->screen, &owner, at, size, true, version);
			stage->screen.addControl(display);
		}

		// A frame painted ms after the last.
		void frame(ux_uint32 ms = 40)
		{
			clock.advance(ms);
			stage->screen.paintControl(display);
		}

		MemoryDisplayDevice& device() { return stage->device; }

		void raise(EEventDescriptor id, const UxPoint& at = UxPoint(100, 150))
		{
			stage->raise(UxEvent(id, at));
		}

		std::vector<Starfield::Star> stars() const
		{
			return static_cast<const Starfield*>(display->getEffect())->getStars();
		}
	};
}

TEST_F(AboutDisplay, TheVersionShowsItsThreeFieldsInHexInTheCorner)
{
	struct
	{
		ux_int32 version;
		const char* text;
	} const versions[] = {{36997, "v0.90.85"}, {0x10A0B, "v1.0A.0B"}, {0x7FAB0C0D, "vB.0C.0D"}};
	for (const auto& v : versions)
	{
		std::srand(1);
		make(ABOUT_SIZE, v.version);
		display->show(true);
		frame();
		EXPECT_STREQ(v.text, display->getVersionText());
		EXPECT_TRUE(textAt(device(), AT.x + 4, AT.y + 4, systemFont(), v.text, WHITE));
	}
}

TEST_F(AboutDisplay, TheScrollerMovesItsLineLeftByTheClockAndReadsTheTextRoundItsEnd)
{
	make();
	display->show(true);
	const std::string text = scrollText();
	ASSERT_GT(text.size(), 1000u);
	EXPECT_EQ(text.substr(0, 79), display->getScrollerLine());
	EXPECT_EQ(318 * 256, display->getScrollX());

	// The first frame counts 40 ms, then each frame the time since the
	// last: 8 units a millisecond.
	frame();
	EXPECT_EQ(318 * 256 - 320, display->getScrollX());
	frame(40);
	EXPECT_EQ(318 * 256 - 640, display->getScrollX());
	frame(20);
	EXPECT_EQ(318 * 256 - 800, display->getScrollX());

	// Drawn where it stands: the line's head near the left edge (a frame
	// of no time draws it where the last one left it).
	while (display->getScrollX() >= 2 * CELL)
		frame(100);
	frame(0);
	const ux_int32 left = display->getScrollX() >> 8;
	EXPECT_TRUE(textAt(device(), AT.x + left, AT.y + 116 - 10, systemFont(), text.substr(0, 30), WHITE));

	// Whole characters leave on the left, and the line is read from there
	// on, across the text's end back to its start.
	const std::string twice = text + text;
	while (display->getTextIndex() % (ux_int32)text.size() <= (ux_int32)text.size() - 79)
	{
		const ux_int32 before = display->getTextIndex();
		frame(1000);
		ASSERT_GE(display->getScrollX(), -CELL);
		ASSERT_LE(display->getTextIndex() - before, 4);
	}
	const size_t from = (size_t)(display->getTextIndex() % (ux_int32)text.size());
	EXPECT_EQ(twice.substr(from, 79), display->getScrollerLine());
}

TEST_F(AboutDisplay, EverySecondTimerTickRepaintsTheDisplay)
{
	make();
	display->show(true);
	std::vector<int> repainted;
	for (int tick = 0; tick < 6; tick++)
	{
		device().clearPushed();
		stage->raise(UxEvent(EventTimerTick));
		const UxRect bounds = display->getBounds();
		for (const UxRect& pushed : device().pushed())
			if (pushed.x1 <= bounds.x1 && pushed.y1 <= bounds.y1 && pushed.x2 >= bounds.x2 && pushed.y2 >= bounds.y2)
				repainted.push_back(tick);
	}
	EXPECT_EQ(std::vector<int>({0, 2, 4}), repainted);
}

TEST_F(AboutDisplay, EachReleaseOfEitherButtonSendsOneCommand)
{
	make();
	display->show(true);
	for (EEventDescriptor id : {EventLeftButtonDown, EventLeftButtonDrag, EventLeftButtonUp, EventRightButtonDown,
	                            EventRightButtonUp, EventPointerMove, EventLeftDoubleClick})
		raise(id);
	ASSERT_EQ(std::vector<EEventDescriptor>({EventAction, EventAction}), owner.idsFrom(display));
	EXPECT_EQ(0u, owner.events()[0].event.getDataSize());

	display->setListener(nullptr);
	UxEvent release(EventLeftButtonUp, UxPoint(100, 150));
	EXPECT_EQ(-1, display->dispatchEvent(&release));
}

TEST_F(AboutDisplay, HidingFreesTheStarsAndTheNextShowStartsAFreshFieldWhileTheScrollerGoesOn)
{
	make();
	EXPECT_FALSE(display->isAnimating()) << "nothing before the first show";
	std::srand(1);
	display->show(true);
	ASSERT_TRUE(display->isAnimating());
	const std::vector<Starfield::Star> first = stars();
	frame();
	for (int i = 0; i < 10; i++)
		frame();
	const ux_int32 scrolled = display->getScrollX();

	display->show(false);
	EXPECT_FALSE(display->isAnimating());
	EXPECT_EQ(nullptr, display->getEffect());
	device().clearPushed();
	stage->screen.paintControl(display);
	EXPECT_TRUE(device().pushed().empty()) << "hidden: nothing painted";

	clock.advance(5000);
	std::srand(1);
	display->show(true);
	const std::vector<Starfield::Star> again = stars();
	ASSERT_EQ(first.size(), again.size());
	EXPECT_EQ(0, std::memcmp(first.data(), again.data(), first.size() * sizeof(Starfield::Star)));
	frame();
	EXPECT_EQ(scrolled - 320, display->getScrollX()) << "the first frame after a show counts 40 ms";
}

TEST_F(AboutDisplay, TheLogoKeepsItsRowsOnDisplaysOfAnySize)
{
	// Opaque logo pixels away from the texts, on the buffer's blitted part.
	const UxSize sizes[] = {{160, 60}, {400, 200}, {320, 118}};
	for (const UxSize& size : sizes)
	{
		make(size, TrackerConfig::version, UxPoint(0, 0), UxSize(400, 240));
		display->show(true);
		frame();
		const ux_int32 width = std::min<ux_int32>(size.width - 4, LogoSmall::width);
		const ux_int32 height = std::min<ux_int32>(size.height - 4, LogoSmall::height);
		int compared = 0;
		for (ux_int32 y = 14; y < height && y < size.height - 14; y++)
			for (ux_int32 x = 0; x < width; x++)
			{
				const ux_uint8* logo = LogoSmall::rawData + y * LogoSmall::pitch + x * LogoSmall::bpp;
				if (logo[3] != 255)
					continue;
				ASSERT_EQ(UxColor(logo[2], logo[1], logo[0]), device().pixel(2 + x, 2 + y))
					<< size.width << "x" << size.height << " at " << x << ", " << y;
				compared++;
			}
		EXPECT_GT(compared, 200) << size.width << "x" << size.height;
		EXPECT_TRUE(device().guardsIntact());
	}
}

TEST_F(AboutDisplay, ADisplayWithoutRoomForItsBufferDrawsOnlyItsBorder)
{
	for (const UxSize& size : {UxSize(2, 2), UxSize(1, 5), UxSize(3, 3)})
	{
		make(size);
		display->show(true);
		frame();
		EXPECT_EQ(size.width > 2 && size.height > 2, display->isAnimating()) << size.width << "x" << size.height;
		EXPECT_EQ(UxColor(192, 192, 192), device().pixel(AT.x, AT.y));
		EXPECT_TRUE(device().guardsIntact());
	}
}

TEST_F(AboutDisplay, AFrameAnHourAfterTheLastCountsOneSecond)
{
	make();
	display->show(true);
	frame();
	const std::vector<Starfield::Star> before = stars();
	const ux_int32 scrolled = display->getScrollX();
	frame(3600 * 1000);
	// 1000 ms: 8000 scroller units, and the stars 1000 << 11 >> 9 nearer.
	EXPECT_EQ(scrolled - 8000, display->getScrollX());
	const std::vector<Starfield::Star> after = stars();
	for (size_t i = 0; i < before.size(); i++)
	{
		const std::int32_t z = before[i].z - 4000;
		ASSERT_EQ(z < 0 ? z + 18431 : z, after[i].z) << i;
	}
}

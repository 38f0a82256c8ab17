// The playing song followed in the real program, in a real X11 window on
// SDL's dummy audio, driven by xdotool's clicks only: the new song's first
// pattern shrunk twice to 16 rows, a second order added by "Seq" and the
// BPM raised mark the song changed in the caption; while it plays, the
// order list and the pattern fields show the second order as a click on
// it shows them, and the pattern view scrolls; stopped, the window rests;
// with following off, the fields stay on the first order. The same clicks
// on the same start in memory tell where each control is and what each
// click did.
#include "TrackerXvfbFixture.h"
#include "XvfbSteps.h"

#include "quibbplay/model/XModule.h"
#include "app/screen/MainScreenIDs.h"
#include "app/views/PatternEditorControl.h"
#include "editing/ModuleEditor.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace MainScreenIDs;

namespace
{
	const char* const CAPTION = "QuibbTracker - Untitled.xm";
	// Shots of the playing song every half second from 3 s on: the first
	// shot is the one that counts; the later ones give a loaded machine
	// time to start the device.
	const int PLAYING_SHOTS = 8;

	std::string playingShot(int n) { return "playing-" + std::to_string(n); }

	class SongFollowingXvfb : public TrackerXvfbFixture
	{
	protected:
		// The order list and the pattern fields (number, length) of a shot.
		std::vector<RgbImage> fields(const std::string& shot)
		{
			const RgbImage picture = screenshot(shot + ".xwd");
			return { crop(picture, orderList), crop(picture, patternFields) };
		}
		static RgbImage crop(const RgbImage& picture, const UxRect& r)
		{
			return area(picture, r.x1, r.y1, r.width(), r.height());
		}

		UxRect orderList, patternFields, view;
	};
}

TEST_F(SongFollowingXvfb, PlayingSongMovesTheFieldsOnlyWhileFollowed)
{
	SameStart same;
	Steps steps(same);
	orderList = same.bounds(CONTAINER_ORDERLIST);
	patternFields = same.bounds(CONTAINER_PATTERN);
	view = same.bounds(same.tracker().getPatternEditorControl()->getID());
	const XModule& song = *same.tracker().getModuleEditor()->getModule();

	// 1. The song page; the first pattern shrunk to 16 rows, a second
	// order of a new pattern, the BPM one up.
	steps.click(same.centre(CONTAINER_BOTTOMBAR, BUTTON_PAGE_FIRST + 1));
	steps.click(same.centre(CONTAINER_PATTERN, BUTTON_PATTERN_SHRINK));
	steps.click(same.centre(CONTAINER_PATTERN, BUTTON_PATTERN_SHRINK));
	steps.click(same.centre(CONTAINER_ORDERLIST, BUTTON_ORDERLIST_SEQ));
	steps.click(same.centre(CONTAINER_SPEED, BUTTON_BPM_PLUS));
	steps.caption(1);
	ASSERT_EQ(16, song.patterns[0].rows) << "in memory";
	ASSERT_EQ(2, song.header.orderCount) << "in memory";
	ASSERT_EQ(1, song.header.orders[1]) << "in memory";
	ASSERT_EQ(126, song.header.tempo) << "in memory";

	// 2. The fields at either order, then back at the first. A click on
	// the title area's buttons takes the focus from the order list, whose
	// selection then dims: "Stop" (the song is stopped) does that before
	// each shot as "Play" does before the shots of the playing song.
	const UxPoint first = same.order(0), second = same.order(1);
	const UxPoint play = same.centre(CONTAINER_TITLEAREA, BUTTON_PLAY_SONG);
	const UxPoint stop = same.centre(CONTAINER_TITLEAREA, BUTTON_STOP);
	steps.click(first);
	ASSERT_EQ(0, same.tracker().getOrderListBox()->getSelectedIndex()) << "in memory";
	steps.click(stop);
	steps.shot("order-a");
	steps.click(second);
	ASSERT_EQ(1, same.tracker().getOrderListBox()->getSelectedIndex()) << "in memory";
	steps.click(stop);
	steps.shot("order-b");
	steps.click(first);

	// 3. Play: 16 rows at speed 6 and 126 BPM take 1.9 s, so at 3 s the
	// second order plays.
	steps.click(play);
	steps.wait("2.5");
	for (int n = 0; n < PLAYING_SHOTS; n++)
	{
		steps.shot(playingShot(n));
		steps.wait("0.5");
	}
	// 4. Stop.
	steps.click(stop);
	steps.shot("stopped-1");
	steps.wait("0.5");
	steps.shot("stopped-2");
	// 5. Following off, the first order, Play.
	steps.click(same.centre(CONTAINER_TITLEAREA, BUTTON_FOLLOW_SONG));
	ASSERT_FALSE(same.tracker().shouldFollowSong()) << "in memory";
	steps.click(first);
	steps.click(play);
	steps.wait("2.5");
	steps.shot("unfollowed");

	environment = "STEPS='" + steps.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, CAPTION, "-bpp 32 -nosplash")) << log;

	const std::string caption = fileText(home.file("caption-1.txt"));
	const std::string modified = " (modified)\n";
	EXPECT_TRUE(caption.size() > modified.size() &&
	            caption.compare(caption.size() - modified.size(), modified.size(), modified) == 0)
		<< caption;

	const std::vector<RgbImage> a = fields("order-a"), b = fields("order-b");
	ASSERT_FALSE(a == b) << "the two orders look different";
	int reached = 0;
	while (reached < PLAYING_SHOTS && fields(playingShot(reached)) != b)
		reached++;
	EXPECT_LT(reached, PLAYING_SHOTS - 1) << "the second order shown from 3 s on";
	if (reached < PLAYING_SHOTS - 1)
	{
		EXPECT_FALSE(crop(screenshot(playingShot(reached) + ".xwd"), view) ==
		             crop(screenshot(playingShot(reached + 1) + ".xwd"), view))
			<< "the pattern view scrolls with the song";
	}

	EXPECT_TRUE(screenshot("stopped-1.xwd") == screenshot("stopped-2.xwd")) << "the stopped song rests";
	EXPECT_TRUE(fields("unfollowed") == a) << "the first order's fields while the song plays unfollowed";
	keepScreenshotsOnFailure({ "order-a", "order-b", playingShot(0), playingShot(1), "stopped-1", "stopped-2",
	                           "unfollowed" });
}

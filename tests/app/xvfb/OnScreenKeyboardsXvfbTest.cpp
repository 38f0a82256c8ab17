// The on-screen keyboards of the real program in a real X11 window, played
// by xdotool's clicks on a 4-channel song: the default piano's C writes
// C-4 on row 0, "Exp." brings the extended keyboard and the view ends 13
// px higher, "->" moves to the next channel, where the extended piano's C
// writes C-4, "Shrink" gives the view its height back, and the "Scopes"
// page shows the song's four scopes. The same clicks on the same start in
// memory tell where each cell is drawn.
#include "TrackerXvfbFixture.h"

#include "app/views/PatternViewGeometry.h"
#include "app/support/TrackerFixture.h"

#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "app/views/InputControlListener.h"
#include "app/screen/MainScreenIDs.h"
#include "app/views/PianoControl.h"
#include "app/settings/TrackerConfig.h"
#include "editing/PatternEditor.h"
#include "ui/UxContainer.h"
#include "ui/UxScrollbar.h"
#include "ui/support/Golden.h"
#include "ui/support/TextProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	typedef InputControlListener Keys;

	UxPoint middle(const UxControl& control)
	{
		return UxPoint(control.getLocation().x + control.getSize().width / 2,
		               control.getLocation().y + control.getSize().height / 2);
	}

	UxControl& part(const UxContainer& container, ux_int32 id)
	{
		UxControl* found = container.getControlByID(id);
		EXPECT_NE(nullptr, found) << "no control " << id << " in " << container.getID();
		return *found;
	}

	// A point on the piano's lower, white-key row that plays the note.
	UxPoint pianoKey(const UxContainer& keyboard, ux_int32 note)
	{
		const PianoControl& piano = static_cast<const PianoControl&>(part(keyboard, Keys::PIANO_ID));
		const ux_int32 y = piano.getLocation().y + piano.getSize().height - 16;
		for (ux_int32 x = piano.getLocation().x; x < piano.getLocation().x + piano.getSize().width; x++)
		{
			if (piano.positionToNote(UxPoint(x, y)) == note)
				return UxPoint(x, y);
		}
		ADD_FAILURE() << "note " << note << " is not in sight";
		return UxPoint(0, 0);
	}

	// The same start in memory: the points to click, the clicks replayed
	// there, and where the view draws a cell at each step.
	class SameStart
	{
	public:
		explicit SameStart(const std::string& songPath) :
			fixture(320, 240, songPath), view(*fixture.tracker().getPatternEditorControl()), geometry(view)
		{
		}

		Tracker& tracker() { return fixture.tracker(); }
		PatternEditorControl& getView() { return view; }

		void click(const UxPoint& at)
		{
			for (EEventDescriptor id : { EventLeftButtonDown, EventLeftButtonUp })
			{
				UxEvent event(id, at);
				fixture.screen().raiseEvent(&event);
			}
		}

		// Where the note column of the cell starts, as the view stands now.
		UxPoint noteAt(ux_int32 channel, ux_int32 row) const
		{
			return UxPoint(geometry.slotLeft(channel) + view.getColumnOffsets()[0], geometry.rowTop(row));
		}

		UxPoint cell(ux_int32 channel, ux_int32 row) const { return geometry.cell(channel, row, 0); }

		// The view's bottom scrollbar: the view's lower edge.
		UxRect bottomEdge() const
		{
			const UxScrollbar& bar = *view.getScrollbar(PatternEditorControl::ScrollbarBottom);
			const UxPoint at = bar.getLocation();
			return UxRect(at.x, at.y, at.x + bar.getSize().width, at.y + bar.getSize().height);
		}

		UxControl& scopes() { return *fixture.screen().getControlByID(MainScreenIDs::CONTROL_SCOPES); }

		UxControl& pageButton(ux_int32 page)
		{
			return part(*static_cast<UxContainer*>(fixture.screen().getControlByID(MainScreenIDs::CONTAINER_BOTTOMBAR)),
			            MainScreenIDs::BUTTON_PAGE_FIRST + page);
		}

	private:
		TrackerFixture fixture;
		PatternEditorControl& view;
		PatternViewGeometry geometry;
	};

	std::string clickStep(const UxPoint& at, const std::string& shot)
	{
		return std::to_string(at.x) + "," + std::to_string(at.y) + ":" + shot;
	}

	RgbImage picturePart(const RgbImage& picture, const UxRect& r)
	{
		return area(picture, r.x1, r.y1, r.width(), r.height());
	}

	UxRect movedBy(const UxRect& r, ux_int32 dy) { return UxRect(r.x1, r.y1 + dy, r.x2, r.y2 + dy); }

	class OnScreenKeyboardsXvfb : public TrackerXvfbFixture
	{
	protected:
		// The text drawn in the note colour at the point of the screenshot.
		::testing::AssertionResult noteShown(const std::string& shot, const UxPoint& at, const UxFont* font)
		{
			MemoryDisplayDevice device(320, 240, 32);
			device.drawPicture(screenshot(shot + ".xwd"));
			return textAt(device, at.x, at.y, font, "C-4", TrackerConfig::colorPatternEditorNote);
		}
	};

	const ux_int32 SCOPES_PAGE = 3;
	const ux_int32 C_4 = 48;
	const ux_int32 EXTENDED_RISE = 13;
}

// The play commands of the dispatch (what would move the scopes) are not
// wired yet: the scopes page shows the stopped song.
TEST_F(OnScreenKeyboardsXvfb, PianosKeysAndPagesTypeIntoTheViewAndShowTheScopes)
{
	writeFileIn(home, "keys.xm", XMBuilder::bytes(XMFixtures::emptyPattern(4)));
	SameStart same(home.file("keys.xm"));
	Tracker& tracker = same.tracker();
	const UxFont* font = same.getView().getFont();
	const UxContainer& keyboard = *tracker.getInputControlDefault();
	const UxContainer& extended = *tracker.getInputControlExtended();
	PatternEditor& editor = *tracker.getPatternEditor();
	const UxRect edge = same.bottomEdge();

	// Each step: a window point, clicked in memory at once too, and the
	// name of the screenshot taken after it.
	std::vector<std::string> steps;
	const auto step = [&](const UxPoint& at, const std::string& shot) {
		steps.push_back(clickStep(at, shot));
		same.click(at);
	};
	// A click on the first cell gives the view the focus whatever
	// start-up gave it, the cursor staying on row 0.
	step(same.cell(0, 0), "focus");
	step(pianoKey(keyboard, C_4), "default-piano");
	const UxPoint firstNote = same.noteAt(0, 0);
	step(middle(part(keyboard, Keys::BUTTON_EXPAND)), "expanded");
	ASSERT_EQ(edge.y1 - EXTENDED_RISE, same.bottomEdge().y1) << "in memory";
	step(middle(part(extended, Keys::BUTTON_TAB)), "next-channel");
	const ux_int32 row = editor.cursor.row;
	step(pianoKey(extended, C_4), "extended-piano");
	const UxPoint secondNote = same.noteAt(1, row);
	step(middle(part(extended, Keys::BUTTON_SHRINK)), "shrunk");
	step(middle(same.pageButton(SCOPES_PAGE)), "scopes");
	const UxControl& scopes = same.scopes();
	const UxRect scopesArea(0, scopes.getLocation().y, 320, scopes.getLocation().y + scopes.getSize().height);

	std::string clicks;
	for (const std::string& s : steps)
		clicks += (clicks.empty() ? "" : " ") + s;
	environment = "CLICKS='" + clicks + "'";
	ASSERT_EQ(0, runInXvfb("clicks", QB_TRACKER_PROGRAM, "QuibbTracker - keys.xm", "-bpp 32 -nosplash keys.xm"))
		<< log;

	EXPECT_TRUE(noteShown("default-piano", firstNote, font)) << "row 0 of the first channel";
	const RgbImage before = screenshot("default-piano.xwd");
	const RgbImage expanded = screenshot("expanded.xwd");
	EXPECT_TRUE(picturePart(before, edge) == picturePart(expanded, movedBy(edge, -EXTENDED_RISE)))
		<< "the view's lower edge 13 px higher";
	EXPECT_FALSE(picturePart(before, edge) == picturePart(expanded, edge));
	EXPECT_TRUE(noteShown("extended-piano", secondNote, font)) << "row " << row << " of the second channel";
	const RgbImage shrunk = screenshot("shrunk.xwd");
	EXPECT_TRUE(picturePart(before, edge) == picturePart(shrunk, edge)) << "the view's lower edge back";
	EXPECT_TRUE(matchesGolden("xvfb-scopes-page-four-channels", picturePart(screenshot("scopes.xwd"), scopesArea)));
	keepScreenshotsOnFailure({ "default-piano", "expanded", "extended-piano", "shrunk" });
}

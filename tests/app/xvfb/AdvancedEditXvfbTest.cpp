// The advanced edit panel in the real program, in a real X11 window,
// driven by xdotool from a fresh home: "Adv. Edit" of the main options
// opens it, "Convert" turns the song's three E8x into 8xx and says so,
// Ctrl+S saves, and libopenmpt reads the saved song's 8xx with the
// positions times 16. The places of the clicks come from the same clicks
// replayed on the same start in memory.
#include "TrackerXvfbFixture.h"
#include "XvfbSteps.h"

#include "peer/OpenMPTPeer.h"

#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"

#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionAdvancedEdit.h"
#include "app/sections/SectionSwitcher.h"
#include "ui/UxDialogBase.h"
#include "ui/UxMessageBoxContainer.h"

#include "quibbplay/model/ModuleEffectCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	constexpr qb_ubyte C4 = 49;
	constexpr qb_ubyte EXTENDED = 0x0E;

	typedef TrackerXvfbFixture AdvancedEditXvfb;

	struct Panning
	{
		qb_uint32 row, channel;
		int position;
	};
	const Panning PANNINGS[] = {{2, 0, 0x3}, {6, 1, 0x0}, {10, 2, 0xC}};
}

// A: E83, E80 and E8C in the song's one pattern become 830, 800 and 8C0.
TEST_F(AdvancedEditXvfb, ConvertTurnsE8xInto8xx)
{
	XMBuilder::Song song;
	song.orders = {0};
	song.patterns.push_back(XMBuilder::Pattern(16));
	song.patterns[0].set(0, 0, {C4, 1, 0, 0, 0});
	for (const Panning& panning : PANNINGS)
		song.patterns[0].set(panning.row, panning.channel, {0, 0, 0, EXTENDED, (qb_ubyte)(0x80 | panning.position)});
	song.instruments.push_back(XMBuilder::Instrument(XMFixtures::loopedSquare(40)));
	writeFileIn(home, "tune.xm", XMBuilder::bytes(song));
	SameStart same(home.file("tune.xm"));
	Steps steps(same);

	// The song the command line names plays: Escape stops it.
	steps.key("Escape");
	steps.click(same.centre(MainScreenIDs::CONTAINER_MAINOPTIONS, MainScreenIDs::BUTTON_ADVANCED_EDIT));
	ASSERT_EQ(same.tracker().getSectionAdvancedEdit(), same.tracker().getSectionSwitcher()->getCurrentUpperSection())
		<< "in memory";
	steps.click(same.centre(SectionAdvancedEdit::CONTAINER_ID, SectionAdvancedEdit::BUTTON_CONVERT));
	steps.shot("converted");
	const BoxMessage converted = shownMessage(same);
	ASSERT_EQ("3 commands have been converted", converted.text) << "in memory";
	steps.click(same.centre(*same.shownBox()->getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_YES)));
	ASSERT_EQ(nullptr, same.shownBox()) << "in memory";
	steps.key("ctrl+s");
	steps.quit();

	environment = "STEPS='" + steps.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, "QuibbTracker - tune.xm", "-bpp 32 -nosplash tune.xm")) << log;
	keepScreenshotsOnFailure({"converted"});
	EXPECT_TRUE(showsMessage(screenshot("converted.xwd"), converted));

	PeerView saved;
	ASSERT_TRUE(OpenMPTPeer::read(readFileBytes(home.file("tune.xm")), saved));
	for (const Panning& panning : PANNINGS)
	{
		const PeerView::Cell& cell = saved.cell(0, (int)panning.row, (int)panning.channel);
		EXPECT_EQ(EffectSetPanning, cell.effect) << panning.row;
		EXPECT_EQ(panning.position * 16, cell.operand) << panning.row;
	}
}

// The instrument chooser and the remapper: their frames control by control
// at 320 x 240 and 640 x 480, what their buttons and list selections do to
// the song and to their status lines, and which instrument a note key
// plays while they (or another box) are open.
#include "app/play/PlayLogicFixture.h"
#include "app/support/TrackerFixture.h"

#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"
#include "editing/SteppingDriver.h"

#include "app/screen/Tracker.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScreen.h"
#include "ui/UxSeperator.h"
#include "ui/UxStaticText.h"

#include "quibbplay/model/XModule.h"
#include "quibbplay/replayer/PlayerSTD.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
	// 12 instruments, which is "c" in hexadecimal; the remove test expects its line to end in "to
	// c" for the last of them.
	constexpr int INSTRUMENTS = 12;
	// Each sample holds this many values, and its loop covers all of them.
	constexpr int SAMPLE_LENGTH = 64;

	std::string hexName(const char* prefix, int number)
	{
		char text[16];
		// "%02X" writes two upper-case hex digits, so hexName("S", 10) gives "S0A". The chooser's
		// own lines use lower case ("Copy ins. a to 3").
		std::snprintf(text, sizeof(text), "%s%02X", prefix, number);
		return text;
	}

	// The value every sample of instrument i (from 0), slot s holds.
	qb_sint32 sampleValue(int instrument, int slot)
	{
		// Instrument 0 gives 1 and 2, instrument 1 gives 5 and 6, and instrument 6 gives 25 and
		// 26. Slots stay below 4, so every instrument and slot pair has its own value. With 12
		// instruments the largest value is 46, which fits in the signed byte that firstValue
		// reads.
		return 4 * instrument + slot + 1;
	}

	// Instruments "Ins 01" .. with two samples each ("S01.0", "S01.1"),
	// pattern 0 with instrument 1 on rows 0-3 of channel 0 and row 0 of
	// channel 1, pattern 1 with it twice more; orders 0 1.
	std::vector<qb_ubyte> chooserSong(int instruments)
	{
		XMBuilder::Song song;
		song.title = "Chooser";
		song.orders = { 0, 1 };
		song.channels = 4;
		XMBuilder::Pattern first(16);
		for (qb_uint32 row = 0; row < 4; row++)
			first.set(row, 0, { 49, 1, 0, 0, 0 });
		// With channel 1's cell, pattern 0 holds five cells of instrument 1. The remapper reports
		// 5 for the whole pattern.
		first.set(0, 1, { 49, 1, 0, 0, 0 });
		// This cell uses instrument 2, so remapping instrument 1 leaves it alone and it never adds
		// to the counts.
		first.set(5, 2, { 49, 2, 0, 0, 0 });
		XMBuilder::Pattern second(16);
		second.set(0, 0, { 49, 1, 0, 0, 0 });
		// Pattern 1 adds two more cells of instrument 1, so remapping the whole song reports 5 + 2
		// = 7.
		second.set(8, 3, { 49, 1, 0, 0, 0 });
		song.patterns = { first, second };
		for (int i = 0; i < instruments; i++)
		{
			XMBuilder::Instrument instrument;
			instrument.name = hexName("Ins ", i + 1);
			for (int slot = 0; slot < 2; slot++)
			{
				XMBuilder::Sample sample;
				// Every value of the sample is the same, so its first byte alone shows which
				// instrument and slot the data came from.
				sample.values.assign(SAMPLE_LENGTH, sampleValue(i, slot));
				// Looped, so that a preview still sounds a few buffers on.
				sample.loopKind = 1;
				sample.loopLength = SAMPLE_LENGTH;
				// Gives names such as "S01.0"; the sample lists show these names, for example
				// "S0A.1".
				sample.name = hexName("S", i + 1) + "." + std::to_string(slot);
				instrument.samples.push_back(sample);
			}
			song.instruments.push_back(instrument);
		}
		return XMBuilder::bytes(song);
	}

	// The song written to a file of its own, for the fixture to open.
	struct SongFile
	{
		// directory is declared before path, so it already exists when the initializer writes the
		// file into it.
		explicit SongFile(int instruments) : path(writeFileIn(directory, "chooser.xm", chooserSong(instruments))) {}

		TempDirectory directory;
		const std::string path;
	};

	// One child of a frame and where it belongs.
	struct Placed
	{
		ux_int32 id;
		// The label or button text; empty for lists and separators.
		const char* text;
		// These are screen coordinates, not coordinates inside the frame. In the 640 x 480 tables
		// the frame is at (80, 50), and its first label is at (85, 68).
		ux_int32 x, y;
		// -1: the text's own size.
		ux_int32 width, height;
	};

	std::string describe(const UxControl& control)
	{
		return "id " + std::to_string(control.getID()) + " at (" + std::to_string(control.getLocation().x) + ", " +
		       std::to_string(control.getLocation().y) + ")";
	}

	const char* captionOf(const UxContainer& frame)
	{
		// Assumes the frame is a message-box container; both frames built in this file pass that
		// check.
		return static_cast<const UxMessageBoxContainer&>(frame).getCaption().getStrBuffer();
	}

	const char* textOf(const UxControl& control)
	{
		// Only buttons and static texts have text here. Lists and separators read "", which
		// matches the empty text in their Placed rows.
		if (const UxButton* button = dynamic_cast<const UxButton*>(&control))
			return button->getText().getStrBuffer();
		if (const UxStaticText* text = dynamic_cast<const UxStaticText*>(&control))
			return text->getText().getStrBuffer();
		return "";
	}

	// Every child in construction order, with a 1-px shadow making texts
	// one pixel larger than the font's 8 x 8 cells.
	void expectChildren(const UxContainer& frame, const std::vector<Placed>& expected)
	{
		const UxSimpleVector<UxControl>& children = frame.getControls();
		// The counts must agree before indexing, so a frame with fewer children stops here instead
		// of reading past its end.
		ASSERT_EQ((ux_int32)expected.size(), children.size());
		for (size_t i = 0; i < expected.size(); i++)
		{
			const UxControl& child = *children.get((ux_int32)i);
			const Placed& want = expected[i];
			SCOPED_TRACE("child " + std::to_string(i) + ": " + describe(child));
			EXPECT_EQ(want.id, child.getID());
			EXPECT_STREQ(want.text, textOf(child));
			EXPECT_EQ(want.x, child.getLocation().x);
			EXPECT_EQ(want.y, child.getLocation().y);
			const bool ownSize = want.width < 0;
			// For example, "From Ins:" is 9 characters, so it should be 9 * 8 + 1 = 73 wide and 9
			// high.
			const ux_int32 width = ownSize ? (ux_int32)std::string(want.text).size() * 8 + 1 : want.width;
			const ux_int32 height = ownSize ? 9 : want.height;
			EXPECT_EQ(width, child.getSize().width);
			EXPECT_EQ(height, child.getSize().height);
		}
	}

	class InstrumentChooserTest : public ::testing::Test
	{
	protected:
		// song is declared before fixture, so the file is written before the fixture opens it.
		explicit InstrumentChooserTest(int instruments = INSTRUMENTS, ux_int32 width = 320, ux_int32 height = 240) :
			song(instruments),
			fixture(width, height, song.path)
		{
		}

		Tracker& tracker() { return fixture.tracker(); }
		ModuleEditor& document() { return *tracker().getModuleEditor(); }
		int instrumentCount() { return document().getModule()->header.instrumentCount; }

		// The copy or swap chooser as the instrument panel opens it, with
		// instrument from and sample 0 selected, shown as the modal control.
		UxContainer& openChooser(ux_int32 id, ux_int32 from = 0)
		{
			// Any id other than CHOOSER_COPY gets the swap texts.
			const bool copy = id == Tracker::CHOOSER_COPY;
			char instrumentLine[32], sampleLine[32];
			// The instrument line uses lower-case hex and counts from 1. With from 1 and swap, it
			// reads "Swap ins. 2 with 1". The sample line starts at slots 0 and 0.
			std::snprintf(instrumentLine, sizeof(instrumentLine), copy ? "Copy ins. %x to %x" : "Swap ins. %x with %x",
			              (unsigned)from + 1, 1u);
			std::snprintf(sampleLine, sizeof(sampleLine), copy ? "Copy smp. %x to %x" : "Swap smp. %x with %x", 0u, 0u);
			tracker().initInstrumentChooser(id, copy ? "Copy ins" : "Swap ins", copy ? "Copy smp" : "Swap smp",
			                                copy ? "Copy instrument/sample" : "Swap instrument/sample", instrumentLine,
			                                sampleLine, from, 0, 0);
			UxContainer* frame = tracker().getInstrumentChooser();
			// initInstrumentChooser only builds the frame (the geometry test finds nothing modal
			// afterwards), so the frame is made modal here.
			fixture.screen().setModalControl(frame, false);
			return *frame;
		}

		UxListBox& list(ux_int32 id)
		{
			// Each helper looks the control up in the chooser held now. Building a new frame
			// replaces the old one, so a reference kept from before would point into a deleted
			// frame.
			return *static_cast<UxListBox*>(tracker().getInstrumentChooser()->getControlByID(id));
		}
		std::string line(ux_int32 id)
		{
			return static_cast<UxStaticText*>(tracker().getInstrumentChooser()->getControlByID(id))->getText().getStrBuffer();
		}
		std::string buttonText(ux_int32 id)
		{
			return static_cast<UxButton*>(tracker().getInstrumentChooser()->getControlByID(id))->getText().getStrBuffer();
		}
		// A user's selection: the list selects and reports 32 to the Tracker,
		// whose dispatch hands it on.
		void select(ux_int32 listID, ux_int32 index)
		{
			UxListBox& box = list(listID);
			box.setSelectedIndex(index);
			UxEvent event = UxEvent::withInt(EventSelectionMade, index);
			// Goes to the Tracker's handler directly, not through the screen, so focus and
			// hit-testing play no part.
			tracker().handleEvent(&box, &event);
		}
		// A click on a button of the shown frame, through the Tracker's
		// dispatch (a stray button of that id when the frame has none):
		// true when the frame closed.
		bool press(ux_int32 buttonID)
		{
			UxControl* button = tracker().getInstrumentChooser()->getControlByID(buttonID);
			// The stray button lives only for this call. When the frame has no control of that id,
			// it lets the Tracker see the id anyway.
			UxButton stray(buttonID, &fixture.screen(), nullptr, UxPoint(0, 0), UxSize(1, 1));
			UxEvent click(EventAction);
			tracker().handleEvent(button ? button : &stray, &click);
			// A frame that closes leaves no modal control. So does any press made while nothing is
			// modal.
			return fixture.screen().getModalControl() == nullptr;
		}

		std::string instrumentName(int index)
		{
			char name[23];
			// The buffer is one byte longer than the 22 passed.
			document().getInstrumentName(index, name, 22);
			return name;
		}
		qb_sint32 firstValue(int instrument, int slot)
		{
			const TXMSample* sample = document().slotSample(instrument, slot);
			// Returns 0 for a slot with no sample, no data or length 0. No built sample starts at
			// 0, because sampleValue is at least 1, so 0 always means the slot is empty.
			return sample && sample->data && sample->length ? (qb_sint32)(qb_sbyte)sample->data[0] : 0;
		}

		SongFile song;
		TrackerFixture fixture;
	};

	// ----- Geometry.

	const std::vector<Placed> CHOOSER_320 = {
		{ 0, "From Ins:", 5, 18, -1, -1 },
		{ 31012, "+", 81, 17, 14, 10 },
		{ 31013, "-", 96, 17, 14, 10 },
		{ 21101, "", 3, 28, 155, 70 },
		{ 0, "From Smp:", 165, 18, -1, -1 },
		{ 31008, "Play", 241, 17, 24, 10 },
		{ 21103, "", 162, 28, 154, 70 },
		{ 21107, "Copy ins. 1 to 1", 5, 103, -1, -1 },
		{ 31003, "Copy ins", 154, 101, 68, 11 },
		{ 31005, "Copy ins++", 232, 101, 84, 11 },
		{ 0, "", 4, 115, 312, 2 },
		{ 0, "To Ins:", 5, 119, -1, -1 },
		{ 31014, "+", 65, 118, 14, 10 },
		{ 31015, "-", 80, 118, 14, 10 },
		{ 21102, "", 3, 129, 155, 70 },
		{ 0, "To Smp:", 165, 119, -1, -1 },
		{ 31009, "Play", 225, 118, 24, 10 },
		{ 21104, "", 162, 129, 154, 70 },
		{ 21108, "Copy smp. 0 to 0", 5, 204, -1, -1 },
		{ 31004, "Copy smp", 154, 202, 68, 11 },
		{ 31006, "Copy smp++", 232, 202, 84, 11 },
		{ 0, "", 4, 216, 312, 2 },
		{ 31002, "Cancel", 125, 223, 70, 11 },
	};

	// 480 x 380 at (80, 50): L 140, lw 235, t1 223, t2 394, x1 165.
	const std::vector<Placed> CHOOSER_640 = {
		{ 0, "From Ins:", 85, 68, -1, -1 },
		{ 31012, "+", 161, 67, 14, 10 },
		{ 31013, "-", 176, 67, 14, 10 },
		{ 21101, "", 83, 78, 235, 140 },
		{ 0, "From Smp:", 325, 68, -1, -1 },
		{ 31008, "Play", 401, 67, 24, 10 },
		{ 21103, "", 322, 78, 234, 140 },
		{ 21107, "Copy ins. 1 to 1", 165, 223, -1, -1 },
		{ 31003, "Copy ins", 314, 221, 68, 11 },
		{ 31005, "Copy ins++", 392, 221, 84, 11 },
		{ 0, "", 84, 235, 472, 2 },
		{ 0, "To Ins:", 85, 239, -1, -1 },
		{ 31014, "+", 145, 238, 14, 10 },
		{ 31015, "-", 160, 238, 14, 10 },
		{ 21102, "", 83, 249, 235, 140 },
		{ 0, "To Smp:", 325, 239, -1, -1 },
		{ 31009, "Play", 385, 238, 24, 10 },
		{ 21104, "", 322, 249, 234, 140 },
		{ 21108, "Copy smp. 0 to 0", 165, 394, -1, -1 },
		{ 31004, "Copy smp", 314, 392, 68, 11 },
		{ 31006, "Copy smp++", 392, 392, 84, 11 },
		{ 0, "", 84, 406, 472, 2 },
		{ 31002, "Cancel", 285, 413, 70, 11 },
	};

	// The remapper's ten children in construction order: the two lists with their labels, the
	// line, the four range buttons and Cancel.
	const std::vector<Placed> REMAP_320 = {
		{ 0, "From:", 10, 29, -1, -1 },
		{ 21101, "", 8, 41, 150, 132 },
		{ 0, "To:", 165, 29, -1, -1 },
		{ 21102, "", 162, 41, 150, 132 },
		{ 21107, "Remap ins. 1 to 1", 92, 177, -1, -1 },
		{ 31003, "Track", 25, 193, 60, 11 },
		{ 31004, "Pattern", 95, 193, 60, 11 },
		{ 31005, "Song", 165, 193, 60, 11 },
		{ 31006, "Block", 235, 193, 60, 11 },
		{ 31002, "Cancel", 235, 210, 60, 11 },
	};

	// 480 x 222 at (80, 129), lw 235.
	const std::vector<Placed> REMAP_640 = {
		{ 0, "From:", 85, 149, -1, -1 },
		{ 21101, "", 83, 161, 235, 132 },
		{ 0, "To:", 325, 149, -1, -1 },
		{ 21102, "", 322, 161, 235, 132 },
		{ 21107, "Remap ins. 1 to 1", 252, 297, -1, -1 },
		{ 31003, "Track", 185, 313, 60, 11 },
		{ 31004, "Pattern", 255, 313, 60, 11 },
		{ 31005, "Song", 325, 313, 60, 11 },
		{ 31006, "Block", 395, 313, 60, 11 },
		{ 31002, "Cancel", 395, 330, 60, 11 },
	};

	// One screen size, with the bounds and children expected for each frame. UxRect takes two
	// corners: (80, 50, 560, 430) is 480 x 380 at (80, 50).
	struct ScreenCase
	{
		ux_int32 width, height;
		UxRect chooser;
		const std::vector<Placed>* chooserChildren;
		UxRect remap;
		const std::vector<Placed>* remapChildren;
	};

	// At 640 x 480 the frames are centred. The chooser is at ((640 - 480) / 2, (480 - 380) / 2) =
	// (80, 50). The 480 x 222 remapper is at (80, (480 - 222) / 2) = (80, 129). At 320 the
	// remapper is 310 x 222 at (5, 9).
	const ScreenCase SCREENS[] = {
		{ 320, 240, UxRect(0, 0, 320, 240), &CHOOSER_320, UxRect(5, 9, 315, 231), &REMAP_320 },
		{ 640, 480, UxRect(80, 50, 560, 430), &CHOOSER_640, UxRect(80, 129, 560, 351), &REMAP_640 },
	};

	class FrameGeometryTest : public ::testing::TestWithParam<ScreenCase>
	{
	};

	TEST_P(FrameGeometryTest, ChooserAndRemapperArePlacedControlByControl)
	{
		const ScreenCase& screen = GetParam();
		SongFile song(INSTRUMENTS);
		TrackerFixture fixture(screen.width, screen.height, song.path);
		Tracker& tracker = fixture.tracker();

		// Built with from 0, which matches the lines "1 to 1" and "0 to 0" in the tables.
		tracker.initInstrumentChooser(Tracker::CHOOSER_COPY, "Copy ins", "Copy smp", "Copy instrument/sample",
		                              "Copy ins. 1 to 1", "Copy smp. 0 to 0", 0, 0, 0);
		const UxContainer* chooser = tracker.getInstrumentChooser();
		ASSERT_NE(nullptr, chooser);
		EXPECT_EQ(Tracker::CHOOSER_COPY, chooser->getID());
		EXPECT_EQ(screen.chooser, chooser->getBounds());
		EXPECT_STREQ("Copy instrument/sample", captionOf(*chooser));
		// Built, not shown: the caller makes it modal.
		EXPECT_EQ(nullptr, fixture.screen().getModalControl());
		expectChildren(*chooser, *screen.chooserChildren);
		// Instruments are numbered from 1, sample slots from 0.
		for (ux_int32 id : { Tracker::CHOOSER_LIST_FROM_INSTRUMENTS, Tracker::CHOOSER_LIST_TO_INSTRUMENTS,
		                     Tracker::CHOOSER_LIST_FROM_SAMPLES, Tracker::CHOOSER_LIST_TO_SAMPLES })
		{
			const UxListBox& list = *static_cast<const UxListBox*>(chooser->getControlByID(id));
			// Relies on both instrument list ids being no greater than CHOOSER_LIST_TO_INSTRUMENTS
			// and both sample list ids being greater.
			const bool instruments = id <= Tracker::CHOOSER_LIST_TO_INSTRUMENTS;
			EXPECT_TRUE(list.getShowIndex()) << id;
			EXPECT_EQ(instruments ? 1 : 0, list.getIndexBaseCount()) << id;
			EXPECT_FALSE(list.isEditable()) << id;
			// Sample lists hold one row for every slot an instrument can have, not just the two
			// samples each instrument here carries.
			EXPECT_EQ(instruments ? INSTRUMENTS : ModuleEditor::SLOTS_PER_INSTRUMENT, list.getNumItems()) << id;
		}

		// Unlike initInstrumentChooser, this builds the remapper and also makes it modal, as the
		// check two lines down expects.
		tracker.initAdvEdit();
		const UxContainer* remap = tracker.getInstrumentChooser();
		EXPECT_EQ(Tracker::CHOOSER_REMAP, remap->getID());
		EXPECT_EQ(screen.remap, remap->getBounds());
		EXPECT_STREQ("Instrument remapping", captionOf(*remap));
		EXPECT_EQ(remap, fixture.screen().getModalControl());
		expectChildren(*remap, *screen.remapChildren);
	}

	// Runs the geometry test once for each entry of SCREENS.
	INSTANTIATE_TEST_SUITE_P(Screens, FrameGeometryTest, ::testing::ValuesIn(SCREENS));

	// Up to 490 x 479 the chooser takes the screen; beyond, 480 x 380
	// centred; the list height is rounded down to even.
	TEST(ChooserSizeTest, FillsSmallScreensAndCentresOnLargeOnes)
	{
		// Width and height are decided separately. 491 wide gives 480 centred at 5, while a height
		// of 243 keeps the full screen. 480 high gives 380 centred at 50.
		struct Case
		{
			ux_int32 width, height;
			UxRect frame;
			// listWidth is one more than the width expected for the "to" sample list; the tables
			// show this list one pixel narrower than the instrument list beside it.
			ux_int32 listHeight, listWidth;
		} cases[] = {
			{ 490, 479, UxRect(0, 0, 490, 479), 188, 240 },
			{ 491, 243, UxRect(5, 0, 485, 243), 70, 235 },
			{ 320, 480, UxRect(0, 50, 320, 430), 140, 155 },
		};
		SongFile song(2);
		for (const Case& c : cases)
		{
			SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
			TrackerFixture fixture(c.width, c.height, song.path);
			// Passes -1 for both starting selections; only the sizes are checked here.
			fixture.tracker().initInstrumentChooser(Tracker::CHOOSER_SWAP, "Swap ins", "Swap smp", "Swap",
			                                        "Swap ins. 1 with 1", "Swap smp. 0 with 0", -1, -1, 0);
			const UxContainer& frame = *fixture.tracker().getInstrumentChooser();
			EXPECT_EQ(c.frame, frame.getBounds());
			const UxControl& list = *frame.getControlByID(Tracker::CHOOSER_LIST_TO_SAMPLES);
			EXPECT_EQ(c.listHeight, list.getSize().height);
			// For the 490 x 479 case this expects 239.
			EXPECT_EQ(c.listWidth - 1, list.getSize().width);
		}
	}

	// ----- What the buttons and selections do.

	TEST_F(InstrumentChooserTest, CopyAndAdvanceTwiceCopiesOneOverFourThenTwoOverFive)
	{
		openChooser(Tracker::CHOOSER_COPY);
		// "From" is still index 0, so the line reads "1 to 4".
		select(Tracker::CHOOSER_LIST_TO_INSTRUMENTS, 3);
		EXPECT_EQ("Copy ins. 1 to 4", line(Tracker::CHOOSER_TEXT_INSTRUMENT_LINE));
		EXPECT_EQ("Cancel", buttonText(Tracker::CHOOSER_BUTTON_CANCEL));

		// Each press copies the instrument and moves both selections one on. First 1 is copied
		// over 4 (indexes 0 and 3), then 2 over 5 (indexes 1 and 4). The selections end at 2 and
		// 5, shown as "3 to 6".
		EXPECT_FALSE(press(Tracker::CHOOSER_BUTTON_INSTRUMENT_NEXT));
		EXPECT_FALSE(press(Tracker::CHOOSER_BUTTON_INSTRUMENT_NEXT));

		EXPECT_EQ("Ins 01", instrumentName(3));
		EXPECT_EQ("Ins 02", instrumentName(4));
		// Both slots are copied: slot 1 of index 3 now holds instrument 0's value 2.
		EXPECT_EQ(sampleValue(0, 1), firstValue(3, 1));
		EXPECT_EQ(sampleValue(1, 0), firstValue(4, 0));
		EXPECT_EQ("Ins 01", instrumentName(0));
		// Index 5, the next target, is left as it was.
		EXPECT_EQ("Ins 06", instrumentName(5));
		EXPECT_EQ(2, list(Tracker::CHOOSER_LIST_FROM_INSTRUMENTS).getSelectedIndex());
		EXPECT_EQ(5, list(Tracker::CHOOSER_LIST_TO_INSTRUMENTS).getSelectedIndex());
		// The lists show the copies, and the lines the advanced selections.
		EXPECT_STREQ("Ins 02", list(Tracker::CHOOSER_LIST_TO_INSTRUMENTS).getItem(4)->getStrBuffer());
		EXPECT_STREQ("S06.0", list(Tracker::CHOOSER_LIST_TO_SAMPLES).getItem(0)->getStrBuffer());
		EXPECT_EQ("Copy ins. 3 to 6", line(Tracker::CHOOSER_TEXT_INSTRUMENT_LINE));
		// Once the song has changed, Cancel reads "Done".
		EXPECT_EQ("Done", buttonText(Tracker::CHOOSER_BUTTON_CANCEL));
		EXPECT_TRUE(document().hasChanged());
		EXPECT_STREQ("Ins 02", tracker().getInstrumentListBox()->getItem(4)->getStrBuffer());
		// Cancel, now "Done", closes; an unknown button too.
		EXPECT_TRUE(press(Tracker::CHOOSER_BUTTON_CANCEL));
		EXPECT_TRUE(press(31010));
	}

	TEST_F(InstrumentChooserTest, SwapExchangesInstrumentsAndSamples)
	{
		openChooser(Tracker::CHOOSER_SWAP, 1);
		// Index 1 is "Ins 02" and index 6 is "Ins 07", so the line reads "2 with 7".
		select(Tracker::CHOOSER_LIST_TO_INSTRUMENTS, 6);
		EXPECT_EQ("Swap ins. 2 with 7", line(Tracker::CHOOSER_TEXT_INSTRUMENT_LINE));
		EXPECT_FALSE(press(Tracker::CHOOSER_BUTTON_INSTRUMENT));
		EXPECT_EQ("Ins 07", instrumentName(1));
		EXPECT_EQ("Ins 02", instrumentName(6));
		// The samples move with the instrument: slot 0 of index 1 now holds 4 * 6 + 1 = 25.
		EXPECT_EQ(sampleValue(6, 0), firstValue(1, 0));
		// Without advancing the selections stay.
		EXPECT_EQ(1, list(Tracker::CHOOSER_LIST_FROM_INSTRUMENTS).getSelectedIndex());

		// Samples: slot 1 of instrument 2 (now "Ins 07") with slot 0 of 7,
		// then the next slots.
		select(Tracker::CHOOSER_LIST_FROM_SAMPLES, 1);
		// The "to" sample list is still at slot 0.
		EXPECT_EQ("Swap smp. 1 with 0", line(Tracker::CHOOSER_TEXT_SAMPLE_LINE));
		EXPECT_FALSE(press(Tracker::CHOOSER_BUTTON_SAMPLE_NEXT));
		// The swap exchanges slot 1 of index 1 (Ins 07's value 26) with slot 0 of index 6 (Ins
		// 02's value 5). The selections then move on to 2 and 1.
		EXPECT_EQ(sampleValue(1, 0), firstValue(1, 1));
		EXPECT_EQ(sampleValue(6, 1), firstValue(6, 0));
		EXPECT_EQ(2, list(Tracker::CHOOSER_LIST_FROM_SAMPLES).getSelectedIndex());
		EXPECT_EQ(1, list(Tracker::CHOOSER_LIST_TO_SAMPLES).getSelectedIndex());
		EXPECT_EQ("Swap smp. 2 with 1", line(Tracker::CHOOSER_TEXT_SAMPLE_LINE));
	}

	TEST_F(InstrumentChooserTest, SelectionsRefillSamplesAndWriteTheLinesInHexadecimal)
	{
		openChooser(Tracker::CHOOSER_COPY);
		select(Tracker::CHOOSER_LIST_TO_INSTRUMENTS, 2);
		select(Tracker::CHOOSER_LIST_FROM_INSTRUMENTS, 9);
		// Index 9 is instrument 10, written "a". Its samples now fill the "from" sample list under
		// their upper-case names.
		EXPECT_EQ("Copy ins. a to 3", line(Tracker::CHOOSER_TEXT_INSTRUMENT_LINE));
		EXPECT_STREQ("S0A.1", list(Tracker::CHOOSER_LIST_FROM_SAMPLES).getItem(1)->getStrBuffer());
		EXPECT_STREQ("S03.0", list(Tracker::CHOOSER_LIST_TO_SAMPLES).getItem(0)->getStrBuffer());
		// Sample slots as the lists number them, from 0.
		select(Tracker::CHOOSER_LIST_FROM_SAMPLES, 11);
		select(Tracker::CHOOSER_LIST_TO_SAMPLES, 15);
		// Slots 11 and 15 are written "b" and "f", with no 1 added.
		EXPECT_EQ("Copy smp. b to f", line(Tracker::CHOOSER_TEXT_SAMPLE_LINE));
		// A plain copy, with no advance, leaves the frame open.
		EXPECT_FALSE(press(Tracker::CHOOSER_BUTTON_SAMPLE));
		// Events of other lists are not the chooser's.
		UxEvent event = UxEvent::withInt(EventSelectionMade, 0);
		EXPECT_FALSE(tracker().handleChooserEvent(nullptr, &event));
		UxListBox stranger(Tracker::CHOOSER_LIST_FROM_INSTRUMENTS, &fixture.screen(), &tracker(), UxPoint(0, 0),
		                   UxSize(10, 10), false, false, false, false);
		// This list has the chooser's id but belongs to no chooser frame, and the call is expected
		// to refuse it. A matching id alone is not enough.
		EXPECT_FALSE(tracker().handleChooserEvent(&stranger, &event));
	}

	TEST_F(InstrumentChooserTest, PlusAppendsAndMinusRemovesTheLastInstrument)
	{
		openChooser(Tracker::CHOOSER_COPY);
		for (ux_int32 button : { Tracker::CHOOSER_BUTTON_ADD_FROM, Tracker::CHOOSER_BUTTON_ADD_TO })
		{
			const int before = instrumentCount();
			// Both "+" buttons append one instrument and do not close the frame: 12 becomes 13,
			// then 14, and both instrument lists grow with the song.
			EXPECT_FALSE(press(button));
			EXPECT_EQ(before + 1, instrumentCount());
			EXPECT_EQ(before + 1, list(Tracker::CHOOSER_LIST_FROM_INSTRUMENTS).getNumItems());
			EXPECT_EQ(before + 1, list(Tracker::CHOOSER_LIST_TO_INSTRUMENTS).getNumItems());
		}
		EXPECT_EQ("Done", buttonText(Tracker::CHOOSER_BUTTON_CANCEL));
		// The last "to" instrument selected: removing it moves the selection.
		select(Tracker::CHOOSER_LIST_TO_INSTRUMENTS, instrumentCount() - 1);
		// Both "-" buttons remove the last instrument: 14 becomes 13, then 12.
		for (ux_int32 button : { Tracker::CHOOSER_BUTTON_REMOVE_FROM, Tracker::CHOOSER_BUTTON_REMOVE_TO })
		{
			const int before = instrumentCount();
			EXPECT_FALSE(press(button));
			EXPECT_EQ(before - 1, instrumentCount());
			EXPECT_EQ(before - 1, list(Tracker::CHOOSER_LIST_TO_INSTRUMENTS).getNumItems());
		}
		// The removal pulls the selection back to the new last index, 11, written "c" in the line.
		EXPECT_EQ(INSTRUMENTS - 1, list(Tracker::CHOOSER_LIST_TO_INSTRUMENTS).getSelectedIndex());
		EXPECT_EQ("Copy ins. 1 to c", line(Tracker::CHOOSER_TEXT_INSTRUMENT_LINE));
	}

	class SingleInstrumentChooserTest : public InstrumentChooserTest
	{
	protected:
		SingleInstrumentChooserTest() : InstrumentChooserTest(1) {}
	};

	TEST_F(SingleInstrumentChooserTest, TheOnlyInstrumentStaysAndAdvancingStopsAtTheEnd)
	{
		openChooser(Tracker::CHOOSER_COPY);
		// With one instrument left, "-" removes nothing.
		EXPECT_FALSE(press(Tracker::CHOOSER_BUTTON_REMOVE_FROM));
		EXPECT_EQ(1, instrumentCount());
		EXPECT_EQ(1, list(Tracker::CHOOSER_LIST_FROM_INSTRUMENTS).getNumItems());
		// A copy of the instrument over itself, then nothing to advance to.
		EXPECT_FALSE(press(Tracker::CHOOSER_BUTTON_INSTRUMENT_NEXT));
		EXPECT_EQ(0, list(Tracker::CHOOSER_LIST_FROM_INSTRUMENTS).getSelectedIndex());
		EXPECT_EQ("Ins 01", instrumentName(0));
		EXPECT_EQ(sampleValue(0, 1), firstValue(0, 1));
	}

	// Each button of the remapper covers a different range of the song. The counts follow from
	// chooserSong's cells of instrument 1.
	TEST_F(InstrumentChooserTest, RemapReportsItsCountInTheNoticeBox)
	{
		struct Case
		{
			ux_int32 button;
			int count;
		} cases[] = {
			{ Tracker::CHOOSER_BUTTON_INSTRUMENT, 4 },      // the cursor's track 0 of pattern 0
			{ Tracker::CHOOSER_BUTTON_SAMPLE, 5 },          // pattern 0
			{ Tracker::CHOOSER_BUTTON_INSTRUMENT_NEXT, 7 }, // both patterns
			{ Tracker::CHOOSER_BUTTON_SAMPLE_NEXT, 0 },     // no block selected
		};
		for (const Case& c : cases)
		{
			SCOPED_TRACE(c.button);
			tracker().initAdvEdit();
			UxControl* remap = fixture.screen().getModalControl();
			ASSERT_EQ(tracker().getInstrumentChooser(), remap);
			// The main screen's first instrument is selected: 1 to 3 and back.
			select(Tracker::CHOOSER_LIST_TO_INSTRUMENTS, 2);
			// The "from" selection starts at the main screen's first instrument, so 1 is remapped
			// to 3.
			EXPECT_EQ("Remap ins. 1 to 3", line(Tracker::CHOOSER_TEXT_INSTRUMENT_LINE));
			EXPECT_FALSE(press(c.button));
			UxContainer* notice = static_cast<UxContainer*>(fixture.screen().getModalControl());
			// The result appears as a notice box that replaces the remapper as the modal control.
			ASSERT_NE(remap, notice);
			EXPECT_EQ(Tracker::MESSAGEBOX_NOTICE, notice->getID());
			const std::string expected = std::to_string(c.count) + " Instruments have been remapped";
			EXPECT_STREQ(expected.c_str(), static_cast<UxStaticText*>(notice->getControlByID(1))->getText().getStrBuffer());

			// The remapper is shown again and 3 is mapped back to 1, so the next case starts from
			// the song as built.
			fixture.screen().setModalControl(remap, false);
			select(Tracker::CHOOSER_LIST_FROM_INSTRUMENTS, 2);
			select(Tracker::CHOOSER_LIST_TO_INSTRUMENTS, 0);
			EXPECT_FALSE(press(c.button));
			// Clears the modal control so the next initAdvEdit starts with nothing shown.
			fixture.screen().setModalControl(nullptr, false);
		}
		tracker().initAdvEdit();
		// Cancel on a fresh remapper closes it.
		EXPECT_TRUE(press(Tracker::CHOOSER_BUTTON_CANCEL));
	}

	// The remapper starts from the main screen's instrument, or from the
	// first when the main screen has none selected.
	TEST_F(InstrumentChooserTest, RemapperStartsFromTheMainScreensInstrument)
	{
		UxListBox& main = *tracker().getInstrumentListBox();
		main.setSelectedIndex(10);
		tracker().initAdvEdit();
		EXPECT_EQ(10, list(Tracker::CHOOSER_LIST_FROM_INSTRUMENTS).getSelectedIndex());
		EXPECT_EQ(0, list(Tracker::CHOOSER_LIST_TO_INSTRUMENTS).getSelectedIndex());
		// Index 10 is instrument 11, written "b".
		EXPECT_EQ("Remap ins. b to 1", line(Tracker::CHOOSER_TEXT_INSTRUMENT_LINE));
		main.clear();
		// With the main list empty and nothing selected, "from" falls back to index 0.
		main.setSelectedIndex(-1);
		tracker().initAdvEdit();
		EXPECT_EQ(0, list(Tracker::CHOOSER_LIST_FROM_INSTRUMENTS).getSelectedIndex());
		EXPECT_EQ("Remap ins. 1 to 1", line(Tracker::CHOOSER_TEXT_INSTRUMENT_LINE));
	}

	// Building either frame deletes the one held before, shown or not.
	TEST_F(InstrumentChooserTest, OpeningTheChooserReplacesTheRemapper)
	{
		tracker().initAdvEdit();
		ASSERT_EQ(Tracker::CHOOSER_REMAP, fixture.screen().getModalControl()->getID());
		// Replaces the modal remapper, even though it is shown.
		openChooser(Tracker::CHOOSER_SWAP);
		EXPECT_EQ(Tracker::CHOOSER_SWAP, tracker().getInstrumentChooser()->getID());
		fixture.screen().setModalControl(nullptr, false);
		// Built while nothing is modal, the new frame stays unshown.
		tracker().initInstrumentChooser(Tracker::CHOOSER_COPY, "Copy ins", "Copy smp", "Copy", "", "", -1, -1, 0);
		EXPECT_EQ(nullptr, fixture.screen().getModalControl());
		// A timer tick reaches no list of a deleted frame.
		UxEvent tick(EventTimerTick);
		fixture.screen().raiseEvent(&tick);
	}

	// ----- Notes from the keyboard.

	TEST_F(InstrumentChooserTest, NotesTakeTheFocusedListsInstrumentAndNothingUnderOtherBoxes)
	{
		PlayerController* controller = tracker().getPlayerController();
		PatternEditor& editor = *tracker().getPatternEditor();
		editor.instrumentEnabled = false;
		// With the pattern editor's instrument column off, the call returns 0.
		EXPECT_EQ(0, tracker().getInstrumentToPlay(49, controller));
		editor.instrumentEnabled = true;
		UxListBox& main = *tracker().getInstrumentListBox();
		main.setSelectedIndex(6);
		const int mainInstrument = 7;
		// The main list's index 6 plays instrument 7, counting from 1.
		EXPECT_EQ(mainInstrument, tracker().getInstrumentToPlay(49, controller));

		tracker().showQuitMessageBox("Quit QuibbTracker?", nullptr, nullptr);
		// While the quit box or a notice is modal, the call returns -1.
		EXPECT_EQ(-1, tracker().getInstrumentToPlay(49, controller));
		tracker().showMessageBox(Tracker::MESSAGEBOX_NOTICE, "Notice", Tracker::MessageBox_OK);
		EXPECT_EQ(-1, tracker().getInstrumentToPlay(49, controller));

		// "From" starts at index 4 and "to" is set to index 7.
		UxContainer& chooser = openChooser(Tracker::CHOOSER_COPY, 4);
		select(Tracker::CHOOSER_LIST_TO_INSTRUMENTS, 7);
		chooser.setFocus(nullptr, false);
		// With no list focused, the main screen's instrument is used.
		EXPECT_EQ(mainInstrument, tracker().getInstrumentToPlay(49, controller));
		chooser.setFocus(&list(Tracker::CHOOSER_LIST_FROM_INSTRUMENTS), false);
		// Each focused instrument list gives its own selection plus 1: index 4 gives 5, and index
		// 7 gives 8.
		EXPECT_EQ(5, tracker().getInstrumentToPlay(49, controller));
		chooser.setFocus(&list(Tracker::CHOOSER_LIST_TO_INSTRUMENTS), false);
		EXPECT_EQ(8, tracker().getInstrumentToPlay(49, controller));
		// Instrument lists leave the controller passed in unchanged.
		EXPECT_EQ(tracker().getPlayerController(), controller);
	}

	// The focused sample list plays its sample at the note itself, on the
	// controller it is given, and leaves nothing for the pattern.
	TEST_F(InstrumentChooserTest, ANoteOnAFocusedSampleListPreviewsThatSample)
	{
		SteppingDriver driver;
		PlayerMaster master(1, &driver);
		// A controller of its own, on a driver the test steps by hand, so the preview can be
		// checked without the fixture's player.
		PlayerController* preview = master.createPlayerController(false);
		preview->attachModuleEditor(&document());
		ASSERT_TRUE(master.start());

		const TXMPattern& pattern = document().getModule()->patterns[0];
		// The pattern's bytes are copied so the test can show the preview wrote nothing.
		const std::vector<qb_ubyte> patternBefore(pattern.data, pattern.data + pattern.dataSize());
		UxContainer& chooser = openChooser(Tracker::CHOOSER_COPY, 2);
		select(Tracker::CHOOSER_LIST_TO_INSTRUMENTS, 5);
		struct Case
		{
			ux_int32 focused;
			int instrument;
		} cases[] = { { Tracker::CHOOSER_LIST_FROM_SAMPLES, 2 }, { Tracker::CHOOSER_LIST_TO_SAMPLES, 5 } };
		for (const Case& c : cases)
		{
			SCOPED_TRACE(c.focused);
			select(c.focused, 1);
			chooser.setFocus(&list(c.focused), false);
			PlayerController* controller = preview;
			// -1 tells the caller the note has been used. The preview runs on the controller
			// given, which stays the same.
			EXPECT_EQ(-1, tracker().getInstrumentToPlay(61, controller));
			EXPECT_EQ(preview, controller);
			driver.advance();
			// Two buffers are mixed; the looped sample is still sounding after them.
			driver.advance();
			int position, volume, panning;
			EXPECT_TRUE(preview->isSamplePlaying(*document().slotSample(c.instrument, 1), preview->getPreviewChannel(),
			                                     position, volume, panning));
		}
		// Previewing neither marks the song changed nor touches pattern 0.
		EXPECT_FALSE(document().hasChanged());
		EXPECT_EQ(patternBefore, std::vector<qb_ubyte>(pattern.data, pattern.data + pattern.dataSize()));
		master.stop(true);
	}

	// The other half of the road: a note the host used up (-1) is consumed
	// before the focused pattern view, which would write it, sees the key.
	class UsedUpNoteTest : public PlayLogicFixture
	{
	};

	TEST_F(UsedUpNoteTest, IsNeitherWrittenNorPlayed)
	{
		startPlayback();
		// The host's answer for the note is -1, the "used up" value the chooser's sample lists
		// give.
		instrumentToPlay = -1;
		view->switchEditMode(EditModeDefault);
		UxEvent focus(EventFocusInQuiet);
		// Focuses the pattern view without the normal focus event.
		view->dispatchEvent(&focus);
		const std::vector<qb_ubyte> before(cell(0, 0, 1), cell(0, 0, 1) + 6);
		UxEvent key = UxEvent::key(EventKeyPress, 'Q', 16, 'q');
		recorder.sendNoteDownToPatternEditor(&key, 49, view);
		// The key comes back as EventInvalid, so nothing after this point handles it.
		EXPECT_EQ(EventInvalid, key.getID());
		EXPECT_EQ(before, std::vector<qb_ubyte>(cell(0, 0, 1), cell(0, 0, 1) + 6));
		// After two mixes, channel 0 is silent and nothing was recorded in calls.
		mix(2);
		EXPECT_FALSE(controller->getPlayer()->getChannels()[0].isPlaying());
		EXPECT_TRUE(calls.empty());
	}
}

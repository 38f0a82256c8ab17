// The quick options panel on the real Tracker: its layout, the play mode
// and its options as the controller holds them (with and without "Keep
// settings"), the Protracker-only controls greyed under Fasttracker 2,
// the notice of the keep-settings box, a box that follows its own state,
// the panning dialog's live changes with Cancel and Okay, and a module
// loaded while the settings are kept.
#include "app/support/TrackerFixture.h"

#include "support/archives/ArchiveFixtures.h"
#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "app/dialogs/DialogPanning.h"
#include "app/sections/SectionQuickOptions.h"
#include "editing/PlayerController.h"
#include "ui/UxButton.h"
#include "ui/UxCheckBox.h"
#include "ui/UxContainer.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxSlider.h"
#include "ui/UxStaticText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	typedef SectionQuickOptions Q;
	typedef PlayerController P;

	const P::PlayModeOptions OPTIONS[] = {P::PlayModeOptionPanning8xx, P::PlayModeOptionPanningE8x,
	                                      P::PlayModeOptionForcePTPitchLimit};
	const ux_int32 BOXES[] = {Q::CHECKBOX_ALLOW_8XX, Q::CHECKBOX_ALLOW_E8X, Q::CHECKBOX_PITCH_LIMIT};

	class SectionQuickOptionsTest : public ::testing::Test
	{
	protected:
		Tracker& tracker() { return app.tracker(); }
		SectionQuickOptions& panel() { return *tracker().getSectionQuickOptions(); }
		PlayerController& player() { return *tracker().getPlayerController(); }
		DialogPanning& dialog() { return *panel().getDialogPanning(); }
		UxContainer& container() { return *static_cast<UxContainer*>(panel().getSectionContainer()); }
		UxControl& child(ux_int32 id)
		{
			UxControl* found = container().getControlByID(id);
			EXPECT_NE(nullptr, found) << id;
			return *found;
		}
		UxCheckBox& box(ux_int32 id) { return static_cast<UxCheckBox&>(child(id)); }
		void open() { tracker().eventKeyDownBinding_InvokeSectionQuickOptions(); }
		// As the radio group reports a choice.
		void choose(ux_int32 choice)
		{
			UxRadioGroup& group = static_cast<UxRadioGroup&>(child(Q::RADIOGROUP_PLAYMODE));
			group.setChoice(choice);
			UxEvent selection = UxEvent::withInt(EventSelectionMade, choice);
			panel().handleEvent(&group, &selection);
		}
		// A click of the pointer through the screen: pressed at one point,
		// released at another.
		void click(const UxPoint& down, const UxPoint& up)
		{
			UxEvent press(EventLeftButtonDown, down);
			app.screen().raiseEvent(&press);
			UxEvent release(EventLeftButtonUp, up);
			app.screen().raiseEvent(&release);
		}
		static UxPoint centre(const UxControl& control)
		{
			return UxPoint(control.getLocation().x + control.getSize().width / 2,
			               control.getLocation().y + control.getSize().height / 2);
		}
		void click(const UxControl& control) { click(centre(control), centre(control)); }
		std::vector<bool> options()
		{
			std::vector<bool> on;
			for (P::PlayModeOptions option : OPTIONS)
				on.push_back(player().isPlayModeOptionEnabled(option));
			return on;
		}
		std::vector<bool> boxes()
		{
			std::vector<bool> ticked;
			for (ux_int32 id : BOXES)
				ticked.push_back(box(id).isChecked());
			return ticked;
		}
		ux_int32 modalID()
		{
			const UxControl* modal = app.screen().getModalControl();
			return modal ? modal->getID() : -1;
		}

		TrackerFixture app;
	};
}

// Relative to the panel's corner (0, 240 - 118).
TEST_F(SectionQuickOptionsTest, TheControlsStandWhereTheTableSays)
{
	EXPECT_EQ(UxRect(0, 122, 320, 240), container().getBounds());
	struct Place
	{
		ux_int32 id;
		ux_int32 x, y, width, height;
	};
	const Place places[] = {
		{Q::BUTTON_EXIT, 280, 103, 36, 11},
		{Q::STATICTEXT_KEEP_SETTINGS, 6, 105, 8 * 31 + 1, 9},
		{Q::CHECKBOX_KEEP_SETTINGS, 258, 104, 10, 10},
		{Q::RADIOGROUP_PLAYMODE, 6, 26, 136, 42},
		{Q::STATICTEXT_ALLOW_8XX, 148, 31, 8 * 17 + 1, 9},
		{Q::CHECKBOX_ALLOW_8XX, 304, 30, 10, 10},
		{Q::STATICTEXT_ALLOW_E8X, 148, 44, 8 * 17 + 1, 9},
		{Q::CHECKBOX_ALLOW_E8X, 304, 43, 10, 10},
		{Q::STATICTEXT_PITCH_LIMIT, 148, 57, 8 * 18 + 1, 9},
		{Q::CHECKBOX_PITCH_LIMIT, 304, 56, 10, 10},
		{Q::STATICTEXT_DEFAULT_PANNING, 148, 70, 8 * 15 + 1, 9},
		{Q::BUTTON_DEFAULT_PANNING, 282, 69, 32, 11},
	};
	for (const Place& place : places)
	{
		EXPECT_EQ(UxRect(place.x, 122 + place.y, place.x + place.width, 122 + place.y + place.height),
		          child(place.id).getBounds())
			<< place.id;
	}
	// The separators, the only controls two pixels thick.
	std::vector<UxRect> separators;
	const UxSimpleVector<UxControl>& children = container().getControls();
	for (ux_int32 i = 0; i < children.size(); i++)
	{
		const UxControl& control = *children.get(i);
		if (control.getSize().width == 2 || control.getSize().height == 2)
			separators.push_back(control.getBounds());
	}
	EXPECT_EQ(std::vector<UxRect>({UxRect(274, 221, 276, 239), UxRect(2, 221, 318, 223), UxRect(142, 136, 144, 221)}),
	          separators);
	// Made ticked, then cleared.
	EXPECT_FALSE(panel().keepSettings());
	const UxDialogBase& panning = dialog();
	EXPECT_EQ(DialogPanning::FRAME_ID, panning.getID());
}

// Without "Keep settings" a mode brings its own options; with it the
// options stay. The boxes show what the controller holds.
TEST_F(SectionQuickOptionsTest, EachPlayModeWithOrWithoutKeptSettings)
{
	struct Case
	{
		bool keep;
		ux_int32 choice;
		P::PlayModes mode;
		std::vector<bool> options;
	};
	// Before each: 8xx off, E8x on, the pitch limit off.
	const std::vector<bool> before = {false, true, false};
	const Case cases[] = {
		{false, Q::ChoiceFastTracker2, P::PlayModeFastTracker2, {true, false, false}},
		{false, Q::ChoiceProTracker2, P::PlayModeProTracker2, {false, false, true}},
		{false, Q::ChoiceProTracker3, P::PlayModeProTracker3, {false, false, true}},
		{true, Q::ChoiceFastTracker2, P::PlayModeFastTracker2, before},
		{true, Q::ChoiceProTracker2, P::PlayModeProTracker2, before},
		{true, Q::ChoiceProTracker3, P::PlayModeProTracker3, before},
	};
	open();
	for (const Case& c : cases)
	{
		panel().setKeepSettings(c.keep);
		for (size_t i = 0; i < 3; i++)
			player().enablePlayModeOption(OPTIONS[i], before[i]);
		choose(c.choice);
		EXPECT_EQ(c.mode, player().getPlayMode()) << c.keep << c.choice;
		EXPECT_EQ(c.options, options()) << c.keep << c.choice;
		EXPECT_EQ(c.options, boxes()) << c.keep << c.choice;
	}
}

// Under Fasttracker 2 the pitch limit and the default panning are greyed
// and a click on them does nothing; the Protracker modes bring them back.
TEST_F(SectionQuickOptionsTest, FastTrackerGreysTheProtrackerControls)
{
	player().switchPlayMode(P::PlayModeFastTracker2, true);
	open();
	for (ux_int32 id : {Q::STATICTEXT_PITCH_LIMIT, Q::CHECKBOX_PITCH_LIMIT, Q::STATICTEXT_DEFAULT_PANNING,
	                    Q::BUTTON_DEFAULT_PANNING})
		EXPECT_FALSE(child(id).isEnabled()) << id;
	click(child(Q::CHECKBOX_PITCH_LIMIT));
	click(child(Q::BUTTON_DEFAULT_PANNING));
	EXPECT_FALSE(box(Q::CHECKBOX_PITCH_LIMIT).isChecked());
	EXPECT_FALSE(player().isPlayModeOptionEnabled(P::PlayModeOptionForcePTPitchLimit));
	EXPECT_EQ(-1, modalID());

	choose(Q::ChoiceProTracker2);
	for (ux_int32 id : {Q::STATICTEXT_PITCH_LIMIT, Q::CHECKBOX_PITCH_LIMIT, Q::STATICTEXT_DEFAULT_PANNING,
	                    Q::BUTTON_DEFAULT_PANNING})
		EXPECT_TRUE(child(id).isEnabled()) << id;
	choose(Q::ChoiceFastTracker2);
	EXPECT_FALSE(child(Q::BUTTON_DEFAULT_PANNING).isEnabled());
}

// Ticking the box shows the three-line notice; clearing it shows nothing.
TEST_F(SectionQuickOptionsTest, TickingKeepSettingsShowsTheNoticeOnce)
{
	open();
	click(child(Q::CHECKBOX_KEEP_SETTINGS));
	EXPECT_TRUE(panel().keepSettings());
	ASSERT_EQ(Tracker::MESSAGEBOX_NOTICE, modalID());
	const UxContainer& notice = *static_cast<UxContainer*>(app.screen().getModalControl());
	const char* const lines[] = {"Play mode auto-switching is now OFF", "Remember, these settings will now",
	                             "apply to all loaded modules."};
	for (ux_int32 line = 0; line < 3; line++)
	{
		const UxStaticText* text = static_cast<const UxStaticText*>(notice.getControlByID(line + 1));
		ASSERT_NE(nullptr, text);
		EXPECT_STREQ(lines[line], text->getText().getStrBuffer());
	}
	EXPECT_NE(nullptr, notice.getControlByID(Tracker::MESSAGEBOX_BUTTON_YES));
	EXPECT_EQ(nullptr, notice.getControlByID(Tracker::MESSAGEBOX_BUTTON_NO));
	app.press(notice.getControlByID(Tracker::MESSAGEBOX_BUTTON_YES));
	EXPECT_EQ(-1, modalID());

	click(child(Q::CHECKBOX_KEEP_SETTINGS));
	EXPECT_FALSE(panel().keepSettings());
	EXPECT_EQ(-1, modalID());
}

// A release outside a box toggles it without a command; the next click
// sets the option to what the box then shows, so the two agree again.
TEST_F(SectionQuickOptionsTest, AnOptionFollowsItsBoxNotTheControllersInverse)
{
	player().switchPlayMode(P::PlayModeFastTracker2, true);
	open();
	UxCheckBox& panning = box(Q::CHECKBOX_ALLOW_8XX);
	ASSERT_TRUE(panning.isChecked());
	click(centre(panning), UxPoint(centre(panning).x - 60, centre(panning).y));
	EXPECT_FALSE(panning.isChecked());
	EXPECT_TRUE(player().isPlayModeOptionEnabled(P::PlayModeOptionPanning8xx));
	click(panning);
	EXPECT_TRUE(panning.isChecked());
	EXPECT_TRUE(player().isPlayModeOptionEnabled(P::PlayModeOptionPanning8xx));
	click(panning);
	EXPECT_FALSE(panning.isChecked());
	EXPECT_FALSE(player().isPlayModeOptionEnabled(P::PlayModeOptionPanning8xx));
}

// "Set" copies the controller's panning into the dialog; a slider's step
// is heard at once; Cancel puts every channel back as it was at "Set",
// Okay keeps the change.
TEST_F(SectionQuickOptionsTest, PanningDialogChangesAreLiveCancelRestoresAndOkayKeeps)
{
	player().switchPlayMode(P::PlayModeProTracker2, true);
	std::vector<qb_ubyte> start;
	for (ux_int32 c = 0; c < 32; c++)
	{
		player().setPanning((qb_ubyte)c, (qb_ubyte)(7 * c));
		start.push_back((qb_ubyte)(7 * c));
	}
	const auto panning = [this] {
		std::vector<qb_ubyte> values;
		for (ux_int32 c = 0; c < 32; c++)
			values.push_back(player().getPanning((qb_ubyte)c));
		return values;
	};
	open();
	click(child(Q::BUTTON_DEFAULT_PANNING));
	ASSERT_EQ(DialogPanning::FRAME_ID, modalID());
	for (ux_uint32 c = 0; c < 32; c++)
		EXPECT_EQ(start[c], dialog().getPanning(c)) << c;

	// The "+" end of channel 3's slider.
	click(*dialog().getSlider(3)->getSecondButton());
	std::vector<qb_ubyte> moved = start;
	moved[3]++;
	EXPECT_EQ(moved, panning());
	app.press(dialog().getMessageBoxContainer()->getControlByID(DialogPanning::BUTTON_MONO));
	EXPECT_EQ(std::vector<qb_ubyte>(32, 128), panning());
	app.press(dialog().getMessageBoxContainer()->getControlByID(DialogPanning::MESSAGEBOX_BUTTON_NO));
	EXPECT_EQ(-1, modalID());
	EXPECT_EQ(start, panning());

	click(child(Q::BUTTON_DEFAULT_PANNING));
	app.press(dialog().getMessageBoxContainer()->getControlByID(DialogPanning::BUTTON_AMIGA));
	app.press(dialog().getMessageBoxContainer()->getControlByID(DialogPanning::MESSAGEBOX_BUTTON_YES));
	EXPECT_EQ(-1, modalID());
	EXPECT_EQ(0, player().getPanning(0));
	EXPECT_EQ(255, player().getPanning(1));
	EXPECT_EQ(255, player().getPanning(2));
	EXPECT_EQ(0, player().getPanning(3));
}

// A song of the other format loaded while the settings are kept leaves the
// play mode; without them the loaded format chooses it.
TEST(SectionQuickOptionsLoadTest, KeptSettingsKeepThePlayModeOfTheNextModule)
{
	TempDirectory directory;
	const std::string xm = directory.file("song.xm"), mod = directory.file("song.mod");
	TempDirectory::writeFile(xm, XMBuilder::bytes(XMFixtures::twoInstruments()));
	const std::vector<uint8_t> tune = tuneModule();
	TempDirectory::writeFile(mod, std::vector<qb_ubyte>(tune.begin(), tune.end()));
	for (bool keep : {false, true})
	{
		TrackerFixture app;
		Tracker& tracker = app.tracker();
		ASSERT_TRUE(tracker.loadTypeFromFile(FileTypeSongAllModules, xm.c_str(), true, false, false));
		EXPECT_EQ(P::PlayModeFastTracker2, tracker.getPlayerController()->getPlayMode());
		tracker.getSectionQuickOptions()->setKeepSettings(keep);
		ASSERT_TRUE(tracker.loadTypeFromFile(FileTypeSongAllModules, mod.c_str(), true, false, false));
		EXPECT_EQ(keep ? P::PlayModeFastTracker2 : P::PlayModeProTracker2, tracker.getPlayerController()->getPlayMode())
			<< keep;
	}
}

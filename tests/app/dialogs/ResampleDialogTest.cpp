// The resample question on a screen in memory, opened as the sample view
// opens it on a sample of 10000 frames: its frame's places and picture,
// how the relative note, finetune and rate follow each other and the size
// follows them, the fields' texts read at Ok, Tab, and the resampler
// button.
#include "app/dialogs/DialogResample.h"
#include "app/support/DialogStage.h"
#include "editing/C4Speed.h"
#include "ui/DialogResponder.h"
#include "ui/UxButton.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxStaticText.h"
#include "base/VirtualKeys.h"
#include "ui/support/Golden.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr ux_int32 NOTE = DialogResample::LISTBOX_RELATIVE_NOTE;
constexpr ux_int32 FINETUNE = DialogResample::LISTBOX_FINETUNE;
constexpr ux_int32 RATE = DialogResample::LISTBOX_C4SPEED;
constexpr ux_int32 SIZE = DialogResample::STATICTEXT_NEW_SIZE;
constexpr ux_int32 RESAMPLER = DialogResample::BUTTON_RESAMPLER;
constexpr ux_int32 OK = UxDialogBase::MESSAGEBOX_BUTTON_YES;
constexpr ux_uint32 LENGTH = 10000;

// What the dialog answers when Ok reaches the responder.
class Answers : public DialogResponder
{
public:
	const DialogResample* dialog = nullptr;
	int okays = 0;
	float rate = -1.0f;
	ux_int32 resampler = -1;
	bool adjust = false;

	ux_int32 ActionOkay(UxObject*) override
	{
		okays++;
		rate = dialog->getC4Speed();
		resampler = dialog->getResampler();
		adjust = dialog->getAdjustFtAndRelnote();
		return 0;
	}
};

struct Stage : DialogStage
{
	Answers answers;
	std::unique_ptr<DialogResample> dialog;

	Stage()
	{
		dialog.reset(new DialogResample(&stage.screen, &answers, UxDialogBase::SYSTEM_DIALOG_ID));
		answers.dialog = dialog.get();
	}

	// As the sample view opens it on a sample.
	DialogResample& opened(ux_int32 relativeNote, ux_int32 finetune, ux_uint32 length)
	{
		dialog->setRelNote(relativeNote);
		dialog->setFineTune(finetune);
		dialog->setSize(length);
		dialog->show(true);
		return *dialog;
	}

	std::string size() const { return textOf(control(*dialog, SIZE)); }
	std::string shown(ux_int32 id) const { return text(*dialog, id); }
	// Tab until the field edits.
	void editField(ux_int32 id)
	{
		for (int i = 0; i < 3 && !field(*dialog, id)->isEditing(); i++)
			key(VK_TAB);
		ASSERT_TRUE(field(*dialog, id)->isEditing()) << id;
	}
};
}

// At 320x240 the frame is at (15, 24), its message line at y 52; the
// labels start at x 47 (h).
TEST(DialogResample, FramePlacesEveryControl)
{
	Stage s;
	const DialogResample& dialog = *s.dialog;
	const UxMessageBoxContainer* frame = dialog.getMessageBoxContainer();
	EXPECT_EQ(UxPoint(15, 24), frame->getLocation());
	EXPECT_EQ(UxSize(290, 193), frame->getSize());
	EXPECT_EQ("System request", std::string(frame->getCaption().getStrBuffer()));
	std::vector<ControlPlace> places = {
		// Texts with their shadow one pixel wider and higher.
		{ 1, 160 - 36, 52, 73, 9, "Resample\xef" },
		{ NOTE, 47 + 136, 68, 56, 12, "" },
		{ 101, 47 + 194, 68, 16, 11, "+" },
		{ 102, 47 + 211, 68, 16, 11, "-" },
		{ FINETUNE, 47 + 136, 84, 56, 12, "" },
		{ 201, 47 + 194, 84, 16, 11, "+" },
		{ 202, 47 + 211, 84, 16, 11, "-" },
		{ RATE, 47 + 112, 100, 80, 12, "" },
		{ 301, 47 + 194, 100, 16, 11, "+" },
		{ 302, 47 + 211, 100, 16, 11, "-" },
		{ SIZE, 47 + 144, 118, 64, 8, "XXXXXXXX" },
		{ RESAMPLER, 47 + 120, 132, 107, 11, "Linear" },
		{ DialogResample::CHECKBOX_ADJUST, 47 + 168, 149, 10, 10, "" },
		{ OK, 95, 24 + 193 - 41, 60, 11, "Ok" },
		{ UxDialogBase::MESSAGEBOX_BUTTON_CANCEL, 165, 24 + 193 - 41, 60, 11, "Cancel" },
	};
	// The keys; the labels come before the keypad's separator, all with id 0.
	for (const ControlPlace& key : keypadPlaces(24 + 193))
	{
		if (key.id != 0)
			places.push_back(key);
	}
	expectPlaces(s, dialog, places);
	EXPECT_TRUE(dialog.getAdjustFtAndRelnote());
	EXPECT_EQ(1, dialog.getResampler());
}

// The sample's own note shows its rate and its length; the picture (looked
// at before it was stored) shows the six labels, the relative note field
// editing and the button's resampler in the static text colour.
TEST(DialogResample, OpenedOnASampleShowsItsRateAndLength)
{
	Stage s;
	s.dialog->setRelNote(0);
	s.dialog->setFineTune(0);
	s.dialog->setSize(LENGTH);
	EXPECT_EQ("XXXXXXXX", s.size()) << "not shown yet";
	s.dialog->show(true);
	EXPECT_EQ("0", s.shown(NOTE));
	EXPECT_EQ("0", s.shown(FINETUNE));
	EXPECT_EQ("8363.00", s.shown(RATE));
	EXPECT_EQ("00002710", s.size());
	EXPECT_TRUE(s.field(*s.dialog, NOTE)->isEditing());
	s.stage.screen.paint(true, false);
	EXPECT_TRUE(matchesGolden("dialog-resample", area(s.stage.device.snapshot(), 15, 24, 290, 193)));
}

// The rate for the sample's own note is the sample tools' rate to the
// bit, so Ok without a change resamples by exactly 1.
TEST(DialogResample, OkWithoutAChangeAnswersTheSamplesOwnRate)
{
	for (ux_int32 finetune : { -1, 0, 77 })
	{
		SCOPED_TRACE(finetune);
		Stage s;
		s.opened(-5, finetune, LENGTH);
		s.click(*s.dialog, OK);
		ASSERT_EQ(1, s.answers.okays);
		EXPECT_EQ(getc4spd(-5, finetune), s.answers.rate);
		EXPECT_EQ(LENGTH, s.dialog->getNewSize());
		EXPECT_EQ(1, s.answers.resampler);
		EXPECT_TRUE(s.answers.adjust);
		EXPECT_FALSE(s.isOpen(*s.dialog));
	}
	Stage s;
	s.opened(0, -1, LENGTH);
	EXPECT_EQ("8358.12", s.shown(RATE));
}

// Each case: a fresh dialog on 10000 frames at relative note 0 and
// finetune 0, one action, then what it holds and shows. The size counts
// from the nearest note's rate between the lowest and the highest note,
// from the typed rate beyond them.
TEST(DialogResample, NoteFinetuneRateAndSizeFollowEachOther)
{
	struct Case
	{
		const char* what;
		std::function<void(Stage&)> act;
		ux_int32 note, finetune;
		float rate;
		ux_uint32 size;
		const char* rateShown;
	};
	const auto typeRate = [](const char* text) {
		return [text](Stage& s) {
			s.editField(RATE);
			s.retype(text);
			s.key(VK_TAB);
		};
	};
	const Case cases[] = {
		{ "note +", [](Stage& s) { s.click(*s.dialog, 101); }, 1, 0, 8860.16602f, 10594, "8860.17" },
		{ "finetune -", [](Stage& s) { s.click(*s.dialog, 202); }, 0, -1, 8358.11621f, 9994, "8358.12" },
		{ "rate + keeps the note", [](Stage& s) { s.click(*s.dialog, 301); }, 0, 0, 8364.0f, 10000, "8364.00" },
		{ "rate - keeps the note", [](Stage& s) { s.click(*s.dialog, 302); }, 0, 0, 8362.0f, 10000, "8362.00" },
		{ "typed 9000 is kept, the size is its nearest note's", typeRate("9000"), 1, 35, 9000.0f, 10763,
		  "9000.00" },
		{ "typed note 12 doubles the size", [](Stage& s) { s.retype("12"); s.key(VK_TAB); }, 12, 0, 16726.0f, 20000,
		  "16726.00" },
		{ "typed note beyond the range", [](Stage& s) { s.retype("60"); s.key(VK_TAB); }, 48, 0, 133808.0f, 160000,
		  "133808.00" },
		{ "typed finetune beyond the range",
		  [](Stage& s) {
			  s.editField(FINETUNE);
			  s.retype("-200");
			  s.key(VK_TAB);
		  },
		  0, -128, 7892.64551f, 9437, "7892.65" },
		{ "typed rate 0", typeRate("0"), -48, -128, 0.0f, 0, "0.00" },
		{ "typed nan reads as 0", typeRate("nan"), -48, -128, 0.0f, 0, "0.00" },
		{ "typed text reads as 0", typeRate("abc"), -48, -128, 0.0f, 0, "0.00" },
		{ "typed 100 is below every note", typeRate("100"), -48, -128, 100.0f, 119, "100.00" },
		// The song's search finds (49, -28); the same rate is note 48.
		{ "typed 140000 is note 48, not 49", typeRate("140000"), 48, 100, 140000.0f, 167385, "140000.00" },
		{ "typed 262140 is above every note", typeRate("262140"), 48, 127, 262140.0f, 313452, "262140.00" },
		{ "typed inf ends at the top", typeRate("inf"), 48, 127, 262140.0f, 313452, "262140.00" },
		{ "typed 1e300 ends at the top", typeRate("1e300"), 48, 127, 262140.0f, 313452, "262140.00" },
		{ "typed -5 ends at 0", typeRate("-5"), -48, -128, 0.0f, 0, "0.00" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		Stage s;
		s.opened(0, 0, LENGTH);
		c.act(s);
		EXPECT_EQ(c.note, s.dialog->getRelNote());
		EXPECT_EQ(c.finetune, s.dialog->getFineTune());
		EXPECT_EQ(c.rate, s.dialog->getC4Speed());
		EXPECT_EQ(c.size, s.dialog->getNewSize());
		char size[9];
		std::snprintf(size, sizeof(size), "%08X", c.size);
		EXPECT_EQ(size, s.size());
		EXPECT_EQ(std::to_string(c.note), s.shown(NOTE));
		EXPECT_EQ(std::to_string(c.finetune), s.shown(FINETUNE));
		EXPECT_EQ(c.rateShown, s.shown(RATE));
		s.click(*s.dialog, OK);
		EXPECT_EQ(c.rate, s.answers.rate);
	}
}

// The size is 0 while there is no reference rate, and the largest 32-bit
// size where the float exceeds it.
TEST(DialogResample, SizeWithoutASampleAndBeyondThirtyTwoBits)
{
	Stage s;
	s.dialog->show(true);
	EXPECT_EQ("0", s.shown(NOTE));
	EXPECT_EQ("0", s.shown(FINETUNE));
	EXPECT_EQ("0.00", s.shown(RATE));
	EXPECT_EQ("00000000", s.size());
	s.click(*s.dialog, 101);
	EXPECT_EQ("00000000", s.size());

	Stage large;
	large.opened(-48, -128, 10485759);
	large.dialog->setC4Speed(262140.0f);
	EXPECT_EQ(0xFFFFFFFFu, large.dialog->getNewSize()) << "5.6e9 frames";
}

// The reference is the rate at the second of the opener's setRelNote and
// setFineTune calls; later ones, and edits, leave it.
TEST(DialogResample, TheReferenceIsTheSamplesOwnRate)
{
	Stage s;
	s.dialog->setRelNote(12);
	s.dialog->setFineTune(0);
	s.dialog->setSize(LENGTH);
	s.dialog->setRelNote(0);
	EXPECT_EQ(5000u, s.dialog->getNewSize());
	s.dialog->setFineTune(0);
	s.dialog->show(true);
	s.click(*s.dialog, 101);
	EXPECT_EQ(5297u, s.dialog->getNewSize());
	s.editField(NOTE);
	s.retype("24");
	s.key(VK_TAB);
	EXPECT_EQ(LENGTH * 2, s.dialog->getNewSize());
}

// Tab moves the edit from field to field and round; the field left is
// taken. Ok takes the field still being edited before the responder runs.
TEST(DialogResample, TabGoesRoundTheThreeFieldsAndOkTakesTheEdit)
{
	Stage s;
	s.opened(0, 0, LENGTH);
	const ux_int32 order[] = { FINETUNE, RATE, NOTE, FINETUNE };
	for (ux_int32 id : order)
	{
		s.key(VK_TAB);
		for (ux_int32 other : { NOTE, FINETUNE, RATE })
			EXPECT_EQ(other == id, s.field(*s.dialog, other)->isEditing()) << id << " " << other;
		EXPECT_EQ(s.field(*s.dialog, id), s.dialog->getMessageBoxContainer()->getFocusedControl());
	}
	s.retype("10");
	s.click(*s.dialog, OK);
	EXPECT_EQ(getc4spd(0, 10), s.answers.rate);
	EXPECT_EQ("10", s.shown(FINETUNE));
}

// Each click on the resampler advances it by one, after "A1200LED" to
// "None"; a held button does not cycle. setResampler ignores an index
// that names none; the check box is the adjust flag.
TEST(DialogResample, ResamplerButtonCyclesOncePerClick)
{
	Stage s;
	s.opened(0, 0, LENGTH);
	const char* const names[] = { "Lagrange", "Spline", "Fast Sinc", "Precise Sinc", "A500",
		                          "A500LED",  "A1200",  "A1200LED",  "None",         "Linear" };
	for (const char* name : names)
	{
		s.click(*s.dialog, RESAMPLER);
		EXPECT_EQ(name, textOf(s.control(*s.dialog, RESAMPLER)));
	}
	EXPECT_EQ(1, s.dialog->getResampler());

	const UxControl* button = s.control(*s.dialog, RESAMPLER);
	const UxPoint at(button->getLocation().x + 4, button->getLocation().y + 4);
	s.stage.raise({ UxEvent(EventLeftButtonDown, at), UxEvent(EventLeftButtonRepeat, at),
	                UxEvent(EventLeftButtonRepeat, at), UxEvent(EventLeftButtonUp, at) });
	EXPECT_EQ(2, s.dialog->getResampler());

	for (ux_int32 index : { 10, 12, -1 })
		s.dialog->setResampler(index);
	EXPECT_EQ(2, s.dialog->getResampler());
	s.dialog->setResampler(9);
	EXPECT_EQ("A1200LED", textOf(s.control(*s.dialog, RESAMPLER)));

	s.click(*s.dialog, DialogResample::CHECKBOX_ADJUST);
	s.click(*s.dialog, OK);
	EXPECT_EQ(9, s.answers.resampler);
	EXPECT_FALSE(s.answers.adjust);
}

// The list, group and zap questions on a screen in memory: their frames,
// what their buttons answer, the group's choice and the list without item
// numbers; the zap handler through the owner's responder pointer.
#include "app/dialogs/DialogGroupSelection.h"
#include "app/dialogs/DialogListBox.h"
#include "app/dialogs/DialogZap.h"
#include "app/dialogs/ZapHandler.h"
#include "app/support/DialogStage.h"
#include "app/support/TrackerFixture.h"
#include "editing/ModuleEditor.h"
#include "ui/DialogResponder.h"
#include "ui/UxFont.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxRadioGroup.h"
#include "base/UxUIConfig.h"
#include "ui/support/EventBuilders.h"
#include "ui/support/Golden.h"
#include "ui/support/TextProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr ux_int32 OK = UxDialogBase::MESSAGEBOX_BUTTON_YES;
constexpr ux_int32 CANCEL = UxDialogBase::MESSAGEBOX_BUTTON_CANCEL;

// Writes down every answer, with the group's choice at Ok.
class Answers : public DialogResponder
{
public:
	const DialogGroupSelection* group = nullptr;
	std::vector<std::string> actions;
	ux_int32 chosen = -1;

	ux_int32 ActionOkay(UxObject*) override
	{
		if (group)
			chosen = group->getSelection();
		return answer("Okay");
	}
	ux_int32 ActionCancel(UxObject*) override { return answer("Cancel"); }
	ux_int32 ActionNo(UxObject*) override { return answer("No"); }
	ux_int32 ActionUser1(UxObject*) override { return answer("User1"); }
	ux_int32 ActionUser2(UxObject*) override { return answer("User2"); }
	ux_int32 ActionUser3(UxObject*) override { return answer("User3"); }
	ux_int32 ActionUser4(UxObject*) override { return answer("User4"); }

private:
	ux_int32 answer(const char* action)
	{
		actions.push_back(action);
		return 0;
	}
};

void fill(UxSimpleVector<UxString>& texts, const std::vector<std::string>& from)
{
	for (const std::string& text : from)
		texts.add(new UxString(text.c_str()));
}
}

// Three choices: 3 × 14 + 74 px high; the group centred by its widest
// text ("White" and "Brown": 5 × 8 + 14) 12 px under the message line.
// Ok without a click answers the first choice; a click on "Brown", the
// third.
TEST(DialogGroupSelection, ThreeChoicesAndTheOneClicked)
{
	for (bool clickBrown : { false, true })
	{
		SCOPED_TRACE(clickBrown);
		DialogStage s;
		Answers answers;
		UxSimpleVector<UxString> noises;
		fill(noises, { "White", "Pink", "Brown" });
		DialogGroupSelection dialog(&s.stage.screen, &answers, UxDialogBase::SYSTEM_DIALOG_ID,
		                            "Select noise type\xef", noises);
		answers.group = &dialog;
		const UxMessageBoxContainer* frame = dialog.getMessageBoxContainer();
		EXPECT_EQ(UxSize(290, 116), frame->getSize());
		EXPECT_EQ(UxPoint(15, 120 - 58), frame->getLocation());
		const UxRadioGroup* group = static_cast<UxRadioGroup*>(s.control(dialog, DialogGroupSelection::RADIOGROUP));
		EXPECT_EQ(UxPoint(160 - 27, 62 + 28 + 12), group->getLocation());
		EXPECT_EQ(3, group->getNumItems());
		expectPlaces(s, dialog, { { OK, 95, 62 + 116 - 26, 60, 11, "Ok" }, { CANCEL, 165, 62 + 116 - 26, 60, 11, "Cancel" } });
		dialog.show(true);
		if (clickBrown)
		{
			// The third row: rows 13 apart from the group's top, 2 px inset.
			s.stage.raise(leftClick(UxPoint(group->getLocation().x + 20, group->getLocation().y + 2 + 2 * 13 + 4)));
		}
		s.click(dialog, OK);
		EXPECT_EQ(std::vector<std::string>{ "Okay" }, answers.actions);
		EXPECT_EQ(clickBrown ? 2 : 0, answers.chosen);
		EXPECT_FALSE(s.isOpen(dialog));
	}
}

TEST(DialogGroupSelection, WithoutChoicesOnlyTheMessageAndButtons)
{
	DialogStage s;
	Answers answers;
	const UxSimpleVector<UxString> none;
	DialogGroupSelection dialog(&s.stage.screen, &answers, UxDialogBase::SYSTEM_DIALOG_ID, "Nothing", none);
	EXPECT_EQ(UxSize(290, 74), dialog.getMessageBoxContainer()->getSize());
	const UxControl* group = s.control(dialog, DialogGroupSelection::RADIOGROUP);
	EXPECT_EQ(160, group->getLocation().x);
	EXPECT_EQ(0, group->getSize().height);
	EXPECT_EQ(0, dialog.getSelection());
}

// With Ok and Cancel, and with "Okay" alone; the list 240 × 60 under the
// message line, its items numbered unless the opener hides the numbers,
// as the result log does.
TEST(DialogListBox, OkCancelOrOkayAloneAndTheList)
{
	DialogStage s;
	Answers answers;
	DialogListBox choose(&s.stage.screen, &answers, 181, "Select Resampler", true);
	EXPECT_EQ(UxSize(290, 142), choose.getMessageBoxContainer()->getSize());
	EXPECT_EQ(181, choose.getID());
	const ux_int32 top = 120 - 71;
	expectPlaces(s, choose,
	             { { DialogListBox::LISTBOX, 40, top + 28 + 18, 240, 60, "" },
	               { OK, 95, top + 142 - 26, 60, 11, "Ok" },
	               { CANCEL, 165, top + 142 - 26, 60, 11, "Cancel" } });
	UxListBox* list = choose.getListBox();
	EXPECT_EQ(s.control(choose, DialogListBox::LISTBOX), list);
	EXPECT_TRUE(list->getShowIndex());
	for (const char* name : { "None", "Linear", "Lagrange" })
		list->addItem(name);
	list->setSelectedIndex(1);
	choose.show(true);
	s.click(choose, CANCEL);
	EXPECT_EQ(std::vector<std::string>{ "Cancel" }, answers.actions);
	EXPECT_FALSE(s.isOpen(choose));

	DialogStage log;
	DialogListBox result(&log.stage.screen, nullptr, UxDialogBase::SYSTEM_DIALOG_ID, "Result Log", false);
	expectPlaces(log, result, { { OK, 130, top + 142 - 26, 60, 11, "Okay" } });
	EXPECT_EQ(nullptr, log.control(result, CANCEL));
	result.getListBox()->setShowIndex(false);
	result.getListBox()->addItem("Removed 2 patterns");
	result.getListBox()->addItem("Freed 3 samples");
	result.show(true);
	EXPECT_TRUE(textAt(log.stage.device, 40 + 2, top + 28 + 18 + 2 + 8, UxFont::getFont(UxFont::FONT_SYSTEM),
	                   "Freed 3 samples", UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText)));
	log.click(result, OK);
	EXPECT_FALSE(log.isOpen(result));
}

// The frame 290 × 74 round the screen's centre, the question above the
// four choices, "Cancel" below "Instr."; each button answers its action.
// The picture was looked at before it was stored.
TEST(DialogZap, FrameAndAnswers)
{
	DialogStage s;
	Answers answers;
	DialogZap dialog(&s.stage.screen, &answers, UxDialogBase::SYSTEM_DIALOG_ID);
	const UxMessageBoxContainer* frame = dialog.getMessageBoxContainer();
	EXPECT_EQ(UxPoint(15, 83), frame->getLocation());
	EXPECT_EQ(UxSize(290, 74), frame->getSize());
	EXPECT_EQ("System request", std::string(frame->getCaption().getStrBuffer()));
	expectPlaces(s, dialog,
	             { { 0, 160 - 100, 103, 201, 9, "Total devastation of the\xef" },
	               { UxDialogBase::MESSAGEBOX_BUTTON_USER1, 25, 118, 60, 11, "All" },
	               { UxDialogBase::MESSAGEBOX_BUTTON_USER2, 95, 118, 60, 11, "Song" },
	               { UxDialogBase::MESSAGEBOX_BUTTON_USER3, 165, 118, 60, 11, "Pattern" },
	               { UxDialogBase::MESSAGEBOX_BUTTON_USER4, 235, 118, 60, 11, "Instr." },
	               { CANCEL, 235, 137, 60, 11, "Cancel" } });
	dialog.show(true);
	EXPECT_TRUE(matchesGolden("dialog-zap", area(s.stage.device.snapshot(), 15, 83, 290, 74)));

	const ux_int32 buttons[] = { UxDialogBase::MESSAGEBOX_BUTTON_USER1, UxDialogBase::MESSAGEBOX_BUTTON_USER2,
		                         UxDialogBase::MESSAGEBOX_BUTTON_USER3, UxDialogBase::MESSAGEBOX_BUTTON_USER4,
		                         CANCEL };
	for (ux_int32 id : buttons)
	{
		dialog.show(true);
		s.click(dialog, id);
		EXPECT_FALSE(s.isOpen(dialog)) << id;
	}
	EXPECT_EQ((std::vector<std::string>{ "User1", "User2", "User3", "User4", "Cancel" }), answers.actions);
}

// The owner deletes the handler through its responder pointer, and the
// handler its own copy of the zapper with it (the leak checker sees it).
// Ok, No and Cancel zap nothing.
TEST(ZapHandler, OwnedThroughTheResponderPointer)
{
	TrackerFixture fixture;
	std::unique_ptr<DialogResponder> handler(new ZapHandler(Zapper(fixture.tracker().getServices())));
	ModuleEditor& document = *fixture.tracker().getModuleEditor();
	document.clearChanged();
	EXPECT_EQ(0, handler->ActionOkay(nullptr));
	EXPECT_EQ(0, handler->ActionNo(nullptr));
	EXPECT_EQ(0, handler->ActionCancel(nullptr));
	EXPECT_FALSE(document.hasChanged());
	EXPECT_EQ(0, handler->ActionUser3(nullptr));
	EXPECT_TRUE(document.hasChanged());
}

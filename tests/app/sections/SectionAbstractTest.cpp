// What every panel inherits: the focus bookkeeping of showing and hiding,
// its message boxes (a later one replaces an earlier one still shown) and
// the ownership of the responder that answers them.
#include "app/support/TrackerFixture.h"

#include "app/sections/SectionAbstract.h"
#include "ui/DialogResponder.h"
#include "ui/UxDialogBase.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxStaticText.h"

#include <gtest/gtest.h>

namespace
{
	class GoneResponder : public DialogResponder
	{
	public:
		explicit GoneResponder(bool& gone) : gone(gone) {}
		~GoneResponder() override { gone = true; }

	private:
		bool& gone;
	};

	// A section with nothing of its own: the base's operations only.
	class BareSection : public SectionAbstract
	{
	public:
		using SectionAbstract::SectionAbstract;
		using SectionAbstract::showMessageBox;

		int handleEvent(UxObject*, UxEvent*) override { return 0; }
		void showSection(bool) override {}
		void init() override {}
		void init(ux_int32, ux_int32) override {}
		void update(bool) override {}
	};

	UxControl* addText(UxScreen& screen, ux_int32 id)
	{
		UxControl* text = new UxStaticText(id, &screen, nullptr, UxPoint(0, 100 + 10 * id), "text");
		screen.addControl(text);
		return text;
	}

	TEST(SectionAbstractTest, HidingGivesTheFocusBackToTheControlFocusedWhenShown)
	{
		TrackerFixture fixture;
		UxScreen& screen = fixture.screen();
		UxControl* before = addText(screen, 7001);
		UxControl* inside = addText(screen, 7002);
		BareSection section(fixture.tracker());
		EXPECT_FALSE(section.isInitialised());

		screen.setFocus(before, false);
		section.show(true);
		screen.setFocus(inside, false);
		section.show(false);
		EXPECT_EQ(before, screen.getFocusedControl());
	}

	TEST(SectionAbstractTest, ALaterMessageBoxTakesTheModalPlaceOfOneStillShown)
	{
		TrackerFixture fixture;
		UxScreen& screen = fixture.screen();
		bool responderGone = false;
		{
			BareSection section(fixture.tracker(), nullptr, new GoneResponder(responderGone));
			section.showMessageBox(4711, "Really?");
			ASSERT_NE(nullptr, section.getMessageBox());
			EXPECT_EQ(4711, section.getMessageBox()->getID());
			EXPECT_EQ(section.getMessageBox()->getMessageBoxContainer(), screen.getModalControl());
			// A two-button box answers No through the responder's cancel.
			EXPECT_EQ(nullptr,
			          section.getMessageBox()->getMessageBoxContainer()->getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_NO));

			section.showMessageBox(4712, "Save first?", true);
			EXPECT_EQ(4712, section.getMessageBox()->getID());
			EXPECT_EQ(section.getMessageBox()->getMessageBoxContainer(), screen.getModalControl());
			EXPECT_NE(nullptr,
			          section.getMessageBox()->getMessageBoxContainer()->getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_NO));
			section.getMessageBox()->show(false);
			EXPECT_FALSE(responderGone);
		}
		EXPECT_TRUE(responderGone);
	}
}

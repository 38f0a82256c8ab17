/*
 * Shows and hides a panel anchored at the bottom of the screen and moves the main menu and the
 * pattern view to make room for it. Derived panels build their control in init(x, y) and set
 * sectionContainer and initialised; show builds the panel on first use and lays the view out
 * around it.
 */
#include "app/sections/SectionUpperLeft.h"

#include "app/screen/Tracker.h"
#include "app/settings/TrackerConfig.h"
#include "ui/UxContainer.h"
#include "ui/UxScreen.h"

SectionUpperLeft::SectionUpperLeft(Tracker& tracker, UxDialogBase* messageBox, DialogResponder* responder) :
	SectionAbstract(tracker, messageBox, responder),
	sectionContainer(nullptr)
{
}

void SectionUpperLeft::showSection(bool shown)
{
	if (sectionContainer)
		sectionContainer->show(shown);
}

void SectionUpperLeft::init()
{
	init(0, tracker.getScreen()->getHeight() - PANEL_HEIGHT);
}

void SectionUpperLeft::show(bool shown)
{
	SectionAbstract::show(shown);
	// The first show builds the panel; a panel whose init leaves initialised false goes no further
	// than SectionAbstract.
	if (!initialised)
		init();
	if (!initialised)
		return;
	if (shown)
	{
		tracker.showMainMenu(false, false);
		update(false);
		fitPatternViewAbove();
	}
	else
	{
		tracker.showMainMenu(true, false);
		tracker.rearrangePatternEditorControl();
		refitJamPage();
	}
	showSection(shown);
	tracker.getScreen()->paint(true, false);
}

void SectionUpperLeft::fitPatternViewAbove()
{
	PatternEditorControl* view = tracker.getPatternEditorControl();
	if (!view)
		return;
	const UxContainer* keyboard = tracker.getInputControl();
	// Example: on a screen 480 high with a 100-high keyboard shown, the view is 480 − 118 − 100 =
	// 262 high at (0, 0).
	const ux_int32 keyboardHeight = keyboard && keyboard->isVisible() ? keyboard->getSize().height : 0;
	UxScreen& screen = *tracker.getScreen();
	view->setLocation(UxPoint(0, 0));
	view->setSize(UxSize(screen.getWidth(), screen.getHeight() - PANEL_HEIGHT - keyboardHeight));
}

void SectionUpperLeft::initEmptyPanel(ux_int32 id, ux_int32 x, ux_int32 y)
{
	UxScreen* screen = tracker.getScreen();
	UxContainer* panel = new UxContainer(id, screen, this, UxPoint(x, y), UxSize(PANEL_WIDTH, PANEL_HEIGHT), false);
	panel->setColor(&TrackerConfig::colorThemeMain);
	screen->addControl(panel);
	sectionContainer = panel;
	initialised = true;
	showSection(false);
}

void SectionUpperLeft::paintPanel(bool repaint)
{
	if (repaint && sectionContainer)
		tracker.getScreen()->paintControl(sectionContainer);
}

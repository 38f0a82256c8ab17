/*
 * Keeps which bottom editor panel, which upper panel and which bottom-bar page (with the one
 * before it) are shown, and turns each change into show and hide calls on the tracker's controls.
 * Upper and bottom panels exclude each other: showUpperSection hides the bottom panel and
 * showBottomSection hides the upper one, each through a call that cannot call back. A page change
 * runs switchToSubMenu, then updateSubMenusButtons, then showSubMenu, which hides every page
 * before showing one. The jam page shrinks the pattern view, and leaving it restores the size
 * saved.
 */
#include "app/sections/SectionSwitcher.h"

#include "quibbplay/core/BasicTypes.h"
#include "app/screen/MainScreenIDs.h"
#include "app/views/PatternEditorControl.h"
#include "app/sections/SectionInstruments.h"
#include "app/sections/SectionSamples.h"
#include "app/screen/Tracker.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxScreen.h"

using namespace MainScreenIDs;

namespace
{
	// Controls are looked up by ID and may be missing; only the ones found are shown or hidden.
	void showIfExists(UxControl* control, bool shown)
	{
		if (control)
			control->show(shown);
	}
}

SectionSwitcher::SectionSwitcher(Tracker& tracker) :
	tracker(tracker),
	bottomSection(ActiveBottomSectionNone),
	currentPage(ActiveLowerSectionPageMain),
	lastPage(ActiveLowerSectionPageMain),
	currentUpperSection(nullptr)
{
}

void SectionSwitcher::showUpperSection(SectionAbstract* section, bool hideInput)
{
	UxScreen& screen = *tracker.getScreen();
	// While updates are paused, the hide and the show below reach the screen as one update instead
	// of two.
	screen.pauseUpdate(true);
	// A panel over the bottom area shows alone: over a bottom panel it
	// would take none of the clicks, and the two list widenings would
	// interleave.
	if (section)
		hideBottomSection();
	if (currentUpperSection)
		currentUpperSection->show(false);
	if (section)
	{
		if (hideInput)
			tracker.hideInputControl(true);
		section->show(true);
	}
	screen.pauseUpdate(false);
	screen.update();
	// This is recorded last, so the hide above acts on the panel shown before; null leaves no
	// upper panel.
	currentUpperSection = section;
}

void SectionSwitcher::showBottomPanel(ActiveBottomSections which, bool shown)
{
	if (which == ActiveBottomSectionInstrumentEditor)
		tracker.getSectionInstruments()->show(shown);
	else if (which == ActiveBottomSectionSampleEditor)
		tracker.getSectionSamples()->show(shown);
}

void SectionSwitcher::showBottomSection(ActiveBottomSections which, bool repaint)
{
	// A bottom panel about to show takes the place of the upper panel.
	const bool showsPanel = which != bottomSection && (which == ActiveBottomSectionInstrumentEditor ||
	                                                   which == ActiveBottomSectionSampleEditor);
	if (showsPanel && currentUpperSection)
		showUpperSection(nullptr, false);
	// The panel shown always goes first. Traces: with the instrument editor shown, asking for the
	// sample editor hides it and shows samples; asking for the instrument editor again hides it,
	// leaves none and re-lays the view; asking for none does the same as hiding.
	showBottomPanel(bottomSection, false);
	if (which == bottomSection)
	{
		bottomSection = ActiveBottomSectionNone;
		tracker.rearrangePatternEditorControl();
	}
	else
	{
		bottomSection = which;
		if (which == ActiveBottomSectionNone)
			tracker.rearrangePatternEditorControl();
		else
			showBottomPanel(which, true);
	}
	if (repaint)
		tracker.getScreen()->paint(true, false);
}

void SectionSwitcher::hideBottomSection()
{
	// Asking for the panel shown is what hides it; because that is the same panel, showsPanel
	// stays false and no upper panel is touched.
	if (bottomSection != ActiveBottomSectionNone)
		showBottomSection(bottomSection, false);
}

void SectionSwitcher::switchToSubMenu(ActiveLowerSectionPages page)
{
	if (page == currentPage)
		return;
	// lastPage is set before the switch because showSubMenu reads it to tell whether the jam page
	// is being left.
	lastPage = currentPage;
	currentPage = page;
	updateSubMenusButtons(false);
	showSubMenu(page, true);
}

void SectionSwitcher::updateSubMenusButtons(bool repaint)
{
	UxScreen& screen = *tracker.getScreen();
	UxControl* bar = screen.getControlByID(CONTAINER_BOTTOMBAR);
	if (!bar || !bar->isContainer())
		return;
	UxContainer& buttons = *static_cast<UxContainer*>(bar);
	// Button IDs follow the page numbers: BUTTON_PAGE_FIRST + 0 is the main page's and
	// BUTTON_PAGE_FIRST + 4 is the jam page's.
	for (ux_int32 page = 0; page < NUM_PAGES; page++)
	{
		UxButton* button = static_cast<UxButton*>(buttons.getControlByID(BUTTON_PAGE_FIRST + page));
		if (button)
			button->setPressed(page == currentPage);
	}
	if (repaint)
		screen.paintControl(bar);
}

void SectionSwitcher::hidePages()
{
	UxScreen& screen = *tracker.getScreen();
	tracker.showSongSettings(false);
	tracker.showMainOptions(false);
	showIfExists(screen.getControlByID(CONTAINER_LISTS), false);
	showIfExists(screen.getControlByID(CONTAINER_LISTBUTTONS), false);
	showIfExists(screen.getControlByID(CONTAINER_JAM), false);
	showIfExists(screen.getControlByID(CONTROL_SCOPES), false);
	showIfExists(screen.getControlByID(CONTAINER_SCOPEBAR), false);
}

void SectionSwitcher::showSubMenu(ActiveLowerSectionPages page, bool repaint)
{
	UxScreen& screen = *tracker.getScreen();
	hidePages();
	PatternEditorControl* view = tracker.getPatternEditorControl();
	// Leaving the jam page for any other page gives the view back the size saved when the jam page
	// opened.
	if (lastPage == ActiveLowerSectionPageJam && page != ActiveLowerSectionPageJam && view &&
	    view->getSize() != savedEditorSize)
		view->setSize(savedEditorSize);
	switch (page)
	{
	case ActiveLowerSectionPageMain:
		tracker.showMainOptions(true);
		tracker.hideInputControl(false);
		break;
	case ActiveLowerSectionPageSong:
		tracker.showSongSettings(true);
		tracker.hideInputControl(false);
		break;
	case ActiveLowerSectionPageInstruments:
		showIfExists(screen.getControlByID(CONTAINER_LISTS), true);
		showIfExists(screen.getControlByID(CONTAINER_LISTBUTTONS), true);
		tracker.hideInputControl(false);
		break;
	case ActiveLowerSectionPageScopes:
		showIfExists(screen.getControlByID(CONTROL_SCOPES), true);
		showIfExists(screen.getControlByID(CONTAINER_SCOPEBAR), true);
		tracker.updateScopesControlButtons();
		tracker.hideInputControl(false);
		break;
	case ActiveLowerSectionPageJam:
		showJamPage();
		break;
	default:
		break;
	}
	if (repaint)
		screen.paint(true, false);
}

// The jam page covers the keyboard's place: the view ends at its top.
void SectionSwitcher::showJamPage()
{
	UxControl* jam = tracker.getScreen()->getControlByID(CONTAINER_JAM);
	QB_ASSERT(jam != nullptr);
	PatternEditorControl* view = tracker.getPatternEditorControl();
	if (view)
	{
		// The size is saved before the view shrinks, for showSubMenu to restore. Example: with the
		// view at y 0 and the jam container at y 250, the view becomes the screen's width by 250.
		savedEditorSize = view->getSize();
		const UxSize jamSize(tracker.getScreen()->getWidth(), jam->getLocation().y - view->getLocation().y);
		if (view->getSize() != jamSize)
			view->setSize(jamSize);
	}
	tracker.hideInputControl(true);
	jam->show(true);
}

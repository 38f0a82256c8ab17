/*
 * Builds the switcher with no bottom section open and the main page as both its current and its
 * previous page.
 */
#include "tracker/SectionSwitcher.h"

SectionSwitcher::SectionSwitcher(Tracker& tracker) :
	tracker(tracker),
	bottomSection(ActiveBottomSectionNone),
	currentPage(ActiveLowerSectionPageMain),
	lastPage(ActiveLowerSectionPageMain)
{
}

void SectionSwitcher::switchToSubMenu(ActiveLowerSectionPages)
{
}

void SectionSwitcher::showSubMenu(ActiveLowerSectionPages, bool)
{
}

void SectionSwitcher::updateSubMenusButtons(bool)
{
}

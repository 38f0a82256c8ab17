// Decides which upper panel, which bottom panel and which page of the
// bottom bar the main screen shows.
#ifndef TRACKER_SECTIONSWITCHER_H
#define TRACKER_SECTIONSWITCHER_H

#include "ui/base/UxTypes.h"

// Forward declarations suffice because the switcher holds only a reference to a Tracker.
class SectionAbstract;
class Tracker;

class SectionSwitcher
{
public:
	// The panel open below the pattern editor; None means neither editor is shown.
	enum ActiveBottomSections
	{
		ActiveBottomSectionNone = 0,
		ActiveBottomSectionInstrumentEditor = 1,
		ActiveBottomSectionSampleEditor = 2
	};

	// The pages of the bottom bar, numbered from the main page at 0.
	enum ActiveLowerSectionPages
	{
		ActiveLowerSectionPageMain = 0,
		ActiveLowerSectionPageSong = 1,
		ActiveLowerSectionPageInstruments = 2,
		ActiveLowerSectionPageScopes = 3,
		ActiveLowerSectionPageJam = 4
	};

	explicit SectionSwitcher(Tracker& tracker);

	// Copying is deleted because each switcher holds a reference to its one Tracker.
	SectionSwitcher(const SectionSwitcher&) = delete;
	SectionSwitcher& operator=(const SectionSwitcher&) = delete;

	// Reports the stored page only; it does not look at the screen's controls.
	ActiveLowerSectionPages getCurrentPage() const { return currentPage; }
	void switchToSubMenu(ActiveLowerSectionPages page);
	void showSubMenu(ActiveLowerSectionPages page, bool repaint);
	void updateSubMenusButtons(bool repaint);

private:
	Tracker& tracker;
	// Starts as ActiveBottomSectionNone.
	ActiveBottomSections bottomSection;
	ActiveLowerSectionPages currentPage;
	// The page shown before the current one; at construction it equals currentPage, both being the
	// main page.
	ActiveLowerSectionPages lastPage;
};

#endif

// Decides which upper panel, which bottom panel and which page of the
// bottom bar the main screen shows: at most one upper panel, at most one
// bottom editor panel, and one of five pages.
#ifndef TRACKER_SECTIONSWITCHER_H
#define TRACKER_SECTIONSWITCHER_H

#include "base/UxSize.h"
#include "base/UxTypes.h"

class SectionAbstract;
class Tracker;

class SectionSwitcher
{
public:
	enum ActiveBottomSections
	{
		ActiveBottomSectionNone = 0,
		ActiveBottomSectionInstrumentEditor = 1,
		ActiveBottomSectionSampleEditor = 2
	};

	enum ActiveLowerSectionPages
	{
		ActiveLowerSectionPageMain = 0,
		ActiveLowerSectionPageSong = 1,
		ActiveLowerSectionPageInstruments = 2,
		ActiveLowerSectionPageScopes = 3,
		ActiveLowerSectionPageJam = 4
	};

	static constexpr ux_int32 NUM_PAGES = 5;

	explicit SectionSwitcher(Tracker& tracker);

	SectionSwitcher(const SectionSwitcher&) = delete;
	SectionSwitcher& operator=(const SectionSwitcher&) = delete;

	ActiveBottomSections getBottomSection() const { return bottomSection; }
	ActiveLowerSectionPages getCurrentPage() const { return currentPage; }
	ActiveLowerSectionPages getPreviousPage() const { return lastPage; }
	SectionAbstract* getCurrentUpperSection() const { return currentUpperSection; }

	// Hides the current upper panel and shows this one (null: none), with
	// the screen's updates paused in between. The current panel shown
	// again is hidden and shown once more, not toggled. hideInput hides
	// the on-screen keyboard first. A panel shown hides the bottom panel
	// first: one panel over the bottom area at a time.
	void showUpperSection(SectionAbstract* section, bool hideInput);
	// Toggles a bottom panel: the one shown goes; asking for it again
	// leaves none, with the pattern view re-laid. A bottom panel shown
	// hides the current upper panel first.
	void showBottomSection(ActiveBottomSections which, bool repaint);
	// Hides the bottom panel shown, without repainting; none: nothing.
	void hideBottomSection();
	// Selects a page of the bottom bar; the current page does nothing.
	void switchToSubMenu(ActiveLowerSectionPages page);
	// Makes a page visible without recording it as the current one.
	void showSubMenu(ActiveLowerSectionPages page, bool repaint);
	// The current page's button pressed, the others released.
	void updateSubMenusButtons(bool repaint);

private:
	Tracker& tracker;
	ActiveBottomSections bottomSection;
	ActiveLowerSectionPages currentPage;
	ActiveLowerSectionPages lastPage;
	// The pattern view's size when the jam page was opened.
	UxSize savedEditorSize;
	SectionAbstract* currentUpperSection;

	void hidePages();
	void showJamPage();
	void showBottomPanel(ActiveBottomSections which, bool shown);
};

#endif

// The three pages of the main screen's title area (song title, play time,
// peak meter) and its heading. It keeps no state: the current page is read
// back from the page buttons, so users make one on the spot.
#ifndef TRACKER_TITLEPAGEMANAGER_H
#define TRACKER_TITLEPAGEMANAGER_H

#include "base/UxColor.h"

class UxContainer;
class UxScreen;

class TitlePageManager
{
public:
	enum Pages
	{
		PageTitle = 0,
		PageTime = 1,
		PagePeak = 2
	};

	explicit TitlePageManager(UxScreen& screen) : screen(screen) {}

	void showTitlePage(Pages page, bool repaint);
	void showSongTitleEditField(bool repaint);
	void showTimeCounter(bool repaint);
	void showPeakControl(bool repaint);
	Pages getCurrentTitlePage() const;
	void setPeakControlHeadingColor(const UxColor& color, bool repaint);

private:
	UxScreen& screen;

	UxContainer* titleArea() const;
	void showPage(Pages page, bool repaint);
};

#endif

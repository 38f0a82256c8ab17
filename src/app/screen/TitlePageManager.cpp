/*
 * Each page is one row of a fixed table. showPage applies a row: it shows or hides four controls,
 * presses only that row's button and rewrites the heading. getCurrentTitlePage reads the pressed
 * buttons back. Controls are looked up by id on every call, and a missing one is skipped. Without
 * a title area, the show and colour calls do nothing and the page reads as PageTitle.
 */
#include "app/screen/TitlePageManager.h"

#include "app/screen/MainScreenIDs.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"
#include "base/UxUIConfig.h"

#include <initializer_list>

using namespace MainScreenIDs;

namespace
{
	// What one page shows: the visible controls, the pressed button and the
	// heading.
	struct Page
	{
		bool titleField;
		bool peakMeter;
		bool timeText;
		bool estimateButton;
		ux_int32 pressedButton;
		const char* heading;
	};

	// The table is indexed by the Pages values, so the rows must stay in the order Title 0, Time
	// 1, Peak 2.
	const Page PAGES[] = {
		{ true, false, false, false, BUTTON_TITLEPAGE_TITLE, "Title:" },
		{ false, false, true, true, BUTTON_TITLEPAGE_TIME, "Time:" },
		{ false, true, false, false, BUTTON_TITLEPAGE_PEAK, "Peak:" },
	};

	UxColor& standardTextColor()
	{
		return UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText);
	}

	// The heading keeps a pointer to its colour: the toolkit's standard
	// entry is pointed at, so that it follows the palette; any other colour
	// is copied here rather than pointed at in the caller's variable.
	UxColor* keptHeadingColor(const UxColor& color)
	{
		// Because the copy is static, it outlives the call and the heading's pointer stays valid.
		// A later non-standard colour overwrites it for every holder of that pointer.
		static UxColor headingColor;
		// The colours are compared by address, not by value: a copy that equals the standard
		// colour is still copied rather than followed.
		if (&color == &standardTextColor())
			return &standardTextColor();
		headingColor = color;
		return &headingColor;
	}

	void showControl(UxControl* control, bool visible)
	{
		if (control)
			control->show(visible);
	}

	bool isPressed(const UxContainer& area, ux_int32 id)
	{
		// The cast relies on the id naming a button in that container.
		const UxButton* button = static_cast<const UxButton*>(area.getControlByID(id));
		return button && button->isPressed();
	}
}

UxContainer* TitlePageManager::titleArea() const
{
	return static_cast<UxContainer*>(screen.getControlByID(CONTAINER_TITLEAREA));
}

void TitlePageManager::showTitlePage(Pages page, bool repaint)
{
	switch (page)
	{
		case PageTitle:
			showSongTitleEditField(repaint);
			break;
		case PageTime:
			showTimeCounter(repaint);
			break;
		case PagePeak:
			showPeakControl(repaint);
			break;
		// A value outside the three pages shows nothing and repaints nothing.
		default:
			break;
	}
}

void TitlePageManager::showSongTitleEditField(bool repaint)
{
	showPage(PageTitle, repaint);
}

void TitlePageManager::showTimeCounter(bool repaint)
{
	showPage(PageTime, repaint);
}

void TitlePageManager::showPeakControl(bool repaint)
{
	showPage(PagePeak, repaint);
}

void TitlePageManager::showPage(Pages which, bool repaint)
{
	UxContainer* area = titleArea();
	if (!area)
		return;
	const Page& page = PAGES[which];
	showControl(area->getControlByID(LISTBOX_SONGTITLE), page.titleField);
	// The peak meter is found on the screen, not inside the title area.
	showControl(screen.getControlByID(CONTROL_PEAK_METER), page.peakMeter);
	showControl(area->getControlByID(STATICTEXT_PLAYTIME), page.timeText);
	showControl(area->getControlByID(BUTTON_ESTIMATE), page.estimateButton);
	// Only the page's own button ends up pressed, and getCurrentTitlePage depends on that.
	for (ux_int32 id : { BUTTON_TITLEPAGE_TITLE, BUTTON_TITLEPAGE_PEAK, BUTTON_TITLEPAGE_TIME })
	{
		if (UxButton* button = static_cast<UxButton*>(area->getControlByID(id)))
			button->setPressed(id == page.pressedButton);
	}
	if (UxStaticText* heading = static_cast<UxStaticText*>(area->getControlByID(STATICTEXT_TITLE_HEADING)))
	{
		heading->setText(page.heading);
		// Switching pages resets the heading to the standard colour, dropping any colour set
		// through setPeakControlHeadingColor.
		heading->setColor(&standardTextColor());
	}
	if (repaint)
		screen.paintControl(area);
}

TitlePageManager::Pages TitlePageManager::getCurrentTitlePage() const
{
	const UxContainer* area = titleArea();
	if (!area)
		return PageTitle;
	// Peak is checked before Time. When no button is pressed, the title page is reported.
	if (isPressed(*area, BUTTON_TITLEPAGE_PEAK))
		return PagePeak;
	if (isPressed(*area, BUTTON_TITLEPAGE_TIME))
		return PageTime;
	return PageTitle;
}

void TitlePageManager::setPeakControlHeadingColor(const UxColor& color, bool repaint)
{
	UxContainer* area = titleArea();
	if (!area)
		return;
	if (UxStaticText* heading = static_cast<UxStaticText*>(area->getControlByID(STATICTEXT_TITLE_HEADING)))
		heading->setColor(keptHeadingColor(color));
	if (repaint)
		screen.paintControl(area);
}

/*
 * Switches the screen's title area between three pages: the song title field, the play time
 * counter with its estimate button, and the peak meter. A single table row per page lists which
 * controls are visible, which of the three page buttons is pressed and the heading text, and one
 * routine applies a row. The current page has no stored state and is read back from which page
 * button is pressed. The heading colour is reset on every page change, so a colour set for the
 * peak page lasts only until the next switch.
 */
#include "tracker/TitlePageManager.h"

#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"
#include "ui/base/UxUIConfig.h"

#include <initializer_list>

namespace
{
	constexpr ux_int32 TITLE_AREA = 3005;
	constexpr ux_int32 BUTTON_TITLE = 600;
	constexpr ux_int32 BUTTON_PEAK = 601;
	constexpr ux_int32 BUTTON_TIME = 602;
	constexpr ux_int32 HEADING = 610;
	constexpr ux_int32 TIME_TEXT = 611;
	constexpr ux_int32 ESTIMATE_BUTTON = 612;
	constexpr ux_int32 TITLE_FIELD = 2000;
	constexpr ux_int32 PEAK_METER = 10003;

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

	// showPage indexes these rows by the Pages value, so their order must follow that enum: title,
	// then time, then peak.
	const Page PAGES[] = {
		{ true, false, false, false, BUTTON_TITLE, "Title:" },
		{ false, false, true, true, BUTTON_TIME, "Time:" },
		{ false, true, false, false, BUTTON_PEAK, "Peak:" },
	};

	// The heading keeps a pointer to its colour, so a colour asked for by
	// the peak meter is kept here rather than in the caller's variable.
	UxColor headingColor;

	// A control the container cannot find is skipped, so a missing control never stops the rest of
	// the page.
	void showControl(UxControl* control, bool visible)
	{
		if (control)
			control->show(visible);
	}

	bool isPressed(const UxContainer& area, ux_int32 id)
	{
		const UxButton* button = static_cast<const UxButton*>(area.getControlByID(id));
		return button && button->isPressed();
	}
}

UxContainer* TitlePageManager::titleArea() const
{
	// Returns null when the screen has no control with this ID; every caller then returns without
	// doing anything.
	return static_cast<UxContainer*>(screen.getControlByID(TITLE_AREA));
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
	showControl(area->getControlByID(TITLE_FIELD), page.titleField);
	// Unlike the other controls, the peak meter is looked up on the whole screen, not inside the
	// title area.
	showControl(screen.getControlByID(PEAK_METER), page.peakMeter);
	showControl(area->getControlByID(TIME_TEXT), page.timeText);
	showControl(area->getControlByID(ESTIMATE_BUTTON), page.estimateButton);
	// Exactly one of the three buttons ends up pressed, the one named in the row;
	// getCurrentTitlePage relies on this.
	for (ux_int32 id : { BUTTON_TITLE, BUTTON_PEAK, BUTTON_TIME })
	{
		if (UxButton* button = static_cast<UxButton*>(area->getControlByID(id)))
			button->setPressed(id == page.pressedButton);
	}
	if (UxStaticText* heading = static_cast<UxStaticText*>(area->getControlByID(HEADING)))
	{
		heading->setText(page.heading);
		// Every switch restores the configured static-text colour, replacing any colour set by
		// setPeakControlHeadingColor.
		heading->setColor(&UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText));
	}
	if (repaint)
		screen.paintControl(area);
}

TitlePageManager::Pages TitlePageManager::getCurrentTitlePage() const
{
	const UxContainer* area = titleArea();
	if (!area)
		return PageTitle;
	// Peak is tested before time, and title is the fallback, also when no button is pressed at
	// all.
	if (isPressed(*area, BUTTON_PEAK))
		return PagePeak;
	if (isPressed(*area, BUTTON_TIME))
		return PageTime;
	return PageTitle;
}

void TitlePageManager::setPeakControlHeadingColor(const UxColor& color, bool repaint)
{
	UxContainer* area = titleArea();
	if (!area)
		return;
	if (UxStaticText* heading = static_cast<UxStaticText*>(area->getControlByID(HEADING)))
	{
		// The colour is copied into the file-level variable, so every manager shares it and the
		// last call wins.
		headingColor = color;
		heading->setColor(&headingColor);
	}
	if (repaint)
		screen.paintControl(area);
}

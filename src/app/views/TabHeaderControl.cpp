/*
 * Lays out, labels and drives a strip of tab buttons over a list of tab headers that the control
 * owns. Only a window of tabs, starting at firstVisibleTab, is shown on buttons. addTab,
 * setNumTabs, setSelectedTab and adjustLabels keep that window, the pressed button and the label
 * texts in step. A left press on a tab button records the selection, and the release reports it. A
 * press on a scroll button is passed to that button, whose action events come back through
 * handleEvent and shift the window by one tab.
 */
#include "app/views/TabHeaderControl.h"

#include "app/settings/GlobalColorConfig.h"
#include "base/UxUIConfig.h"
#include "ui/UxButton.h"
#include "ui/UxFont.h"
#include "ui/UxScreen.h"

#include <algorithm>

namespace
{
	// The strip's frame around the buttons, and the room the scroll
	// buttons take at its right end.
	constexpr ux_int32 MARGIN = 2;
	constexpr ux_int32 SCROLL_ROOM = 28;
	constexpr ux_int32 SCROLL_BUTTON_WIDTH = 12;
	constexpr ux_int32 SCROLL_LEFT_FROM_RIGHT = 26;
	constexpr ux_int32 SCROLL_RIGHT_FROM_RIGHT = 14;
	// What a tab button says before it shows a tab.
	const char* const PLACEHOLDER = "Blabla";
	// The mark a changed document's title ends with.
	const char CHANGED_MARK = '*';
	const char ELLIPSIS = (char)0xEF;

	bool endsWith(const UxString& text, char character)
	{
		const ux_uint32 length = text.length();
		return length > 0 && text.getStrBuffer()[length - 1] == character;
	}

	// At most count characters: a longer text keeps count - 1 of them,
	// without a full stop at their end, and an ellipsis.
	UxString shortened(const UxString& text, ux_int32 count)
	{
		if ((ux_int32)text.length() <= count)
			return text;
		UxString kept;
		if (count - 1 > 0)
			kept = text.subString(0, (ux_uint32)(count - 1));
		if (endsWith(kept, '.'))
			kept.deleteAt(kept.length() - 1, 1);
		kept.append(ELLIPSIS);
		return kept;
	}

	// A changed document's "*" stays at the end of a shortened text.
	UxString label(const UxString& text, ux_int32 room, ux_int32 charWidth)
	{
		if (!endsWith(text, CHANGED_MARK))
			return shortened(text, room / charWidth);
		UxString shown = shortened(text, (room - charWidth) / charWidth);
		if (!endsWith(shown, CHANGED_MARK))
			shown.append(CHANGED_MARK);
		return shown;
	}
}

TabHeaderControl::TabHeaderControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener,
                                   const UxPoint& location, const UxSize& size) :
	UxControl(id, screen, listener, location, size),
	stripColor(&UxUIConfig::getInstance()->getColor(UxUIConfig::ColorContainer)),
	background(new UxButton(0, screen, nullptr, location, size, false, false)),
	scrollLeft(nullptr),
	scrollRight(nullptr),
	tabButtons(true),
	tabs(true),
	caughtButton(nullptr),
	firstVisibleTab(0),
	selectedTab(0),
	selectedAtPress(0)
{
	// The background has id 0 and no listener; it only paints the strip's colour.
	background->setColor(stripColor);
}

TabHeaderControl::~TabHeaderControl()
{
	delete background;
	deleteScrollButtons();
}

bool TabHeaderControl::isVisible() const
{
	return UxControl::isVisible() && tabs.size() > 1;
}

void TabHeaderControl::setSize(const UxSize& newSize)
{
	UxControl::setSize(newSize);
	background->setSize(newSize);
}

void TabHeaderControl::setLocation(const UxPoint& newLocation)
{
	UxControl::setLocation(newLocation);
	background->setLocation(newLocation);
}

// ----- Tabs.

void TabHeaderControl::addTab(const TabHeader& header)
{
	// The layout comes before the selection, because assureTabVisible needs the new button count.
	// The labels come last, after the window has settled.
	tabs.add(new TabHeader(header));
	setNumTabs(tabs.size());
	setSelectedTab(tabs.size() - 1);
	adjustLabels();
}

bool TabHeaderControl::removeTab(ux_int32 index)
{
	if (index < 0 || index >= tabs.size())
		return false;
	// The buttons, firstVisibleTab and selectedTab are left as they were.
	tabs.remove(index);
	return true;
}

void TabHeaderControl::setTabHeaderText(ux_int32 index, const UxString& text)
{
	TabHeader* tab = tabs.get(index);
	if (!tab)
		return;
	tab->text = text;
	adjustLabels();
}

void TabHeaderControl::setSelectedTab(ux_int32 index)
{
	selectedTab = index;
	assureTabVisible(index);
	pressTabButtonShowing(index);
}

// Without tab buttons (no tab added yet) there is nothing to scroll to.
void TabHeaderControl::assureTabVisible(ux_int32 index)
{
	if (tabButtons.size() == 0)
		return;
	if (index < firstVisibleTab)
		firstVisibleTab = index;
	else
		firstVisibleTab = std::max(firstVisibleTab, index - tabButtons.size() + 1);
}

void TabHeaderControl::shiftTabs(ux_int32 delta, bool repaint)
{
	// With fewer tabs than buttons the upper bound is negative and the clamp gives 0.
	const ux_int32 first = std::max(0, std::min(firstVisibleTab + delta, tabs.size() - tabButtons.size()));
	if (first == firstVisibleTab)
		return;
	firstVisibleTab = first;
	// The pressed button must follow the selected tab as it moves within the window.
	pressTabButtonShowing(selectedTab);
	adjustLabels();
	if (repaint)
		repaintStrip();
}

void TabHeaderControl::pressTabButtonShowing(ux_int32 tab)
{
	for (ux_int32 i = 0; i < tabButtons.size(); i++)
		tabButtons.get(i)->setPressed(i == tab - firstVisibleTab);
}

// ----- Layout.

void TabHeaderControl::setNumTabs(ux_int32 count)
{
	if (count < 1)
		return;
	// Example for a width of 300: 3 tabs give 296 / 3 = 98 pixels each, which fits with no scroll
	// buttons. 6 tabs give 49, raised to 60. Since 6 * 60 = 360 exceeds 296, there are 4 buttons
	// of (300 - 28) / 4 = 68 pixels.
	const ux_int32 width = size.width, height = size.height;
	ux_int32 tabWidth = std::min(std::max((width - 2 * MARGIN) / count, MIN_TAB_WIDTH), MAX_TAB_WIDTH);
	tabButtons.clear();
	ux_int32 buttons = count;
	if (count * tabWidth > width - 2 * MARGIN)
	{
		// A strip too narrow for one button of the least width still
		// gets one.
		buttons = std::max(1, (width - SCROLL_ROOM) / MIN_TAB_WIDTH);
		tabWidth = (width - SCROLL_ROOM) / buttons;
		createScrollButtons();
	}
	else
		deleteScrollButtons();
	for (ux_int32 i = 0; i < buttons; i++)
	{
		UxButton* button = new UxButton(FIRST_TAB_BUTTON_ID + i, screen, this,
		                                UxPoint(location.x + MARGIN + i * tabWidth, location.y + MARGIN),
		                                UxSize(tabWidth, height - 2 * MARGIN), false, true, false);
		button->setAutoSizeFont(false);
		button->setText(PLACEHOLDER);
		button->setColor(stripColor);
		tabButtons.add(button);
	}
}

void TabHeaderControl::adjustLabels()
{
	const GlobalColorConfig& colors = *GlobalColorConfig::getInstance();
	for (ux_int32 i = 0; i < tabButtons.size(); i++)
	{
		const TabHeader* tab = tabs.get(firstVisibleTab + i);
		if (!tab)
			continue;
		UxButton& button = *tabButtons.get(i);
		// Kept at 1 or more so the character count below can't come from a negative room.
		const ux_int32 room = std::max(1, button.getSize().width - 2 * MARGIN);
		button.setText(label(tab->text, room, (ux_int32)button.getFont()->getCharWidth()));
		const bool odd = ((firstVisibleTab + i) & 1) != 0;
		button.setTextColor(
			&colors.getColor(odd ? GlobalColorConfig::ColorHighLight_1 : GlobalColorConfig::ColorForegroundText));
	}
}

UxButton* TabHeaderControl::newScrollButton(ux_int32 id, ux_int32 x, const char* text)
{
	UxButton* button = new UxButton(id, screen, this, UxPoint(x, location.y + MARGIN),
	                                UxSize(SCROLL_BUTTON_WIDTH, size.height - 2 * MARGIN), false);
	button->setText(text);
	return button;
}

void TabHeaderControl::createScrollButtons()
{
	deleteScrollButtons();
	scrollLeft = newScrollButton(SCROLL_LEFT_ID, location.x + size.width - SCROLL_LEFT_FROM_RIGHT, "<");
	scrollRight = newScrollButton(SCROLL_RIGHT_ID, location.x + size.width - SCROLL_RIGHT_FROM_RIGHT, ">");
}

void TabHeaderControl::deleteScrollButtons()
{
	// The caught button is dropped before it is freed, so that later events aren't sent to a
	// deleted button.
	if (caughtButton == scrollLeft || caughtButton == scrollRight)
		caughtButton = nullptr;
	delete scrollLeft;
	delete scrollRight;
	scrollLeft = scrollRight = nullptr;
}

void TabHeaderControl::enableScrollButtons()
{
	if (scrollLeft)
		scrollLeft->enable(firstVisibleTab > 0);
	if (scrollRight)
		scrollRight->enable(firstVisibleTab + tabButtons.size() < tabs.size());
}

// ----- Events and painting.

UxButton* TabHeaderControl::scrollButtonAt(const UxPoint& point) const
{
	// The first enabled, visible button under the point wins.
	for (UxButton* button : {scrollLeft, scrollRight})
	{
		if (button && button->isEnabled() && button->isVisible() && button->hit(point))
			return button;
	}
	return nullptr;
}

int TabHeaderControl::dispatchEvent(UxEvent* event)
{
	switch (event->getID())
	{
		case EventLeftButtonDown:
		{
			// Enable states are refreshed first, so that a scroll button with nothing left to
			// scroll can't catch the press.
			enableScrollButtons();
			caughtButton = scrollButtonAt(event->getPoint());
			if (caughtButton)
				caughtButton->dispatchEvent(event);
			else
			{
				// The selection is remembered at the press, so that the release reports only a
				// real change.
				selectedAtPress = selectedTab;
				handleTabClick(event->getPoint());
			}
			break;
		}
		case EventLeftButtonUp:
			if (caughtButton)
			{
				UxButton* released = caughtButton;
				// Cleared before the call, in case the button's action deletes or replaces the
				// scroll buttons.
				caughtButton = nullptr;
				released->dispatchEvent(event);
			}
			else if (selectedTab != selectedAtPress)
			{
				selectedAtPress = selectedTab;
				UxEvent selection = UxEvent::withInt(EventSelectionMade, selectedTab);
				report(&selection);
			}
			break;
		default:
			// Events during a scroll-button hold, such as repeats, go to that button alone.
			if (caughtButton)
				caughtButton->dispatchEvent(event);
			break;
	}
	return 0;
}

void TabHeaderControl::handleTabClick(const UxPoint& point)
{
	ux_int32 hit = -1;
	for (ux_int32 i = 0; i < tabButtons.size(); i++)
	{
		if (tabButtons.get(i)->hit(point))
			hit = i;
	}
	if (hit < 0)
		return;
	for (ux_int32 i = 0; i < tabButtons.size(); i++)
		tabButtons.get(i)->setPressed(i == hit);
	// selectedTab is only set here; the listener hears of it on the release.
	repaintStrip();
	selectedTab = hit + firstVisibleTab;
}

int TabHeaderControl::handleEvent(UxObject* sender, UxEvent* event)
{
	const EEventDescriptor id = event->getID();
	// EventActionRepeat lets a held scroll button keep shifting.
	if (id != EventAction && id != EventActionRepeat)
		return 0;
	if (sender == scrollLeft)
		shiftTabs(-1, true);
	else if (sender == scrollRight)
		shiftTabs(1, true);
	return 0;
}

void TabHeaderControl::repaintStrip()
{
	if (screen)
		screen->paintControl(this);
}

void TabHeaderControl::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	background->paint(graphics);
	enableScrollButtons();
	if (scrollLeft)
		scrollLeft->paint(graphics);
	if (scrollRight)
		scrollRight->paint(graphics);
	for (ux_int32 i = 0; i < tabButtons.size(); i++)
		tabButtons.get(i)->paint(graphics);
}

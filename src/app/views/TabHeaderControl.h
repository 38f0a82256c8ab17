// A strip of tab buttons, one a document, with "<" and ">" to scroll
// through the tabs when they do not all fit. A click on a tab selects it
// and, on the release, reports the new selection to the listener as
// EventSelectionMade with the tab's index. Each tab has a text (the
// document's title, "*" at the end while it is changed) and an id. The
// strip is hidden while it holds fewer than two tabs. The program opens
// one document and builds no strip; the application's title update
// retitles a strip that a screen holds under TAB_HEADER_ID.
#ifndef TRACKER_TABHEADERCONTROL_H
#define TRACKER_TABHEADERCONTROL_H

#include "base/EventListenerInterface.h"
#include "base/UxSimpleVector.h"
#include "base/UxString.h"
#include "ui/UxControl.h"

class UxButton;

class TabHeaderControl : public UxControl, public EventListenerInterface
{
public:
	static constexpr ux_int32 TAB_HEADER_ID = 10005;
	static constexpr ux_int32 FIRST_TAB_BUTTON_ID = 4096;
	static constexpr ux_int32 SCROLL_LEFT_ID = 0;
	static constexpr ux_int32 SCROLL_RIGHT_ID = 1;
	static constexpr ux_int32 MIN_TAB_WIDTH = 60;
	static constexpr ux_int32 MAX_TAB_WIDTH = 200;

	struct TabHeader
	{
		UxString text;
		ux_int32 id;

		TabHeader(const UxString& text, ux_int32 id) : text(text), id(id) {}
	};

	TabHeaderControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	                 const UxSize& size);
	~TabHeaderControl() override;

	int dispatchEvent(UxEvent* event) override;
	void paint(UxGraphicsAbstract* graphics) override;
	// Only with more than one tab.
	bool isVisible() const override;
	// The background follows; the tab and scroll buttons stay where they
	// are until the next layout.
	void setSize(const UxSize& newSize) override;
	void setLocation(const UxPoint& newLocation) override;
	// The scroll buttons' commands, held ones repeating.
	int handleEvent(UxObject* sender, UxEvent* event) override;

	// Appends a copy, lays the buttons out anew and selects the new tab.
	void addTab(const TabHeader& header);
	// Closes the gap, without laying the buttons out anew; false outside
	// the tabs.
	bool removeTab(ux_int32 index);
	// Null outside the tabs.
	const TabHeader* getTab(ux_int32 index) const { return tabs.get(index); }
	ux_int32 getNumTabs() const { return tabs.size(); }
	// Outside the tabs: nothing.
	void setTabHeaderText(ux_int32 index, const UxString& text);

	void setSelectedTab(ux_int32 index);
	ux_int32 getSelectedTab() const { return selectedTab; }
	// Scrolls the least that shows the tab on a button.
	void assureTabVisible(ux_int32 index);
	// Moves the first visible tab by delta, within the tabs.
	void shiftTabs(ux_int32 delta, bool repaint = true);
	ux_int32 getFirstVisibleTab() const { return firstVisibleTab; }

	// Lays out buttons for count tabs: as many as fit, at least 60 and at
	// most 200 pixels wide, with the scroll buttons when not all fit. A
	// count below 1 is ignored, and at least one tab button is made.
	void setNumTabs(ux_int32 count);
	// The tab texts on the buttons, shortened with an ellipsis (the "*"
	// kept) to fit, in two colours by the tab's parity.
	void adjustLabels();

	ux_int32 getNumTabButtons() const { return tabButtons.size(); }
	UxButton* getTabButton(ux_int32 index) const { return tabButtons.get(index); }
	// Null while all tabs fit.
	UxButton* getScrollButton(ux_int32 id) const { return id == SCROLL_LEFT_ID ? scrollLeft : scrollRight; }

private:
	UxColor* stripColor;
	UxButton* background;
	UxButton* scrollLeft;
	UxButton* scrollRight;
	UxSimpleVector<UxButton> tabButtons;
	UxSimpleVector<TabHeader> tabs;
	UxButton* caughtButton;
	ux_int32 firstVisibleTab;
	ux_int32 selectedTab;
	ux_int32 selectedAtPress;

	void handleTabClick(const UxPoint& point);
	void pressTabButtonShowing(ux_int32 tab);
	void createScrollButtons();
	void deleteScrollButtons();
	UxButton* newScrollButton(ux_int32 id, ux_int32 x, const char* text);
	// "<" while tabs lie to the left, ">" while they lie to the right.
	void enableScrollButtons();
	UxButton* scrollButtonAt(const UxPoint& point) const;
	void repaintStrip();
};

#endif

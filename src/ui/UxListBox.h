// A scrolling list of text lines with its own copies of the texts: optional
// hexadecimal row numbers, one selected item, two owned scrollbars that
// appear when needed, and in-place editing of the selected item with a
// blinking block cursor. Reports selection changes (31 before, 32 after),
// committed edits with a changed text (33) and activations (36).
#ifndef UI_UXLISTBOX_H
#define UI_UXLISTBOX_H

#include "ui/UxControl.h"
#include "base/UxSimpleVector.h"
#include "base/UxString.h"

class UxButton;
class UxFont;
class UxScrollbar;

class UxListBox : public UxControl, public EventListenerInterface
{
public:
	// Chooses the colour of each item's text (the file browser tells files
	// from directories by it).
	class ColorQueryListener
	{
	public:
		virtual ~ColorQueryListener() {}
		virtual UxColor getColor(ux_uint32 index, UxListBox& listBox) = 0;
	};

	// The cursor blinks on timer ticks: shown for BLINK_PERIOD / 2 of every
	// BLINK_PERIOD ticks.
	static constexpr ux_int32 BLINK_PERIOD = 40;
	static constexpr ux_int32 CURSOR_WIDTH = 8;

	UxListBox(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	          const UxSize& size, bool border, bool editable, bool scrollable, bool keepsSelection);
	~UxListBox() override;

	int dispatchEvent(UxEvent* event) override;
	void paint(UxGraphicsAbstract* graphics) override;
	bool gainsFocus() const override { return takesFocus; }
	bool gainedFocusByMouse() const override;
	void setSize(const UxSize& newSize) override;
	void setLocation(const UxPoint& newLocation) override;
	bool isListBox() const override { return true; }
	bool receiveTimerEvent() const override { return true; }
	// Reports of the two scrollbars.
	int handleEvent(UxObject* sender, UxEvent* event) override;

	// Appends a copy; no repaint.
	void addItem(const UxString& text);
	// An index out of range does nothing.
	void updateItem(ux_int32 index, const UxString& text);
	// Null when the index is out of range.
	UxString* getItem(ux_int32 index) const;
	void clear();

	// No events, no repaint.
	void setSelectedIndex(ux_int32 index, bool adjustStartIndex = false, bool assureVisible = true);
	void setSelectedIndexByItem(const UxString& text, bool adjustStartIndex = false);
	ux_int32 getSelectedIndex() const { return selectionIndex; }
	ux_int32 getStartIndex() const { return startIndex; }
	ux_int32 getStartPos() const { return startPos; }
	ux_int32 getNumItems() const { return items.size(); }
	// The edit cursor's column in the selected item; -1 when not editing.
	ux_int32 getCursor() const { return cursor; }
	bool isEditing() const { return cursor >= 0; }
	bool isCursorShown() const { return cursorShown; }

	void saveState();
	void restoreState(bool assureVisible);
	void placeCursorAtStart();
	void placeCursorAtEnd();
	void commitChanges();
	void discardChanges();

	ux_int32 getItemHeight() const;
	ux_int32 getNumVisibleItems() const;
	// The longest item in characters, one more when editable (the cursor).
	ux_int32 getMaxWidth() const;
	UxRect getVisibleRect() const;

	void calcVisible();
	void adjustScrollbars();
	void adjustScrollbarPositions();
	void assureCursorVisible();
	// 0 done, 1 nothing changed (a kept selection and no row under the
	// point), 2 the caller acts as for a double click (single-click edit).
	int select(const UxPoint* point);

	void setShowIndex(bool value);
	bool getShowIndex() const { return showIndex; }
	void setIndexBaseCount(ux_int32 value) { indexBaseCount = value; }
	ux_int32 getIndexBaseCount() const { return indexBaseCount; }
	void setFrameColor(UxColor* color) { frameColor = color; }
	void setBackgroundColor(UxColor* color);
	void setTextColor(UxColor* color) { textColor = color; }
	void setFont(UxFont* newFont) { font = newFont; }
	UxFont* getFont() const { return font; }
	void setEditable(bool value) { editable = value; }
	bool isEditable() const { return editable; }
	void setScrollable(bool value) { scrollable = value; }
	void setAutoHideVScroll(bool value) { autoHideVScroll = value; }
	void setAutoHideHScroll(bool value) { autoHideHScroll = value; }
	void setKeepsSelection(bool value) { keepsSelection = value; }
	void setShowSelection(bool value) { showSelection = value; }
	void setSelectIndexOnly(bool value) { selectIndexOnly = value; }
	// False: a left press leaves the selection as it is (a double click
	// still edits, and an edit under way still takes the cursor).
	void setClickSelects(bool value) { clickSelects = value; }
	void setGainsFocus(bool value) { takesFocus = value; }
	void setDimSelectionWithoutFocus(bool value) { dimSelectionWithoutFocus = value; }
	void setCenterSelection(bool value) { centerSelection = value; }
	void setSelectOnScroll(bool value) { selectOnScroll = value; }
	void setSingleClickEdit(bool value) { singleClickEdit = value; }
	void setRightButtonSelects(bool value) { rightButtonSelects = value; }
	// -1: typing is not limited.
	void setMaxEditSize(ux_int32 value) { maxEditSize = value; }
	void setColorQueryListener(ColorQueryListener* value) { colorQueryListener = value; }

	bool isVScrollVisible() const { return vScrollShown; }
	bool isHScrollVisible() const { return hScrollShown; }
	UxScrollbar* getVScroll() const { return vScroll; }
	UxScrollbar* getHScroll() const { return hScroll; }

protected:
	// Sends 31 with the index, selects it, sends 32.
	void changeSelection(ux_int32 index);
	// The x offset of the text area from the left edge (f).
	ux_int32 textOffset() const;

private:
	bool border;
	UxColor* frameColor;
	UxColor* backgroundColor;
	UxColor* textColor;
	bool editable;
	bool scrollable;
	bool autoHideVScroll;
	bool autoHideHScroll;
	bool showIndex;
	ux_int32 indexBaseCount;
	bool keepsSelection;
	bool showSelection;
	bool selectIndexOnly;
	bool clickSelects;
	bool takesFocus;
	bool dimSelectionWithoutFocus;
	bool centerSelection;
	bool selectOnScroll;
	bool singleClickEdit;
	bool rightButtonSelects;
	UxSimpleVector<UxString> items;
	ux_int32 startIndex;
	ux_int32 startPos;
	ux_int32 selectionIndex;
	ux_int32 cursor;
	ux_int32 maxEditSize;
	ux_int32 blinkCounter;
	bool cursorShown;
	ux_int32 visibleHeight;
	ux_int32 visibleWidth;
	UxButton* background;
	UxScrollbar* hScroll;
	UxScrollbar* vScroll;
	bool hScrollShown;
	bool vScrollShown;
	UxScrollbar* caught;
	bool caughtByLeft;
	bool caughtByRight;
	bool leftPressed;
	bool rightPressed;
	UxFont* font;
	UxString* editCopy;
	ux_int32 savedStartIndex;
	ux_int32 savedStartPos;
	ux_int32 savedSelectionIndex;
	ColorQueryListener* colorQueryListener;
	// The longest item's length; recounted when an item may have shrunk.
	mutable ux_int32 longestItem;
	mutable bool longestKnown;

	void initialize();
	void deleteParts();
	void showScrollbar(UxScrollbar* bar, bool& shown, bool show);
	ux_int32 charWidth() const;
	ux_int32 indexDigits() const;
	bool hasSelection() const { return selectionIndex >= 0 && selectionIndex < items.size(); }
	UxString* selectedItem() const { return getItem(selectionIndex); }
	ux_int32 selectedLength() const;
	void beginEditing(ux_int32 column);
	void endEditing();
	void showCursor();
	void send(EEventDescriptor id, ux_int32 index);
	void editOrActivate(const UxPoint& point);
	void dragSelect(UxEvent* event);
	void pressScrollbar(UxEvent* event, bool& caughtByThis, bool caughtByOther);
	void releaseScrollbar(UxEvent* event, bool& caughtByThis, bool caughtByOther);
	UxScrollbar* scrollbarAt(const UxPoint& point) const;
	void stepVertical(bool down);
	void stepHorizontal(bool right);
	void barMoved(const UxScrollbar* bar);
	void handleFocus(UxEvent* event);
	void tick();
	void keyPressed(ux_uint16 virtualKey);
	bool editKey(ux_uint16 virtualKey);
	void pageDown();
	void typed(ux_uint16 character);
	void afterKey();
	void paintRow(UxGraphicsAbstract* graphics, ux_int32 index, ux_int32 top, const UxRect& clip);
	void paintSeparators(UxGraphicsAbstract* graphics);
};

#endif

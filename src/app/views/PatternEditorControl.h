// The pattern view: one pattern of the open document as a grid of rows by
// channels, edited through the document's PatternEditor. It draws row
// numbers, channel headings, the cells, the cursor, the selection, row
// highlights and the row being played, framed by four scrollbars; it moves
// the cursor after every write and reports to its owner with events 33
// (mute flags), 34 (ControlNotifications) and 35 (content changed).
#ifndef TRACKER_PATTERNEDITORCONTROL_H
#define TRACKER_PATTERNEDITORCONTROL_H

#include "editing/PatternEditor.h"
#include "editing/PatternTools.h"

#include "ui/DialogResponder.h"
#include "ui/UxControl.h"
#include "base/UxKeyBindings.h"

#include <memory>

class UxContextMenu;
class UxDialogBase;
class UxFont;
class UxScrollbar;

// The key layouts: the system's own (selection with Shift) and the
// Fasttracker II one (selection with Alt).
enum EditModes
{
	EditModeDefault = 0,
	EditModeFastTracker2 = 1
};

class PatternEditorControl : public UxControl,
                             public EventListenerInterface,
                             public EditorBase::EditorNotificationListener,
                             public PatternEditor::PatternAdvanceInterface
{
public:
	// The int of event 34; the owner's answer matters for 1 to 5.
	enum ControlNotifications
	{
		NotificationRefresh = 0,
		NotificationUpAbove = 1,
		NotificationDownBelow = 2,
		NotificationPageUpAbove = 3,
		NotificationPageDownBelow = 4,
		NotificationAdvancePastEnd = 5,
		NotificationRowChanged = 6
	};

	enum ScrollModes
	{
		ScrollModeToEnd = 0,
		ScrollModeToCenter = 1,
		ScrollModeStayInCenter = 2
	};

	enum ScrollbarIDs
	{
		ScrollbarLeft = 0,
		ScrollbarRight = 1,
		ScrollbarTop = 2,
		ScrollbarBottom = 3
	};

	static constexpr ux_int32 CHANNEL_MENU_ID = 4;
	static constexpr ux_int32 SCROLLBAR_SIZE = 10;
	static constexpr ux_int32 MAX_CHANNELS = 256;
	static constexpr ux_int32 DEFAULT_MUTE_FADE = 0x8000;
	static constexpr ux_int32 BRIGHTEN = 87163;
	static constexpr unsigned char SEPARATOR_GLYPH = 196;
	static constexpr ux_int32 SEPARATOR_LENGTH = 13;
	static constexpr ux_int32 TRANSPOSE_HIGHEST_NOTE = 96;
	// Vertical jump of Page Up and Page Down.
	static constexpr ux_int32 PAGE_ROWS = 16;
	// Row add cycles through 0..ROW_ADD_LIMIT - 1.
	static constexpr ux_int32 ROW_ADD_LIMIT = 17;

	typedef void (PatternEditorControl::*KeyHandler)();
	typedef UxKeyBindings<KeyHandler> KeyBindings;

	// Answers the transpose warning: Yes runs the stored operation, No
	// (the Cancel action of a Yes/No box) just closes.
	class TransposeHandlerResponder : public DialogResponder
	{
	public:
		typedef qb_sint32 (PatternEditor::*Operation)(const PatternEditorTools::TransposeParameters&, bool);

		explicit TransposeHandlerResponder(PatternEditorControl& view);

		ux_int32 ActionOkay(UxObject* sender) override;
		ux_int32 ActionCancel(UxObject* sender) override;

		void setRequest(const PatternEditorTools::TransposeParameters& parameters, Operation operation,
		                const TXMPattern* pattern);

	private:
		PatternEditorControl& view;
		PatternEditorTools::TransposeParameters request;
		Operation operation;
		// The pattern the erased notes were counted in.
		const TXMPattern* countedPattern;
	};

	PatternEditorControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	                     const UxSize& size);
	~PatternEditorControl() override;

	int dispatchEvent(UxEvent* event) override;
	void paint(UxGraphicsAbstract* graphics) override;
	bool gainsFocus() const override { return true; }
	bool gainedFocusByMouse() const override { return capturedScrollbar == nullptr; }
	void setSize(const UxSize& newSize) override;
	void setLocation(const UxPoint& newLocation) override;
	int handleEvent(UxObject* sender, UxEvent* event) override;
	void advance() override;
	void editorNotification(EditorBase* editor, EditorBase::EditorNotifications notification) override;

	void attachPatternEditor(PatternEditor* editor);
	PatternEditor* getPatternEditor() const { return patternEditor; }
	TXMPattern* getPattern() const { return pattern; }
	void setFont(UxFont* newFont);
	UxFont* getFont() const { return font; }
	void setRow(ux_int32 row, bool scroll = true);
	void setChannel(ux_int32 channel, ux_int32 inner);
	void assureCursorVisible(bool vertical = true, bool horizontal = true);
	void adjustScrollBarPositionsAndSizes();
	void validate();
	void setNumVisibleChannels(ux_int32 channels);
	// The scrollbars and the rows in view follow the new mode at once.
	void setScrollMode(ScrollModes mode);
	void reset();
	void unmuteAll();
	void switchEditMode(EditModes mode);
	EditModes getEditMode() const { return editMode; }
	ux_uint32 getSelectionModifier() const { return selectionModifier; }
	void setRecordMode(bool recording);
	ux_int32 getNextRecordingChannel(ux_int32 channel) const;
	void advanceRow(bool scroll, bool repaint);
	// The Up and Down keys, the wheel and the scroll-mode-2 arrows.
	void moveUp();
	void moveDown();
	// The note a key of the PC piano layout plays in the editor's octave:
	// 1..96, the key-off note, or -1 for a key that plays nothing.
	ux_int32 ScanCodeToNote(ux_int16 scanCode) const;
	// Selects the whole channel; with toggle, clears the selection instead
	// when it already is exactly that channel.
	void markChannel(ux_int32 channel, bool toggle);
	// Opens the channel menu for a channel at a screen point, its entries
	// greyed where they would do nothing.
	void invokeMenu(ux_int32 channel, const UxPoint& where);
	// The channel is the only unmuted one of the working channels.
	bool isSoloChannel(ux_int32 channel) const;
	// Runs a channel menu entry by its id.
	void executeMenuCommand(ux_int32 id);
	// The channel whose heading holds a grid-relative point, -1 for none.
	ux_int32 pointInChannelHeading(const UxPoint& gridPoint) const;

	qb_sint32 noteTransposeSelection(const PatternEditorTools::TransposeParameters& parameters);
	qb_sint32 noteTransposePattern(const PatternEditorTools::TransposeParameters& parameters);
	qb_sint32 noteTransposeTrack(const PatternEditorTools::TransposeParameters& parameters);
	void showNoteTransposeWarningMessageBox(qb_sint32 count);
	UxDialogBase* getNoteTransposeWarning() const { return transposeWarning; }

	ux_int32 getRowCountWidth() const;
	ux_int32 getGridWidth() const { return gridWidth; }
	ux_uint32 getGridHeight() const { return gridHeight; }
	ux_int32 getSlotWidth() const { return slotWidth; }
	const ux_int32* getColumnOffsets() const { return columnOffsets; }
	ux_int32 getFirstVisibleRow() const { return firstRow; }
	ux_int32 getFirstVisibleChannel() const { return firstChannel; }
	UxScrollbar* getScrollbar(ScrollbarIDs which) const { return scrollbars[which]; }
	UxContextMenu* getChannelMenu() const { return channelMenu; }
	// The scrollbar the pointer holds (song following compares it with the
	// two vertical bars).
	UxScrollbar* getCapturedScrollbar() const { return capturedScrollbar; }

	// Owner-facing settings and state, plain values.
	UxColor backgroundColor;
	ux_int32 rowAdd;
	ux_int32 spacing;
	ux_uint32 highlightInterval1;
	ux_uint32 highlightInterval2;
	bool highlightRow1;
	bool highlightRow2;
	bool hexRowNumbers;
	bool wrapAround;
	bool prospective;
	bool tabToNote;
	bool clickToCursor;
	bool multiChannelEdit;
	ux_int32 scrollMode;
	ux_int32 muteFade;
	unsigned char zeroEffectGlyph;
	ux_int32 editedOrderIndex;
	ux_int32 playMarkerOrder;
	ux_int32 playMarkerRow;
	ux_uint8 muteChannels[MAX_CHANNELS];
	ux_uint8 recordChannels[MAX_CHANNELS];
	// The channel whose menu is open, -1 while none is.
	ux_int32 menuChannel;
	// A selection dragged with the pointer is running.
	bool mouseSelecting;

private:
	struct LineSource;
	struct PaintColors;
	struct SelectionBox;

	const UxColor* themeColor;
	const UxColor* cursorLineColor;
	const UxColor* selectionColor;
	UxFont* font;
	UxScrollbar* scrollbars[4];
	UxScrollbar* capturedScrollbar;
	PatternEditor* patternEditor;
	XModule* module;
	TXMPattern* pattern;
	mutable PatternTools cellAccessor;
	ux_int32 firstRow;
	ux_int32 firstChannel;
	ux_int32 gridWidth;
	ux_uint32 gridHeight;
	ux_int32 slotWidth;
	ux_int32 columnOffsets[PatternEditorTools::INNER_LAST + 2];
	ux_int32 columnWidths[PatternEditorTools::INNER_LAST + 1];
	EditModes editMode;
	ux_uint32 selectionModifier;
	UxContextMenu* channelMenu;
	TransposeHandlerResponder* transposeResponder;
	UxDialogBase* transposeWarning;
	std::unique_ptr<KeyBindings> keyBindingsDefault;
	std::unique_ptr<KeyBindings> keyBindingsFastTracker2;
	std::unique_ptr<KeyBindings> scanCodeBindingsFastTracker2;
	const KeyBindings* keyDownBindings;
	const KeyBindings* scanCodeBindings;
	bool selectionKeyArmed;
	bool keepCursorVisibleAfterKey;
	bool repaintAfterKey;
	PatternEditor::Position lastCopyPosition;
	// Which button holds the captured scrollbar.
	bool leftCapture;
	bool rightCapture;
	PatternEditor::Position pressPosition;
	bool pressPending;
	// The left button dragged while selecting, or a heading click was
	// handled: the release leaves the cursor.
	bool pointerMoved;
	ux_int32 leftRepeatCount;
	ux_int32 lastClosedMenuChannel;
	// The heading that got the right press, and what the left button did
	// on it since: 1 nothing, 2 soloed, 3 solo undone or Alt held.
	ux_int32 headingChannel;
	ux_int32 headingGesture;

	ux_int32 fontWidth() const;
	ux_int32 fontHeight() const;
	ux_int32 rows() const;
	ux_int32 channelCount() const;
	ux_int32 visibleRows() const;
	ux_int32 visibleChannels() const;
	void adjustExtents();
	void createScrollbars();
	void deleteScrollbars();
	// The grid and the scrollbars follow a new size or place.
	void placeAnew();
	void buildChannelMenu(UxFont* menuFont);
	void adjustScrollBarSizes();
	void setScrollbarPositions(ux_int32 row, ux_int32 channel);
	void setBothBars(ScrollbarIDs first, ScrollbarIDs second, ux_int32 position);
	// One row or channel further in the given direction: in scroll mode 2
	// the cursor moves a row, otherwise the rows or channels in view.
	void scrollOneRow(bool down);
	void scrollOneChannel(bool right);
	void scrollVertically(EEventDescriptor id, ux_int32 fraction);
	void scrollHorizontally(EEventDescriptor id, ux_int32 fraction);
	ux_int32 notifyOwner(ControlNotifications code);
	void sendMuteFlags();
	bool clampsVerticalMoves() const;
	void afterVerticalMove();
	qb_sint32 transpose(TransposeHandlerResponder::Operation operation,
	                    const PatternEditorTools::TransposeParameters& parameters);

	void initKeyBindings();
	bool executeBinding(const KeyBindings* table, ux_uint16 key);
	void keyDown(ux_uint16 key, ux_uint16 scanCode, ux_uint16 character);
	void keyUp(ux_uint16 key);
	void handleKeyDown(ux_uint16 key, ux_uint16 scanCode, ux_uint16 character);
	void handleDeleteKey(ux_uint16 key, ux_int32& value);
	static ux_int32 asciiToHex(ux_uint16 character);
	void enterNote(ux_uint16 key, ux_uint16 scanCode);
	void enterInstrument(ux_uint16 key, ux_uint16 character);
	void enterVolume(ux_uint16 key, ux_uint16 character);
	void enterEffect(ux_uint16 key, ux_uint16 character);
	void enterOperand(ux_uint16 key, ux_uint16 character);
	typedef bool (PatternEditor::*DigitWriter)(PatternEditor::NibbleTypes, qb_sint32, bool,
	                                           PatternEditor::PatternAdvanceInterface*);
	// A typed hex digit into the cursor's high or low digit, or the cleared
	// value into both.
	void writeDigit(DigitWriter write, bool high, ux_int32 value, ux_int32 cleared);
	bool selectionModifierHeld() const;
	void movePage(ux_int32 delta);
	void jumpToRow(ux_int32 row);
	void repaintOnly();
	template<class Change>
	void lazily(Change change);
	template<class Action>
	void keepingCursorAndSelection(Action action);
	// Cut or copy of the selection, the cursor's track or the pattern; the
	// last copy position remembers the cursor.
	void takeSelected(PatternEditor::ClipBoardTypes type, bool cut);
	void takeTrack(bool cut);
	void takePattern(bool cut);
	void pasteSelection(bool transparent);
	void pasteTrack(bool transparent);
	void pastePattern(bool transparent);
	bool canSwapWithMenuChannel() const;
	void toggleMute(ux_int32 channel);
	void soloChannel(ux_int32 channel);

	UxPoint toGrid(const UxPoint& point) const;
	ux_int32 innerColumnAt(ux_int32 gx) const;
	UxScrollbar* scrollbarAt(const UxPoint& point) const;
	bool pressScrollbar(UxEvent* event, bool& capture, bool otherCapture);
	void releaseScrollbar(UxEvent* event);
	bool setPressRow(ux_int32 gy);
	void leftButtonDown(UxEvent* event);
	void leftButtonUp(UxEvent* event);
	void leftButtonRepeat(UxEvent* event);
	void rightButtonDown(UxEvent* event);
	void rightButtonUp(UxEvent* event);
	void headingPress(ux_int32 channel);
	void gridPress(const UxPoint& gridPoint);
	void dragStep(const UxPoint& point);
	void menuDismissed(const UxEvent* event);

	void eventKeyDownBinding_LEFT();
	void eventKeyDownBinding_RIGHT();
	void eventKeyDownBinding_UP();
	void eventKeyDownBinding_DOWN();
	void eventKeyDownBinding_PRIOR();
	void eventKeyDownBinding_NEXT();
	void eventKeyDownBinding_HOME();
	void eventKeyDownBinding_END();
	void eventKeyDownBinding_FIRSTQUARTER();
	void eventKeyDownBinding_SECONDQUARTER();
	void eventKeyDownBinding_THIRDQUARTER();
	void eventKeyDownBinding_NextChannel();
	void eventKeyDownBinding_PreviousChannel();
	// Alt with Q W E R T Z U I A S D F G H J K: channel n mod working count.
	template<ux_int32 N>
	void eventKeyDownBinding_SC_Channel();
	void eventKeyDownBinding_InsertNote();
	void eventKeyDownBinding_InsertLine();
	void eventKeyDownBinding_DeleteNoteSlot();
	void eventKeyDownBinding_DeleteLine();
	void eventKeyDownBinding_DeleteNote();
	void eventKeyDownBinding_DeleteNoteVolumeAndEffect();
	void eventKeyDownBinding_DeleteVolumeAndEffect();
	void eventKeyDownBinding_DeleteEffect();
	template<ux_int32 N>
	void eventKeyDownBinding_WriteMacro();
	template<ux_int32 N>
	void eventKeyDownBinding_ReadMacro();
	void eventKeyCharBinding_Cut();
	void eventKeyCharBinding_Copy();
	void eventKeyCharBinding_Paste();
	void eventKeyCharBinding_TransparentPaste();
	void eventKeyDownBinding_CutTrack();
	void eventKeyDownBinding_CopyTrack();
	void eventKeyDownBinding_PasteTrack();
	void eventKeyDownBinding_TransparentPasteTrack();
	void eventKeyDownBinding_CutPattern();
	void eventKeyDownBinding_CopyPattern();
	void eventKeyDownBinding_PastePattern();
	void eventKeyDownBinding_TransparentPastePattern();
	void eventKeyCharBinding_SelectAll();
	void eventKeyCharBinding_Undo();
	void eventKeyCharBinding_Redo();
	void eventKeyCharBinding_Interpolate();
	void eventKeyCharBinding_MuteChannel();
	void eventKeyCharBinding_InvertMuting();
	void eventKeyDownBinding_SC_IncreaseRowInsertAdd();
	void eventKeyDownBinding_SC_DecreaseRowInsertAdd();

	void paintRow(UxGraphicsAbstract* graphics, const PaintColors& colors, const SelectionBox& box,
	              const LineSource& line, ux_int32 r, ux_int32 top) const;
	void paintRowNumber(UxGraphicsAbstract* graphics, const LineSource& line, ux_int32 r, ux_int32 top) const;
	void paintSelection(UxGraphicsAbstract* graphics, const PaintColors& colors, const SelectionBox& box,
	                    ux_int32 c, ux_int32 r, ux_int32 slotX, ux_int32 top, bool playRow) const;
	void paintCursorCell(UxGraphicsAbstract* graphics, ux_int32 slotX, ux_int32 top) const;
	void paintCell(UxGraphicsAbstract* graphics, const LineSource& line, ux_int32 c, ux_int32 slotX,
	               ux_int32 top) const;
	void paintHeadings(UxGraphicsAbstract* graphics) const;
	void paintSeparators(UxGraphicsAbstract* graphics) const;
	LineSource lineSource(ux_int32 r) const;
	bool neighboursShown() const;
	bool onPlayMarker(const LineSource& line, ux_int32 r) const;
	UxColor cellColor(const UxColor& base, bool muted, bool neighbour) const;
	ux_int32 slotLeft(ux_int32 c) const;
};

template<class Change>
void PatternEditorControl::lazily(Change change)
{
	patternEditor->lazyUpdateNotifications = true;
	change();
	patternEditor->lazyUpdateNotifications = false;
}

#endif

// Edits the one pattern of a document that is attached to it: the cursor
// and selection, writes as the user types them, cell and row inserts and
// deletes, resizing, pattern and track files, macros, block clipboards and
// an undo history per pattern. Every recorded change is one undo step.
#ifndef TRACKER_EDITING_PATTERNEDITOR_H
#define TRACKER_EDITING_PATTERNEDITOR_H

#include "editing/EditorBase.h"
#include "editing/PatternEditorTools.h"
#include "editing/PatternUndoStackEntry.h"
#include "editing/UndoHistory.h"
#include "editing/UxUndoStack.h"

#include "quibbplay/core/BasicTypes.h"
#include "quibbplay/model/TXMPattern.h"

#include "base/UxString.h"

#include <memory>

class PatternTools;

class PatternEditor : public EditorBase
{
public:
	typedef PatternEditorTools::Position Position;

	enum NibbleTypes
	{
		NibbleTypeLow = 0,
		NibbleTypeHigh = 1,
		NibbleTypeBoth = 2
	};

	// The kind of a recorded change; consecutive resizes merge into one step.
	enum LastChanges
	{
		LastChangeNone = 0,
		LastChangeSlotChange = 1,
		LastChangeInsertNote = 2,
		LastChangeInsertLine = 3,
		LastChangeDeleteNote = 4,
		LastChangeDeleteLine = 5,
		LastChangeDeleteNoteVolumeAndEffect = 6,
		LastChangeDeleteVolumeAndEffect = 7,
		LastChangeDeleteEffect = 8,
		LastChangeWriteMacro = 9,
		LastChangeCut = 10,
		LastChangePaste = 11,
		LastChangeDeleteSelection = 12,
		LastChangeExpandPattern = 13,
		LastChangeShrinkPattern = 14,
		LastChangeResizePattern = 15,
		LastChangeLoadXP = 16,
		LastChangeLoadXT = 17,
		LastChangeInsRemapTrack = 18,
		LastChangeInsRemapPattern = 19,
		LastChangeInsRemapSelection = 20,
		LastChangeNoteTransposeTrack = 21,
		LastChangeNoteTransposePattern = 22,
		LastChangeNoteTransposeSelection = 23,
		LastChangeInterpolate = 24,
		LastChangeSplitTrack = 25,
		LastChangeSwapChannels = 26,
		LastChangeScaleVolume = 27,
		LastChangeZeroOperandsTrack = 28,
		LastChangeZeroOperandsPattern = 29,
		LastChangeZeroOperandsSelection = 30,
		LastChangeFillOperandsTrack = 31,
		LastChangeFillOperandsPattern = 32,
		LastChangeFillOperandsSelection = 33,
		LastChangeRelocateCommandsTrack = 34,
		LastChangeRelocateCommandsPattern = 35,
		LastChangeRelocateCommandsSelection = 36
	};

	enum ClipBoardTypes
	{
		ClipBoardTypeSelection = 0,
		ClipBoardTypeTrack = 1,
		ClipBoardTypePattern = 2,
		ClipBoardTypeCount = 3
	};

	// Implemented by the caller to move its cursor after a write.
	class PatternAdvanceInterface
	{
	public:
		virtual void advance() = 0;

	protected:
		~PatternAdvanceInterface() = default;
	};

	struct Selection
	{
		bool copyValid = false;
		Position start = {-1, -1, PatternEditorTools::INNER_NOTE};
		Position end = {-1, -1, PatternEditorTools::INNER_LAST};
		Position keptStart = {-1, -1, PatternEditorTools::INNER_NOTE};
		Position keptEnd = {-1, -1, PatternEditorTools::INNER_LAST};

		void backup();
		void restore();
		// Both corners unset, their inner columns spanning the whole cell.
		void unset();
	};

	// A block of copied cells; three of them (one per ClipBoardTypes) serve
	// the whole program.
	class ClipBoard
	{
	public:
		ClipBoard();

		ClipBoard(const ClipBoard&) = delete;
		ClipBoard& operator=(const ClipBoard&) = delete;

		// Null for a type outside ClipBoardTypes.
		static ClipBoard* getInstance(ClipBoardTypes type);

		// Copies the block (clearing it in the pattern when cut); nothing
		// for an invalid selection. A failed allocation leaves the clipboard
		// empty and the pattern untouched.
		bool makeCopy(TXMPattern& pattern, const Position& start, const Position& end, bool cut = false);
		// Writes the cells with their top left corner at (channel, row);
		// cells falling outside the pattern are dropped.
		void paste(TXMPattern& pattern, qb_sint32 channel, qb_sint32 row, bool transparent = false) const;

		bool isEmpty() const { return !buffer; }
		qb_sint32 getHeight() const { return height; }
		qb_sint32 getWidth() const { return width; }

	private:
		std::unique_ptr<qb_ubyte[]> buffer;
		Position start;
		Position end;
		qb_sint32 width;
		qb_sint32 height;
	};

	static constexpr qb_sint32 UNDO_CAPACITY = 32;
	static constexpr qb_sint32 UNDO_HISTORY_SIZE = 8;
	static constexpr qb_sint32 MACRO_COUNT = 20;
	static constexpr qb_sint32 VOLUME_MACRO_COUNT = 10;
	static constexpr qb_sint32 MAX_EXPANDABLE_ROWS = 128;

	PatternEditor();
	~PatternEditor() override;

	// Cursor, selection and view settings; the pattern view moves them.
	Position cursor;
	Selection selection;
	qb_sint32 visibleChannels;
	bool autoResize;
	qb_sint32 currentInstrument;
	bool instrumentEnabled;
	bool instrumentBackTrace;
	qb_sint32 currentOctave;

	TXMPattern* getPattern() const { return pattern; }
	qb_sint32 getNumChannels() const;
	qb_sint32 getNumRows() const;
	bool hasValidSelection() const;
	qb_sint32 getCurrentActiveInstrument() const;
	void getMacroOperands(qb_sint32 index, qb_sint32& effect, qb_sint32& operand) const;
	void setMacroOperands(qb_sint32 index, qb_sint32 effect, qb_sint32 operand);
	bool hasUndoStep() const;
	bool hasRedoStep() const;
	// The kind of the latest step that was recorded or found unchanged;
	// LastChangeNone after undo, redo, attaching and reset.
	LastChanges getLastChange() const { return lastChange; }
	// Set by each recorded step; the pattern view reads them on a change.
	bool getRowsChanged() const { return rowsChanged; }
	bool getCursorChanged() const { return cursorChanged; }
	// The view state of the current snapshot, filled by the view on
	// NotificationFetchUIState and read back on NotificationUpdateUIState.
	UndoStackEntry::UserData& getUserData() { return userData; }

	void selectChannel(qb_sint32 channel);
	void selectAll();

	// Writes at the cursor; false when refused (the cell then unchanged).
	bool writeNote(qb_sint32 note, bool withUndo = true, PatternAdvanceInterface* advance = nullptr);
	bool writeInstrument(NibbleTypes nibbleType, qb_sint32 value, bool withUndo = true,
		PatternAdvanceInterface* advance = nullptr);
	bool writeFT2Volume(NibbleTypes nibbleType, qb_sint32 value, bool withUndo = true,
		PatternAdvanceInterface* advance = nullptr);
	bool writeEffectNumber(qb_sint32 value, bool withUndo = true, PatternAdvanceInterface* advance = nullptr);
	bool writeEffectOperand(NibbleTypes nibbleType, qb_sint32 value, bool withUndo = true,
		PatternAdvanceInterface* advance = nullptr);
	bool writeEffect(qb_sint32 pairIndex, qb_sint32 effect, qb_sint32 operand, bool withUndo = true,
		PatternAdvanceInterface* advance = nullptr);
	void storeMacroFromCursor(qb_sint32 index);
	bool writeMacroToCursor(qb_sint32 index, PatternAdvanceInterface* advance = nullptr);
	bool deleteCursorSlotData(PatternAdvanceInterface* advance = nullptr);
	bool deleteCursorSlotDataEntire(PatternAdvanceInterface* advance = nullptr);
	bool deleteCursorSlotDataVolumeAndEffect(PatternAdvanceInterface* advance = nullptr);
	bool deleteCursorSlotDataEffect(PatternAdvanceInterface* advance = nullptr);

	// Writes without undo, notification or advance (live recording).
	// Channel or row -1 stand for the cursor's; order position -1 for the
	// attached pattern, else the pattern at that place of the order list.
	bool writeDirectNote(qb_sint32 note, qb_sint32 channel = -1, qb_sint32 row = -1, qb_sint32 orderPosition = -1);
	bool writeDirectEffect(qb_sint32 pairIndex, qb_sint32 effect, qb_sint32 operand, qb_sint32 channel = -1,
		qb_sint32 row = -1, qb_sint32 orderPosition = -1);

	bool insertNote(qb_sint32 channel, qb_sint32 row);
	bool deleteNote(qb_sint32 channel, qb_sint32 row);
	bool insertLine(qb_sint32 row);
	bool deleteLine(qb_sint32 row);
	// Every cell empty; no undo step, no notification.
	void clearPattern();

	bool resizePattern(qb_sint32 rows, bool withUndo = true);
	bool expandPattern();
	bool shrinkPattern();

	bool loadExtendedPattern(const UxString& fileName);
	bool loadExtendedTrack(const UxString& fileName);
	bool saveExtendedPattern(const UxString& fileName) const;
	bool saveExtendedTrack(const UxString& fileName) const;

	bool copy(ClipBoardTypes type);
	bool copy(ClipBoard& clipBoard);
	bool cut(ClipBoardTypes type);
	bool cut(ClipBoard& clipBoard);
	bool paste(ClipBoardTypes type, bool transparent = false, qb_sint32 channel = -1);
	bool paste(const ClipBoard& clipBoard, bool transparent = false, qb_sint32 channel = -1);
	bool clearSelection();
	// Clears a block without undo bracketing of its own.
	void clearRange(const Position& start, const Position& end);

	// The pattern tools over the cursor's channel (track), the whole
	// pattern or the selection, one undo step each; each returns the
	// tool's count, 0 without a pattern. With evaluate nothing changes, so
	// the step records nothing.
	qb_sint32 insRemapTrack(qb_sint32 from, qb_sint32 to);
	qb_sint32 insRemapPattern(qb_sint32 from, qb_sint32 to);
	qb_sint32 insRemapSelection(qb_sint32 from, qb_sint32 to);
	qb_sint32 noteTransposeTrackCore(const PatternEditorTools::TransposeParameters& parameters, bool evaluate);
	qb_sint32 noteTransposePatternCore(const PatternEditorTools::TransposeParameters& parameters, bool evaluate);
	qb_sint32 noteTransposeSelectionCore(const PatternEditorTools::TransposeParameters& parameters, bool evaluate);
	qb_sint32 interpolateValuesInSelection();
	// The cursor's channel over all rows, or a selection inside one
	// channel (-1 for one over several).
	qb_sint32 splitTrack(qb_sint32 extraChannels, bool useSelection, bool insertNoteOffs);
	// 0 for equal channels.
	qb_sint32 swapChannels(qb_sint32 channelA, qb_sint32 channelB);
	qb_sint32 scaleVolumeTrack(float startScale, float endScale);
	qb_sint32 scaleVolumePattern(float startScale, float endScale);
	qb_sint32 scaleVolumeSelection(float startScale, float endScale);
	qb_sint32 zeroOperandsTrack(const PatternEditorTools::OperandOptimizeParameters& parameters, bool evaluate);
	qb_sint32 zeroOperandsPattern(const PatternEditorTools::OperandOptimizeParameters& parameters, bool evaluate);
	qb_sint32 zeroOperandsSelection(const PatternEditorTools::OperandOptimizeParameters& parameters, bool evaluate);
	qb_sint32 fillOperandsTrack(const PatternEditorTools::OperandOptimizeParameters& parameters, bool evaluate);
	qb_sint32 fillOperandsPattern(const PatternEditorTools::OperandOptimizeParameters& parameters, bool evaluate);
	qb_sint32 fillOperandsSelection(const PatternEditorTools::OperandOptimizeParameters& parameters, bool evaluate);
	qb_sint32 relocateCommandsTrack(const PatternEditorTools::RelocateParameters& parameters, bool evaluate);
	qb_sint32 relocateCommandsPattern(const PatternEditorTools::RelocateParameters& parameters, bool evaluate);
	qb_sint32 relocateCommandsSelection(const PatternEditorTools::RelocateParameters& parameters, bool evaluate);

	void attachPattern(TXMPattern* pattern, XModule* module);
	void reset();
	// Forgets every undo step, the attached pattern's and those parked
	// with other patterns: a change made without the editor left their
	// snapshots behind the cells.
	void clearUndoHistory();
	bool undo();
	bool redo();

private:
	enum class StepOutcome
	{
		Changed,
		Unchanged,
		Failed
	};

	TXMPattern* pattern;
	UndoStackEntry::UserData userData;
	std::unique_ptr<PatternUndoStackEntry> before;
	std::unique_ptr<UxUndoStack<PatternUndoStackEntry>> undoStack;
	std::unique_ptr<UndoHistory<TXMPattern, PatternUndoStackEntry>> history;
	LastChanges lastChange;
	bool rowsChanged;
	bool cursorChanged;
	qb_ubyte macros[MACRO_COUNT][2];
	// The cell buffer an operation of this step replaced, kept until the
	// step is recorded so that a failed step can put it back.
	TXMPattern retired;

	bool hasCells() const { return PatternEditorTools::hasCells(pattern); }
	bool ownsUndoStack() const;
	std::unique_ptr<UxUndoStack<PatternUndoStackEntry>> newUndoStack() const;

	bool prepareUndo();
	StepOutcome finishUndo(LastChanges kind, bool merge = false);
	std::unique_ptr<PatternUndoStackEntry> takeSnapshot();
	void rollBack();
	bool revoke(const PatternUndoStackEntry& entry);
	// Restores the snapshot undo (back) or redo reaches and moves there;
	// false, nothing moved, when memory runs out.
	bool restoreStep(bool back);

	// Runs change as one step of the given kind (or unrecorded without
	// undo): prepare, change, advance, finish. False when change refuses,
	// or when the step cannot be recorded (the pattern is then restored).
	template<class Change>
	bool runStep(LastChanges kind, bool withUndo, PatternAdvanceInterface* advance, Change change);

	// Runs tool(tools) as one undo step of the given kind; its count, 0
	// without cells or when the step cannot be recorded.
	template<class Tool>
	qb_sint32 runTool(LastChanges kind, Tool tool);
	qb_sint32 scaleVolume(const Position& start, const Position& end, float startScale, float endScale);

	// Replaces the cell buffer by one of newRows rows, row r taken from
	// sourceRow(r) (or empty for -1), inside the player critical section;
	// the old buffer is retired. False, pattern untouched, when memory runs
	// out.
	template<class SourceRow>
	bool rebuildRows(qb_sint32 newRows, SourceRow sourceRow);
	bool resizeRows(qb_sint32 newRows);
	void adoptCells(TXMPattern& cells);
	void releaseRetired();

	// The accessor on the cursor's cell (invalid when the cursor is outside).
	PatternTools cursorTools() const;
	// The effect pair under the cursor's inner column; -1 on note or instrument.
	qb_sint32 cursorPair() const;
	bool writeNoteAt(TXMPattern* target, qb_sint32 channel, qb_sint32 row, qb_sint32 note);
	bool deleteCursorParts(LastChanges kind, qb_sint32 from, qb_sint32 to, PatternAdvanceInterface* advance);
	bool moveCells(LastChanges kind, qb_sint32 firstChannel, qb_sint32 lastChannel, qb_sint32 row, bool insert);
	TXMPattern* directTarget(qb_sint32 orderPosition) const;
	Position directPosition(qb_sint32 channel, qb_sint32 row) const;
};

#endif

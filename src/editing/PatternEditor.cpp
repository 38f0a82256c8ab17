#include "editing/PatternEditor.h"

#include "editing/PatternTools.h"

#include "quibbplay/model/ModuleEffectCodes.h"
#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace
{
	// The player does not read the song while one lives. Only the
	// operations callers enter open one; what they call inside never does,
	// since the document's section does not count nesting.
	class CriticalSection
	{
	public:
		explicit CriticalSection(EditorBase& editor) : editor(editor) { editor.enterCriticalSection(); }
		~CriticalSection() { editor.leaveCriticalSection(); }

		CriticalSection(const CriticalSection&) = delete;
		CriticalSection& operator=(const CriticalSection&) = delete;

	private:
		EditorBase& editor;
	};

	const qb_sint32 CLEAR_VALUE = 255;
	const qb_sint32 VOLUME_PAIR = 0;
	const qb_sint32 EFFECT_PAIR = 1;
	const qb_sint32 MAX_ROWS = 256;

	// FT2 volume-column digits as the user types them: the byte minus 0x10,
	// 0x00..0x40 volumes and 0x50..0xEF the kinds 6 to F.
	const qb_sint32 VOLUME_BYTE_OFFSET = 0x10;
	const qb_sint32 TYPED_VOLUME_MAX = 0x40;
	const qb_sint32 TYPED_VOLUME_GAP_END = 0x4F;
	const qb_sint32 TYPED_VOLUME_LAST = 0xEF;

	// Kinds whose operand 0 would do nothing: slide down and up, fine down
	// and up, vibrato speed, panning slide left and right (typed high
	// digits 5, 6, 7, 8, 9, C, D).
	bool needsNonzeroOperand(qb_sint32 typed)
	{
		switch (typed >> 4)
		{
			case 0x5: case 0x6: case 0x7: case 0x8: case 0x9: case 0xC: case 0xD:
				return true;
			default:
				return false;
		}
	}

	bool isDigit(qb_sint32 value)
	{
		return value >= 0 && value <= 0xF;
	}

	// The typed digit in place of one nibble; false for another nibble type.
	bool replaceNibble(qb_sint32& byte, PatternEditor::NibbleTypes nibbleType, qb_sint32 digit)
	{
		if (!isDigit(digit))
			return false;
		if (nibbleType == PatternEditor::NibbleTypeHigh)
			byte = (byte & 0x0F) | (digit << 4);
		else if (nibbleType == PatternEditor::NibbleTypeLow)
			byte = (byte & 0xF0) | digit;
		else
			return false;
		return true;
	}

	// What FT2's X0y converts to; no command.
	const qb_sint32 EXTRA_FINE_NONE = EffectExtraFinePortamentoUp - 1;

	// X0y and X3y..XFy are no XM commands: they become X1y and X2y.
	void correctExtraFine(qb_sint32& effect, qb_sint32& operand)
	{
		if (effect == EXTRA_FINE_NONE)
			effect = EffectExtraFinePortamentoUp;
		else if (effect > EffectExtraFinePortamentoDown)
			effect = EffectExtraFinePortamentoDown;
		else
			return;
		operand &= 0xF;
	}

	bool isByte(qb_sint32 value)
	{
		return value >= 0 && value <= 0xFF;
	}
}

void PatternEditor::Selection::backup()
{
	keptStart = start;
	keptEnd = end;
	copyValid = true;
}

void PatternEditor::Selection::restore()
{
	start = keptStart;
	end = keptEnd;
	copyValid = false;
}

void PatternEditor::Selection::unset()
{
	start = {-1, -1, PatternEditorTools::INNER_NOTE};
	end = {-1, -1, PatternEditorTools::INNER_LAST};
}

PatternEditor::PatternEditor() :
	visibleChannels(-1),
	autoResize(false),
	currentInstrument(1),
	instrumentEnabled(true),
	instrumentBackTrace(false),
	currentOctave(5),
	pattern(nullptr),
	history(new UndoHistory<TXMPattern, PatternUndoStackEntry>(UNDO_HISTORY_SIZE)),
	lastChange(LastChangeNone),
	rowsChanged(false),
	cursorChanged(false),
	macros(),
	retired()
{
}

PatternEditor::~PatternEditor()
{
	releaseRetired();
}

qb_sint32 PatternEditor::getNumChannels() const
{
	if (!pattern)
		return 0;
	return visibleChannels >= 0 ? visibleChannels : pattern->channels;
}

qb_sint32 PatternEditor::getNumRows() const
{
	return pattern ? pattern->rows : 0;
}

bool PatternEditor::hasValidSelection() const
{
	return PatternEditorTools::hasValidSelection(pattern, selection.start, selection.end, getNumChannels());
}

qb_sint32 PatternEditor::getCurrentActiveInstrument() const
{
	if (!hasCells())
		return -1;
	if (!instrumentEnabled)
		return 0;
	if (!instrumentBackTrace || cursor.row < 0)
		return currentInstrument;
	PatternTools tools;
	for (qb_sint32 row = std::min<qb_sint32>(cursor.row, pattern->rows - 1); row >= 0; row--)
	{
		tools.setPosition(pattern, (unsigned)cursor.channel, (unsigned)row);
		if (tools.getInstrument())
			return tools.getInstrument();
	}
	return currentInstrument;
}

void PatternEditor::getMacroOperands(qb_sint32 index, qb_sint32& effect, qb_sint32& operand) const
{
	if (index < 0 || index >= MACRO_COUNT)
		return;
	effect = macros[index][0];
	operand = macros[index][1];
}

void PatternEditor::setMacroOperands(qb_sint32 index, qb_sint32 effect, qb_sint32 operand)
{
	if (index < 0 || index >= MACRO_COUNT)
		return;
	macros[index][0] = (qb_ubyte)effect;
	macros[index][1] = (qb_ubyte)operand;
}

bool PatternEditor::ownsUndoStack() const
{
	return undoStack && undoStack->getOwner() == pattern;
}

bool PatternEditor::hasUndoStep() const
{
	return hasCells() && ownsUndoStack() && undoStack->canStepBack();
}

bool PatternEditor::hasRedoStep() const
{
	return hasCells() && ownsUndoStack() && undoStack->canStepForward();
}

void PatternEditor::selectChannel(qb_sint32 channel)
{
	if (!pattern)
		return;
	selection.start = {channel, 0, PatternEditorTools::INNER_NOTE};
	selection.end = {channel, pattern->rows - 1, PatternEditorTools::INNER_LAST};
}

void PatternEditor::selectAll()
{
	if (!pattern)
		return;
	selection.start = {0, 0, PatternEditorTools::INNER_NOTE};
	selection.end = {getNumChannels() - 1, pattern->rows - 1, PatternEditorTools::INNER_LAST};
}

// ---- Undo protocol ----

std::unique_ptr<UxUndoStack<PatternUndoStackEntry>> PatternEditor::newUndoStack() const
{
	return std::unique_ptr<UxUndoStack<PatternUndoStackEntry>>(
		new UxUndoStack<PatternUndoStackEntry>(UNDO_CAPACITY, pattern));
}

std::unique_ptr<PatternUndoStackEntry> PatternEditor::takeSnapshot()
{
	// (32, 0) is an empty effect written another way; both snapshots of a
	// step see it as 0, 0.
	PatternEditorTools(pattern).normalize();
	userData.clear();
	notifyListener(NotificationFetchUIState);
	return PatternUndoStackEntry::take(*pattern, cursor, userData);
}

bool PatternEditor::prepareUndo()
{
	std::unique_ptr<PatternUndoStackEntry> snapshot = takeSnapshot();
	if (!snapshot)
		return false;
	before = std::move(snapshot);
	return true;
}

PatternEditor::StepOutcome PatternEditor::finishUndo(LastChanges kind, bool merge)
{
	std::unique_ptr<PatternUndoStackEntry> after = takeSnapshot();
	if (!after)
	{
		rollBack();
		return StepOutcome::Failed;
	}
	releaseRetired();
	const LastChanges previous = lastChange;
	lastChange = kind;
	if (*after == *before)
		return StepOutcome::Unchanged;
	rowsChanged = after->getRows() != before->getRows();
	cursorChanged = after->getCursor() != before->getCursor();
	notifyListener(NotificationChanges);
	if (ownsUndoStack())
	{
		if (!merge || kind != previous || !undoStack->canStepBack())
			undoStack->push(std::move(before));
		undoStack->push(std::move(after));
		undoStack->stepBack();
	}
	return StepOutcome::Changed;
}

void PatternEditor::rollBack()
{
	if (retired.data)
	{
		pattern->freeData();
		pattern->data = retired.data;
		pattern->rows = retired.rows;
		pattern->channels = retired.channels;
		pattern->effectColumns = retired.effectColumns;
		retired.data = nullptr;
	}
	else
		before->restoreCells(*pattern);
	cursor = before->getCursor();
}

bool PatternEditor::revoke(const PatternUndoStackEntry& entry)
{
	// Everything that can fail comes first: the pattern stays as it is.
	TXMPattern cells = TXMPattern();
	if (!entry.hasSameShape(*pattern))
	{
		entry.applyShape(cells);
		if (!cells.allocate(cells.rows, cells.channels, cells.effectColumns))
			return false;
	}
	UndoStackEntry::UserData restoredUserData;
	if (!restoredUserData.assign(entry.getUserData()))
	{
		cells.freeData();
		return false;
	}
	if (cells.data)
	{
		adoptCells(cells);
		releaseRetired();
	}
	cursor = entry.getCursor();
	entry.restoreCells(*pattern);
	userData = std::move(restoredUserData);
	notifyListener(NotificationUpdateUIState);
	notifyListener(NotificationChanges);
	return true;
}

bool PatternEditor::undo()
{
	return hasUndoStep() && restoreStep(true);
}

bool PatternEditor::redo()
{
	return hasRedoStep() && restoreStep(false);
}

bool PatternEditor::restoreStep(bool back)
{
	CriticalSection section(*this);
	if (!revoke(back ? *undoStack->peekBack() : *undoStack->peekForward()))
		return false;
	if (back)
		undoStack->stepBack();
	else
		undoStack->stepForward();
	lastChange = LastChangeNone;
	return true;
}

void PatternEditor::attachPattern(TXMPattern* newPattern, XModule* newModule)
{
	if (newPattern == pattern && newModule == module)
		return;
	if (newPattern != pattern)
	{
		// An empty stack is dropped rather than parked.
		if (undoStack && undoStack->isEmpty())
			undoStack.reset();
		undoStack = history->getUndoStack(newPattern, std::move(undoStack));
		pattern = newPattern;
		if (!undoStack && pattern)
			undoStack = newUndoStack();
	}
	module = newModule;
	lastChange = LastChangeNone;
	notifyListener(NotificationReload);
}

void PatternEditor::reset()
{
	selection.unset();
	clearUndoHistory();
}

void PatternEditor::clearUndoHistory()
{
	history.reset(new UndoHistory<TXMPattern, PatternUndoStackEntry>(UNDO_HISTORY_SIZE));
	undoStack = newUndoStack();
	lastChange = LastChangeNone;
}

template<class Change>
bool PatternEditor::runStep(LastChanges kind, bool withUndo, PatternAdvanceInterface* advance, Change change)
{
	if (!hasCells() || (withUndo && !prepareUndo()))
		return false;
	if (!change())
		return false;
	if (advance)
		advance->advance();
	if (!withUndo)
	{
		releaseRetired();
		return true;
	}
	return finishUndo(kind) != StepOutcome::Failed;
}

// ---- Cell buffers ----

template<class SourceRow>
bool PatternEditor::rebuildRows(qb_sint32 newRows, SourceRow sourceRow)
{
	TXMPattern cells = TXMPattern();
	if (!cells.allocate((qb_uword)newRows, pattern->channels, pattern->effectColumns))
		return false;
	for (qb_sint32 row = 0; row < newRows; row++)
	{
		const qb_sint32 source = sourceRow(row);
		if (source >= 0)
			std::memcpy(cells.cell((qb_uint32)row, 0), pattern->cell((qb_uint32)source, 0), pattern->rowSize());
	}
	adoptCells(cells);
	return true;
}

bool PatternEditor::resizeRows(qb_sint32 newRows)
{
	const qb_sint32 oldRows = pattern->rows;
	return rebuildRows(newRows, [oldRows](qb_sint32 row) { return row < oldRows ? row : -1; });
}

void PatternEditor::adoptCells(TXMPattern& cells)
{
	releaseRetired();
	retired.data = pattern->data;
	retired.rows = pattern->rows;
	retired.channels = pattern->channels;
	retired.effectColumns = pattern->effectColumns;
	pattern->data = cells.data;
	pattern->rows = cells.rows;
	pattern->channels = cells.channels;
	pattern->effectColumns = cells.effectColumns;
	cells.data = nullptr;
}

void PatternEditor::releaseRetired()
{
	retired.freeData();
}

// ---- Writes at the cursor ----

bool PatternEditor::writeNoteAt(TXMPattern* target, qb_sint32 channel, qb_sint32 row, qb_sint32 note)
{
	PatternTools tools;
	tools.setPosition(target, (unsigned)channel, (unsigned)row);
	if (!tools.isValid())
		return false;
	if (note == CLEAR_VALUE)
	{
		tools.setNote(0);
		return true;
	}
	if (note < 1 || note > PatternTools::NOTE_OFF)
		return false;
	tools.setNote(note);
	const qb_sint32 instrument = getCurrentActiveInstrument();
	if (note != PatternTools::NOTE_OFF && instrument > 0)
		tools.setInstrument(instrument);
	return true;
}

bool PatternEditor::writeNote(qb_sint32 note, bool withUndo, PatternAdvanceInterface* advance)
{
	return runStep(LastChangeSlotChange, withUndo, advance, [&]
	{
		return writeNoteAt(pattern, cursor.channel, cursor.row, note);
	});
}

bool PatternEditor::writeInstrument(NibbleTypes nibbleType, qb_sint32 value, bool withUndo,
	PatternAdvanceInterface* advance)
{
	return runStep(LastChangeSlotChange, withUndo, advance, [&]
	{
		PatternTools tools = cursorTools();
		qb_sint32 instrument = tools.getInstrument();
		if (nibbleType == NibbleTypeBoth && isByte(value))
			instrument = value;
		else if (!replaceNibble(instrument, nibbleType, value))
			return false;
		if (!tools.isValid())
			return false;
		tools.setInstrument(instrument);
		return true;
	});
}

bool PatternEditor::writeFT2Volume(NibbleTypes nibbleType, qb_sint32 value, bool withUndo,
	PatternAdvanceInterface* advance)
{
	return runStep(LastChangeSlotChange, withUndo, advance, [&]
	{
		PatternTools tools = cursorTools();
		if (!tools.isValid())
			return false;
		if (value == CLEAR_VALUE)
		{
			tools.setEffect(VOLUME_PAIR, 0, 0);
			return true;
		}
		qb_sint32 effect, operand;
		tools.getEffect(VOLUME_PAIR, effect, operand);
		PatternTools::convertEffectsToFT2(effect, operand);
		const qb_sint32 volume = PatternTools::getVolumeFromEffect(effect, operand);
		qb_sint32 typed = volume >= VOLUME_BYTE_OFFSET ? volume - VOLUME_BYTE_OFFSET : 0;
		if (!replaceNibble(typed, nibbleType, value) || typed > TYPED_VOLUME_LAST)
			return false;
		if (typed > TYPED_VOLUME_MAX && typed <= TYPED_VOLUME_GAP_END)
			typed = TYPED_VOLUME_MAX;
		if (needsNonzeroOperand(typed) && (typed & 0xF) == 0)
			typed |= 1;
		PatternTools::convertVolumeToEffect(typed + VOLUME_BYTE_OFFSET, effect, operand);
		tools.setEffect(VOLUME_PAIR, effect, operand);
		return true;
	});
}

bool PatternEditor::writeEffectNumber(qb_sint32 value, bool withUndo, PatternAdvanceInterface* advance)
{
	return runStep(LastChangeSlotChange, withUndo, advance, [&]
	{
		PatternTools tools = cursorTools();
		if (!tools.isValid())
			return false;
		qb_sint32 effect = 0, operand = 0;
		if (value != CLEAR_VALUE)
		{
			tools.getEffect(EFFECT_PAIR, effect, operand);
			PatternTools::convertEffectsToFT2(effect, operand);
			effect = value;
			PatternTools::convertEffectsFromFT2(effect, operand);
			correctExtraFine(effect, operand);
		}
		tools.setEffect(EFFECT_PAIR, effect, operand);
		return true;
	});
}

bool PatternEditor::writeEffectOperand(NibbleTypes nibbleType, qb_sint32 value, bool withUndo,
	PatternAdvanceInterface* advance)
{
	return runStep(LastChangeSlotChange, withUndo, advance, [&]
	{
		PatternTools tools = cursorTools();
		if (!tools.isValid())
			return false;
		qb_sint32 effect = 0, operand = 0;
		if (value != CLEAR_VALUE)
		{
			tools.getEffect(EFFECT_PAIR, effect, operand);
			PatternTools::convertEffectsToFT2(effect, operand);
			if (!replaceNibble(operand, nibbleType, value))
				return false;
			PatternTools::convertEffectsFromFT2(effect, operand);
			correctExtraFine(effect, operand);
		}
		tools.setEffect(EFFECT_PAIR, effect, operand);
		return true;
	});
}

bool PatternEditor::writeEffect(qb_sint32 pairIndex, qb_sint32 effect, qb_sint32 operand, bool withUndo,
	PatternAdvanceInterface* advance)
{
	return runStep(LastChangeSlotChange, withUndo, advance, [&]
	{
		PatternTools tools = cursorTools();
		const bool valid = tools.isValid() && (pairIndex == VOLUME_PAIR || pairIndex == EFFECT_PAIR) &&
			effect != 0 && isByte(effect) && isByte(operand);
		if (valid)
			tools.setEffect(pairIndex, effect, operand);
		return valid;
	});
}

// ---- Macros ----

PatternTools PatternEditor::cursorTools() const
{
	PatternTools tools;
	tools.setPosition(pattern, (unsigned)cursor.channel, (unsigned)cursor.row);
	return tools;
}

qb_sint32 PatternEditor::cursorPair() const
{
	if (cursor.inner == PatternEditorTools::INNER_VOLUME_HIGH || cursor.inner == PatternEditorTools::INNER_VOLUME_LOW)
		return VOLUME_PAIR;
	if (cursor.inner >= PatternEditorTools::INNER_EFFECT && cursor.inner <= PatternEditorTools::INNER_LAST)
		return EFFECT_PAIR;
	return -1;
}

void PatternEditor::storeMacroFromCursor(qb_sint32 index)
{
	if (index < 0 || index >= VOLUME_MACRO_COUNT || !hasCells())
		return;
	PatternTools tools = cursorTools();
	const qb_sint32 pair = cursorPair();
	if (pair < 0)
		return;
	qb_sint32 effect, operand;
	tools.getEffect(pair, effect, operand);
	setMacroOperands(pair * VOLUME_MACRO_COUNT + index, effect, operand);
}

bool PatternEditor::writeMacroToCursor(qb_sint32 index, PatternAdvanceInterface* advance)
{
	if (index < 0 || index >= VOLUME_MACRO_COUNT)
		return false;
	return runStep(LastChangeWriteMacro, true, advance, [&]
	{
		PatternTools tools = cursorTools();
		const qb_sint32 pair = cursorPair();
		if (pair >= 0)
			tools.setEffect(pair, macros[pair * VOLUME_MACRO_COUNT + index][0], macros[pair * VOLUME_MACRO_COUNT + index][1]);
		return true;
	});
}

// ---- Deleting at the cursor ----

bool PatternEditor::deleteCursorParts(LastChanges kind, qb_sint32 from, qb_sint32 to, PatternAdvanceInterface* advance)
{
	return runStep(kind, true, advance, [&]
	{
		PatternTools tools = cursorTools();
		if (!tools.isValid())
			return false;
		PatternEditorTools::slotClear(pattern->cell((qb_uint32)cursor.row, (qb_uint32)cursor.channel), from, to);
		return true;
	});
}

bool PatternEditor::deleteCursorSlotData(PatternAdvanceInterface* advance)
{
	if (cursor.inner < PatternEditorTools::INNER_NOTE || cursor.inner > PatternEditorTools::INNER_LAST)
		return false;
	if (cursor.inner < PatternEditorTools::INNER_VOLUME_HIGH)
		return deleteCursorParts(LastChangeDeleteNote, PatternEditorTools::INNER_NOTE,
			PatternEditorTools::INNER_INSTRUMENT_LOW, advance);
	if (cursor.inner < PatternEditorTools::INNER_EFFECT)
		return deleteCursorParts(LastChangeDeleteNote, PatternEditorTools::INNER_VOLUME_HIGH,
			PatternEditorTools::INNER_VOLUME_LOW, advance);
	return deleteCursorParts(LastChangeDeleteNote, PatternEditorTools::INNER_EFFECT, PatternEditorTools::INNER_LAST,
		advance);
}

bool PatternEditor::deleteCursorSlotDataEntire(PatternAdvanceInterface* advance)
{
	return deleteCursorParts(LastChangeDeleteNoteVolumeAndEffect, PatternEditorTools::INNER_NOTE,
		PatternEditorTools::INNER_LAST, advance);
}

bool PatternEditor::deleteCursorSlotDataVolumeAndEffect(PatternAdvanceInterface* advance)
{
	return deleteCursorParts(LastChangeDeleteVolumeAndEffect, PatternEditorTools::INNER_VOLUME_HIGH,
		PatternEditorTools::INNER_LAST, advance);
}

bool PatternEditor::deleteCursorSlotDataEffect(PatternAdvanceInterface* advance)
{
	return deleteCursorParts(LastChangeDeleteEffect, PatternEditorTools::INNER_EFFECT, PatternEditorTools::INNER_LAST,
		advance);
}

// ---- Writes elsewhere ----

TXMPattern* PatternEditor::directTarget(qb_sint32 orderPosition) const
{
	if (orderPosition == -1)
		return hasCells() ? pattern : nullptr;
	if (!module || orderPosition < 0 || orderPosition >= std::min<qb_sint32>(module->header.orderCount, XModule::MAX_ORDERS))
		return nullptr;
	TXMPattern* target = &module->patterns[module->header.orders[orderPosition]];
	return PatternEditorTools::hasCells(target) ? target : nullptr;
}

PatternEditor::Position PatternEditor::directPosition(qb_sint32 channel, qb_sint32 row) const
{
	return {channel == -1 ? cursor.channel : channel, row == -1 ? cursor.row : row, PatternEditorTools::INNER_NOTE};
}

bool PatternEditor::writeDirectNote(qb_sint32 note, qb_sint32 channel, qb_sint32 row, qb_sint32 orderPosition)
{
	TXMPattern* target = directTarget(orderPosition);
	const Position position = directPosition(channel, row);
	return target && writeNoteAt(target, position.channel, position.row, note);
}

bool PatternEditor::writeDirectEffect(qb_sint32 pairIndex, qb_sint32 effect, qb_sint32 operand, qb_sint32 channel,
	qb_sint32 row, qb_sint32 orderPosition)
{
	TXMPattern* target = directTarget(orderPosition);
	const Position position = directPosition(channel, row);
	PatternTools tools;
	tools.setPosition(target, (unsigned)position.channel, (unsigned)position.row);
	if (!tools.isValid() || effect == 0 || (pairIndex != VOLUME_PAIR && pairIndex != EFFECT_PAIR))
		return false;
	tools.setEffect(pairIndex, effect, operand);
	return true;
}

// ---- Cells and rows ----

bool PatternEditor::moveCells(LastChanges kind, qb_sint32 firstChannel, qb_sint32 lastChannel, qb_sint32 row,
	bool insert)
{
	return runStep(kind, true, nullptr, [&]
	{
		if (firstChannel < 0 || lastChannel >= pattern->channels || row < 0 || row >= pattern->rows)
			return false;
		const qb_uint32 bytes = (qb_uint32)(lastChannel - firstChannel + 1) * PatternEditorTools::SLOT_SIZE;
		const qb_uint32 lastRow = pattern->rows - 1u;
		const auto at = [&](qb_uint32 r) { return pattern->cell(r, (qb_uint32)firstChannel); };
		if (insert)
		{
			for (qb_uint32 r = lastRow; r > (qb_uint32)row; r--)
				PatternEditorTools::copyCells(at(r), at(r - 1), bytes);
			PatternEditorTools::clearCells(at((qb_uint32)row), bytes);
		}
		else
		{
			for (qb_uint32 r = (qb_uint32)row; r < lastRow; r++)
				PatternEditorTools::copyCells(at(r), at(r + 1), bytes);
			PatternEditorTools::clearCells(at(lastRow), bytes);
		}
		return true;
	});
}

bool PatternEditor::insertNote(qb_sint32 channel, qb_sint32 row)
{
	return moveCells(LastChangeInsertNote, channel, channel, row, true);
}

bool PatternEditor::deleteNote(qb_sint32 channel, qb_sint32 row)
{
	return moveCells(LastChangeDeleteNote, channel, channel, row, false);
}

bool PatternEditor::insertLine(qb_sint32 row)
{
	return hasCells() && moveCells(LastChangeInsertLine, 0, pattern->channels - 1, row, true);
}

bool PatternEditor::deleteLine(qb_sint32 row)
{
	return hasCells() && moveCells(LastChangeDeleteLine, 0, pattern->channels - 1, row, false);
}

void PatternEditor::clearPattern()
{
	if (pattern && pattern->data)
		PatternEditorTools::clearCells(pattern->data, pattern->dataSize());
}

// ---- Pattern size ----

bool PatternEditor::resizePattern(qb_sint32 rows, bool withUndo)
{
	if (rows < 1 || rows > MAX_ROWS || !hasCells())
		return false;
	if (rows == pattern->rows)
		return true;
	CriticalSection section(*this);
	if (withUndo)
	{
		if (!prepareUndo() || !resizeRows(rows))
			return false;
		return finishUndo(LastChangeResizePattern, true) != StepOutcome::Failed;
	}
	if (!resizeRows(rows))
		return false;
	releaseRetired();
	rowsChanged = true;
	cursorChanged = false;
	notifyListener(NotificationChanges);
	return true;
}

bool PatternEditor::expandPattern()
{
	if (!hasCells() || pattern->rows > MAX_EXPANDABLE_ROWS)
		return false;
	CriticalSection section(*this);
	return runStep(LastChangeExpandPattern, true, nullptr, [&]
	{
		return rebuildRows(pattern->rows * 2, [](qb_sint32 row) { return row % 2 ? -1 : row / 2; });
	});
}

bool PatternEditor::shrinkPattern()
{
	if (!hasCells() || pattern->rows < 2)
		return false;
	CriticalSection section(*this);
	return runStep(LastChangeShrinkPattern, true, nullptr, [&]
	{
		return rebuildRows(pattern->rows / 2, [](qb_sint32 row) { return row * 2; });
	});
}

// ---- Files ----

bool PatternEditor::loadExtendedPattern(const UxString& fileName)
{
	if (!hasCells())
		return false;
	CriticalSection section(*this);
	if (!prepareUndo())
		return false;
	TXMPattern loaded = TXMPattern();
	const bool result = loaded.loadExtendedPattern(fileName);
	if (result)
		adoptCells(loaded);
	return finishUndo(LastChangeLoadXP) != StepOutcome::Failed && result;
}

bool PatternEditor::loadExtendedTrack(const UxString& fileName)
{
	if (!hasCells())
		return false;
	CriticalSection section(*this);
	if (!prepareUndo())
		return false;
	const bool result = cursor.channel >= 0 && pattern->loadExtendedTrack(fileName, (qb_uint32)cursor.channel);
	return finishUndo(LastChangeLoadXT) != StepOutcome::Failed && result;
}

bool PatternEditor::saveExtendedPattern(const UxString& fileName) const
{
	return hasCells() && pattern->saveExtendedPattern(fileName);
}

bool PatternEditor::saveExtendedTrack(const UxString& fileName) const
{
	return hasCells() && cursor.channel >= 0 && pattern->saveExtendedTrack(fileName, (qb_uint32)cursor.channel);
}

// ---- Clipboard ----

bool PatternEditor::copy(ClipBoardTypes type)
{
	ClipBoard* clipBoard = ClipBoard::getInstance(type);
	return clipBoard && copy(*clipBoard);
}

bool PatternEditor::copy(ClipBoard& clipBoard)
{
	return hasCells() && clipBoard.makeCopy(*pattern, selection.start, selection.end);
}

bool PatternEditor::cut(ClipBoardTypes type)
{
	ClipBoard* clipBoard = ClipBoard::getInstance(type);
	return clipBoard && cut(*clipBoard);
}

bool PatternEditor::cut(ClipBoard& clipBoard)
{
	return runStep(LastChangeCut, true, nullptr, [&]
	{
		return clipBoard.makeCopy(*pattern, selection.start, selection.end, true);
	});
}

bool PatternEditor::paste(ClipBoardTypes type, bool transparent, qb_sint32 channel)
{
	const ClipBoard* clipBoard = ClipBoard::getInstance(type);
	return clipBoard && paste(*clipBoard, transparent, channel);
}

bool PatternEditor::paste(const ClipBoard& clipBoard, bool transparent, qb_sint32 channel)
{
	if (!hasCells() || clipBoard.isEmpty())
		return false;
	const qb_sint64 wanted = (qb_sint64)cursor.row + clipBoard.getHeight();
	const bool grow = autoResize && wanted > pattern->rows;
	// Growing replaces the cell buffer: the one critical section of the
	// paste, entered here and not again by the resize.
	std::optional<CriticalSection> section;
	if (grow)
		section.emplace(*this);
	return runStep(LastChangePaste, true, nullptr, [&]
	{
		if (grow && !resizeRows((qb_sint32)std::min<qb_sint64>(wanted, MAX_ROWS)))
			return false;
		clipBoard.paste(*pattern, channel == -1 ? cursor.channel : channel, cursor.row, transparent);
		return true;
	});
}

bool PatternEditor::clearSelection()
{
	return runStep(LastChangeDeleteSelection, true, nullptr, [&]
	{
		clearRange(selection.start, selection.end);
		return true;
	});
}

void PatternEditor::clearRange(const Position& start, const Position& end)
{
	if (hasCells())
		PatternEditorTools(pattern).clearSelection(start, end);
}

// ---- Pattern tools ----

template<class Tool>
qb_sint32 PatternEditor::runTool(LastChanges kind, Tool tool)
{
	if (!hasCells() || !prepareUndo())
		return 0;
	PatternEditorTools tools(pattern);
	const qb_sint32 count = tool(tools);
	return finishUndo(kind) == StepOutcome::Failed ? 0 : count;
}

qb_sint32 PatternEditor::insRemapTrack(qb_sint32 from, qb_sint32 to)
{
	return runTool(LastChangeInsRemapTrack, [&](PatternEditorTools& tools)
	{
		return tools.insRemapTrack(cursor.channel, from, to);
	});
}

qb_sint32 PatternEditor::insRemapPattern(qb_sint32 from, qb_sint32 to)
{
	return runTool(LastChangeInsRemapPattern, [&](PatternEditorTools& tools) { return tools.insRemap(from, to); });
}

qb_sint32 PatternEditor::insRemapSelection(qb_sint32 from, qb_sint32 to)
{
	return runTool(LastChangeInsRemapSelection, [&](PatternEditorTools& tools)
	{
		return tools.insRemapSelection(selection.start, selection.end, from, to);
	});
}

qb_sint32 PatternEditor::noteTransposeTrackCore(const PatternEditorTools::TransposeParameters& parameters,
	bool evaluate)
{
	return runTool(LastChangeNoteTransposeTrack, [&](PatternEditorTools& tools)
	{
		return tools.noteTransposeTrack(cursor.channel, parameters, evaluate);
	});
}

qb_sint32 PatternEditor::noteTransposePatternCore(const PatternEditorTools::TransposeParameters& parameters,
	bool evaluate)
{
	return runTool(LastChangeNoteTransposePattern, [&](PatternEditorTools& tools)
	{
		return tools.noteTranspose(parameters, evaluate);
	});
}

qb_sint32 PatternEditor::noteTransposeSelectionCore(const PatternEditorTools::TransposeParameters& parameters,
	bool evaluate)
{
	return runTool(LastChangeNoteTransposeSelection, [&](PatternEditorTools& tools)
	{
		return tools.noteTransposeSelection(selection.start, selection.end, parameters, evaluate);
	});
}

qb_sint32 PatternEditor::interpolateValuesInSelection()
{
	return runTool(LastChangeInterpolate, [&](PatternEditorTools& tools)
	{
		return tools.interpolateValuesInSelection(selection.start, selection.end);
	});
}

qb_sint32 PatternEditor::splitTrack(qb_sint32 extraChannels, bool useSelection, bool insertNoteOffs)
{
	if (!hasCells())
		return 0;
	Position start = {cursor.channel, 0, PatternEditorTools::INNER_NOTE};
	Position end = {cursor.channel, pattern->rows - 1, PatternEditorTools::INNER_LAST};
	if (useSelection)
	{
		// Rows in order, like every block operation: a selection made
		// upwards splits the same rows.
		if (!hasValidSelection() ||
			!PatternEditorTools::normalizeSelection(pattern, selection.start, selection.end, start, end))
			return 0;
		if (start.channel != end.channel)
			return -1;
	}
	return runTool(LastChangeSplitTrack, [&](PatternEditorTools& tools)
	{
		return tools.splitTrack(extraChannels, insertNoteOffs, start.channel, start.row, end.row + 1,
			getNumChannels());
	});
}

qb_sint32 PatternEditor::swapChannels(qb_sint32 channelA, qb_sint32 channelB)
{
	if (channelA == channelB)
		return 0;
	return runTool(LastChangeSwapChannels, [&](PatternEditorTools& tools)
	{
		return tools.swapChannels(channelA, channelB);
	});
}

qb_sint32 PatternEditor::scaleVolume(const Position& start, const Position& end, float startScale, float endScale)
{
	return runTool(LastChangeScaleVolume, [&](PatternEditorTools& tools)
	{
		return tools.scaleVolume(start, end, startScale, endScale, getNumChannels(), module);
	});
}

qb_sint32 PatternEditor::scaleVolumeTrack(float startScale, float endScale)
{
	if (!hasCells())
		return 0;
	const Position start = {cursor.channel, 0, PatternEditorTools::INNER_NOTE};
	const Position end = {cursor.channel, pattern->rows - 1, PatternEditorTools::INNER_NOTE};
	return scaleVolume(start, end, startScale, endScale);
}

qb_sint32 PatternEditor::scaleVolumePattern(float startScale, float endScale)
{
	if (!hasCells())
		return 0;
	const Position start = {0, 0, PatternEditorTools::INNER_NOTE};
	const Position end = {pattern->channels - 1, pattern->rows - 1, PatternEditorTools::INNER_LAST};
	return scaleVolume(start, end, startScale, endScale);
}

qb_sint32 PatternEditor::scaleVolumeSelection(float startScale, float endScale)
{
	if (!hasValidSelection())
		return 0;
	return scaleVolume(selection.start, selection.end, startScale, endScale);
}

qb_sint32 PatternEditor::zeroOperandsTrack(const PatternEditorTools::OperandOptimizeParameters& parameters,
	bool evaluate)
{
	return runTool(LastChangeZeroOperandsTrack, [&](PatternEditorTools& tools)
	{
		return tools.zeroOperandsTrack(cursor.channel, parameters, evaluate);
	});
}

qb_sint32 PatternEditor::zeroOperandsPattern(const PatternEditorTools::OperandOptimizeParameters& parameters,
	bool evaluate)
{
	return runTool(LastChangeZeroOperandsPattern, [&](PatternEditorTools& tools)
	{
		return tools.zeroOperands(parameters, evaluate);
	});
}

qb_sint32 PatternEditor::zeroOperandsSelection(const PatternEditorTools::OperandOptimizeParameters& parameters,
	bool evaluate)
{
	return runTool(LastChangeZeroOperandsSelection, [&](PatternEditorTools& tools)
	{
		return tools.zeroOperandsSelection(selection.start, selection.end, parameters, evaluate);
	});
}

qb_sint32 PatternEditor::fillOperandsTrack(const PatternEditorTools::OperandOptimizeParameters& parameters,
	bool evaluate)
{
	return runTool(LastChangeFillOperandsTrack, [&](PatternEditorTools& tools)
	{
		return tools.fillOperandsTrack(cursor.channel, parameters, evaluate);
	});
}

qb_sint32 PatternEditor::fillOperandsPattern(const PatternEditorTools::OperandOptimizeParameters& parameters,
	bool evaluate)
{
	return runTool(LastChangeFillOperandsPattern, [&](PatternEditorTools& tools)
	{
		return tools.fillOperands(parameters, evaluate);
	});
}

qb_sint32 PatternEditor::fillOperandsSelection(const PatternEditorTools::OperandOptimizeParameters& parameters,
	bool evaluate)
{
	return runTool(LastChangeFillOperandsSelection, [&](PatternEditorTools& tools)
	{
		return tools.fillOperandsSelection(selection.start, selection.end, parameters, evaluate);
	});
}

qb_sint32 PatternEditor::relocateCommandsTrack(const PatternEditorTools::RelocateParameters& parameters,
	bool evaluate)
{
	return runTool(LastChangeRelocateCommandsTrack, [&](PatternEditorTools& tools)
	{
		return tools.relocateCommandsTrack(cursor.channel, parameters, evaluate);
	});
}

qb_sint32 PatternEditor::relocateCommandsPattern(const PatternEditorTools::RelocateParameters& parameters,
	bool evaluate)
{
	return runTool(LastChangeRelocateCommandsPattern, [&](PatternEditorTools& tools)
	{
		return tools.relocateCommands(parameters, evaluate);
	});
}

qb_sint32 PatternEditor::relocateCommandsSelection(const PatternEditorTools::RelocateParameters& parameters,
	bool evaluate)
{
	return runTool(LastChangeRelocateCommandsSelection, [&](PatternEditorTools& tools)
	{
		return tools.relocateCommandsSelection(selection.start, selection.end, parameters, evaluate);
	});
}

// Edits the one sample of a document that is attached to it: keeps the
// selection and loop in order, sets the sample's properties, converts
// values to and from floats, draws with the pointer, remembers the last
// tool for re-application, and makes every change of the values one
// snapshot undo step, with a stack per sample.
#ifndef TRACKER_EDITING_SAMPLEEDITOR_H
#define TRACKER_EDITING_SAMPLEEDITOR_H

#include "tracker/editing/EditorBase.h"
#include "tracker/editing/FilterParameters.h"
#include "tracker/editing/SampleUndoStackEntry.h"
#include "tracker/editing/UndoHistory.h"
#include "tracker/editing/UxUndoStack.h"

#include "quibbplay/model/TXMSample.h"

#include <memory>

class SampleEditor : public EditorBase
{
public:
	typedef void (SampleEditor::*ToolHandler)(const FilterParameters* parameters);

	// What the view learns on NotificationChangesPending.
	enum LastOperations
	{
		LastOperationNone = 0,
		LastOperationNewSample = 1,
		LastOperationLengthChanged = 2
	};

	// Loop types as the editor reports them.
	enum LoopTypes
	{
		LoopTypeNone = 0,
		LoopTypeForward = 1,
		LoopTypePingPong = 2,
		LoopTypeOneShot = 3
	};

	SampleEditor();
	~SampleEditor() override;

	void attachSample(TXMSample* sample, XModule* module);
	TXMSample* getSample() const { return sample; }

	// Drops every snapshot; the stack returns at the next attach of another
	// (or a changed) sample.
	void reset();
	void enableUndoStack(bool enable);
	bool isUndoStackEnabled() const { return undoEnabled; }
	// Off while the document converts or minimises all samples in one pass:
	// no snapshots, and the stacks stay with their samples.
	void activateUndoStack(bool activate);
	bool isUndoStackActivated() const { return undoActivated; }

	bool canUndo() const;
	bool canRedo() const;
	bool undo();
	bool redo();

	void prepareUndo();
	// False when a step should have been recorded but its snapshot could
	// not be taken for lack of memory.
	bool finishUndo();
	// False, leaving the sample as it was, without a sample, a stack or
	// undo, or when memory for the restored block runs out.
	bool revoke(const SampleUndoStackEntry* entry);

	UndoStackEntry::UserData& getUserData() { return userData; }

	// Queries; 0 or false without a sample (isEmptySample then true).
	bool isEmptySample() const;
	bool isEditableSample() const;
	bool canMinimize() const;
	bool is16Bit() const;
	qb_sint32 getLoopType() const;
	qb_uint32 getRepeatStart() const;
	qb_uint32 getRepeatLength() const;
	qb_uint32 getRepeatEnd() const;
	qb_sint32 getRelNoteNum() const;
	qb_sint32 getFinetune() const;
	qb_sint32 getFT2Volume() const;
	qb_sint32 getPanning() const;
	qb_uint32 convertSmpPosToMillis(qb_uint32 position, qb_sint32 noteOffset) const;

	void selectAll();
	// Puts the selection and the loop inside the sample; false for an
	// empty sample (selection then none).
	bool validate();

	// No undo step.
	void setPanning(qb_sint32 panning);
	void setFT2Volume(qb_sint32 volume);
	void setFinetune(qb_sint32 finetune);
	void increaseRelNoteNum(qb_sint32 delta);
	bool setLoopType(qb_ubyte type);
	void setRepeatStart(qb_uint32 start);
	void setRepeatLength(qb_uint32 length);
	void setRepeatEnd(qb_uint32 end);
	bool increaseRepeatStart();
	bool decreaseRepeatStart();
	bool increaseRepeatLength();
	bool decreaseRepeatLength();

	void notifyChanges(bool changed, bool lazy = true);

	// Values as floats in -1..1. With a buffer, its `bufferLength` values
	// laid out like the sample's; without, the sample itself.
	float getFloatSampleFromWaveform(qb_sint32 position, const void* buffer = nullptr, qb_sint32 bufferLength = 0) const;
	void setFloatSampleInWaveform(qb_sint32 position, float value, void* buffer = nullptr, qb_sint32 bufferLength = 0);

	// Free-hand drawing: one undo step for the whole stroke. Values come
	// in -0.5..0.5; each new position is joined to the last by a line.
	void startDrawing();
	void drawSample(qb_sint32 position, float value);
	void endDrawing();
	bool isDrawing() const { return drawing; }

	static float valueToFloat(qb_sint32 value, bool wide);
	static qb_sint32 floatToValue(float value, bool wide);

	// The frame every tool runs in; a null tool keeps the remembered one.
	void preFilter(ToolHandler tool, const FilterParameters* parameters);
	void postFilter();
	void tool_applyLastFilter();
	bool tool_canApplyLastFilter() const;

	qb_sint32 getLastOperation() const { return lastOperation; }
	void setLastOperation(qb_sint32 operation) { lastOperation = operation; }
	bool getLengthChanged() const { return lengthChanged; }

	// The values a tool works on: the selection [min, max) when both ends
	// are set and differ, else the whole sample (empty without a sample).
	void getToolRange(qb_sint32& from, qb_sint32& to) const;

	// The view reads and writes the selection directly.
	qb_sint32 selectionStart;
	qb_sint32 selectionEnd;

private:
	static constexpr qb_sint32 UNDO_STACK_CAPACITY = 16;
	static constexpr qb_sint32 UNDO_HISTORY_SIZE = 4;

	TXMSample* sample;
	TXMSample attachedRecord;
	bool undoEnabled;
	bool undoActivated;
	UndoStackEntry::UserData userData;
	std::unique_ptr<SampleUndoStackEntry> before;
	std::unique_ptr<UxUndoStack<SampleUndoStackEntry>> undoStack;
	std::unique_ptr<UndoHistory<TXMSample, SampleUndoStackEntry>> history;
	bool lengthChanged;
	qb_sint32 lastOperation;
	bool drawing;
	qb_sint32 lastDrawnPosition;
	ToolHandler lastTool;
	std::unique_ptr<FilterParameters> lastParameters;

	bool ownsUndoStack() const;
	bool undoRunning() const;
	bool finishStep();
	bool isSameUnchangedSample(const TXMSample* other) const;
	void switchUndoStack(TXMSample* newSample);
	std::unique_ptr<UxUndoStack<SampleUndoStackEntry>> newUndoStack(const TXMSample* owner) const;
	std::unique_ptr<SampleUndoStackEntry> takeSnapshot();
	bool replaceBlock(const SampleUndoStackEntry& entry);
	bool loopEndInside() const;
	bool moveRepeatStart(qb_sint32 delta);
	bool changeRepeatLength(qb_sint32 delta);
	qb_uint32 readableLength() const;
	void drawLine(qb_sint32 from, float fromValue, qb_sint32 to, float toValue);
};

#endif

// Edits the one sample of a document that is attached to it: keeps the
// selection and loop in order, sets the sample's properties, converts
// values to and from floats, draws with the pointer, remembers the last
// tool for re-application, and makes every change of the values one
// snapshot undo step, with a stack per sample.
#ifndef TRACKER_EDITING_SAMPLEEDITOR_H
#define TRACKER_EDITING_SAMPLEEDITOR_H

#include "editing/EditorBase.h"
#include "editing/FilterParameters.h"
#include "editing/SampleUndoStackEntry.h"
#include "editing/UndoHistory.h"
#include "editing/UxUndoStack.h"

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

	// The program-wide sample clipboard: length values plus the one that
	// followed the copied range, which mix-paste blends towards.
	class ClipBoard
	{
	public:
		ClipBoard();
		~ClipBoard();
		ClipBoard(const ClipBoard&) = delete;
		ClipBoard& operator=(const ClipBoard&) = delete;

		// The instance every document shares.
		static ClipBoard& getInstance();

		// Takes the values between start and end (either order, both put
		// inside the values the sample holds) and the value after them.
		// False, with the old contents kept, when memory runs out.
		bool makeCopy(TXMSample& sample, XModule& module, qb_sint32 start, qb_sint32 end, bool unused = false);
		// Inserts the contents at position; with `replaced`, in place of
		// that many values from position on. False, changing nothing,
		// without contents, for a result the pool cannot hold or when
		// memory runs out.
		bool paste(TXMSample& sample, XModule& module, qb_sint32 position, qb_sint32 replaced = 0);

		// Value i at either width; 0 without contents or beyond the extra value.
		qb_sword getSampleWord(qb_sint32 index) const;
		qb_sbyte getSampleByte(qb_sint32 index) const;

		bool isEmpty() const { return !buffer; }
		qb_sint32 getLength() const { return length; }
		qb_ubyte getBits() const { return bits; }
		qb_sint32 getSourceStart() const { return sourceStart; }
		qb_sint32 getSourceEnd() const { return sourceEnd; }

	private:
		qb_ubyte bits;
		std::unique_ptr<qb_ubyte[]> buffer;
		qb_sint32 sourceStart;
		qb_sint32 sourceEnd;
		qb_sint32 length;

		qb_sint32 rawValue(qb_sint32 index) const;
	};

	// Sample data made elsewhere (the recorder renders a song into one)
	// that the editor adopts; a block still held goes back to the pool.
	struct WorkSample
	{
		WorkSample(XModule& module, qb_uint32 size, qb_ubyte bits, qb_uint32 c4spd, qb_ubyte* data);
		~WorkSample();
		WorkSample(const WorkSample&) = delete;
		WorkSample& operator=(const WorkSample&) = delete;

		XModule& module;
		qb_uint32 size;
		qb_ubyte bits;
		qb_uint32 c4spd;
		qb_ubyte* data;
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
	// are set and differ, put inside the values the sample holds (empty
	// when it lies past them), else the whole sample (empty without a
	// sample).
	void getToolRange(qb_sint32& from, qb_sint32& to) const;

	// Clipboard operations. Copy and cut need a selection; paste replaces
	// the selection or inserts at its start. False when nothing changed.
	bool copy();
	bool cut();
	bool paste();
	bool canPaste() const;
	void mixPasteSample();
	void tool_mixPasteSample(const FilterParameters* parameters);

	// Whole-sample operations, one undo step each, never remembered.
	// Clear, crop and minimise return whether they changed the sample;
	// with onlyUndoable they change it only when its step is recorded.
	void tool_newSample(const FilterParameters* parameters);
	bool clearSample(bool onlyUndoable = false);
	void tool_clearSample(const FilterParameters* parameters);
	bool cropSample(bool onlyUndoable = false);
	void tool_cropSample(const FilterParameters* parameters);
	bool minimizeSample(bool onlyUndoable = false);
	void tool_minimizeSample(const FilterParameters* parameters);
	void convertSampleResolution(bool convertValues);
	void tool_convertSampleResolution(const FilterParameters* parameters);

	// A block of size values at bits (8 or 16) from the song's pool; null
	// when the pool cannot hold it or memory runs out.
	WorkSample* createWorkSample(qb_uint32 size, qb_ubyte bits, qb_uint32 c4spd);
	// Makes the work sample's block the sample's data; false without a
	// sample or when the work sample holds no block.
	bool pasteOther(WorkSample& work);

	// Filters and generators; each is remembered for re-application.
	void tool_normalizeSample(const FilterParameters* parameters);
	void tool_scaleSample(const FilterParameters* parameters);
	void tool_reverseSample(const FilterParameters* parameters);
	void tool_PTboostSample(const FilterParameters* parameters);
	bool isValidxFadeSelection() const;
	void tool_xFadeSample(const FilterParameters* parameters);
	void tool_changeSignSample(const FilterParameters* parameters);
	void tool_swapByteOrderSample(const FilterParameters* parameters);
	void tool_DCNormalizeSample(const FilterParameters* parameters);
	void tool_DCOffsetSample(const FilterParameters* parameters);
	void tool_rectangularSmoothSample(const FilterParameters* parameters);
	void tool_triangularSmoothSample(const FilterParameters* parameters);
	void tool_eqSample(const FilterParameters* parameters);
	void tool_resampleSample(const FilterParameters* parameters);
	void tool_generateSilence(const FilterParameters* parameters);
	void tool_generateNoise(const FilterParameters* parameters);
	void tool_generateSine(const FilterParameters* parameters);
	void tool_generateSquare(const FilterParameters* parameters);
	void tool_generateTriangle(const FilterParameters* parameters);
	void tool_generateSawtooth(const FilterParameters* parameters);

	// The largest sample the editor makes: positions are signed 32-bit
	// and a block's byte count, overhead included, fits 32 bits.
	static bool fitsBlock(qb_uint64 values, bool wide, qb_uint32& bytes);
	// Frees the sample's block and puts fresh in its place (fresh may be
	// null). False, with fresh released, when the pool has no slot for it,
	// which only a sample without a block can meet.
	static bool installBlock(TXMSample& sample, XModule& module, qb_ubyte* fresh);

	// The view reads and writes the selection directly. Every change of
	// the sample leaves it inside the new length (or none), and whatever
	// works on it takes only the part inside the values the sample holds.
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
	bool beginWholeSampleStep(bool onlyUndoable);
	bool isSameUnchangedSample(const TXMSample* other) const;
	void switchUndoStack(TXMSample* newSample);
	std::unique_ptr<UxUndoStack<SampleUndoStackEntry>> newUndoStack(const TXMSample* owner) const;
	std::unique_ptr<SampleUndoStackEntry> takeSnapshot();
	bool replaceBlock(const SampleUndoStackEntry& entry);
	bool loopEndInside() const;
	bool moveRepeatStart(qb_sint32 delta);
	bool changeRepeatLength(qb_sint32 delta);
	qb_uint32 readableLength() const;
	void fitSelection();
	bool selectedRange(qb_sint32& from, qb_sint32& to) const;
	bool selectedValues(qb_sint32& from, qb_sint32& to) const;
	void cutSampleInternal(qb_sint32 start, qb_sint32 end);
	void storedRange(qb_sint32& from, qb_sint32& to) const;
	void startTool(ToolHandler tool, const FilterParameters* parameters);
	void endTool();
	void scaleRange(float startFactor, float endFactor);
	void smoothRange(bool triangular);
	void generateWaveform(ToolHandler tool, const FilterParameters* parameters, float (*shape)(float position, float periods));
	bool insertSilence(qb_sint64 count);
	bool convertResolution(bool convertValues);
	bool newSample(qb_sint64 length, bool wide);
	void drawLine(qb_sint32 from, float fromValue, qb_sint32 to, float toValue);
};

#endif

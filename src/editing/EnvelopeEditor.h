// Edits one envelope of an instrument: the selected point, adding,
// deleting and dragging points, the sustain and loop points and switches,
// scaling, a program-wide clipboard, and undo with a stack per envelope.
// Edits are single small writes the replayer may read at any time, so they
// are not bracketed by the critical section.
#ifndef TRACKER_EDITING_ENVELOPEEDITOR_H
#define TRACKER_EDITING_ENVELOPEEDITOR_H

#include "editing/EditorBase.h"
#include "editing/EnvelopeUndoStackEntry.h"
#include "editing/FilterParameters.h"
#include "editing/UndoHistory.h"
#include "editing/UxUndoStack.h"

#include "quibbplay/model/XModule.h"

#include <memory>

class EnvelopeEditor : public EditorBase
{
public:
	// One for the whole program, shared by every document.
	class ClipBoard
	{
	public:
		static ClipBoard& getInstance();

		void makeCopy(const TEnvelope& envelope);
		// False, leaving the envelope alone, when nothing was copied yet.
		bool paste(TEnvelope& envelope) const;
		bool holdsCopy() const { return copy != nullptr; }

	private:
		std::unique_ptr<TEnvelope> copy;
	};

	enum EnvelopeTypes
	{
		EnvelopeTypeVolume = 0,
		EnvelopeTypePanning = 1
	};

	static constexpr qb_sint32 MAX_POINTS = EnvelopeUndoStackEntry::MAX_POINTS;

	EnvelopeEditor();
	~EnvelopeEditor() override;

	// Null detaches; the stack of the envelope left is parked, so its steps
	// come back when it is attached again.
	void attachEnvelope(TEnvelope* envelope, XModule* module);
	TEnvelope* getEnvelope() const;
	void setEnvelopeType(qb_sint32 type) { envelopeType = type; }
	qb_sint32 getEnvelopeType() const { return envelopeType; }
	void reset();

	bool isEmptyEnvelope() const;
	bool canCopy() const;
	qb_sint32 getHorizontalExtent() const;
	bool isEnvelopeEnabled() const { return hasType(TEnvelope::TYPE_ON); }
	bool isSustainEnabled() const { return hasType(TEnvelope::TYPE_SUSTAIN); }
	bool isLoopEnabled() const { return hasType(TEnvelope::TYPE_LOOP); }
	qb_sint32 getSustainPtIndex() const;
	qb_sint32 getLoopStartPtIndex() const;
	qb_sint32 getLoopEndPtIndex() const;
	bool hasUndoStep() const;
	bool hasRedoStep() const;
	bool isDragging() const { return dragging; }

	void setEnvelopePoint(qb_sint32 index, qb_sint32 x, qb_sint32 y);
	void startSelectionDragging(qb_sint32 index);
	void endSelectionDragging();
	void addPoint();
	void deletePoint();
	void selectPreviousSustainPoint();
	void selectNextSustainPoint();
	void selectPreviousLoopStartPoint();
	void selectNextLoopStartPoint();
	void selectPreviousLoopEndPoint();
	void selectNextLoopEndPoint();
	void enableEnvelope(bool on) { setTypeBit(TEnvelope::TYPE_ON, on); }
	void enableSustain(bool on) { setTypeBit(TEnvelope::TYPE_SUSTAIN, on); }
	void enableLoop(bool on) { setTypeBit(TEnvelope::TYPE_LOOP, on); }
	void tool_xScaleEnvelope(const FilterParameters* parameters);
	void tool_yScaleEnvelope(const FilterParameters* parameters);
	void makeCopy();
	void pasteCopy();
	void pasteOther(const TEnvelope& other);
	bool undo();
	bool redo();

	// Puts a record from outside (clipboard, preset, settings text) in the
	// editor's limits: at most 12 points, every index naming one of them.
	static void limitEnvelope(TEnvelope& envelope);

	// Read and set by the envelope view; an index that names no point (one
	// left over after an undo removed points) counts as none.
	qb_sint32 selectedPoint;

private:
	static constexpr qb_sint32 UNDO_STACK_CAPACITY = 32;
	static constexpr qb_sint32 UNDO_HISTORY_SIZE = 8;

	typedef UxUndoStack<EnvelopeUndoStackEntry> Stack;

	TEnvelope* envelope;
	// Where the envelope lives in the module's lists (number 0: not in a
	// list). Growing a list moves its records, so the envelope is found and
	// its stack keyed by this place, never by its address.
	XModule::EnvelopeKinds kind;
	qb_uint32 number;
	qb_sint32 envelopeType;
	bool dragging;
	std::unique_ptr<EnvelopeUndoStackEntry> before;
	std::unique_ptr<Stack> undoStack;
	std::unique_ptr<UndoHistory<TEnvelope, EnvelopeUndoStackEntry>> history;

	const TEnvelope* stackKey() const;
	void locate(TEnvelope* newEnvelope);
	bool hasType(qb_ubyte bit) const;
	bool hasPoint(qb_sint32 index) const;
	qb_sint32 lastIndex() const;
	void setTypeBit(qb_ubyte bit, bool on);
	void scaleY(float factor);
	void scaleX(float factor);
	void insertPointAfter(TEnvelope& edited, qb_sint32 index);

	void prepareUndo();
	void finishUndo();
	void revoke(const EnvelopeUndoStackEntry& entry);
	// prepareUndo, the change on the attached envelope, finishUndo.
	template<class Change>
	void step(Change change);
};

#endif

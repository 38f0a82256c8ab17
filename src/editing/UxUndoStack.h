// A bounded stack of undo snapshots of one record (its owner). Capacity N
// gives N + 1 slots, the last always empty; the state the editor shows is
// the snapshot in slot index + 1, so N slots hold N - 1 undo steps.
#ifndef TRACKER_EDITING_UXUNDOSTACK_H
#define TRACKER_EDITING_UXUNDOSTACK_H

#include "quibbplay/core/BasicTypes.h"

#include <memory>
#include <vector>

template<class Type>
class UxUndoStack
{
public:
	UxUndoStack(qb_sint32 capacity, const void* owner) :
		capacity(capacity),
		slots((size_t)capacity + 1),
		index(-1),
		top(0),
		owner(owner)
	{
		QB_ASSERT(capacity >= 2);
	}

	// The record whose snapshots these are.
	const void* getOwner() const { return owner; }

	// Takes the entry over (so a push never allocates and never fails).
	void push(std::unique_ptr<Type> entry)
	{
		if (index < capacity - 1)
			index++;
		else
		{
			// Full: the oldest snapshot goes, the rest move down one place.
			for (qb_sint32 i = 0; i <= index; i++)
				slots[i] = std::move(slots[i + 1]);
		}
		slots[index] = std::move(entry);
		top = index;
	}

	bool canStepBack() const { return index != -1; }
	bool canStepForward() const { return top != index + 1; }
	bool isEmpty() const { return index == -1 && top == 0; }

	// The entry that stepBack or stepForward returns, without moving.
	const Type* peekBack() const { return slots[index].get(); }
	const Type* peekForward() const { return slots[forwardIndex() + 1].get(); }

	const Type* stepBack() { return slots[index--].get(); }
	const Type* stepForward()
	{
		index = forwardIndex();
		return slots[index + 1].get();
	}

private:
	qb_sint32 capacity;
	std::vector<std::unique_ptr<Type>> slots;
	qb_sint32 index;
	qb_sint32 top;
	const void* owner;

	qb_sint32 forwardIndex() const { return index < top - 1 ? index + 1 : index; }
};

#endif

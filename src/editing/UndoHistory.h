// The undo stacks of the records an editor left most recently, each parked
// under its owner, oldest first. Returning to a record takes its stack out.
#ifndef TRACKER_EDITING_UNDOHISTORY_H
#define TRACKER_EDITING_UNDOHISTORY_H

#include "editing/UxUndoStack.h"

#include <memory>
#include <vector>

template<class Key, class Type>
class UndoHistory
{
public:
	explicit UndoHistory(qb_sint32 size) : patternHistory((size_t)size), patternHistoryNumEntries(0), size(size) {}

	// Parks oldStack (when not null) under its owner, dropping the oldest
	// parked stack when the history is full, and hands out the stack
	// parked under newKey, or null.
	std::unique_ptr<UxUndoStack<Type>> getUndoStack(const Key* newKey, std::unique_ptr<UxUndoStack<Type>> oldStack)
	{
		if (oldStack)
			park(std::move(oldStack));
		for (qb_sint32 i = 0; i < patternHistoryNumEntries; i++)
		{
			if (patternHistory[i]->getOwner() != newKey)
				continue;
			std::unique_ptr<UxUndoStack<Type>> found = std::move(patternHistory[i]);
			removePlace(i);
			return found;
		}
		return nullptr;
	}

	qb_sint32 getNumEntries() const { return patternHistoryNumEntries; }

private:
	// Each parked stack carries its owner's key.
	std::vector<std::unique_ptr<UxUndoStack<Type>>> patternHistory;
	qb_sint32 patternHistoryNumEntries;
	qb_sint32 size;

	void park(std::unique_ptr<UxUndoStack<Type>> stack)
	{
		if (patternHistoryNumEntries == size)
			removePlace(0);
		QB_ASSERT(!patternHistory[patternHistoryNumEntries]);
		patternHistory[patternHistoryNumEntries++] = std::move(stack);
	}

	// The places behind `place` move down one; the last used place is freed.
	void removePlace(qb_sint32 place)
	{
		for (qb_sint32 i = place; i < patternHistoryNumEntries - 1; i++)
			patternHistory[i] = std::move(patternHistory[i + 1]);
		patternHistory[--patternHistoryNumEntries].reset();
	}
};

#endif


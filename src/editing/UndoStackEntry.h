// The base of every undo snapshot: the view state (scroll, cursor) that a
// view stored when the snapshot was taken, as bytes the editors never read.
#ifndef TRACKER_EDITING_UNDOSTACKENTRY_H
#define TRACKER_EDITING_UNDOSTACKENTRY_H

#include "quibbplay/core/BasicTypes.h"

#include <memory>

class UndoStackEntry
{
public:
	class UserData
	{
	public:
		UserData() : size(0) {}

		const qb_ubyte* getData() const { return data.get(); }
		qb_sint32 getSize() const { return size; }
		// A copy of the bytes (none for a null pointer or a size of 0);
		// false, and empty, when memory runs out.
		bool assign(const qb_ubyte* bytes, qb_sint32 byteCount);
		bool assign(const UserData& other) { return assign(other.getData(), other.getSize()); }
		void clear();

	private:
		std::unique_ptr<qb_ubyte[]> data;
		qb_sint32 size;
	};

	virtual ~UndoStackEntry() = default;

	const UserData& getUserData() const { return userData; }

protected:
	UndoStackEntry() = default;
	UndoStackEntry(const UndoStackEntry&) = delete;
	UndoStackEntry& operator=(const UndoStackEntry&) = delete;

	UserData userData;
};

#endif

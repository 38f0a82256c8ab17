// A growable array of pointers that grows and shrinks by 16 slots and, when
// it owns its items, deletes them on removal, clearing and destruction.
// Sorted by a quicksort over a sort rule.
#ifndef UI_BASE_UXSIMPLEVECTOR_H
#define UI_BASE_UXSIMPLEVECTOR_H

#include "base/UxTypes.h"

template<class T>
class UxSimpleVector
{
public:
	static constexpr ux_int32 SLOT_STEP = 16;

	class SortRule
	{
	public:
		virtual ~SortRule() {}
		// Negative when a belongs before b, 0 when equal, positive otherwise.
		virtual int compare(const T* a, const T* b) const = 0;
	};

	explicit UxSimpleVector(bool owns = true) :
		allocated(SLOT_STEP),
		items(new T*[SLOT_STEP]),
		count(0),
		owns(owns)
	{
	}

	~UxSimpleVector()
	{
		clear();
		delete[] items;
	}

	UxSimpleVector(const UxSimpleVector&) = delete;
	UxSimpleVector& operator=(const UxSimpleVector&) = delete;

	void add(T* item)
	{
		if (count == allocated)
			resize(allocated + SLOT_STEP);
		items[count++] = item;
	}

	// Deletes the item when owning and shifts the later items down; an
	// index outside the used slots does nothing.
	void remove(ux_int32 index)
	{
		if (index < 0 || index >= count)
			return;
		if (owns)
			delete items[index];
		for (ux_int32 i = index; i < count - 1; i++)
			items[i] = items[i + 1];
		count--;
		if (allocated - count > SLOT_STEP)
			resize(allocated - SLOT_STEP);
	}

	// Null outside the used slots.
	T* get(ux_int32 index) const
	{
		return index >= 0 && index < count ? items[index] : nullptr;
	}

	// The first slot holding item, or -1.
	ux_int32 indexOf(const T* item) const
	{
		for (ux_int32 i = 0; i < count; i++)
		{
			if (items[i] == item)
				return i;
		}
		return -1;
	}

	ux_int32 size() const { return count; }
	ux_int32 getAllocated() const { return allocated; }
	bool isOwner() const { return owns; }

	void clear()
	{
		if (owns)
		{
			for (ux_int32 i = 0; i < count; i++)
				delete items[i];
		}
		count = 0;
	}

	void sort(const SortRule& rule, bool descending = false)
	{
		sortInternal(items, 0, count - 1, rule, descending);
	}

	// Sorts items[l..r] in place: pivot last, items equal to the pivot end
	// on its right, not stable. A range already in strict order is what the
	// partitioning would leave unchanged, so it returns after one pass (file
	// lists are often re-sorted in the order they have).
	static void sortInternal(T** items, ux_int32 l, ux_int32 r, const SortRule& rule, bool descending)
	{
		if (!isStrictlyOrdered(items, l, r, rule, descending))
			sortRange(items, l, r, rule, descending);
	}

private:
	ux_int32 allocated;
	T** items;
	ux_int32 count;
	bool owns;

	void resize(ux_int32 slots)
	{
		T** newItems = new T*[slots];
		for (ux_int32 i = 0; i < count; i++)
			newItems[i] = items[i];
		delete[] items;
		items = newItems;
		allocated = slots;
	}

	static bool before(const T* a, const T* b, const SortRule& rule, bool descending)
	{
		int order = rule.compare(a, b);
		return descending ? order > 0 : order < 0;
	}

	static bool isStrictlyOrdered(T** items, ux_int32 l, ux_int32 r, const SortRule& rule, bool descending)
	{
		for (ux_int32 i = l; i < r; i++)
		{
			if (!before(items[i], items[i + 1], rule, descending))
				return false;
		}
		return true;
	}

	// The smaller part is sorted by recursion and the larger one by the
	// loop, which bounds the depth by log2 of the range.
	static void sortRange(T** items, ux_int32 l, ux_int32 r, const SortRule& rule, bool descending)
	{
		while (l < r)
		{
			ux_int32 i = partition(items, l, r, rule, descending);
			if (i - l < r - i)
			{
				sortRange(items, l, i - 1, rule, descending);
				l = i + 1;
			}
			else
			{
				sortRange(items, i + 1, r, rule, descending);
				r = i - 1;
			}
		}
	}

	// Pivot items[r]; returns where it lands. The upward scan never passes
	// r, so a rule that calls an item unequal to itself cannot run past the
	// range.
	static ux_int32 partition(T** items, ux_int32 l, ux_int32 r, const SortRule& rule, bool descending)
	{
		T* pivot = items[r];
		ux_int32 i = l;
		ux_int32 k = r - 1;
		for (;;)
		{
			while (i < r && before(items[i], pivot, rule, descending))
				i++;
			while (k >= l && !before(items[k], pivot, rule, descending))
				k--;
			if (i >= k)
				break;
			swap(items, i++, k);
		}
		if (i != r)
			swap(items, i, r);
		return i;
	}

	static void swap(T** items, ux_int32 a, ux_int32 b)
	{
		T* held = items[a];
		items[a] = items[b];
		items[b] = held;
	}
};

#endif

/*
 * Checks UxSimpleVector, an array of item pointers whose slots grow and shrink 16 at a time. It
 * deletes its items when it owns them and sorts with a caller's SortRule. Probe counts its
 * destructions through a shared int, so ownership shows. Its tag is the letter of its insertion
 * order, 'a' for the first, so tags spells the order after a sort.
 */
#include "base/UxSimpleVector.h"
#include "base/UxString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
	// Counts its deletions so that ownership shows.
	struct Probe
	{
		int key;
		char tag;
		int* deletions;

		~Probe()
		{
			if (deletions)
				(*deletions)++;
		}
	};

	class ByKey : public UxSimpleVector<Probe>::SortRule
	{
	public:
		int compare(const Probe* a, const Probe* b) const override
		{
			// Returns -1, 0 or 1 by comparing, with no subtraction that could overflow.
			return (a->key > b->key) - (a->key < b->key);
		}
	};

	void fill(UxSimpleVector<Probe>& vector, const std::vector<int>& keys, int* deletions = nullptr)
	{
		// Each Probe is made with new and handed to the vector. Without a counter, its deletion
		// goes uncounted.
		for (size_t i = 0; i < keys.size(); i++)
			vector.add(new Probe{ keys[i], (char)('a' + i), deletions });
	}

	std::string tags(const UxSimpleVector<Probe>& vector)
	{
		std::string text;
		for (ux_int32 i = 0; i < vector.size(); i++)
			text += vector.get(i)->tag;
		return text;
	}
}

TEST(UxSimpleVector, GrowsAndShrinksBySixteenSlots)
{
	int deletions = 0;
	{
		UxSimpleVector<Probe> vector;
		EXPECT_EQ(16, vector.getAllocated());
		fill(vector, std::vector<int>(16, 0), &deletions);
		EXPECT_EQ(16, vector.getAllocated());
		fill(vector, { 0 }, &deletions);
		EXPECT_EQ(32, vector.getAllocated());
		fill(vector, std::vector<int>(16, 0), &deletions);
		EXPECT_EQ(48, vector.getAllocated());

		// count after each removal from the end -> slots
		std::vector<std::pair<int, int>> expected = { { 32, 48 }, { 31, 32 }, { 16, 32 }, { 15, 16 }, { 0, 16 } };
		for (const auto& step : expected)
		{
			while (vector.size() > step.first)
				vector.remove(vector.size() - 1);
			EXPECT_EQ(step.second, vector.getAllocated()) << "at " << step.first;
		}
		// All 33 items went through remove, so destroying the empty vector deletes nothing more.
		EXPECT_EQ(33, deletions);
	}
	EXPECT_EQ(33, deletions);
}

TEST(UxSimpleVector, RemoveShiftsAndOwnershipDecidesDeletion)
{
	int deletions = 0;
	Probe kept{ 9, 'k', &deletions };
	{
		UxSimpleVector<Probe> owning;
		fill(owning, { 1, 2, 3, 4 }, &deletions);
		// Removing deletes the item and shifts the later ones left. Out-of-range indexes are
		// ignored, and get returns null for them.
		owning.remove(1);
		EXPECT_EQ("acd", tags(owning));
		EXPECT_EQ(1, deletions);
		owning.remove(3);
		owning.remove(-1);
		EXPECT_EQ(3, owning.size());
		EXPECT_EQ(nullptr, owning.get(3));
		EXPECT_EQ(nullptr, owning.get(-1));
		// clear deletes the three items left, making 4. The Probe added afterwards is deleted by
		// the destructor, making 5.
		owning.clear();
		EXPECT_EQ(4, deletions);
		EXPECT_EQ(0, owning.size());
		fill(owning, { 5 }, &deletions);
	}
	EXPECT_EQ(5, deletions);
	{
		// false makes the vector non-owning, so remove and destruction leave the stack-held kept
		// alone.
		UxSimpleVector<Probe> borrowing(false);
		borrowing.add(&kept);
		borrowing.remove(0);
		borrowing.add(&kept);
	}
	EXPECT_EQ(5, deletions);
	// The counter is detached, so kept's own destruction is not counted.
	kept.deletions = nullptr;
}

TEST(UxSimpleVector, SortPutsTiesRightOfThePivot)
{
	// Keys with many ties; the tie order is the partitioning's own.
	const std::vector<int> keys = { 2, 1, 2, 0, 1, 2, 1, 0, 2, 1 };
	struct Case
	{
		bool descending;
		const char* order;
	};
	// Equal keys end up grouped but in neither insertion nor reverse order: ascending, the 1s come
	// out as j, g, b, e.
	for (const Case& c : { Case{ false, "dhjgbecfai" }, Case{ true, "faicjebgdh" } })
	{
		UxSimpleVector<Probe> vector;
		fill(vector, keys);
		vector.sort(ByKey(), c.descending);
		EXPECT_EQ(c.order, tags(vector)) << "descending " << c.descending;
	}
}

TEST(UxSimpleVector, DescendingSortOfNames)
{
	class ByName : public UxSimpleVector<UxString>::SortRule
	{
	public:
		int compare(const UxString* a, const UxString* b) const override { return a->compareTo(*b); }
	};
	UxSimpleVector<UxString> names;
	for (const char* name : { "b", "a", "c" })
		names.add(new UxString(name));
	names.sort(ByName(), true);
	EXPECT_STREQ("c", *names.get(0));
	EXPECT_STREQ("b", *names.get(1));
	EXPECT_STREQ("a", *names.get(2));
}

TEST(UxSimpleVector, LargeSortsStayShallow)
{
	// Records the lowest stack address any comparison runs at.
	class StackProbe : public ByKey
	{
	public:
		mutable uintptr_t lowest = UINTPTR_MAX;
		int compare(const Probe* a, const Probe* b) const override
		{
			uintptr_t address = (uintptr_t)__builtin_frame_address(0);
			if (address < lowest)
				lowest = address;
			return ByKey::compare(a, b);
		}
	};
	// top minus the lowest frame address seen in a comparison measures how deep the sort ran below
	// this frame.
	const uintptr_t top = (uintptr_t)__builtin_frame_address(0);
	const int COUNT = 100000;

	std::vector<int> presorted(COUNT);
	for (int i = 0; i < COUNT; i++)
		presorted[i] = i;
	UxSimpleVector<Probe> sorted;
	fill(sorted, presorted);
	sorted.sort(ByKey());
	// All 100000 presorted keys must come back in place.
	for (int i = 0; i < COUNT; i++)
		ASSERT_EQ(i, sorted.get(i)->key);

	// Equal keys put every pivot at the left end: the worst case depth of a
	// plain recursion on both parts.
	UxSimpleVector<Probe> equal;
	fill(equal, std::vector<int>(20000, 7));
	StackProbe probe;
	equal.sort(probe);
	// Even with 20000 equal keys, comparisons stay within 64 KiB of stack, so depth cannot grow by
	// a frame per item.
	EXPECT_LT(top - probe.lowest, 64u * 1024u);
	EXPECT_EQ(20000, equal.size());
}

TEST(UxSimpleVector, InconsistentRuleStaysInsideTheRange)
{
	// An item comes "before" itself; the pivot is the largest key, so the
	// upward scan reaches it, and the items fill the 16 slots exactly, so a
	// scan past it leaves the array.
	class SelfBefore : public ByKey
	{
	public:
		// Comparing an item with itself returns -1, which breaks the rule's consistency.
		int compare(const Probe* a, const Probe* b) const override { return a == b ? -1 : ByKey::compare(a, b); }
	};
	UxSimpleVector<Probe> vector;
	std::vector<int> keys(16);
	for (int i = 0; i < 16; i++)
		keys[i] = i;
	// Swapping the first two keys means the input is not already sorted.
	keys[0] = 1;
	keys[1] = 0;
	fill(vector, keys);
	vector.sort(SelfBefore());
	ux_int32 sum = 0;
	for (ux_int32 i = 0; i < vector.size(); i++)
		sum += vector.get(i)->key;
	// Keys 0 to 15 sum to 120. The sum shows that every item is still present after the sort with
	// the broken rule.
	EXPECT_EQ(120, sum);
}

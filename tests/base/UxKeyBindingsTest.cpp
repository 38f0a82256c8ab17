/*
 * Checks UxKeyBindings, a fixed-size table of entries, each a key, a modifier mask and a handler,
 * searched in the order they were added. runFound looks a key up, calls the handler it found on a
 * fresh Probe, and returns which method ran, or 0 if none was found.
 */
#include "base/UxKeyBindings.h"

#include <gtest/gtest.h>

namespace
{
// Handlers are member functions in the program; a member pointer of a
// small probe shows which one the lookup picked.
struct Probe
{
	int ran = 0;
	void first() { ran = 1; }
	void second() { ran = 2; }
	void third() { ran = 3; }
};

typedef void (Probe::*Handler)();
typedef UxKeyBindings<Handler> Table;

int runFound(const Table& table, ux_uint16 key, ux_uint32 modifiers)
{
	Probe probe;
	if (Handler handler = table.find(key, modifiers))
		(probe.*handler)();
	return probe.ran;
}
}

TEST(UxKeyBindings, FirstMatchWithExactModifiersOrAny)
{
	Table table;
	table.addBinding(86, 6, &Probe::first); // Shift+Ctrl
	table.addBinding(86, 4, &Probe::second); // Ctrl
	table.addBinding(9, Table::ANY_MODIFIERS, &Probe::third);
	table.addBinding(9, 0, &Probe::first); // hidden by the entry before
	const struct
	{
		ux_uint16 key;
		ux_uint32 modifiers;
		int expected;
	} cases[] = {
		{86, 6, 1}, {86, 4, 2}, {86, 0, 0}, {86, 2, 0}, {86, 5, 0}, {86, 7, 0},
		{9, 0, 3},  {9, 7, 3},  {10, 0, 0},
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.expected, runFound(table, c.key, c.modifiers)) << c.key << " under " << c.modifiers;
}

TEST(UxKeyBindings, EmptyTableAndEntryWithoutHandlerEndTheLookup)
{
	Table table;
	EXPECT_EQ(nullptr, table.find(0, 0));
	table.addBinding(1, 0, &Probe::first);
	// An entry with a null handler ends the search, even for keys added after it, yet it still
	// counts toward getCount.
	table.addBinding(2, 0, nullptr);
	table.addBinding(3, 0, &Probe::second);
	EXPECT_EQ(1, runFound(table, 1, 0));
	EXPECT_EQ(0, runFound(table, 3, 0)) << "entries after an empty handler are not reached";
	EXPECT_EQ(3, table.getCount());
}

TEST(UxKeyBindings, AppendsPastTheLastSlotAreDropped)
{
	Table table;
	for (int i = 0; i < Table::MAX_BINDINGS; i++)
		table.addBinding((ux_uint16)i, 0, &Probe::first);
	// The table is full, so this append is dropped without error. The last slot keeps key 255.
	table.addBinding(1000, 0, &Probe::second);
	EXPECT_EQ(Table::MAX_BINDINGS, table.getCount());
	EXPECT_EQ(1, runFound(table, 255, 0));
	EXPECT_EQ(0, runFound(table, 1000, 0));
	EXPECT_EQ(255, table.getBinding(255).key);
}

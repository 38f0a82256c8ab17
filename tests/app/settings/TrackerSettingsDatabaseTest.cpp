/*
 * Tests the settings database's stored form, which is a little-endian 32-bit count followed by
 * each key and each value with a 32-bit length before it. Each test builds a database with
 * databaseOf, then writes it with writeDatabase or reads bytes into it with readDatabase, and
 * compares entriesOf with an ordered list of expected entries. Reading is all-or-nothing: a failed
 * read leaves the entries the database started with. Further tests cover integer text parsing,
 * case in key lookup, deep copies, and a file that never opened.
 */
#include "app/support/SettingsFormTesting.h"

#include "quibbplay/core/XMFile.h"

#include <gtest/gtest.h>

namespace
{
	// Narrows each int to a byte, so a test can mix values like 0xFF with character literals in
	// one list.
	std::vector<qb_ubyte> bytesOf(std::initializer_list<int> values)
	{
		return std::vector<qb_ubyte>(values.begin(), values.end());
	}

	// Takes the first vector by value, so the append goes into a copy and the caller's vector is
	// unchanged.
	std::vector<qb_ubyte> concat(std::vector<qb_ubyte> a, const std::vector<qb_ubyte>& b)
	{
		a.insert(a.end(), b.begin(), b.end());
		return a;
	}

	// Every read case starts from these entries, and a failed read must leave exactly these.
	const Entries DEFAULTS = { { "VERSION", "36997" }, { "MIXERVOLUME", "256" } };

	struct ReadCase
	{
		const char* name;
		std::vector<qb_ubyte> bytes;
		// Passed to databaseOf as the key limit; the cases with -1 read any count they can parse.
		ux_int32 keyLimit;
		bool result;
		Entries after; // the database read over DEFAULTS
	};
}

TEST(TrackerSettingsDatabase, TheVersionExampleIsItsTwentyFourBytesBothWays)
{
	// Worked layout: count 1 (4 bytes), key length 7 (4), "VERSION" (7), value length 5 (4) and
	// "36997" (5) add up to 24 bytes.
	std::vector<qb_ubyte> expected = concat(bytesOf({ 1, 0, 0, 0, 7, 0, 0, 0 }), { 'V', 'E', 'R', 'S', 'I', 'O', 'N' });
	expected = concat(expected, bytesOf({ 5, 0, 0, 0, '3', '6', '9', '9', '7' }));
	ASSERT_EQ(24u, expected.size());

	TrackerSettingsDatabase database = databaseOf({ { "VERSION", "36997" } });
	// writeDatabase pairs the success flag with the bytes, so a failed write shows as false with
	// an empty vector.
	EXPECT_EQ(std::make_pair(true, expected), writeDatabase(database));

	TrackerSettingsDatabase read;
	EXPECT_TRUE(readDatabase(read, expected));
	EXPECT_EQ((Entries{ { "VERSION", "36997" } }), entriesOf(read));
}

TEST(TrackerSettingsDatabase, WritingAnEmptyDatabaseOrOneOverItsLimit)
{
	TrackerSettingsDatabase empty;
	// An empty database still writes its count, which is four zero bytes.
	EXPECT_EQ(std::make_pair(true, bytesOf({ 0, 0, 0, 0 })), writeDatabase(empty));

	// Two keys against a limit of 1 make the write fail with no bytes at all, rather than a
	// cut-off form.
	TrackerSettingsDatabase overLimit = databaseOf({ { "A", "1" }, { "B", "2" } }, 1);
	EXPECT_EQ(std::make_pair(false, std::vector<qb_ubyte>()), writeDatabase(overLimit));
}

TEST(TrackerSettingsDatabase, ReadingStoredForms)
{
	const std::vector<qb_ubyte> threeKeys = storedForm({ { "MIXERFREQ", "48000" }, { "NEWKEY", "x" }, { "VERSION", "1" } });
	// Each case reads into a fresh copy of DEFAULTS. A read that succeeds replaces matching keys
	// in place and appends new keys in file order, while a failure leaves DEFAULTS. An all-FF
	// count succeeds and stores nothing. A count over the limit fails. A NUL ends a key or value.
	// A length or count that the remaining bytes cannot hold fails.
	const std::vector<ReadCase> cases = {
		{ "four zero bytes", bytesOf({ 0, 0, 0, 0 }), -1, true, DEFAULTS },
		{ "count -1", bytesOf({ 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 'A', 0, 0, 0, 0 }), -1, true, DEFAULTS },
		{ "count 2 over limit 1", storedForm({ { "A", "1" }, { "B", "2" } }), 1, false, DEFAULTS },
		{ "count 1 within limit 1", storedForm({ { "A", "1" } }), 1, true, { DEFAULTS[0], DEFAULTS[1], { "A", "1" } } },
		{ "replaced in place, new appended in file order, bytes after ignored",
			concat(storedForm({ { "NEW2", "b" }, { "MIXERVOLUME", "128" }, { "NEW1", "a" } }), bytesOf({ 9, 9 })), -1, true,
			{ { "VERSION", "36997" }, { "MIXERVOLUME", "128" }, { "NEW2", "b" }, { "NEW1", "a" } } },
		{ "a NUL cuts key and value", storedForm({ { std::string("KE\0Y", 4), std::string("v\0w", 3) } }), -1, true,
			{ DEFAULTS[0], DEFAULTS[1], { "KE", "v" } } },
		{ "duplicate key: later value, first position", storedForm({ { "D", "1" }, { "E", "2" }, { "D", "3" } }), -1, true,
			{ DEFAULTS[0], DEFAULTS[1], { "D", "3" }, { "E", "2" } } },
		{ "key length FFFFFFFF", bytesOf({ 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'A', 'B', 'C', 'D' }), -1, false, DEFAULTS },
		{ "count 7FFFFFFF in 8 bytes", bytesOf({ 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0 }), -1, false, DEFAULTS },
		{ "no count", bytesOf({ 1, 0 }), -1, false, DEFAULTS },
		{ "three keys whole", threeKeys, -1, true,
			{ { "VERSION", "1" }, DEFAULTS[1], { "MIXERFREQ", "48000" }, { "NEWKEY", "x" } } },
	};
	// The case name is streamed into each expectation, so a failure names the case that broke.
	for (const ReadCase& c : cases)
	{
		TrackerSettingsDatabase database = databaseOf(DEFAULTS, c.keyLimit);
		EXPECT_EQ(c.result, readDatabase(database, c.bytes)) << c.name;
		EXPECT_EQ(c.after, entriesOf(database)) << c.name;
	}
}

TEST(TrackerSettingsDatabase, AFormCutAnywhereStoresNothing)
{
	const std::vector<qb_ubyte> form = storedForm({ { "MIXERFREQ", "48000" }, { "NEWKEY", "x" }, { "VERSION", "1" } });
	// Every proper prefix must fail, from zero bytes up to one short of the whole. A cut can fall
	// after whole entries have been parsed, so DEFAULTS staying unchanged shows that nothing is
	// stored until the whole form is read.
	for (size_t length = 0; length < form.size(); length++)
	{
		TrackerSettingsDatabase database = databaseOf(DEFAULTS);
		EXPECT_FALSE(readDatabase(database, std::vector<qb_ubyte>(form.begin(), form.begin() + length))) << length;
		EXPECT_EQ(DEFAULTS, entriesOf(database)) << length;
	}
}

TEST(TrackerSettingsDatabase, ManyKeysRoundTripInOrder)
{
	Entries entries;
	// Keys go in from 129 down to 0, so the round trip must keep insertion order and not sort the
	// keys.
	for (int i = 129; i >= 0; i--)
		entries.emplace_back("KEY_" + std::to_string(i), std::to_string(i * 7));
	TrackerSettingsDatabase database = databaseOf(entries);
	auto written = writeDatabase(database);
	ASSERT_TRUE(written.first);
	EXPECT_EQ(storedForm(entries), written.second);

	TrackerSettingsDatabase read;
	EXPECT_TRUE(readDatabase(read, written.second));
	EXPECT_EQ(entries, entriesOf(read));
}

TEST(TrackerSettingsDatabase, IntegersAreSignedTextReadAsCLiterals)
{
	TrackerSettingsDatabase database;
	// 0xFFFFFFFF stored as unsigned comes back as the text "-1". "0x20" and "010" are read as hex
	// 32 and octal 8, the way C literals are.
	database.store("ALL", 0xFFFFFFFFu);
	database.store("HEX", "0x20");
	database.store("OCT", "010");
	EXPECT_STREQ("-1", database.restore("ALL")->getStringValue());
	EXPECT_EQ(32, database.restore("HEX")->getIntValue());
	EXPECT_EQ(8, database.restore("OCT")->getIntValue());
	EXPECT_TRUE(database.hasKey("HEX"));
	// Key lookup is case-sensitive.
	EXPECT_FALSE(database.hasKey("hex"));
}

TEST(TrackerSettingsDatabase, CopiesAreDeepAndKeepTheLimit)
{
	TrackerSettingsDatabase original = databaseOf(DEFAULTS, 5);
	// Changing the copy must leave the original's entries alone, and both copying and assignment
	// carry the limit of 5.
	TrackerSettingsDatabase copy(original);
	copy.store("VERSION", "1");
	EXPECT_EQ(DEFAULTS, entriesOf(original));
	EXPECT_EQ(5, copy.getKeyLimit());

	TrackerSettingsDatabase assigned;
	assigned = original;
	EXPECT_EQ(5, assigned.getKeyLimit());
	EXPECT_EQ(DEFAULTS, entriesOf(assigned));
	// Self-assignment through a reference must keep the entries.
	TrackerSettingsDatabase& self = assigned;
	assigned = self;
	EXPECT_EQ(DEFAULTS, entriesOf(assigned));
}

TEST(TrackerSettingsDatabase, AFileThatIsNotOpenIsNeitherReadNorWritten)
{
	TrackerSettingsDatabase database = databaseOf(DEFAULTS);
	XMFile missing("/nonexistent-directory/settings");
	// serialize returns false for a file that did not open, and the entries stay as they were.
	EXPECT_FALSE(database.serialize(missing));
	EXPECT_EQ(DEFAULTS, entriesOf(database));
}

/*
 * Pins down UxDictionary's text form "name=value;name=value", how it stores integers and floats,
 * and how it enumerates and copies keys. The enumeration cursor lives in the dictionary itself,
 * advanced by getFirstKey and getNextKey. pairsOf uses it to list key/value strings in insertion
 * order. A null result from createFromString means the text was rejected.
 */
#include "base/UxDictionary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
	typedef std::vector<std::pair<std::string, std::string>> Pairs;

	// The walk restarts with getFirstKey and leaves the cursor at its end.
	Pairs pairsOf(UxDictionary& dictionary)
	{
		Pairs pairs;
		for (UxDictionaryKey* key = dictionary.getFirstKey(); key; key = dictionary.getNextKey())
			pairs.push_back({ key->getKey().getStrBuffer(), key->getStringValue().getStrBuffer() });
		return pairs;
	}
}

TEST(UxDictionary, ParsesTheTextForm)
{
	struct Case
	{
		const char* text;
		bool parses;
		Pairs pairs;
	};
	// A value runs to the next ';', so '=' inside a value is kept, and spaces are kept too. A
	// repeated key keeps its last value. In "a=1;;b=2" the second ';' becomes part of the next
	// key. One trailing ';' is accepted, but a segment without '=' is rejected, including the
	// empty one after ";;".
	const Case cases[] = {
		{ "a=1;b=2", true, { { "a", "1" }, { "b", "2" } } },
		{ "a=x=y;b=2", true, { { "a", "x=y" }, { "b", "2" } } },
		{ "a=", true, { { "a", "" } } },
		{ "a=;b=2", true, { { "a", "" }, { "b", "2" } } },
		{ "a=1;b=2;", true, { { "a", "1" }, { "b", "2" } } },
		{ "k=v;k=w", true, { { "k", "w" } } },
		{ "=v", true, { { "", "v" } } },
		{ "a=1;;b=2", true, { { "a", "1" }, { ";b", "2" } } },
		{ " a b=c d", true, { { " a b", "c d" } } },
		{ "", false, {} },
		{ "abc", false, {} },
		{ "a=1;b", false, {} },
		{ "a=1;b=2;;", false, {} },
	};
	for (const Case& c : cases)
	{
		// The unique_ptr deletes each parsed dictionary, and a null pointer stands for rejected
		// text.
		std::unique_ptr<UxDictionary> dictionary(UxDictionary::createFromString(c.text));
		ASSERT_EQ(c.parses, dictionary != nullptr) << c.text;
		if (dictionary)
		{
			EXPECT_EQ(c.pairs, pairsOf(*dictionary)) << c.text;
		}
	}
}

TEST(UxDictionary, TextFormRoundTripsExceptSemicolonsInValues)
{
	UxDictionary dictionary;
	EXPECT_STREQ("", dictionary.serializeToString());
	dictionary.store("a", "1");
	dictionary.store("empty", "");
	dictionary.store("b", 2u);
	// Replacing a value does not move its key, so "a" still serializes first.
	dictionary.store("a", "one");  // keeps its first place
	EXPECT_STREQ("a=one;empty=;b=2", dictionary.serializeToString());
	std::unique_ptr<UxDictionary> back(UxDictionary::createFromString(dictionary.serializeToString()));
	ASSERT_TRUE(back);
	EXPECT_EQ(pairsOf(dictionary), pairsOf(*back));

	// No escaping: a ";" in a value splits it.
	UxDictionary lossy;
	lossy.store("k", "x;y=z");
	std::unique_ptr<UxDictionary> split(UxDictionary::createFromString(lossy.serializeToString()));
	ASSERT_TRUE(split);
	EXPECT_EQ((Pairs{ { "k", "x" }, { "y", "z" } }), pairsOf(*split));
}

TEST(UxDictionary, IntegersAsPercentI)
{
	UxDictionary dictionary;
	// Unsigned values are written as signed 32-bit numbers: 4294967295 reads back as "-1" and
	// 2147483648 as "-2147483648".
	dictionary.store("max", 4294967295u);
	dictionary.store("big", 2147483648u);
	dictionary.store("small", 12u);
	EXPECT_STREQ("-1", dictionary.restore("max")->getStringValue());
	EXPECT_STREQ("-2147483648", dictionary.restore("big")->getStringValue());
	EXPECT_EQ(-1, dictionary.restore("max")->getIntValue());

	struct Read
	{
		const char* text;
		ux_int32 value;
	};
	// Reading accepts a "0x" hex prefix, a leading 0 for octal, leading space and a sign, and
	// stops at the first non-digit. "4294967295" gives -1, and text with no digits gives 0.
	for (const Read& r : { Read{ "0x10", 16 }, Read{ "010", 8 }, Read{ "-42", -42 }, Read{ " +7", 7 }, Read{ "12abc", 12 },
	                       Read{ "4294967295", -1 }, Read{ "abc", 0 }, Read{ "", 0 }, Read{ "-", 0 } })
	{
		UxDictionaryKey key("k", r.text);
		EXPECT_EQ(r.value, key.getIntValue()) << r.text;
	}

	UxDictionaryKey key("k", 5u);
	key.store(7u);
	EXPECT_STREQ("7", key.getStringValue());
	// Storing a key's own string back into it must leave the value intact.
	key.store(key.getStringValue());
	EXPECT_STREQ("7", key.getStringValue());
}

TEST(UxDictionary, FloatsKeepTheirBits)
{
	for (float value : { 0.0f, -0.0f, 1.5f, -3.25e-20f, INFINITY, 0.1f })
	{
		UxDictionary dictionary;
		// A float is stored as its raw bits. The bits are compared rather than the values, because
		// -0.0f == 0.0f would hide a lost sign.
		dictionary.store("f", UxDictionary::convertFloatToIntNonLossy(value));
		float back = UxDictionary::convertIntToFloatNonLossy((ux_uint32)dictionary.restore("f")->getIntValue());
		EXPECT_EQ(UxDictionary::convertFloatToIntNonLossy(value), UxDictionary::convertFloatToIntNonLossy(back)) << value;
	}
	// Only the sign bit set decodes to negative zero.
	EXPECT_TRUE(std::signbit(UxDictionary::convertIntToFloatNonLossy(0x80000000u)));
}

TEST(UxDictionary, EnumerationCopiesAndLookups)
{
	UxDictionary empty;
	EXPECT_EQ(nullptr, empty.getFirstKey());
	EXPECT_EQ(nullptr, empty.getNextKey());

	UxDictionary dictionary;
	for (const char* name : { "x", "y", "z" })
		dictionary.store(name, name);
	EXPECT_EQ(3, dictionary.size());
	EXPECT_EQ((Pairs{ { "x", "x" }, { "y", "y" }, { "z", "z" } }), pairsOf(dictionary));
	// Once the walk has ended, getNextKey keeps returning null.
	EXPECT_EQ(nullptr, dictionary.getNextKey()) << "stays ended";

	EXPECT_STREQ("x", dictionary.getFirstKey()->getKey());
	// stopEnumeration ends a walk that has just started, after the first key.
	dictionary.stopEnumeration();
	EXPECT_EQ(nullptr, dictionary.getNextKey());

	EXPECT_EQ(nullptr, dictionary.restore("X")) << "names are case-sensitive";
	UxDictionary copy(dictionary);
	// A copy has its own keys and no walk in progress, so changing it leaves the original's "x" as
	// it was.
	EXPECT_EQ(nullptr, copy.getNextKey()) << "a copy starts without enumeration";
	copy.store("x", "changed");
	EXPECT_STREQ("x", dictionary.restore("x")->getStringValue());
	// Self-assignment keeps all three keys. Assigning into a filled dictionary drops its old "old"
	// entry.
	copy = copy;
	EXPECT_EQ(3, copy.size());
	UxDictionary assigned;
	assigned.store("old", "1");
	assigned = dictionary;
	EXPECT_EQ(pairsOf(dictionary), pairsOf(assigned));
}

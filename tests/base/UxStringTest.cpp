/*
 * Checks how UxString sizes its buffer, and how it compares, edits and strips extensions. Each
 * check builds a string and reads back its text, its allocated size and its length. The buffer
 * cases are a table of factory lambdas, so every case runs through one loop of three checks.
 */
#include "base/UxString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
	// Nineteen letters need a 20-byte buffer with the terminator, which is room enough for the
	// short texts assigned later to reuse it.
	const char* const NINETEEN = "abcdefghijklmnopqrs";
	// Thirty characters take 31 bytes, more than the 20 that NINETEEN allocates, so assigning this
	// text must replace the smaller buffer.
	const char* const THIRTY = "abcdefghijklmnopqrstuvwxyz0123";
}

TEST(UxString, BufferSizesFollowTheOwnershipPolicy)
{
	struct Case
	{
		const char* what;
		UxString (*make)();
		const char* text;
		ux_uint32 allocated;
	};
	// Sizes count the terminator, so "abc" gives 4. Copies and assignments keep a source's larger
	// buffer, 20 or 31, even when the text is "xy" or "q". Appending sizes the buffer exactly:
	// "ab" plus "cde" gives 6, though the reused 20 bytes would fit.
	const Case cases[] = {
		{ "default", [] { return UxString(); }, "", 8 },
		{ "from text", [] { return UxString("abc"); }, "abc", 4 },
		{ "copy keeps the source's size", [] { UxString big(NINETEEN); big = "xy"; return UxString(big); }, "xy", 20 },
		{ "short assignment reuses", [] { UxString s(NINETEEN); s = UxString("abc"); return s; }, "abc", 20 },
		{ "short text assignment reuses", [] { UxString s(NINETEEN); s = "abc"; return s; }, "abc", 20 },
		{ "long assignment replaces", [] { UxString s(NINETEEN); s = UxString(THIRTY); return s; }, THIRTY, 31 },
		{ "assignment copies the source's allocation", [] { UxString big(THIRTY); big = "q"; UxString s; s = big; return s; }, "q", 31 },
		{ "append is exact", [] { UxString s; s.append("x"); return s; }, "x", 2 },
		{ "append to a reused buffer", [] { UxString s(NINETEEN); s = "ab"; s.append(UxString("cde")); return s; }, "abcde", 6 },
		{ "append a character", [] { UxString s("ab"); s.append('c'); return s; }, "abc", 4 },
	};
	for (const Case& c : cases)
	{
		UxString s = c.make();
		EXPECT_STREQ(c.text, s.getStrBuffer()) << c.what;
		EXPECT_EQ(c.allocated, s.getAllocated()) << c.what;
		EXPECT_EQ(strlen(c.text), s.length()) << c.what;
	}
}

// Assigns a string both from a reference to itself and from a pointer into its own buffer; both
// times the text and the 20-byte buffer must survive.
TEST(UxString, SelfAssignmentKeepsTheText)
{
	UxString s(NINETEEN);
	UxString& same = s;
	s = same;
	s = s.getStrBuffer();
	EXPECT_STREQ(NINETEEN, s);
	EXPECT_EQ(20u, s.getAllocated());
}

// Ordering is by byte value as strcmp gives it: 'B' (0x42) sorts before 'a' (0x61), and "ab" sorts
// after its prefix "a".
TEST(UxString, ComparesAsTheCLibraryDoes)
{
	EXPECT_LT(UxString("B").compareTo(UxString("a")), 0);
	EXPECT_GT(UxString("ab").compareTo(UxString("a")), 0);
	EXPECT_EQ(0, UxString("Ab").compareToNoCase(UxString("aB")));
	EXPECT_TRUE(UxString("x") == UxString("x"));
	EXPECT_TRUE(UxString("x") != UxString("y"));
	EXPECT_TRUE(UxString("x") == "x");
	EXPECT_TRUE(UxString("x") != "xy");
}

// Positions and counts past the end are clamped. insertAt(99) appends. deleteAt(1, 2) on ">hello!"
// removes "he", deleteAt(3, 50) cuts to ">ll", and a start of 10 changes nothing.
TEST(UxString, EditsClampToTheText)
{
	UxString s("hello");
	s.insertAt(99, "!");
	s.insertAt(0, ">");
	EXPECT_STREQ(">hello!", s);
	s.deleteAt(1, 2);
	EXPECT_STREQ(">llo!", s);
	s.deleteAt(3, 50);
	EXPECT_STREQ(">ll", s);
	s.deleteAt(10, 1);
	EXPECT_STREQ(">ll", s);
	EXPECT_STREQ("ll", UxString("hello").subString(2, 2));
	EXPECT_STREQ("lo", UxString("hello").subString(3, 99));
	EXPECT_STREQ("", UxString("hello").subString(9, 1));
	s = "MiXed 1";
	s.toUpper();
	EXPECT_STREQ("MIXED 1", s);
	s.toLower();
	EXPECT_STREQ("mixed 1", s);
}

TEST(UxString, StripExtensionTakesOnlyTheLastExtensionOfTheName)
{
	const struct
	{
		const char* text;
		const char* stripped;
	} cases[] = {
		{ "song.xm", "song" },
		{ "archive.tar.gz", "archive.tar" },
		{ "/a.b/file", "/a.b/file" },
		{ "C:\\dir.x\\name", "C:\\dir.x\\name" },
		{ ".hidden", ".hidden" },
		// A dot that starts the name after a separator is no extension either.
		{ "/dir/.hidden", "/dir/.hidden" },
		{ "C:\\dir\\.hidden", "C:\\dir\\.hidden" },
		{ "/dir/.hidden.xm", "/dir/.hidden" },
		{ "name.", "name" },
		{ "", "" },
	};
	// Only a dot inside the last name after '/' or '\\' starts an extension, and only when it is
	// not that name's first character; a trailing dot is removed too.
	for (const auto& c : cases)
		EXPECT_STREQ(c.stripped, UxString(c.text).stripExtension()) << c.text;
}

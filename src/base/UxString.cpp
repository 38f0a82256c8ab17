/*
 * Implements the string's buffer handling: each constructor leaves NUL-terminated text in a heap
 * buffer whose byte count is kept in allocated. Assignments copy through assignBytes, which keeps
 * the old buffer when it is large enough. insertAt always builds a new buffer and hands it to
 * replaceBuffer, which frees the old one, while deleteAt and the case changes work in place. The
 * length is not stored: strlen counts it on each call.
 */
#include "base/UxString.h"

#include <cctype>
#include <cstring>
#include <strings.h>
#include <utility>

UxString::UxString() :
	text(new char[DEFAULT_ALLOCATION]),
	allocated(DEFAULT_ALLOCATION)
{
	text[0] = '\0';
}

UxString::UxString(const char* source) :
	text(nullptr),
	allocated(0)
{
	ux_uint32 size = (ux_uint32)strlen(source) + 1;
	text = new char[size];
	allocated = size;
	memcpy(text, source, size);
}

// The copy gets a buffer of the other's allocated size, not of its length, and copies all of it,
// spare bytes included.
UxString::UxString(const UxString& other) :
	text(new char[other.allocated]),
	allocated(other.allocated)
{
	memcpy(text, other.text, allocated);
}

UxString::~UxString()
{
	delete[] text;
}

UxString& UxString::operator=(const UxString& other)
{
	// Copies other's whole allocation, so a smaller target grows to exactly other.allocated bytes
	// even when the text is short.
	if (this != &other)
		assignBytes(other.text, other.allocated);
	return *this;
}

void UxString::swap(UxString& other) noexcept
{
	std::swap(text, other.text);
	std::swap(allocated, other.allocated);
}

UxString& UxString::operator=(const char* source)
{
	if (source != text)
		assignBytes(source, (ux_uint32)strlen(source) + 1);
	return *this;
}

// Copies size bytes into the own buffer, replacing it by one of exactly that
// size only when it is too small.
void UxString::assignBytes(const char* source, ux_uint32 size)
{
	if (allocated < size)
		replaceBuffer(new char[size], size);
	memcpy(text, source, size);
}

void UxString::replaceBuffer(char* buffer, ux_uint32 size)
{
	// Frees the old text before taking the new buffer, so callers copy what they need from the old
	// text first, as insertAt does.
	delete[] text;
	text = buffer;
	allocated = size;
}

ux_uint32 UxString::length() const
{
	return (ux_uint32)strlen(text);
}

int UxString::compareTo(const UxString& other) const
{
	return strcmp(text, other.text);
}

bool UxString::operator==(const char* other) const
{
	return strcmp(text, other) == 0;
}

int UxString::compareToNoCase(const UxString& other) const
{
	return strcasecmp(text, other.text);
}

void UxString::append(const UxString& other)
{
	append(other.text);
}

void UxString::append(const char* other)
{
	insertAt(length(), other);
}

void UxString::append(char character)
{
	const char single[2] = { character, '\0' };
	append(single);
}

// Builds the new text in a buffer of exactly the combined length + 1, as an
// append must; the old buffer is freed.
void UxString::insertAt(ux_uint32 position, const char* other)
{
	ux_uint32 oldLength = length();
	ux_uint32 otherLength = (ux_uint32)strlen(other);
	// Example: "abc" with insertAt(10, "de") clamps the position to 3 and gives "abcde" in a
	// 6-byte buffer.
	if (position > oldLength)
		position = oldLength;
	ux_uint32 size = oldLength + otherLength + 1;
	char* buffer = new char[size];
	memcpy(buffer, text, position);
	memcpy(buffer + position, other, otherLength);
	memcpy(buffer + position + otherLength, text + position, oldLength - position + 1);
	replaceBuffer(buffer, size);
}

void UxString::deleteAt(ux_uint32 position, ux_uint32 count)
{
	ux_uint32 oldLength = length();
	if (position >= oldLength)
		return;
	// Example: "abcdef" with deleteAt(2, 10) clamps count to 4; the memmove carries the NUL to
	// index 2, leaving "ab" in the same buffer.
	if (count > oldLength - position)
		count = oldLength - position;
	memmove(text + position, text + position + count, oldLength - position - count + 1);
}

UxString UxString::subString(ux_uint32 start, ux_uint32 count) const
{
	// Starting from a full copy gives a buffer large enough for any range; memmove then moves the
	// range to its front.
	UxString result(*this);
	ux_uint32 oldLength = length();
	if (start > oldLength)
		start = oldLength;
	if (count > oldLength - start)
		count = oldLength - start;
	memmove(result.text, text + start, count);
	result.text[count] = '\0';
	return result;
}

UxString UxString::stripExtension() const
{
	const ux_uint32 textLength = length();
	ux_uint32 nameStart = 0;
	for (ux_uint32 i = 0; i < textLength; i++)
	{
		if (text[i] == '/' || text[i] == '\\')
			nameStart = i + 1;
	}
	// Scans back from the last character and stops before nameStart, so a dot that begins the name
	// is never taken. Example: "dir/a.b.c" has nameStart 4 and its last dot at 7, giving
	// "dir/a.b".
	for (ux_uint32 i = textLength; i-- > nameStart + 1;)
	{
		if (text[i] == '.')
			return subString(0, i);
	}
	return *this;
}

void UxString::toUpper()
{
	for (char* c = text; *c; c++)
		*c = (char)toupper((unsigned char)*c);
}

void UxString::toLower()
{
	for (char* c = text; *c; c++)
		*c = (char)tolower((unsigned char)*c);
}

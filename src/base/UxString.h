// An owned, NUL-terminated byte string that records the size of its heap
// buffer. The buffer policy is part of the contract: a default string holds
// "" in 8 bytes, an assignment reuses the own buffer when it is large
// enough (and keeps its size), and an append builds a buffer of exactly the
// combined length + 1.
#ifndef UI_BASE_UXSTRING_H
#define UI_BASE_UXSTRING_H

#include "base/UxTypes.h"

class UxString
{
public:
	static constexpr ux_uint32 DEFAULT_ALLOCATION = 8;

	UxString();
	UxString(const char* text);
	UxString(const UxString& other);
	~UxString();

	UxString& operator=(const UxString& other);
	UxString& operator=(const char* text);
	// Exchanges the buffers: it never allocates, so it cannot fail.
	void swap(UxString& other) noexcept;

	const char* getStrBuffer() const { return text; }
	operator const char*() const { return text; }
	ux_uint32 length() const;
	ux_uint32 getAllocated() const { return allocated; }

	// Byte-wise comparison as the C library's strcmp; the NoCase form folds
	// ASCII letters.
	int compareTo(const UxString& other) const;
	int compareToNoCase(const UxString& other) const;
	bool operator==(const UxString& other) const { return compareTo(other) == 0; }
	bool operator!=(const UxString& other) const { return compareTo(other) != 0; }
	bool operator==(const char* other) const;
	bool operator!=(const char* other) const { return !(*this == other); }

	void append(const UxString& other);
	void append(const char* other);
	void append(char character);
	UxString& operator+=(const UxString& other) { append(other); return *this; }

	// Inserts the text before position (clamped to the length); deletes up
	// to count characters from position. Both keep the buffer when it fits.
	void insertAt(ux_uint32 position, const char* other);
	void deleteAt(ux_uint32 position, ux_uint32 count);
	// Count characters from start, both clamped to the text.
	UxString subString(ux_uint32 start, ux_uint32 count) const;

	// The text without the last extension of its file name: the part before
	// the last "." after the last "/" or backslash, unless that "." starts the
	// name (".hidden", "/dir/.profile" stay whole).
	UxString stripExtension() const;

	void toUpper();
	void toLower();

private:
	char* text;
	ux_uint32 allocated;

	void assignBytes(const char* source, ux_uint32 size);
	void replaceBuffer(char* buffer, ux_uint32 size);
};

#endif

// One named text value of a dictionary; integers are held as "%i" text.
#ifndef UI_BASE_UXDICTIONARYKEY_H
#define UI_BASE_UXDICTIONARYKEY_H

#include "base/UxString.h"
#include "base/UxTypes.h"

class UxDictionaryKey
{
public:
	UxDictionaryKey(const UxString& key, const UxString& value);
	UxDictionaryKey(const UxString& key, ux_uint32 value);

	void store(const UxString& newValue);
	// Values of 2^31 and above are written as negative numbers.
	void store(ux_uint32 newValue);

	// The value read as "%i" reads it: decimal, "0x" hex or leading-zero
	// octal with an optional sign; 0 for text that is no number.
	ux_int32 getIntValue() const;

	const UxString& getKey() const { return key; }
	const UxString& getStringValue() const { return value; }

	static UxString formatInt(ux_uint32 value);

private:
	UxString key;
	UxString value;
};

#endif

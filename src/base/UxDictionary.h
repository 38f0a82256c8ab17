// An ordered store of named text values (insertion order; a key keeps its
// place when its value changes) with a one-line text form, name=value pairs
// joined by ";", that lets a whole dictionary be the value of one setting.
// Neither names nor values are escaped: a ";" in a value does not survive
// the text form.
#ifndef UI_BASE_UXDICTIONARY_H
#define UI_BASE_UXDICTIONARY_H

#include "base/UxDictionaryKey.h"
#include "base/UxSimpleVector.h"

class UxDictionary
{
public:
	UxDictionary();
	UxDictionary(const UxDictionary& other);
	UxDictionary& operator=(const UxDictionary& other);
	~UxDictionary();

	// Replaces the value of an existing key, else appends a new key.
	void store(const UxString& name, const UxString& value);
	void store(const UxString& name, ux_uint32 value);

	// The key of exactly that name, still owned by the dictionary; or null.
	UxDictionaryKey* restore(const UxString& name) const;
	ux_int32 size() const { return keys->size(); }

	// Enumeration in insertion order; null at the end or when none runs.
	UxDictionaryKey* getFirstKey();
	UxDictionaryKey* getNextKey();
	void stopEnumeration() { enumRunning = false; }

	// The 32-bit pattern of a float and back, bit-exact.
	static ux_uint32 convertFloatToIntNonLossy(float value);
	static float convertIntToFloatNonLossy(ux_uint32 value);

	UxString serializeToString() const;
	// A new dictionary parsed from the text form (the caller owns it), or
	// null for the empty text or a segment without "=".
	static UxDictionary* createFromString(const UxString& text);

private:
	UxSimpleVector<UxDictionaryKey>* keys;
	bool enumRunning;
	ux_int32 enumPosition;

	void copyKeysFrom(const UxDictionary& other);
};

#endif

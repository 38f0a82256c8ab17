/*
 * Keeps the keys in an owning vector searched linearly by name, so store and restore take time in
 * proportion to size. A copy duplicates every key and leaves the source untouched. Enumeration
 * uses one cursor per dictionary: getFirstKey starts it, and getNextKey advances until get returns
 * null past the end. The text form is parsed back through store, so a repeated name keeps its
 * first place and takes its last value.
 */
#include "base/UxDictionary.h"

#include <cstring>

UxDictionary::UxDictionary() :
	keys(new UxSimpleVector<UxDictionaryKey>(true)),
	enumRunning(false),
	enumPosition(0)
{
}

UxDictionary::UxDictionary(const UxDictionary& other) :
	UxDictionary()
{
	copyKeysFrom(other);
}

UxDictionary& UxDictionary::operator=(const UxDictionary& other)
{
	if (this != &other)
	{
		// The vector owns its keys, so clear deletes the old ones before the copy.
		keys->clear();
		copyKeysFrom(other);
	}
	return *this;
}

UxDictionary::~UxDictionary()
{
	delete keys;
}

void UxDictionary::copyKeysFrom(const UxDictionary& other)
{
	for (ux_int32 i = 0; i < other.keys->size(); i++)
		keys->add(new UxDictionaryKey(*other.keys->get(i)));
}

void UxDictionary::store(const UxString& name, const UxString& value)
{
	UxDictionaryKey* key = restore(name);
	if (key)
		key->store(value);
	else
		keys->add(new UxDictionaryKey(name, value));
}

void UxDictionary::store(const UxString& name, ux_uint32 value)
{
	store(name, UxDictionaryKey::formatInt(value));
}

UxDictionaryKey* UxDictionary::restore(const UxString& name) const
{
	for (ux_int32 i = 0; i < keys->size(); i++)
	{
		if (keys->get(i)->getKey() == name)
			return keys->get(i);
	}
	return nullptr;
}

UxDictionaryKey* UxDictionary::getFirstKey()
{
	if (keys->size() == 0)
		return nullptr;
	enumRunning = true;
	enumPosition = 0;
	return keys->get(0);
}

UxDictionaryKey* UxDictionary::getNextKey()
{
	if (!enumRunning)
		return nullptr;
	// get returns null past the last slot, which ends the run.
	UxDictionaryKey* key = keys->get(++enumPosition);
	if (!key)
		enumRunning = false;
	return key;
}

ux_uint32 UxDictionary::convertFloatToIntNonLossy(float value)
{
	ux_uint32 bits;
	// Copies the raw bit pattern, so NaN payloads and negative zero survive the round trip.
	memcpy(&bits, &value, sizeof(bits));
	return bits;
}

float UxDictionary::convertIntToFloatNonLossy(ux_uint32 bits)
{
	float value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}

UxString UxDictionary::serializeToString() const
{
	UxString text;
	for (ux_int32 i = 0; i < keys->size(); i++)
	{
		const UxDictionaryKey* key = keys->get(i);
		if (i)
			text.append(";");
		text.append(key->getKey());
		text.append("=");
		text.append(key->getStringValue());
	}
	return text;
}

UxDictionary* UxDictionary::createFromString(const UxString& text)
{
	const char* p = text.getStrBuffer();
	// The empty text returns null before anything is allocated.
	if (!*p)
		return nullptr;
	UxDictionary* dictionary = new UxDictionary();
	while (*p)
	{
		const char* equals = strchr(p, '=');
		if (!equals)
		{
			delete dictionary;
			return nullptr;
		}
		const char* valueStart = equals + 1;
		// For "a=1;b=2" the first pass takes name a and value 1, then p steps past the ";" to b. A
		// trailing ";" leaves p on the terminator, so no empty segment is parsed.
		const char* valueEnd = valueStart + strcspn(valueStart, ";");
		UxString name(text.subString((ux_uint32)(p - text.getStrBuffer()), (ux_uint32)(equals - p)));
		UxString value(text.subString((ux_uint32)(valueStart - text.getStrBuffer()), (ux_uint32)(valueEnd - valueStart)));
		dictionary->store(name, value);
		p = *valueEnd ? valueEnd + 1 : valueEnd;
	}
	return dictionary;
}

#include "base/UxDictionaryKey.h"

#include <cstdio>
#include <cstdlib>

UxDictionaryKey::UxDictionaryKey(const UxString& key, const UxString& value) :
	key(key),
	value(value)
{
}

UxDictionaryKey::UxDictionaryKey(const UxString& key, ux_uint32 value) :
	key(key),
	value(formatInt(value))
{
}

void UxDictionaryKey::store(const UxString& newValue)
{
	value = newValue;
}

void UxDictionaryKey::store(ux_uint32 newValue)
{
	value = formatInt(newValue);
}

// strtoll with base 0 accepts what "%i" accepts; the result wraps to 32
// bits as the conversion into an int does.
ux_int32 UxDictionaryKey::getIntValue() const
{
	return (ux_int32)(ux_uint32)strtoll(value, nullptr, 0);
}

UxString UxDictionaryKey::formatInt(ux_uint32 number)
{
	char text[16];
	snprintf(text, sizeof(text), "%i", (ux_int32)number);
	return UxString(text);
}

/*
 * Builds events by copying fixed layouts into the inline payload array and reads them back with
 * memcpy, checking that each read fits the payload size. Each factory lays out its values in order
 * and hands the byte count to the copying constructor, which clamps it to MAX_DATA.
 */
#include "base/UxEvent.h"

UxEvent::UxEvent(EEventDescriptor id) :
	id(id),
	data(),
	dataSize(0),
	metaData(0)
{
}

UxEvent::UxEvent(EEventDescriptor id, const void* source, ux_uint32 size, ux_uint32 metaData) :
	id(id),
	data(),
	dataSize(size < MAX_DATA ? size : MAX_DATA),
	metaData(metaData)
{
	if (dataSize)
		memcpy(data, source, dataSize);
}

UxEvent::UxEvent(EEventDescriptor id, const UxPoint& point) :
	UxEvent(id)
{
	const ux_int32 words[2] = { point.x, point.y };
	memcpy(data, words, sizeof(words));
	dataSize = sizeof(words);
}

UxEvent UxEvent::wheel(const UxPoint& point, ux_int32 direction)
{
	const ux_int32 words[3] = { point.x, point.y, direction };
	return UxEvent(EventWheel, words, sizeof(words));
}

UxEvent UxEvent::key(EEventDescriptor id, ux_uint16 virtualKey, ux_uint16 scanCode, ux_uint16 character)
{
	const ux_uint16 words[3] = { virtualKey, scanCode, character };
	return UxEvent(id, words, sizeof(words));
}

UxEvent UxEvent::character(ux_uint16 character)
{
	return UxEvent(EventCharacter, &character, sizeof(character));
}

UxEvent UxEvent::character(ux_uint16 character, ux_uint16 scanCode)
{
	const ux_uint16 words[2] = { character, scanCode };
	return UxEvent(EventCharacter, words, sizeof(words));
}

UxEvent UxEvent::menuDismissed(EEventDescriptor clickID, const UxPoint& point)
{
	const ux_int32 words[3] = { clickID, point.x, point.y };
	return UxEvent(EventMenuDismissed, words, sizeof(words));
}

UxEvent UxEvent::withInt(EEventDescriptor id, ux_int32 value, ux_uint32 metaData)
{
	return UxEvent(id, &value, sizeof(value), metaData);
}

ux_uint16 UxEvent::getWord(ux_uint32 index) const
{
	ux_uint16 word = 0;
	ux_uint32 offset = index * sizeof(word);
	// Word 2 of a 6-byte key event sits at offset 4 and fits (4 + 2 <= 6); the same read on a
	// 2-byte character event yields 0.
	if (offset + sizeof(word) <= dataSize)
		memcpy(&word, data + offset, sizeof(word));
	return word;
}

ux_int32 UxEvent::readInt(ux_uint32 offset) const
{
	ux_int32 value = 0;
	if (offset + sizeof(value) <= dataSize)
		memcpy(&value, data + offset, sizeof(value));
	return value;
}

#include "app/settings/TrackerSettingsDatabase.h"

#include "quibbplay/core/XMFileBase.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
	// Every entry takes at least its two length words.
	const qb_uint32 MINIMUM_ENTRY_SIZE = 8;

	void writeText(XMFileBase& file, const UxString& text)
	{
		file.writeDword(text.length());
		file.write(text.getStrBuffer(), 1, (qb_sint32)text.length());
	}

	// A text of the stored form (a NUL in it cuts it when it is stored);
	// false when its length word or its bytes reach past the end.
	bool readText(XMFileBase& file, std::string& text)
	{
		if (file.bytesLeft() < 4)
			return false;
		qb_uint32 length = file.readDword();
		if (length > file.bytesLeft())
			return false;
		text.assign(length, '\0');
		return length == 0 || file.read(&text[0], 1, (qb_sint32)length) == (qb_sint32)length;
	}
}

TrackerSettingsDatabase::TrackerSettingsDatabase(ux_int32 keyLimit) :
	keyLimit(keyLimit)
{
}

TrackerSettingsDatabase& TrackerSettingsDatabase::operator=(const TrackerSettingsDatabase& other)
{
	UxDictionary::operator=(other);
	keyLimit = other.keyLimit;
	return *this;
}

bool TrackerSettingsDatabase::serialize(XMFileBase& file)
{
	if (file.isOpenForWriting())
		return write(file);
	return file.isOpen() && read(file);
}

bool TrackerSettingsDatabase::write(XMFileBase& file)
{
	if (exceedsLimit(size()))
		return false;
	file.writeDword((qb_uint32)size());
	for (UxDictionaryKey* key = getFirstKey(); key; key = getNextKey())
	{
		writeText(file, key->getKey());
		writeText(file, key->getStringValue());
	}
	return true;
}

bool TrackerSettingsDatabase::read(XMFileBase& file)
{
	if (file.bytesLeft() < 4)
		return false;
	ux_int32 count = (ux_int32)file.readDword();
	if (exceedsLimit(count))
		return false;
	if (count > 0 && (qb_uint32)count > file.bytesLeft() / MINIMUM_ENTRY_SIZE)
		return false;
	// Gathered first so that a damaged form stores nothing.
	std::vector<std::pair<std::string, std::string>> entries(count > 0 ? (size_t)count : 0);
	for (auto& entry : entries)
	{
		if (!readText(file, entry.first) || !readText(file, entry.second))
			return false;
	}
	for (const auto& entry : entries)
		store(entry.first.c_str(), entry.second.c_str());
	return true;
}

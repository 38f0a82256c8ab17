/*
 * Encodes entries by hand, and serializes real databases both ways. Writing goes through a
 * temporary file, reading from memory, so tests can compare a database's bytes with an expected
 * form. Palettes are also turned into plain colour lists.
 */
#include "SettingsFormTesting.h"

#include "quibbplay/core/XMFile.h"
#include "support/files/MemoryFile.h"
#include "support/files/TempDirectory.h"

std::vector<qb_ubyte> storedForm(const Entries& entries)
{
	std::vector<qb_ubyte> bytes;
	// Each 32-bit value is written low byte first, so 5 becomes the bytes 05 00 00 00.
	auto dword = [&bytes](qb_uint32 value) {
		for (int shift = 0; shift < 32; shift += 8)
			bytes.push_back((qb_ubyte)(value >> shift));
	};
	// A text is its byte length followed by its raw bytes, with no terminator.
	auto text = [&](const std::string& t) {
		dword((qb_uint32)t.size());
		bytes.insert(bytes.end(), t.begin(), t.end());
	};
	// The entry count leads, then each entry's key and value, in the given order.
	dword((qb_uint32)entries.size());
	for (const auto& entry : entries)
	{
		text(entry.first);
		text(entry.second);
	}
	return bytes;
}

std::pair<bool, std::vector<qb_ubyte>> writeDatabase(TrackerSettingsDatabase& database)
{
	TempDirectory directory;
	std::string path = directory.file("form");
	bool result;
	{
		XMFile file(path.c_str(), true);
		result = database.serialize(file);
	}
	return { result, readFileBytes(path) };
}

bool readDatabase(TrackerSettingsDatabase& database, const std::vector<qb_ubyte>& bytes)
{
	MemoryFile file(bytes);
	return database.serialize(file);
}

Entries entriesOf(TrackerSettingsDatabase& database)
{
	Entries entries;
	// Follows the database's own first/next iteration order, not the order the keys were stored
	// in.
	for (UxDictionaryKey* key = database.getFirstKey(); key; key = database.getNextKey())
		entries.emplace_back(key->getKey().getStrBuffer(), key->getStringValue().getStrBuffer());
	return entries;
}

TrackerSettingsDatabase databaseOf(const Entries& entries, ux_int32 keyLimit)
{
	TrackerSettingsDatabase database(keyLimit);
	for (const auto& entry : entries)
		database.store(entry.first.c_str(), entry.second.c_str());
	return database;
}

std::vector<UxColor> colorsOf(const TColorPalette& palette)
{
	return std::vector<UxColor>(palette.colors, palette.colors + palette.count);
}

void PrintTo(const UxColor& color, std::ostream* out)
{
	*out << "(" << color.r << ", " << color.g << ", " << color.b << ")";
}

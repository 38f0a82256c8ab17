// All user settings as an ordered table of named text values, and the byte
// form in which the configuration file and the colour files keep it: a
// little-endian count, then per entry the key length, the key bytes, the
// value length and the value bytes, with nothing before or after.
#ifndef TRACKER_TRACKERSETTINGSDATABASE_H
#define TRACKER_TRACKERSETTINGSDATABASE_H

#include "base/UxDictionary.h"

class XMFileBase;

class TrackerSettingsDatabase : public UxDictionary
{
public:
	// -1: any number of keys.
	explicit TrackerSettingsDatabase(ux_int32 keyLimit = -1);
	TrackerSettingsDatabase(const TrackerSettingsDatabase& other) = default;
	TrackerSettingsDatabase& operator=(const TrackerSettingsDatabase& other);

	bool hasKey(const UxString& key) const { return restore(key) != nullptr; }
	ux_int32 getKeyLimit() const { return keyLimit; }

	// Writes the database to a file open for writing, or reads the file
	// over the database otherwise (existing keys keep their place, new
	// ones are appended in file order). False when the key limit refuses,
	// when the file is not open, or when the stored form is damaged; a
	// refused or damaged read stores nothing.
	bool serialize(XMFileBase& file);

private:
	ux_int32 keyLimit;

	bool exceedsLimit(ux_int32 count) const { return keyLimit >= 0 && count > keyLimit; }
	bool write(XMFileBase& file);
	bool read(XMFileBase& file);
};

#endif

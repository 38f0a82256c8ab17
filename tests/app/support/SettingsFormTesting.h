// The stored form of settings databases as bytes (written through a real
// file, read from memory), and palettes as colour lists.
#ifndef QUIBBTEST_TRACKER_SETTINGSFORMTESTING_H
#define QUIBBTEST_TRACKER_SETTINGSFORMTESTING_H

#include "quibbplay/core/BasicTypes.h"
#include "app/settings/TColorPalette.h"
#include "app/settings/TrackerSettingsDatabase.h"

#include <ostream>

#include <string>
#include <utility>
#include <vector>

using Entries = std::vector<std::pair<std::string, std::string>>;

// The stored form of the entries, in order (lengths taken from the texts).
std::vector<qb_ubyte> storedForm(const Entries& entries);
// Bytes written by serialize, and its result.
std::pair<bool, std::vector<qb_ubyte>> writeDatabase(TrackerSettingsDatabase& database);
bool readDatabase(TrackerSettingsDatabase& database, const std::vector<qb_ubyte>& bytes);
Entries entriesOf(TrackerSettingsDatabase& database);
TrackerSettingsDatabase databaseOf(const Entries& entries, ux_int32 keyLimit = -1);

// The valid colours of a palette, and how a failing test shows a colour.
std::vector<UxColor> colorsOf(const TColorPalette& palette);
void PrintTo(const UxColor& color, std::ostream* out);

#endif

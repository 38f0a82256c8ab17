// libFuzzer target: any bytes read as the stored settings form, into
// databases with no key limit and with the colour files' limit of one, and
// as a palette text. A refused read must leave the database as it was, and
// a palette never holds more colours than its text. With QB_FUZZ_SEEDS set
// to a directory, written forms are put there as a starting corpus first.
#include "support/files/MemoryFile.h"

#include "quibbplay/core/XMFile.h"
#include "app/settings/ColorPaletteContainer.h"
#include "app/settings/TrackerConfig.h"
#include "app/settings/TrackerSettingsDatabase.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
	void writeSeed(const std::string& path, TrackerSettingsDatabase& database)
	{
		XMFile file(path.c_str(), true);
		database.serialize(file);
	}

	void readForm(const std::vector<qb_ubyte>& bytes, ux_int32 keyLimit)
	{
		TrackerSettingsDatabase database(keyLimit);
		database.store("VERSION", (ux_uint32)TrackerConfig::version);
		MemoryFile file(bytes);
		if (!database.serialize(file) && (database.size() != 1 || database.restore("VERSION") == nullptr))
			std::abort();
	}

	void decodeText(const uint8_t* data, size_t size)
	{
		std::string text(reinterpret_cast<const char*>(data), size);
		UxString palette(text.c_str());
		size_t length = palette.length();
		TColorPalette decoded = ColorPaletteContainer::decodePalette(palette);
		if (decoded.count && 2 + 6 * (size_t)decoded.count > length)
			std::abort();
	}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	const char* directory = std::getenv("QB_FUZZ_SEEDS");
	if (!directory)
		return 0;
	TrackerSettingsDatabase colors(1);
	colors.store("ACTIVECOLORS", TrackerConfig::defaultColorPalette);
	writeSeed(std::string(directory) + "/colors", colors);
	TrackerSettingsDatabase settings;
	settings.store("VERSION", (ux_uint32)TrackerConfig::version);
	settings.store("PLAYMODE_ADVANCED_PTPANNING", TrackerConfig::defaultProTrackerPanning);
	for (int i = 0; i < TrackerConfig::numPredefinedColorPalettes; i++)
		settings.store(("PREDEFCOLORPALETTE_" + std::to_string(i)).c_str(), TrackerConfig::predefinedColorPalettes[i]);
	writeSeed(std::string(directory) + "/settings", settings);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::vector<qb_ubyte> bytes(data, data + size);
	readForm(bytes, -1);
	readForm(bytes, 1);
	decodeText(data, size);
	return 0;
}

/*
 * Saves one palette to a file and loads it back, through a settings database limited to one key
 * that holds the palette encoded under ACTIVECOLORS.
 */
#include "app/settings/ColorExportImport.h"

#include "quibbplay/core/SafeSave.h"
#include "quibbplay/core/XMFile.h"
#include "app/settings/ColorPaletteContainer.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/TrackerSettingsDatabase.h"

namespace
{
	// A colour file holds its palette and nothing else.
	const ux_int32 COLOR_FILE_KEY_LIMIT = 1;
}

ColorExportImport::ColorExportImport(const UxString& fileName) :
	fileName(fileName)
{
}

bool ColorExportImport::exportColorPalette(const TColorPalette& palette)
{
	TrackerSettingsDatabase database(COLOR_FILE_KEY_LIMIT);
	database.store(SettingsKeys::ACTIVECOLORS, ColorPaletteContainer::encodePalette(palette));
	// Writes go to a temporary path; commit runs only when the file opened and serialized, because
	// each && stops at the first failure.
	SafeSave save(fileName.getStrBuffer());
	if (!save.tempPath())
		return false;
	XMFile file(save.tempPath(), true);
	return file.isOpenForWriting() && database.serialize(file) && save.commit(file);
}

bool ColorExportImport::importColorPalette(TColorPalette& palette)
{
	TrackerSettingsDatabase database(COLOR_FILE_KEY_LIMIT);
	XMFile file(fileName.getStrBuffer());
	if (!database.serialize(file))
		return false;
	const UxDictionaryKey* key = database.restore(SettingsKeys::ACTIVECOLORS);
	// A readable file without the key also fails, and the palette is left unchanged.
	if (!key)
		return false;
	palette = ColorPaletteContainer::decodePalette(key->getStringValue());
	return true;
}

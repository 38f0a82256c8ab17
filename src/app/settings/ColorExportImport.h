// Colour files: the stored settings form of a database holding the one key
// "ACTIVECOLORS", whose value is the palette text.
#ifndef TRACKER_COLOREXPORTIMPORT_H
#define TRACKER_COLOREXPORTIMPORT_H

#include "app/settings/TColorPalette.h"
#include "base/UxString.h"

class ColorExportImport
{
public:
	explicit ColorExportImport(const UxString& fileName);

	// True when the whole file was written; a failed export leaves an
	// older file as it was.
	bool exportColorPalette(const TColorPalette& palette);
	// True when a palette was read; otherwise the palette is unchanged.
	bool importColorPalette(TColorPalette& palette);

private:
	UxString fileName;
};

#endif

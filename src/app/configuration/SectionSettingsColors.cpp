// The configuration screen's colour editor: the working copy of the
// colours, the colour being edited with its clipboard, the predefined
// palettes, the restore point that Cancel returns the screen's colours
// to, and the colour files.
#include "app/configuration/SectionSettings.h"

#include "app/screen/Tracker.h"
#include "app/configuration/TabPageLayout_2.h"
#include "app/settings/ColorExportImport.h"
#include "app/settings/ColorPaletteContainer.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/TColorPalette.h"
#include "app/settings/TrackerConfig.h"
#include "app/dialogs/TrackerQuestions.h"
#include "editing/FileExtProvider.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"

#include <algorithm>
#include <string>

namespace
{
	// Short alias for the colour table below.
	typedef GlobalColorConfig G;
	// The colour list's rows, top to bottom; the rows after them stand for
	// the last, nameless colour.
	const ux_int32 NAMED_ROWS[] = {
		G::ColorTheme,          G::ColorForegroundText,   G::ColorHighLight_1,          G::ColorRowHighLight_1,
		G::ColorHighLight_2,    G::ColorRowHighLight_2,   G::ColorPatternNote,          G::ColorPatternInstrument,
		G::ColorPatternVolume,  G::ColorPatternEffect,    G::ColorPatternOperand,       G::ColorCursor,
		G::ColorCursorLine,     G::ColorCursorLineHighLight, G::ColorPatternSelection,  G::ColorButtons,
		G::ColorButtonText,     G::ColorSelection,        G::ColorListBoxBackground,    G::ColorScopes,
	};
	// 20 entries, so rows 0 to 19 are named.
	constexpr ux_int32 NUM_NAMED_ROWS = sizeof(NAMED_ROWS) / sizeof(NAMED_ROWS[0]);
	constexpr ux_int32 FULL_COMPONENT = 255;
	const char* const IMPORT_CAPTION = "Open colors";
	const char* const EXPORT_CAPTION = "Save colors";
	const char* const IMPORT_FAILED = "Unrecognized type/corrupt file";
	const char* const EXPORT_FAILED = "Could not create file";
	const char* const RESTORE_QUESTION = "Restore all default palettes?";

	// Multiplies, truncates toward zero and caps at 255. For example, 200 * 2.0 gives 255 and 201
	// * 0.5 gives 100.
	ux_int32 scaled(ux_int32 component, float factor)
	{
		return std::min(FULL_COMPONENT, (ux_int32)((float)component * factor));
	}
}

void SectionSettings::initColorEntries()
{
	const GlobalColorConfig& config = *GlobalColorConfig::getInstance();
	for (ux_int32 n = 0; n < NUM_COLORS; n++)
	{
		// Names are indexed by colour, not by list row; rowMap translates a row into a colour.
		colorEntries[n].name = config.getColorReadableDescription(n);
		// Row 0 maps to ColorTheme. Row 20 and every later row map to colour NUM_COLORS - 1.
		rowMap[n] = n < NUM_NAMED_ROWS ? NAMED_ROWS[n] : NUM_COLORS - 1;
	}
}

// Row 0's colour while the list is not built.
ux_int32 SectionSettings::getColorIndex() const
{
	const ux_int32 row = colorList ? colorList->getSelectedIndex() : 0;
	// A selection of -1, or one past NUM_COLORS, also falls back to row 0.
	return rowMap[row >= 0 && row < NUM_COLORS ? row : 0];
}

// ----- The screen's colours.

void SectionSettings::saveCurrentGlobalPalette()
{
	// Captures the live global colours; Cancel brings them back through
	// restoreCurrentGlobalPalette.
	restorePoint->count = NUM_COLORS;
	for (ux_int32 n = 0; n < NUM_COLORS; n++)
		restorePoint->colors[n] = GlobalColorConfig::getInstance()->getColor(n);
}

void SectionSettings::restoreCurrentGlobalPalette()
{
	// The count is clamped, so a shorter palette overwrites only its first colours and a longer
	// one is never read past NUM_COLORS. Nothing is repainted here.
	const ux_int32 count = std::min((ux_int32)restorePoint->count, NUM_COLORS);
	for (ux_int32 n = 0; n < count; n++)
		GlobalColorConfig::getInstance()->setColor(n, restorePoint->colors[n]);
}

void SectionSettings::updateColors()
{
	// Reloads the working copy from the live global colours.
	for (ux_int32 n = 0; n < NUM_COLORS; n++)
		colorEntries[n].color = GlobalColorConfig::getInstance()->getColor(n);
}

TColorPalette SectionSettings::workingPalette() const
{
	TColorPalette palette;
	palette.count = NUM_COLORS;
	for (ux_int32 n = 0; n < NUM_COLORS; n++)
		palette.colors[n] = colorEntries[n].color;
	return palette;
}

void SectionSettings::storeCurrentPaletteToDatabase()
{
	// The working copy, not the live colours, is encoded under ACTIVECOLORS.
	tracker.getSettingsDatabase()->store(SettingsKeys::ACTIVECOLORS, ColorPaletteContainer::encodePalette(workingPalette()));
}

void SectionSettings::takeColors(const TColorPalette& palette)
{
	// Same clamp as the restore point. Entries past the palette's count keep their colours.
	const ux_int32 count = std::min((ux_int32)palette.count, NUM_COLORS);
	for (ux_int32 n = 0; n < count; n++)
		colorEntries[n].color = palette.colors[n];
}

// ----- The colour being edited.

void SectionSettings::currentColorFromSelection()
{
	// Edits to currentColor reach the entry only through currentColorToSelection.
	currentColor = colorEntries[getColorIndex()].color;
}

void SectionSettings::currentColorToSelection()
{
	colorEntries[getColorIndex()].color = currentColor;
}

void SectionSettings::selectColorRow(ux_int32 row)
{
	// The selection moves only for a valid row that differs from the current one. currentColor is
	// reloaded either way, so an invalid row still refreshes it from the existing selection.
	if (colorList && row >= 0 && row < colorList->getNumItems() && row != colorList->getSelectedIndex())
		colorList->setSelectedIndex(row, false, true);
	currentColorFromSelection();
}

void SectionSettings::setCurrentColorComponent(ux_int32 component, ux_int32 value)
{
	// Component 0, 1 or 2 picks red, green or blue. The value is written unclamped and goes
	// straight into the selected entry.
	ux_int32* components[] = {&currentColor.r, &currentColor.g, &currentColor.b};
	*components[component] = value;
	currentColorToSelection();
}

void SectionSettings::copyColor()
{
	// The clipboard is created on the first copy; until then, its absence means nothing has been
	// copied.
	if (!colorClipboard)
		colorClipboard.reset(new UxColor());
	*colorClipboard = currentColor;
}

bool SectionSettings::pasteColor()
{
	// Returns false, changing nothing, when nothing has been copied yet.
	if (!colorClipboard)
		return false;
	currentColor = *colorClipboard;
	currentColorToSelection();
	return true;
}

void SectionSettings::scaleCurrentColor(float factor)
{
	currentColor = UxColor(scaled(currentColor.r, factor), scaled(currentColor.g, factor),
	                       scaled(currentColor.b, factor));
	currentColorToSelection();
}

void SectionSettings::darkenColor()
{
	// Halves each component: 255 becomes 127.
	scaleCurrentColor(0.5f);
}

void SectionSettings::brightenColor()
{
	// Doubles each component with a cap: 100 becomes 200, 200 becomes 255, and 0 stays 0.
	scaleCurrentColor(2.0f);
}

void SectionSettings::previewColors()
{
	// Pushes the working copy into the global colours and repaints the whole screen. The restore
	// point is untouched, so Cancel still undoes it.
	for (ux_int32 n = 0; n < NUM_COLORS; n++)
		GlobalColorConfig::getInstance()->setColor(n, colorEntries[n].color);
	tracker.getScreen()->paint(true, false);
}

// ----- The predefined palettes.

void SectionSettings::choosePredefinedPalette(ux_int32 index)
{
	if (storeMode)
	{
		// Commits currentColor to its entry first, so the stored palette includes the latest edit.
		currentColorToSelection();
		predefinedPalettes->store(index, workingPalette());
		// Store mode lasts for a single choice.
		storeMode = false;
		paintStoreButton();
	}
	else
	{
		// An empty slot leaves the colours as they were; currentColor is still reloaded.
		const TColorPalette* palette = predefinedPalettes->restore(index);
		if (palette)
			takeColors(*palette);
		currentColorFromSelection();
	}
	update(true);
}

void SectionSettings::toggleStoreMode()
{
	storeMode = !storeMode;
	paintStoreButton();
}

void SectionSettings::paintStoreButton()
{
	// Nothing to paint before the frame exists. The button's pressed state mirrors storeMode.
	if (!frame)
		return;
	UxControl* store = frame->getControlByID(TabPageLayout_2::BUTTON_STORE);
	static_cast<UxButton*>(store)->setPressed(storeMode);
	tracker.getScreen()->paintControl(store);
}

void SectionSettings::showRestorePaletteMessageBox()
{
	// Only asks; the answer comes back tagged DIALOG_RESTORE_PALETTES.
	showMessageBox(DIALOG_RESTORE_PALETTES, RESTORE_QUESTION);
}

// Restore point and all: Cancel does not bring back what this replaced.
// The colour page is refreshed with the screen, so that its sliders show
// the restored colour.
void SectionSettings::restorePalettes()
{
	for (ux_int32 i = 0; i < TrackerConfig::numPredefinedColorPalettes; i++)
		setEncodedPalette(i, TrackerConfig::predefinedColorPalettes[i]);
	*restorePoint = ColorPaletteContainer::decodePalette(TrackerConfig::predefinedColorPalettes[0]);
	restoreCurrentGlobalPalette();
	takeColors(*restorePoint);
	currentColorFromSelection();
	update(false);
	tracker.getScreen()->paint(true, false);
}

// ----- Colour files.

void SectionSettings::importCurrentColorPalette()
{
	const UxString path = tracker.getQuestions().askOpenPath(*tracker.getScreen(), IMPORT_CAPTION,
	                                                         FileExtProvider::getColorExtensions());
	// An empty path means the dialog was dismissed.
	if (!path.length())
		return;
	TColorPalette palette;
	if (!ColorExportImport(path).importColorPalette(palette))
	{
		// After a failed import, the working colours stay unchanged.
		tracker.showMessageBox(Tracker::MESSAGEBOX_NOTICE, IMPORT_FAILED, Tracker::MessageBox_OK);
		return;
	}
	// The colours go only into the working copy; the live colours change on preview or apply.
	takeColors(palette);
	currentColorFromSelection();
	update(true);
	// Remembered so that exportFileName can propose the same base name.
	colorFileName = path;
}

UxString SectionSettings::exportFileName() const
{
	// Strips the directory at the last slash or backslash, then the extension, unless the dot
	// comes first, then appends the QCT extension. "themes/dark.old" gives "dark." plus the
	// extension; ".cfg" keeps its dot and gives ".cfg." plus the extension.
	std::string name = colorFileName.getStrBuffer();
	const size_t slash = name.find_last_of("/\\");
	if (slash != std::string::npos)
		name.erase(0, slash + 1);
	const size_t dot = name.rfind('.');
	if (dot != std::string::npos && dot != 0)
		name.erase(dot);
	name += ".";
	name += FileExtProvider::getColorExtension(FileExtProvider::ColorExtensionQCT);
	return name.c_str();
}

void SectionSettings::exportCurrentColorPalette()
{
	const UxString path = tracker.getQuestions().askSavePath(
		*tracker.getScreen(), EXPORT_CAPTION, UxString(), exportFileName(),
		FileExtProvider::getColorExtension(FileExtProvider::ColorExtensionQCT),
		FileExtProvider::getColorDescription(FileExtProvider::ColorExtensionQCT));
	if (!path.length())
		return;
	// Exports the working copy, so edits that have not been previewed are saved too.
	if (!ColorExportImport(path).exportColorPalette(workingPalette()))
		tracker.showMessageBox(Tracker::MESSAGEBOX_NOTICE, EXPORT_FAILED, Tracker::MessageBox_OK);
}

// The sample view's context menu: the main menu with the clipboard
// operations and three further menus (Advanced, Protracker, Generators)
// with the tools, greyed by what can act at the moment the menu opens, and
// the commands their entries run.
#include "app/views/SampleEditorControl.h"

#include "app/settings/TrackerConfig.h"
#include "editing/SampleEditor.h"

#include "ui/UxContextMenu.h"
#include "ui/UxMenu.h"
#include "ui/UxScreen.h"

#include <string>

namespace
{
// Separator entries are text rows made of this glyph repeated, 12 times in the main menu and 15 in
// Advanced.
constexpr unsigned char SEPARATOR_GLYPH = 0xC4;
constexpr size_t MAIN_SEPARATOR_LENGTH = 12;
constexpr size_t ADVANCED_SEPARATOR_LENGTH = 15;

// Enabled is state 0, so each setState call also clears a grey left over from an earlier opening.
ux_uint32 greyedIf(bool condition)
{
	return condition ? UxMenu::STATE_GREYED : 0;
}

typedef SampleEditorControl V;
typedef V::ToolHandlerResponder R;

// The commands that open a tool's dialog, and the tool.
struct DialogCommand
{
	ux_int32 command;
	V::SampleToolTypes type;
};

// executeMenuCommand checks these before it tests sampleEditor, so they open their dialog even
// when there is no editor.
const DialogCommand DIALOG_COMMANDS[] = {
	{V::MenuCommandNew, R::SampleToolTypeNew},
	{V::MenuCommandVolumeBoost, R::SampleToolTypeVolume},
	{V::MenuCommandVolumeFade, R::SampleToolTypeFade},
	{V::MenuCommandResample, R::SampleToolTypeResample},
	{V::MenuCommandDCOffset, R::SampleToolTypeDCOffset},
	{V::MenuCommandEQ3Band, R::SampleToolTypeEQ3Band},
	{V::MenuCommandEQ10Band, R::SampleToolTypeEQ10Band},
	{V::MenuCommandGenerateSilence, R::SampleToolTypeGenerateSilence},
	{V::MenuCommandGenerateNoise, R::SampleToolTypeGenerateNoise},
	{V::MenuCommandGenerateSine, R::SampleToolTypeGenerateSine},
	{V::MenuCommandGenerateSquare, R::SampleToolTypeGenerateSquare},
	{V::MenuCommandGenerateTriangle, R::SampleToolTypeGenerateTriangle},
	{V::MenuCommandGenerateSawtooth, R::SampleToolTypeGenerateSawtooth},
};

// The commands that run a tool at once, without parameters.
struct DirectCommand
{
	ux_int32 command;
	SampleEditor::ToolHandler tool;
};

// Each of these tools is called with a null argument and runs on the editor's current sample at
// once.
const DirectCommand DIRECT_COMMANDS[] = {
	{V::MenuCommandNormalize, &SampleEditor::tool_normalizeSample},
	{V::MenuCommandBackwards, &SampleEditor::tool_reverseSample},
	{V::MenuCommandPTBoost, &SampleEditor::tool_PTboostSample},
	{V::MenuCommandXFade, &SampleEditor::tool_xFadeSample},
	{V::MenuCommandChangeSign, &SampleEditor::tool_changeSignSample},
	{V::MenuCommandSwapByteOrder, &SampleEditor::tool_swapByteOrderSample},
	{V::MenuCommandDCNormalize, &SampleEditor::tool_DCNormalizeSample},
	{V::MenuCommandRectangularSmooth, &SampleEditor::tool_rectangularSmoothSample},
	{V::MenuCommandTriangularSmooth, &SampleEditor::tool_triangularSmoothSample},
};

// The entries that need a sample with a block, in the three tool menus.
const ux_int32 NEEDS_SAMPLE[] = {
	V::MenuCommandVolumeBoost,     V::MenuCommandVolumeFade,       V::MenuCommandNormalize,
	V::MenuCommandBackwards,       V::MenuCommandChangeSign,       V::MenuCommandDCNormalize,
	V::MenuCommandDCOffset,        V::MenuCommandRectangularSmooth, V::MenuCommandTriangularSmooth,
	V::MenuCommandEQ3Band,         V::MenuCommandEQ10Band,         V::MenuCommandResample,
	V::MenuCommandPTBoost,         V::MenuCommandGenerateNoise,    V::MenuCommandGenerateSine,
	V::MenuCommandGenerateSquare,  V::MenuCommandGenerateTriangle, V::MenuCommandGenerateSawtooth,
	V::MenuCommandGenerateSilence,
};
}

// The three submenus are built first because the main menu's submenu entries take their pointers.
// Only Advanced is marked as a submenu, and only the main menu is created with a final argument of
// true.
void SampleEditorControl::buildMenus()
{
	const std::string mainSeparator(MAIN_SEPARATOR_LENGTH, (char)SEPARATOR_GLYPH);
	const std::string advancedSeparator(ADVANCED_SEPARATOR_LENGTH, (char)SEPARATOR_GLYPH);
	const UxColor& theme = TrackerConfig::colorThemeMain;

	subMenuAdvanced = new UxContextMenu(ADVANCED_MENU_ID, screen, this, UxPoint(0, 0), theme, false);
	subMenuAdvanced->setSubMenu(true);
	// In the submenus, the entries with this appended byte are exactly the ones listed in
	// DIALOG_COMMANDS, that is, the ones that open a parameter dialog.
	subMenuAdvanced->addEntry("Volume boost" "\xEF", MenuCommandVolumeBoost);
	subMenuAdvanced->addEntry("Volume fade" "\xEF", MenuCommandVolumeFade);
	subMenuAdvanced->addEntry("Normalize", MenuCommandNormalize);
	subMenuAdvanced->addEntry(advancedSeparator.c_str(), UxMenu::SEPARATOR_ID);
	subMenuAdvanced->addEntry("Backwards", MenuCommandBackwards);
	subMenuAdvanced->addEntry("Cross-fade", MenuCommandXFade);
	subMenuAdvanced->addEntry(advancedSeparator.c_str(), UxMenu::SEPARATOR_ID);
	subMenuAdvanced->addEntry("Change sign", MenuCommandChangeSign);
	subMenuAdvanced->addEntry("Swap byte order", MenuCommandSwapByteOrder);
	subMenuAdvanced->addEntry(advancedSeparator.c_str(), UxMenu::SEPARATOR_ID);
	subMenuAdvanced->addEntry("DC normalize", MenuCommandDCNormalize);
	subMenuAdvanced->addEntry("DC offset" "\xEF", MenuCommandDCOffset);
	subMenuAdvanced->addEntry(advancedSeparator.c_str(), UxMenu::SEPARATOR_ID);
	subMenuAdvanced->addEntry("Smooth (rect.)", MenuCommandRectangularSmooth);
	subMenuAdvanced->addEntry("Smooth (tri.)", MenuCommandTriangularSmooth);
	subMenuAdvanced->addEntry("3 Band EQ" "\xEF", MenuCommandEQ3Band);
	subMenuAdvanced->addEntry("10 Band EQ" "\xEF", MenuCommandEQ10Band);
	subMenuAdvanced->addEntry(advancedSeparator.c_str(), UxMenu::SEPARATOR_ID);
	subMenuAdvanced->addEntry("Resample" "\xEF", MenuCommandResample);

	subMenuPT = new UxContextMenu(PROTRACKER_MENU_ID, screen, this, UxPoint(0, 0), theme, false);
	subMenuPT->addEntry("Boost", MenuCommandPTBoost);

	subMenuGenerators = new UxContextMenu(GENERATORS_MENU_ID, screen, this, UxPoint(0, 0), theme, false);
	subMenuGenerators->addEntry("Noise" "\xEF", MenuCommandGenerateNoise);
	subMenuGenerators->addEntry("Sine" "\xEF", MenuCommandGenerateSine);
	subMenuGenerators->addEntry("Square" "\xEF", MenuCommandGenerateSquare);
	subMenuGenerators->addEntry("Triangle" "\xEF", MenuCommandGenerateTriangle);
	subMenuGenerators->addEntry("Sawtooth" "\xEF", MenuCommandGenerateSawtooth);
	subMenuGenerators->addEntry("Silence" "\xEF", MenuCommandGenerateSilence);

	editMenu = new UxContextMenu(MAIN_MENU_ID, screen, this, UxPoint(0, 0), theme, true);
	editMenu->addEntry("New", MenuCommandNew);
	editMenu->addEntry(mainSeparator.c_str(), UxMenu::SEPARATOR_ID);
	editMenu->addEntry("Undo", MenuCommandUndo);
	editMenu->addEntry("Redo", MenuCommandRedo);
	editMenu->addEntry(mainSeparator.c_str(), UxMenu::SEPARATOR_ID);
	editMenu->addEntry("Cut", MenuCommandCut);
	editMenu->addEntry("Copy", MenuCommandCopy);
	editMenu->addEntry("Paste", MenuCommandPaste);
	editMenu->addEntry("Mix-Paste", MenuCommandMixPaste);
	editMenu->addEntry("Crop", MenuCommandCrop);
	editMenu->addEntry("Range all", MenuCommandRangeAll);
	editMenu->addEntry(mainSeparator.c_str(), UxMenu::SEPARATOR_ID);
	// These three entries share SUBMENU_ENTRY_ID and differ only in the menu they carry.
	// executeMenuCommand has no case for that id.
	editMenu->addEntry("Advanced   \x10", SUBMENU_ENTRY_ID, subMenuAdvanced);
	editMenu->addEntry("Protracker \x10", SUBMENU_ENTRY_ID, subMenuPT);
	editMenu->addEntry("Generators \x10", SUBMENU_ENTRY_ID, subMenuGenerators);
}

void SampleEditorControl::invokeContextMenu(const UxPoint& where, bool onlyInsideWaveform)
{
	// The point is translated into local coordinates and only the upper bounds are tested, so a
	// click right of or below the waveform area opens nothing.
	if (onlyInsideWaveform)
	{
		UxPoint local = where;
		translateCoordinates(local);
		if (local.x > visibleWidth || local.y > visibleHeight)
			return;
	}
	editMenu->setLocation(where);
	// The states are recomputed before each showing, so greying reflects the sample, selection and
	// clipboard at the moment the menu opens.
	updateMenuStates();
	screen->setContextMenuControl(editMenu, true);
}

void SampleEditorControl::updateMenuStates()
{
	const bool empty = isEmptySample();
	const bool selection = hasValidSelection();
	UxMenu* main = editMenu->getMenu();
	// Undo, Redo and Paste are greyed when there is no editor. Mix-Paste instead checks the shared
	// clipboard and whether the sample is empty.
	main->setState(MenuCommandUndo, greyedIf(!sampleEditor || !sampleEditor->canUndo()));
	main->setState(MenuCommandRedo, greyedIf(!sampleEditor || !sampleEditor->canRedo()));
	main->setState(MenuCommandPaste, greyedIf(!sampleEditor || !sampleEditor->canPaste()));
	main->setState(MenuCommandMixPaste, greyedIf(SampleEditor::ClipBoard::getInstance().isEmpty() || empty));
	main->setState(MenuCommandCut, greyedIf(!selection));
	main->setState(MenuCommandCopy, greyedIf(!selection));
	main->setState(MenuCommandCrop, greyedIf(!selection));
	main->setState(MenuCommandRangeAll, greyedIf(empty));
	// The whole list goes to each of the three tool menus, so one table covers entries spread
	// across them.
	for (UxContextMenu* menu : {subMenuAdvanced, subMenuPT, subMenuGenerators})
	{
		for (ux_int32 command : NEEDS_SAMPLE)
			menu->getMenu()->setState(command, greyedIf(empty));
	}
	// Cross-fade and byte-order swap are not in NEEDS_SAMPLE, so these two lines alone set their
	// states. Cross-fade follows the editor's own selection test, and swap is offered only for a
	// non-empty 16-bit sample.
	subMenuAdvanced->getMenu()->setState(MenuCommandXFade,
	                                     greyedIf(!sampleEditor || !sampleEditor->isValidxFadeSelection()));
	subMenuAdvanced->getMenu()->setState(MenuCommandSwapByteOrder, greyedIf(empty || !sampleEditor->is16Bit()));
}

void SampleEditorControl::hideContextMenu()
{
	// Advanced is removed before the main menu. The Protracker and Generators menus are not
	// removed here.
	screen->removeContextMenuControl(subMenuAdvanced, false);
	screen->removeContextMenuControl(editMenu, true);
}

bool SampleEditorControl::contextMenuVisible() const
{
	// Visibility is judged by the main menu alone.
	return screen->hasContextMenu(editMenu);
}

// Commands are dispatched in a fixed order: the dialog table first, then the null-editor test,
// then the direct-tool table, then the switch. Any id matched by none of these, including the
// submenu entries, does nothing.
void SampleEditorControl::executeMenuCommand(ux_int32 commandId)
{
	for (const DialogCommand& command : DIALOG_COMMANDS)
	{
		if (command.command == commandId)
		{
			invokeToolParameterDialog(command.type);
			return;
		}
	}
	if (!sampleEditor)
		return;
	for (const DirectCommand& command : DIRECT_COMMANDS)
	{
		if (command.command == commandId)
		{
			(sampleEditor->*command.tool)(nullptr);
			return;
		}
	}
	switch (commandId)
	{
	case MenuCommandCut:
		sampleEditor->cut();
		break;
	case MenuCommandCopy:
		sampleEditor->copy();
		break;
	case MenuCommandPaste:
		sampleEditor->paste();
		break;
	case MenuCommandRangeAll:
		// Range all goes through the control's own rangeAll rather than the editor, but like every
		// case here it runs only when an editor exists.
		rangeAll(true);
		break;
	case MenuCommandUndo:
		sampleEditor->undo();
		break;
	case MenuCommandRedo:
		sampleEditor->redo();
		break;
	case MenuCommandCrop:
		sampleEditor->cropSample();
		break;
	case MenuCommandMixPaste:
		sampleEditor->mixPasteSample();
		break;
	default:
		break;
	}
}

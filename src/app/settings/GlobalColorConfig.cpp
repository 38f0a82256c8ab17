/*
 * Maps each colour number to the address of the live colour. Pattern-editor, theme, scope and row
 * colours are TrackerConfig statics; text, button, selection and list-box colours are held by the
 * UxUIConfig singleton. getColor and setColor both go through target. A number with no case
 * therefore reads the spare colour and writes nothing. Descriptions come from a table indexed by
 * the same numbers.
 */
#include "app/settings/GlobalColorConfig.h"

#include "app/settings/TrackerConfig.h"
#include "base/UxUIConfig.h"

namespace
{
	// Indexed by the GlobalColors numbers, so the order must follow the enum. The array is sized
	// ColorLast + 1, so a shorter list leaves its last entries null.
	const char* const DESCRIPTIONS[GlobalColorConfig::ColorLast + 1] = {
		"Pattern:Note",
		"Pattern:Instrument",
		"Pattern:Volume",
		"Pattern:Effect",
		"Pattern:Operand",
		"Pattern cursor",
		"Cursor line",
		"Cursor line (FT2 rec.)",
		"Desktop",
		"Foreground text",
		"Buttons",
		"Button text",
		"Selections",
		"Listbox background",
		"Pattern block",
		"Highlighted text",
		"Scopes",
		"Pattern:2nd highlight text",
		"Pattern:1st row bg",
		"Pattern:2nd row bg",
	};

	bool isGlobalColor(int number)
	{
		return number >= 0 && number <= GlobalColorConfig::ColorLast;
	}

	// Takes the address of the singleton's own colour, so a write through the pointer changes the
	// colour the singleton holds.
	UxColor* uiColor(UxUIConfig::ColorIndex index)
	{
		return &UxUIConfig::getInstance()->getColor(index);
	}
}

// Negative numbers and numbers 20 to 39 of a stored palette reach default and give null.
UxColor* GlobalColorConfig::target(int number)
{
	switch (number)
	{
		case ColorPatternNote: return &TrackerConfig::colorPatternEditorNote;
		case ColorPatternInstrument: return &TrackerConfig::colorPatternEditorInstrument;
		case ColorPatternVolume: return &TrackerConfig::colorPatternEditorVolume;
		case ColorPatternEffect: return &TrackerConfig::colorPatternEditorEffect;
		case ColorPatternOperand: return &TrackerConfig::colorPatternEditorOperand;
		case ColorCursor: return &TrackerConfig::colorPatternEditorCursor;
		case ColorCursorLine: return &TrackerConfig::colorPatternEditorCursorLine;
		case ColorCursorLineHighLight: return &TrackerConfig::colorPatternEditorCursorLineHighLight;
		case ColorTheme: return &TrackerConfig::colorThemeMain;
		case ColorForegroundText: return uiColor(UxUIConfig::ColorStaticText);
		case ColorButtons: return uiColor(UxUIConfig::ColorDefaultButton);
		case ColorButtonText: return uiColor(UxUIConfig::ColorDefaultButtonText);
		case ColorSelection: return uiColor(UxUIConfig::ColorSelection);
		case ColorListBoxBackground: return uiColor(UxUIConfig::ColorListBoxBackground);
		case ColorPatternSelection: return &TrackerConfig::colorPatternEditorSelection;
		case ColorHighLight_1: return &TrackerConfig::colorHighLight_1;
		case ColorScopes: return &TrackerConfig::colorScopes;
		case ColorHighLight_2: return &TrackerConfig::colorHighLight_2;
		case ColorRowHighLight_1: return &TrackerConfig::colorRowHighLight_1;
		case ColorRowHighLight_2: return &TrackerConfig::colorRowHighLight_2;
		default: return nullptr;
	}
}

const UxColor& GlobalColorConfig::getColor(int number) const
{
	UxColor* color = target(number);
	// The spare colour is a member of the singleton, so the returned reference stays valid as long
	// as the instance does.
	return color ? *color : spare;
}

void GlobalColorConfig::setColor(int number, const UxColor& color)
{
	if (UxColor* live = target(number))
		*live = color;
}

const char* GlobalColorConfig::getColorReadableDescription(int number) const
{
	return isGlobalColor(number) ? DESCRIPTIONS[number] : nullptr;
}

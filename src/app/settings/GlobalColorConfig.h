// The twenty user-editable colours by number: each number names the live
// colour the drawing code reads, a TrackerConfig colour or one of the
// toolkit's.
#ifndef TRACKER_GLOBALCOLORCONFIG_H
#define TRACKER_GLOBALCOLORCONFIG_H

#include "base/UxColor.h"
#include "base/UxSingleton.h"

class GlobalColorConfig
{
public:
	enum GlobalColors
	{
		ColorPatternNote,
		ColorPatternInstrument,
		ColorPatternVolume,
		ColorPatternEffect,
		ColorPatternOperand,
		ColorCursor,
		ColorCursorLine,
		ColorCursorLineHighLight,
		ColorTheme,
		ColorForegroundText,
		ColorButtons,
		ColorButtonText,
		ColorSelection,
		ColorListBoxBackground,
		ColorPatternSelection,
		ColorHighLight_1,
		ColorScopes,
		ColorHighLight_2,
		ColorRowHighLight_1,
		ColorRowHighLight_2,
		ColorLast = ColorRowHighLight_2
	};

	// The colours the settings keep ("ACTIVECOLORS"): the user-editable
	// ones and room for as many more, stored as none.
	static constexpr int NUM_STORED_COLORS = 40;

	static GlobalColorConfig* getInstance() { return UxSingleton<GlobalColorConfig>::getInstance(); }

	// Any other number gives the spare colour, (0, 0, 0).
	const UxColor& getColor(int number) const;
	// Other numbers are ignored; nothing is repainted.
	void setColor(int number, const UxColor& color);
	// Null for other numbers.
	const char* getColorReadableDescription(int number) const;

private:
	friend class UxSingleton<GlobalColorConfig>;
	GlobalColorConfig() = default;

	UxColor spare;

	static UxColor* target(int number);
};

#endif

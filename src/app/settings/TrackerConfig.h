// The application's program-wide constants: counts and rates, the version,
// button labels, the initial values of the themable colours (which the
// colour palette changes while running) and the built-in texts the
// settings defaults and presets are made from.
#ifndef TRACKER_TRACKERCONFIG_H
#define TRACKER_TRACKERCONFIG_H

#include "base/UxColor.h"
#include "base/UxString.h"

struct TrackerConfig
{
	static const int numTabs;
	// The editing core's channel counts, under the names the application
	// uses; one storage each.
	static int& numPlayerChannels;
	static int& numVirtualChannels;
	static int& totalPlayerChannels;
	static bool& useVirtualChannels;
	static const int maximumPlayerChannels;
	static const int numPredefinedEnvelopes;
	static const int numPredefinedColorPalettes;
	static const int numMixFrequencies;
	static const int mixFrequencies[];
	static const int version;

	static const UxString stringButtonPlus;
	static const UxString stringButtonMinus;
	static const UxString stringButtonUp;
	static const UxString stringButtonDown;
	static const UxString stringButtonExtended;
	static const UxString stringButtonCollapsed;

	static UxColor colorThemeMain;
	static UxColor colorRecordModeButtonText;
	static UxColor colorPatternEditorBackground;
	static UxColor colorPatternEditorCursor;
	static UxColor colorPatternEditorCursorLine;
	static UxColor colorPatternEditorCursorLineHighLight;
	static UxColor colorPatternEditorSelection;
	static UxColor colorPatternEditorNote;
	static UxColor colorPatternEditorInstrument;
	static UxColor colorPatternEditorVolume;
	static UxColor colorPatternEditorEffect;
	static UxColor colorPatternEditorOperand;
	static UxColor colorHighLight_1;
	static UxColor colorHighLight_2;
	static UxColor colorScopes;
	static UxColor colorRowHighLight_1;
	static UxColor colorRowHighLight_2;

	static const UxString untitledSong;
	static const UxString defaultProTrackerPanning;
	static const UxString defaultPredefinedVolumeEnvelope;
	static const UxString defaultPredefinedPanningEnvelope;
	static const UxString defaultColorPalette;
	static const UxString predefinedColorPalettes[];
};

#endif

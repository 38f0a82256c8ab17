// The Tracker's settings vocabulary: every key with its built-in default,
// in the order the configuration file keeps them.
#include "app/screen/Tracker.h"

#include "app/sections/SectionDiskMenu.h"
#include "app/sections/SectionOptimize.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/TrackerConfig.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerMaster.h"
#include "ui/UxFont.h"
#include "ui/UxScreen.h"

namespace
{
	// Stores the same text under members 0 to count - 1. A count of zero or less stores nothing.
	void storeFamily(TrackerSettingsDatabase& settings, const char* format, int count, const UxString& value)
	{
		for (int n = 0; n < count; n++)
			settings.store(SettingsKeys::familyKey(format, n), value);
	}

	// Numeric twin of the text overload; it is used for the effect macros, which all start at 0.
	void storeFamily(TrackerSettingsDatabase& settings, const char* format, int count, ux_uint32 value)
	{
		for (int n = 0; n < count; n++)
			settings.store(SettingsKeys::familyKey(format, n), value);
	}
}

// Without a database there is nothing to fill, and the call does nothing.
void Tracker::buildDefaultSettings()
{
	if (settingsDatabase)
		storeDefaultSettings(*settingsDatabase);
}

// Also serves replaceValuesOutOfRange as its source of fallbacks. Each key listed in RANGES must
// therefore be stored here, since the fallback lookup is dereferenced without a check.
void Tracker::storeDefaultSettings(TrackerSettingsDatabase& settings)
{
	// applySettings reads this key back as the database's version. A file written before the
	// buffer-size change carries its older number here, and that decides how BUFFERSIZE is taken.
	settings.store(SettingsKeys::VERSION, (ux_uint32)TrackerConfig::version);
	// Taken from the player at call time, so the default size and rate depend on what the player
	// prefers.
	settings.store(SettingsKeys::BUFFERSIZE, (ux_uint32)PlayerMaster::getPreferredBufferSize());
	settings.store(SettingsKeys::MIXERVOLUME, 256);
	// fillMixerSettings turns this into a mixer shift of 2 - 1 = 1.
	settings.store(SettingsKeys::MIXERSHIFT, 1);
	settings.store(SettingsKeys::RAMPING, 1);
	settings.store(SettingsKeys::INTERPOLATION, 1);
	settings.store(SettingsKeys::MIXERFREQ, (ux_uint32)PlayerMaster::getPreferredSampleRate());
	settings.store(SettingsKeys::FORCEPOWEROFTWOBUFFERSIZE, 0u);
	settings.store(SettingsKeys::AUDIODRIVER, UxString(PlayerMaster::getPreferredAudioDriverID()));
	settings.store(SettingsKeys::PLAYMODEKEEPSETTINGS, 0u);
	settings.store(SettingsKeys::PLAYMODE, UxString("FASTTRACKER2"));
	settings.store(SettingsKeys::PLAYMODE_ADVANCED_ALLOW8xx, 1);
	settings.store(SettingsKeys::PLAYMODE_ADVANCED_ALLOWE8x, 0u);
	settings.store(SettingsKeys::PLAYMODE_ADVANCED_PTPITCHLIMIT, 1);
	settings.store(SettingsKeys::PLAYMODE_ADVANCED_PTPANNING, TrackerConfig::defaultProTrackerPanning);
	// One key per optimizer flag group, OPTIMIZER_0 upward, each with that group's own default
	// flags.
	for (int n = 0; n < SectionOptimize::getNumFlagGroups(); n++)
		settings.store(SettingsKeys::familyKey(SettingsKeys::OPTIMIZER_FORMAT, n),
		               SectionOptimize::getDefaultFlags(n));
	settings.store(SettingsKeys::FULLSCREEN, 0u);
	settings.store(SettingsKeys::XRESOLUTION, (ux_uint32)UxScreen::getDefaultWidth());
	settings.store(SettingsKeys::YRESOLUTION, (ux_uint32)UxScreen::getDefaultHeight());
	settings.store(SettingsKeys::SCREENSCALEFACTOR, 1);
	settings.store(SettingsKeys::ENVELOPEEDITORSCALE, 256);
	// The font keys are the families' own names.
	for (ux_uint32 family = 0; family < UxFont::NUM_FAMILIES; family++)
		settings.store(UxFont::getFamilyInternalName(family), UxString(UxFont::getCurrentFontFace(family)));
	settings.store(SettingsKeys::PATTERNFONT, 0u);
	// Bit 0 is the configuration screen's show flag; applyScopes passes the value shifted right by
	// one as its second argument.
	settings.store(SettingsKeys::SCOPES, 0u);
	settings.store(SettingsKeys::SPACING, 0u);
	settings.store(SettingsKeys::INSTRUMENTBACKTRACE, 0u);
	settings.store(SettingsKeys::TABTONOTE, 1);
	settings.store(SettingsKeys::CLICKTOCURSOR, 1);
	settings.store(SettingsKeys::PATTERNAUTORESIZE, 0u);
	settings.store(SettingsKeys::HEXCOUNT, 1);
	settings.store(SettingsKeys::SHOWZEROEFFECT, 0u);
	settings.store(SettingsKeys::WRAPAROUND, 1);
	settings.store(SettingsKeys::PROSPECTIVE, 1);
	settings.store(SettingsKeys::FOLLOWSONG, 1);
	settings.store(SettingsKeys::LIVESWITCH, 0u);
	settings.store(SettingsKeys::EDITMODE, 0u);
	// Must stay within the 0..2 that replaceValuesOutOfRange accepts, as must the other defaults
	// of ranged keys.
	settings.store(SettingsKeys::SCROLLMODE, 2);
	// A percentage: applyMuteFade turns 50 into 50 * 65536 / 100 = 32768.
	settings.store(SettingsKeys::MUTEFADE, 50);
	// The modulo range starts at 1, so these defaults can never be 0.
	settings.store(SettingsKeys::HIGHLIGHTMODULO1, 4);
	settings.store(SettingsKeys::HIGHLIGHTROW1, 0u);
	settings.store(SettingsKeys::HIGHLIGHTMODULO2, 8);
	settings.store(SettingsKeys::HIGHLIGHTROW2, 0u);
	settings.store(SettingsKeys::SAMPLEEDITORUNDOBUFFER, 1);
	settings.store(SettingsKeys::AUTOMIXDOWNSAMPLES, 0u);
	settings.store(SettingsKeys::SAMPLEEDITORDECIMALOFFSETS, 0u);
	settings.store(SettingsKeys::INTERNALDISKBROWSER, 1);
	settings.store(SettingsKeys::INTERNALDISKBROWSERSETTINGS, SectionDiskMenu::getDefaultConfigUInt32());
	// An empty last path. An empty SAMPLEEDITORLASTVALUES below restores nothing in
	// applySampleToolValues.
	settings.store(SettingsKeys::INTERNALDISKBROWSERLASTPATH, UxString(""));
	settings.store(SettingsKeys::AUTOESTPLAYTIME, 0u);
	settings.store(SettingsKeys::SHOWSPLASH, 0u);
	settings.store(SettingsKeys::EXTENDEDORDERLIST, 0u);
	settings.store(SettingsKeys::ROWINSERTADD, 1);
	settings.store(SettingsKeys::TITLEPAGE, 0u);
	settings.store(SettingsKeys::SAMPLEEDITORLASTVALUES, UxString(""));
	settings.store(SettingsKeys::VIRTUALCHANNELS, 0u);
	settings.store(SettingsKeys::MULTICHN_RECORD, 1);
	settings.store(SettingsKeys::MULTICHN_KEYJAZZ, 1);
	settings.store(SettingsKeys::MULTICHN_EDIT, 0u);
	settings.store(SettingsKeys::MULTICHN_RECORDKEYOFF, 1);
	settings.store(SettingsKeys::MULTICHN_RECORDNOTEDELAY, 0u);
	settings.store(SettingsKeys::TABS_STOPBACKGROUNDBEHAVIOUR, 0u);
	settings.store(SettingsKeys::TABS_TABSWITCHRESUMEPLAY, 0u);
	settings.store(SettingsKeys::TABS_LOADMODULEINNEWTAB, 0u);
	// The palette text that applyActiveColors decodes. Only its first twenty colours have a live
	// colour to land on.
	settings.store(SettingsKeys::ACTIVECOLORS, TrackerConfig::defaultColorPalette);
	// All predefined envelopes of one kind start from the same text.
	storeFamily(settings, SettingsKeys::PREDEFENVELOPEVOLUME_FORMAT, TrackerConfig::numPredefinedEnvelopes,
	            TrackerConfig::defaultPredefinedVolumeEnvelope);
	storeFamily(settings, SettingsKeys::PREDEFENVELOPEPANNING_FORMAT, TrackerConfig::numPredefinedEnvelopes,
	            TrackerConfig::defaultPredefinedPanningEnvelope);
	settings.store(SettingsKeys::HDRECORDER_MIXFREQ, 44100);
	settings.store(SettingsKeys::HDRECORDER_MIXERVOLUME, 256);
	settings.store(SettingsKeys::HDRECORDER_MIXERSHIFT, 1);
	settings.store(SettingsKeys::HDRECORDER_RAMPING, 1);
	settings.store(SettingsKeys::HDRECORDER_INTERPOLATION, 1);
	settings.store(SettingsKeys::HDRECORDER_ALLOWMUTING, 0u);
	// A macro value of 0 gives operands 0 and 0 in applyEffectMacro.
	storeFamily(settings, SettingsKeys::EFFECTMACRO_FORMAT, PatternEditor::MACRO_COUNT, 0u);
	// Unlike the envelopes, each predefined palette has its own text, taken from the array at the
	// same index.
	for (int n = 0; n < TrackerConfig::numPredefinedColorPalettes; n++)
		settings.store(SettingsKeys::familyKey(SettingsKeys::PREDEFCOLORPALETTE_FORMAT, n),
		               TrackerConfig::predefinedColorPalettes[n]);
}

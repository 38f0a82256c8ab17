// The names of the settings keys, each written once: the defaults, the
// application of settings, the early start-up readers, shut-down and the
// panels all name a key through these constants, so a misspelt copy cannot
// silently drop a setting. The texts are those the configuration file
// stores and must never change.
//
// A numbered family has one format, whose "%i" at the end stands for the
// member's number in decimal ("EFFECTMACRO_%i" gives "EFFECTMACRO_12").
// The four font keys are the toolkit's font family names
// (UxFont::getFamilyInternalName) and are not repeated here.
#ifndef TRACKER_SETTINGSKEYS_H
#define TRACKER_SETTINGSKEYS_H

#include "base/UxString.h"

struct SettingsKeys
{
	static constexpr const char* VERSION = "VERSION";
	static constexpr const char* BUFFERSIZE = "BUFFERSIZE";
	static constexpr const char* MIXERVOLUME = "MIXERVOLUME";
	static constexpr const char* MIXERSHIFT = "MIXERSHIFT";
	static constexpr const char* RAMPING = "RAMPING";
	static constexpr const char* INTERPOLATION = "INTERPOLATION";
	static constexpr const char* MIXERFREQ = "MIXERFREQ";
	static constexpr const char* FORCEPOWEROFTWOBUFFERSIZE = "FORCEPOWEROFTWOBUFFERSIZE";
	static constexpr const char* AUDIODRIVER = "AUDIODRIVER";
	static constexpr const char* PLAYMODEKEEPSETTINGS = "PLAYMODEKEEPSETTINGS";
	static constexpr const char* PLAYMODE = "PLAYMODE";
	static constexpr const char* PLAYMODE_ADVANCED_ALLOW8xx = "PLAYMODE_ADVANCED_ALLOW8xx";
	static constexpr const char* PLAYMODE_ADVANCED_ALLOWE8x = "PLAYMODE_ADVANCED_ALLOWE8x";
	static constexpr const char* PLAYMODE_ADVANCED_PTPITCHLIMIT = "PLAYMODE_ADVANCED_PTPITCHLIMIT";
	static constexpr const char* PLAYMODE_ADVANCED_PTPANNING = "PLAYMODE_ADVANCED_PTPANNING";
	static constexpr const char* OPTIMIZER_FORMAT = "OPTIMIZER_%i";
	static constexpr const char* FULLSCREEN = "FULLSCREEN";
	static constexpr const char* XRESOLUTION = "XRESOLUTION";
	static constexpr const char* YRESOLUTION = "YRESOLUTION";
	static constexpr const char* SCREENSCALEFACTOR = "SCREENSCALEFACTOR";
	static constexpr const char* ENVELOPEEDITORSCALE = "ENVELOPEEDITORSCALE";
	static constexpr const char* PATTERNFONT = "PATTERNFONT";
	static constexpr const char* SCOPES = "SCOPES";
	static constexpr const char* SPACING = "SPACING";
	static constexpr const char* INSTRUMENTBACKTRACE = "INSTRUMENTBACKTRACE";
	static constexpr const char* TABTONOTE = "TABTONOTE";
	static constexpr const char* CLICKTOCURSOR = "CLICKTOCURSOR";
	static constexpr const char* PATTERNAUTORESIZE = "PATTERNAUTORESIZE";
	static constexpr const char* HEXCOUNT = "HEXCOUNT";
	static constexpr const char* SHOWZEROEFFECT = "SHOWZEROEFFECT";
	static constexpr const char* WRAPAROUND = "WRAPAROUND";
	static constexpr const char* PROSPECTIVE = "PROSPECTIVE";
	static constexpr const char* FOLLOWSONG = "FOLLOWSONG";
	static constexpr const char* LIVESWITCH = "LIVESWITCH";
	static constexpr const char* EDITMODE = "EDITMODE";
	static constexpr const char* SCROLLMODE = "SCROLLMODE";
	static constexpr const char* MUTEFADE = "MUTEFADE";
	static constexpr const char* HIGHLIGHTMODULO1 = "HIGHLIGHTMODULO1";
	static constexpr const char* HIGHLIGHTROW1 = "HIGHLIGHTROW1";
	static constexpr const char* HIGHLIGHTMODULO2 = "HIGHLIGHTMODULO2";
	static constexpr const char* HIGHLIGHTROW2 = "HIGHLIGHTROW2";
	static constexpr const char* SAMPLEEDITORUNDOBUFFER = "SAMPLEEDITORUNDOBUFFER";
	static constexpr const char* AUTOMIXDOWNSAMPLES = "AUTOMIXDOWNSAMPLES";
	static constexpr const char* SAMPLEEDITORDECIMALOFFSETS = "SAMPLEEDITORDECIMALOFFSETS";
	static constexpr const char* INTERNALDISKBROWSER = "INTERNALDISKBROWSER";
	static constexpr const char* INTERNALDISKBROWSERSETTINGS = "INTERNALDISKBROWSERSETTINGS";
	static constexpr const char* INTERNALDISKBROWSERLASTPATH = "INTERNALDISKBROWSERLASTPATH";
	static constexpr const char* AUTOESTPLAYTIME = "AUTOESTPLAYTIME";
	static constexpr const char* SHOWSPLASH = "SHOWSPLASH";
	static constexpr const char* EXTENDEDORDERLIST = "EXTENDEDORDERLIST";
	static constexpr const char* ROWINSERTADD = "ROWINSERTADD";
	static constexpr const char* TITLEPAGE = "TITLEPAGE";
	static constexpr const char* SAMPLEEDITORLASTVALUES = "SAMPLEEDITORLASTVALUES";
	static constexpr const char* VIRTUALCHANNELS = "VIRTUALCHANNELS";
	static constexpr const char* MULTICHN_RECORD = "MULTICHN_RECORD";
	static constexpr const char* MULTICHN_KEYJAZZ = "MULTICHN_KEYJAZZ";
	static constexpr const char* MULTICHN_EDIT = "MULTICHN_EDIT";
	static constexpr const char* MULTICHN_RECORDKEYOFF = "MULTICHN_RECORDKEYOFF";
	static constexpr const char* MULTICHN_RECORDNOTEDELAY = "MULTICHN_RECORDNOTEDELAY";
	static constexpr const char* TABS_STOPBACKGROUNDBEHAVIOUR = "TABS_STOPBACKGROUNDBEHAVIOUR";
	static constexpr const char* TABS_TABSWITCHRESUMEPLAY = "TABS_TABSWITCHRESUMEPLAY";
	static constexpr const char* TABS_LOADMODULEINNEWTAB = "TABS_LOADMODULEINNEWTAB";
	static constexpr const char* ACTIVECOLORS = "ACTIVECOLORS";
	static constexpr const char* PREDEFENVELOPEVOLUME_FORMAT = "PREDEFENVELOPEVOLUME_%i";
	static constexpr const char* PREDEFENVELOPEPANNING_FORMAT = "PREDEFENVELOPEPANNING_%i";
	static constexpr const char* HDRECORDER_MIXFREQ = "HDRECORDER_MIXFREQ";
	static constexpr const char* HDRECORDER_MIXERVOLUME = "HDRECORDER_MIXERVOLUME";
	static constexpr const char* HDRECORDER_MIXERSHIFT = "HDRECORDER_MIXERSHIFT";
	static constexpr const char* HDRECORDER_RAMPING = "HDRECORDER_RAMPING";
	static constexpr const char* HDRECORDER_INTERPOLATION = "HDRECORDER_INTERPOLATION";
	static constexpr const char* HDRECORDER_ALLOWMUTING = "HDRECORDER_ALLOWMUTING";
	static constexpr const char* EFFECTMACRO_FORMAT = "EFFECTMACRO_%i";
	static constexpr const char* PREDEFCOLORPALETTE_FORMAT = "PREDEFCOLORPALETTE_%i";
	// The disk panel's five stored directories of each kind; no defaults.
	static constexpr const char* PREDEF_PATH_ALL_FORMAT = "PREDEF_PATH_ALL_%i";
	static constexpr const char* PREDEF_PATH_MODULES_FORMAT = "PREDEF_PATH_MODULES_%i";
	static constexpr const char* PREDEF_PATH_INSTRUMENTS_FORMAT = "PREDEF_PATH_INSTRUMENTS_%i";
	static constexpr const char* PREDEF_PATH_SAMPLES_FORMAT = "PREDEF_PATH_SAMPLES_%i";
	static constexpr const char* PREDEF_PATH_PATTERNS_FORMAT = "PREDEF_PATH_PATTERNS_%i";
	static constexpr const char* PREDEF_PATH_TRACKS_FORMAT = "PREDEF_PATH_TRACKS_%i";
	// Not among the defaults: the song's frequency-table bit, stored when
	// the configuration screen opens.
	static constexpr const char* FREQTAB = "FREQTAB";

	// The table: every single key above in the order the configuration
	// file keeps them (FREQTAB, stored only later, last), and the family
	// formats likewise.
	static const char* const KEYS[];
	static const int NUM_KEYS;
	static const char* const FAMILY_FORMATS[];
	static const int NUM_FAMILY_FORMATS;

	// The key of member n of a family.
	static UxString familyKey(const char* format, int number);
	// Whether the key is a member of the family: the format's text before
	// "%i", then decimal digits only (at most nine); their value in index.
	static bool familyIndex(const char* key, const char* format, ux_int32& index);
};

#endif

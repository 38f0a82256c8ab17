/*
 * Builds the expected ordered list of every built-in setting with its default. Most values are
 * literal text. Buffer size, sample rate, audio driver, font faces, envelopes and palettes come
 * from the program's own defaults, so those values follow whatever the machine running the tests
 * reports. The numbered families are appended after the literal block in a fixed order: ten volume
 * envelopes, ten panning envelopes, the recorder settings, twenty effect macros and six colour
 * palettes.
 */
#include "BuiltInSettings.h"

#include "app/settings/TrackerConfig.h"
#include "editing/PlayerMaster.h"
#include "ui/UxFont.h"

#include <string>

namespace
{
	// Joins prefix and number without padding, so family("EFFECTMACRO_", 3) gives "EFFECTMACRO_3"
	// and 10 follows 9.
	std::string family(const char* prefix, int number) { return prefix + std::to_string(number); }
}

Entries builtInSettings()
{
	// Read once, so all ten predefined envelopes of each kind share the same default text.
	const std::string volumeEnvelope = TrackerConfig::defaultPredefinedVolumeEnvelope.getStrBuffer();
	const std::string panningEnvelope = TrackerConfig::defaultPredefinedPanningEnvelope.getStrBuffer();
	// The order here is the expected order, since Entries is compared as a whole list. Keys whose
	// default is empty text are still listed.
	Entries entries = {
		{ "VERSION", "36997" },
		{ "BUFFERSIZE", std::to_string(PlayerMaster::getPreferredBufferSize()) },
		{ "MIXERVOLUME", "256" },
		{ "MIXERSHIFT", "1" },
		{ "RAMPING", "1" },
		{ "INTERPOLATION", "1" },
		{ "MIXERFREQ", std::to_string(PlayerMaster::getPreferredSampleRate()) },
		{ "FORCEPOWEROFTWOBUFFERSIZE", "0" },
		{ "AUDIODRIVER", PlayerMaster::getPreferredAudioDriverID() },
		{ "PLAYMODEKEEPSETTINGS", "0" },
		{ "PLAYMODE", "FASTTRACKER2" },
		{ "PLAYMODE_ADVANCED_ALLOW8xx", "1" },
		{ "PLAYMODE_ADVANCED_ALLOWE8x", "0" },
		{ "PLAYMODE_ADVANCED_PTPITCHLIMIT", "1" },
		{ "PLAYMODE_ADVANCED_PTPANNING",
		  "0000002000FFFF0000FFFF0000FFFF0000FFFF0000FFFF0000FFFF0000FFFF0000FFFF00" },
		{ "OPTIMIZER_0", "255" },
		{ "OPTIMIZER_1", "8388607" },
		{ "FULLSCREEN", "0" },
		{ "XRESOLUTION", "320" },
		{ "YRESOLUTION", "240" },
		{ "SCREENSCALEFACTOR", "1" },
		{ "ENVELOPEEDITORSCALE", "256" },
		{ "FONT_TINY", UxFont::getCurrentFontFace(UxFont::FONT_TINY) },
		{ "FONT_SYSTEM", UxFont::getCurrentFontFace(UxFont::FONT_SYSTEM) },
		{ "FONT_LARGE", UxFont::getCurrentFontFace(UxFont::FONT_LARGE) },
		{ "FONT_HUGE", UxFont::getCurrentFontFace(UxFont::FONT_HUGE) },
		{ "PATTERNFONT", "0" },
		{ "SCOPES", "0" },
		{ "SPACING", "0" },
		{ "INSTRUMENTBACKTRACE", "0" },
		{ "TABTONOTE", "1" },
		{ "CLICKTOCURSOR", "1" },
		{ "PATTERNAUTORESIZE", "0" },
		{ "HEXCOUNT", "1" },
		{ "SHOWZEROEFFECT", "0" },
		{ "WRAPAROUND", "1" },
		{ "PROSPECTIVE", "1" },
		{ "FOLLOWSONG", "1" },
		{ "LIVESWITCH", "0" },
		{ "EDITMODE", "0" },
		{ "SCROLLMODE", "2" },
		{ "MUTEFADE", "50" },
		{ "HIGHLIGHTMODULO1", "4" },
		{ "HIGHLIGHTROW1", "0" },
		{ "HIGHLIGHTMODULO2", "8" },
		{ "HIGHLIGHTROW2", "0" },
		{ "SAMPLEEDITORUNDOBUFFER", "1" },
		{ "AUTOMIXDOWNSAMPLES", "0" },
		{ "SAMPLEEDITORDECIMALOFFSETS", "0" },
		{ "INTERNALDISKBROWSER", "1" },
		{ "INTERNALDISKBROWSERSETTINGS", "30" },
		{ "INTERNALDISKBROWSERLASTPATH", "" },
		{ "AUTOESTPLAYTIME", "0" },
		{ "SHOWSPLASH", "0" },
		{ "EXTENDEDORDERLIST", "0" },
		{ "ROWINSERTADD", "1" },
		{ "TITLEPAGE", "0" },
		{ "SAMPLEEDITORLASTVALUES", "" },
		{ "VIRTUALCHANNELS", "0" },
		{ "MULTICHN_RECORD", "1" },
		{ "MULTICHN_KEYJAZZ", "1" },
		{ "MULTICHN_EDIT", "0" },
		{ "MULTICHN_RECORDKEYOFF", "1" },
		{ "MULTICHN_RECORDNOTEDELAY", "0" },
		{ "TABS_STOPBACKGROUNDBEHAVIOUR", "0" },
		{ "TABS_TABSWITCHRESUMEPLAY", "0" },
		{ "TABS_LOADMODULEINNEWTAB", "0" },
		{ "ACTIVECOLORS", TrackerConfig::defaultColorPalette.getStrBuffer() },
	};
	// Each family is numbered from 0, so the last names are PREDEFENVELOPEVOLUME_9 and
	// PREDEFENVELOPEPANNING_9.
	for (int n = 0; n < 10; n++)
		entries.push_back({ family("PREDEFENVELOPEVOLUME_", n), volumeEnvelope });
	for (int n = 0; n < 10; n++)
		entries.push_back({ family("PREDEFENVELOPEPANNING_", n), panningEnvelope });
	// The recorder keys sit between the panning envelopes and the effect macros.
	const Entries recorder = {
		{ "HDRECORDER_MIXFREQ", "44100" },     { "HDRECORDER_MIXERVOLUME", "256" },
		{ "HDRECORDER_MIXERSHIFT", "1" },      { "HDRECORDER_RAMPING", "1" },
		{ "HDRECORDER_INTERPOLATION", "1" },   { "HDRECORDER_ALLOWMUTING", "0" },
	};
	entries.insert(entries.end(), recorder.begin(), recorder.end());
	for (int n = 0; n < 20; n++)
		entries.push_back({ family("EFFECTMACRO_", n), "0" });
	// Reads predefinedColorPalettes at indexes 0 to 5, so that table must hold at least six
	// entries.
	for (int n = 0; n < 6; n++)
		entries.push_back({ family("PREDEFCOLORPALETTE_", n), TrackerConfig::predefinedColorPalettes[n].getStrBuffer() });
	return entries;
}

// The Tracker's settings vocabulary: every key with its built-in default,
// in the order the configuration file keeps them.
#include "app/screen/Tracker.h"

#include "app/sections/SectionDiskMenu.h"
#include "app/sections/SectionOptimize.h"
#include "app/settings/TrackerConfig.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerMaster.h"
#include "ui/UxFont.h"
#include "ui/UxScreen.h"


namespace
{
	UxString familyKey(const char* prefix, int number)
	{
		return TrackerSettingsDatabase::familyKey(prefix, number);
	}

	void storeFamily(TrackerSettingsDatabase& settings, const char* prefix, int count, const UxString& value)
	{
		for (int n = 0; n < count; n++)
			settings.store(familyKey(prefix, n), value);
	}

	void storeFamily(TrackerSettingsDatabase& settings, const char* prefix, int count, ux_uint32 value)
	{
		for (int n = 0; n < count; n++)
			settings.store(familyKey(prefix, n), value);
	}
}

void Tracker::buildDefaultSettings()
{
	if (settingsDatabase)
		storeDefaultSettings(*settingsDatabase);
}

void Tracker::storeDefaultSettings(TrackerSettingsDatabase& settings)
{
	settings.store("VERSION", (ux_uint32)TrackerConfig::version);
	settings.store("BUFFERSIZE", (ux_uint32)PlayerMaster::getPreferredBufferSize());
	settings.store("MIXERVOLUME", 256);
	settings.store("MIXERSHIFT", 1);
	settings.store("RAMPING", 1);
	settings.store("INTERPOLATION", 1);
	settings.store("MIXERFREQ", (ux_uint32)PlayerMaster::getPreferredSampleRate());
	settings.store("FORCEPOWEROFTWOBUFFERSIZE", 0u);
	settings.store("AUDIODRIVER", UxString(PlayerMaster::getPreferredAudioDriverID()));
	settings.store("PLAYMODEKEEPSETTINGS", 0u);
	settings.store("PLAYMODE", UxString("FASTTRACKER2"));
	settings.store("PLAYMODE_ADVANCED_ALLOW8xx", 1);
	settings.store("PLAYMODE_ADVANCED_ALLOWE8x", 0u);
	settings.store("PLAYMODE_ADVANCED_PTPITCHLIMIT", 1);
	settings.store("PLAYMODE_ADVANCED_PTPANNING", TrackerConfig::defaultProTrackerPanning);
	for (int n = 0; n < SectionOptimize::getNumFlagGroups(); n++)
		settings.store(familyKey("OPTIMIZER_", n), SectionOptimize::getDefaultFlags(n));
	settings.store("FULLSCREEN", 0u);
	settings.store("XRESOLUTION", (ux_uint32)UxScreen::getDefaultWidth());
	settings.store("YRESOLUTION", (ux_uint32)UxScreen::getDefaultHeight());
	settings.store("SCREENSCALEFACTOR", 1);
	settings.store("ENVELOPEEDITORSCALE", 256);
	settings.store("FONT_TINY", UxString(UxFont::getCurrentFontFace(UxFont::FONT_TINY)));
	settings.store("FONT_SYSTEM", UxString(UxFont::getCurrentFontFace(UxFont::FONT_SYSTEM)));
	settings.store("FONT_LARGE", UxString(UxFont::getCurrentFontFace(UxFont::FONT_LARGE)));
	settings.store("FONT_HUGE", UxString(UxFont::getCurrentFontFace(UxFont::FONT_HUGE)));
	settings.store("PATTERNFONT", 0u);
	settings.store("SCOPES", 0u);
	settings.store("SPACING", 0u);
	settings.store("INSTRUMENTBACKTRACE", 0u);
	settings.store("TABTONOTE", 1);
	settings.store("CLICKTOCURSOR", 1);
	settings.store("PATTERNAUTORESIZE", 0u);
	settings.store("HEXCOUNT", 1);
	settings.store("SHOWZEROEFFECT", 0u);
	settings.store("WRAPAROUND", 1);
	settings.store("PROSPECTIVE", 1);
	settings.store("FOLLOWSONG", 1);
	settings.store("LIVESWITCH", 0u);
	settings.store("EDITMODE", 0u);
	settings.store("SCROLLMODE", 2);
	settings.store("MUTEFADE", 50);
	settings.store("HIGHLIGHTMODULO1", 4);
	settings.store("HIGHLIGHTROW1", 0u);
	settings.store("HIGHLIGHTMODULO2", 8);
	settings.store("HIGHLIGHTROW2", 0u);
	settings.store("SAMPLEEDITORUNDOBUFFER", 1);
	settings.store("AUTOMIXDOWNSAMPLES", 0u);
	settings.store("SAMPLEEDITORDECIMALOFFSETS", 0u);
	settings.store("INTERNALDISKBROWSER", 1);
	settings.store("INTERNALDISKBROWSERSETTINGS", SectionDiskMenu::getDefaultConfigUInt32());
	settings.store("INTERNALDISKBROWSERLASTPATH", UxString(""));
	settings.store("AUTOESTPLAYTIME", 0u);
	settings.store("SHOWSPLASH", 0u);
	settings.store("EXTENDEDORDERLIST", 0u);
	settings.store("ROWINSERTADD", 1);
	settings.store("TITLEPAGE", 0u);
	settings.store("SAMPLEEDITORLASTVALUES", UxString(""));
	settings.store("VIRTUALCHANNELS", 0u);
	settings.store("MULTICHN_RECORD", 1);
	settings.store("MULTICHN_KEYJAZZ", 1);
	settings.store("MULTICHN_EDIT", 0u);
	settings.store("MULTICHN_RECORDKEYOFF", 1);
	settings.store("MULTICHN_RECORDNOTEDELAY", 0u);
	settings.store("TABS_STOPBACKGROUNDBEHAVIOUR", 0u);
	settings.store("TABS_TABSWITCHRESUMEPLAY", 0u);
	settings.store("TABS_LOADMODULEINNEWTAB", 0u);
	settings.store("ACTIVECOLORS", TrackerConfig::defaultColorPalette);
	storeFamily(settings, "PREDEFENVELOPEVOLUME_", TrackerConfig::numPredefinedEnvelopes,
	            TrackerConfig::defaultPredefinedVolumeEnvelope);
	storeFamily(settings, "PREDEFENVELOPEPANNING_", TrackerConfig::numPredefinedEnvelopes,
	            TrackerConfig::defaultPredefinedPanningEnvelope);
	settings.store("HDRECORDER_MIXFREQ", 44100);
	settings.store("HDRECORDER_MIXERVOLUME", 256);
	settings.store("HDRECORDER_MIXERSHIFT", 1);
	settings.store("HDRECORDER_RAMPING", 1);
	settings.store("HDRECORDER_INTERPOLATION", 1);
	settings.store("HDRECORDER_ALLOWMUTING", 0u);
	storeFamily(settings, "EFFECTMACRO_", PatternEditor::MACRO_COUNT, 0u);
	for (int n = 0; n < TrackerConfig::numPredefinedColorPalettes; n++)
		settings.store(familyKey("PREDEFCOLORPALETTE_", n), TrackerConfig::predefinedColorPalettes[n]);
}

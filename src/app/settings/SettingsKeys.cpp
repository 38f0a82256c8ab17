/*
 * Defines the key and family tables and converts between a family format and its numbered keys.
 * Both conversions cut the format at its "%i" and work on the prefix before it. familyKey appends
 * the number. familyIndex checks a key against the prefix and parses what follows. A key built
 * from a number of 0 or more parses back to the same number.
 */
#include "app/settings/SettingsKeys.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
	const char* const NUMBER_MARK = "%i";
	// An index of more digits could overflow.
	constexpr size_t MAX_INDEX_DIGITS = 9;

	size_t prefixLength(const char* format)
	{
		// Precondition: the format contains "%i". Every format in SettingsKeys does, each with it
		// at the end.
		return (size_t)(strstr(format, NUMBER_MARK) - format);
	}
}

const char* const SettingsKeys::KEYS[] = {
	VERSION,
	BUFFERSIZE,
	MIXERVOLUME,
	MIXERSHIFT,
	RAMPING,
	INTERPOLATION,
	MIXERFREQ,
	FORCEPOWEROFTWOBUFFERSIZE,
	AUDIODRIVER,
	PLAYMODEKEEPSETTINGS,
	PLAYMODE,
	PLAYMODE_ADVANCED_ALLOW8xx,
	PLAYMODE_ADVANCED_ALLOWE8x,
	PLAYMODE_ADVANCED_PTPITCHLIMIT,
	PLAYMODE_ADVANCED_PTPANNING,
	FULLSCREEN,
	XRESOLUTION,
	YRESOLUTION,
	SCREENSCALEFACTOR,
	ENVELOPEEDITORSCALE,
	PATTERNFONT,
	SCOPES,
	SPACING,
	INSTRUMENTBACKTRACE,
	TABTONOTE,
	CLICKTOCURSOR,
	PATTERNAUTORESIZE,
	HEXCOUNT,
	SHOWZEROEFFECT,
	WRAPAROUND,
	PROSPECTIVE,
	FOLLOWSONG,
	LIVESWITCH,
	EDITMODE,
	SCROLLMODE,
	MUTEFADE,
	HIGHLIGHTMODULO1,
	HIGHLIGHTROW1,
	HIGHLIGHTMODULO2,
	HIGHLIGHTROW2,
	SAMPLEEDITORUNDOBUFFER,
	AUTOMIXDOWNSAMPLES,
	SAMPLEEDITORDECIMALOFFSETS,
	INTERNALDISKBROWSER,
	INTERNALDISKBROWSERSETTINGS,
	INTERNALDISKBROWSERLASTPATH,
	AUTOESTPLAYTIME,
	SHOWSPLASH,
	EXTENDEDORDERLIST,
	ROWINSERTADD,
	TITLEPAGE,
	SAMPLEEDITORLASTVALUES,
	VIRTUALCHANNELS,
	MULTICHN_RECORD,
	MULTICHN_KEYJAZZ,
	MULTICHN_EDIT,
	MULTICHN_RECORDKEYOFF,
	MULTICHN_RECORDNOTEDELAY,
	TABS_STOPBACKGROUNDBEHAVIOUR,
	TABS_TABSWITCHRESUMEPLAY,
	TABS_LOADMODULEINNEWTAB,
	ACTIVECOLORS,
	HDRECORDER_MIXFREQ,
	HDRECORDER_MIXERVOLUME,
	HDRECORDER_MIXERSHIFT,
	HDRECORDER_RAMPING,
	HDRECORDER_INTERPOLATION,
	HDRECORDER_ALLOWMUTING,
	FREQTAB,
};
// Counted from the initializer, so a key added to the table needs no separate count.
const int SettingsKeys::NUM_KEYS = (int)(sizeof(KEYS) / sizeof(KEYS[0]));

const char* const SettingsKeys::FAMILY_FORMATS[] = {
	OPTIMIZER_FORMAT,
	PREDEFENVELOPEVOLUME_FORMAT,
	PREDEFENVELOPEPANNING_FORMAT,
	EFFECTMACRO_FORMAT,
	PREDEFCOLORPALETTE_FORMAT,
};
const int SettingsKeys::NUM_FAMILY_FORMATS = (int)(sizeof(FAMILY_FORMATS) / sizeof(FAMILY_FORMATS[0]));

UxString SettingsKeys::familyKey(const char* format, int number)
{
	// Example: ("EFFECTMACRO_%i", 12) gives "EFFECTMACRO_12". A negative number puts a minus sign
	// after the prefix, and familyIndex does not accept that back.
	const std::string key = std::string(format, prefixLength(format)) + std::to_string(number);
	return UxString(key.c_str());
}

bool SettingsKeys::familyIndex(const char* key, const char* format, ux_int32& index)
{
	const size_t length = prefixLength(format);
	if (strncmp(key, format, length) != 0)
		return false;
	const char* digits = key + length;
	// A key that is only the prefix, such as "EFFECTMACRO_", is refused. At most nine digits keep
	// the value below 1,000,000,000, which fits a 32-bit int, so atoi cannot overflow.
	if (!*digits || strlen(digits) > MAX_INDEX_DIGITS)
		return false;
	for (const char* c = digits; *c; c++)
	{
		if (!isdigit((unsigned char)*c))
			return false;
	}
	// Leading zeros pass: "EFFECTMACRO_007" gives index 7.
	index = (ux_int32)atoi(digits);
	return true;
}

// Applying the settings database to the running program: every key at
// start-up, only the changed keys after the configuration screen; the
// mixer keys are gathered and handed to the mixer in one go.
#include "app/screen/Tracker.h"

#include "app/settings/ColorPaletteContainer.h"
#include "app/settings/GlobalColorConfig.h"
#include "app/settings/SettingsKeys.h"
#include "app/play/PlayerLogic.h"
#include "app/play/RecorderLogic.h"
#include "app/sections/SectionDiskMenu.h"
#include "app/sections/SectionHDRecorder.h"
#include "app/sections/SectionInstruments.h"
#include "app/sections/SectionOptimize.h"
#include "app/sections/SectionQuickOptions.h"
#include "app/sections/SectionSamples.h"
#include "app/configuration/SectionSettings.h"
#include "app/dialogs/SystemMessage.h"
#include "app/screen/TabManager.h"
#include "app/screen/TitlePageManager.h"
#include "app/settings/TrackerConfig.h"
#include "app/views/EnvelopeEditorControl.h"
#include "app/views/SampleEditorControl.h"
#include "app/dialogs/TrackerQuestions.h"
#include "editing/ModuleEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"
#include "editing/SampleEditor.h"
#include "ui/UxFont.h"
#include "ui/UxScreen.h"
#include "base/UxDictionary.h"
#include "base/UxDictionaryKey.h"
#include "base/UxTools.h"

#include <algorithm>
#include <cstdio>

namespace
{
	// Databases written by versions up to this one hold a buffer size in
	// other units: the key is reset to the preferred size.
	constexpr ux_int32 LAST_VERSION_WITH_OLD_BUFFER_SIZE = 36976;
	// The fade applyMuteFade gives for 100 percent; larger results are clamped to it.
	constexpr ux_int32 FULL_MUTE_FADE = 65536;
	// The glyph shown instead of '0' when SHOWZEROEFFECT is off.
	constexpr unsigned char ZERO_EFFECT_BLANK = 244;

	// One key being applied.
	struct Applying
	{
		// Everything a key handler may touch, built once per key by applySettingByKey.
		Tracker& tracker;
		UxDictionaryKey& key;
		TMixerSettings& mixer;
		ux_int32 version;
		// The member string that the mixer's driver name points into. It keeps the pointer valid
		// until applySettings has handed the settings over and clears it.
		std::string& driverName;

		// The key read as an integer; on() treats any nonzero value as true.
		ux_int32 value() const { return key.getIntValue(); }
		bool on() const { return value() != 0; }
	};

	struct KeyApplication
	{
		const char* key;
		// Captureless lambdas in the tables convert to this plain function pointer.
		void (*apply)(Applying& applying);
	};

	struct ViewApplication
	{
		const char* key;
		// Receives the integer value only; the view is passed in only when it exists.
		void (*apply)(PatternEditorControl& view, ux_int32 value);
	};

	struct FamilyApplication
	{
		const char* format;
		// Receives the member number parsed from the key by familyIndex.
		void (*apply)(Applying& applying, ux_int32 index);
	};

	// The mixer keys only fill the settings handed to the mixer at the end.
	void fillMixerSettings(TMixerSettings& mixer, const UxDictionaryKey& key)
	{
		// Names outside the mixer set change nothing. The shift is stored inverted: a stored 0
		// gives 2, 1 gives 1, and 2 gives 0.
		const UxString& name = key.getKey();
		const ux_int32 value = key.getIntValue();
		if (name == SettingsKeys::MIXERVOLUME)
			mixer.mixerVolume = value;
		else if (name == SettingsKeys::MIXERSHIFT)
			mixer.mixerShift = 2 - value;
		else if (name == SettingsKeys::RAMPING)
			mixer.ramping = value;
		else if (name == SettingsKeys::INTERPOLATION)
			mixer.resampler = value;
		else if (name == SettingsKeys::MIXERFREQ)
			mixer.mixFreq = value;
		else if (name == SettingsKeys::FORCEPOWEROFTWOBUFFERSIZE)
			mixer.powerOfTwoCompensation = value;
		else if (name == SettingsKeys::VIRTUALCHANNELS)
			mixer.numVirtualChannels = value;
	}

	// Every name fillMixerSettings handles. getMixerSettingsFromDatabase dereferences the lookup
	// of each one, so a database passed to it must hold them all. BUFFERSIZE and AUDIODRIVER are
	// applied through KEYS instead.
	const char* const MIXER_KEYS[] = { SettingsKeys::MIXERVOLUME, SettingsKeys::MIXERSHIFT, SettingsKeys::RAMPING,
		                               SettingsKeys::INTERPOLATION, SettingsKeys::MIXERFREQ,
		                               SettingsKeys::FORCEPOWEROFTWOBUFFERSIZE, SettingsKeys::VIRTUALCHANNELS };

	bool isMixerKey(const UxString& name)
	{
		for (const char* key : MIXER_KEYS)
		{
			if (name == key)
				return true;
		}
		return false;
	}

	void applyBufferSize(Applying& a)
	{
		// Otherwise the key is rewritten with the preferred size. mixer.bufferSize is left as
		// constructed, and the next save writes the new value. For example, version 36976 takes
		// this branch and 36977 does not.
		if (a.version > LAST_VERSION_WITH_OLD_BUFFER_SIZE)
			a.mixer.bufferSize = a.value();
		else
			a.key.store((ux_uint32)PlayerMaster::getPreferredBufferSize());
	}

	void applyAudioDriver(Applying& a)
	{
		// The text is copied into driverName so the pointer handed to the mixer outlives the key's
		// string.
		a.driverName = a.key.getStringValue().getStrBuffer();
		// An empty name is passed on as null.
		a.mixer.audioDriverName = a.driverName.empty() ? nullptr : a.driverName.c_str();
	}

	// A ProTracker mode plays 4 channels. The new song the program starts
	// with is not marked changed for that: each start would show it
	// modified and each quit would ask to save it.
	void setFourChannels(Tracker& tracker)
	{
		ModuleEditor* song = tracker.getModuleEditor();
		// Read before setNumChannels so the check sees the song as it was before the channel
		// change.
		const bool untouched = !song->hasChanged() && song->isEmpty();
		song->setNumChannels(4);
		if (untouched)
			song->clearChanged();
		tracker.setNumChannels(4, false);
	}

	void applyPlayMode(Applying& a)
	{
		PlayerController* controller = a.tracker.getPlayerController();
		const UxString& mode = a.key.getStringValue();
		// Any other text, FASTTRACKER2 or unknown, selects the FastTracker 2 mode. Only the two
		// ProTracker modes force four channels.
		if (mode == "PROTRACKER2" || mode == "PROTRACKER3")
		{
			controller->switchPlayMode(mode == "PROTRACKER2" ? PlayerController::PlayModeProTracker2
			                                                 : PlayerController::PlayModeProTracker3,
			                           false);
			setFourChannels(a.tracker);
		}
		else
			controller->switchPlayMode(PlayerController::PlayModeFastTracker2, false);
	}

	void enableOption(Applying& a, PlayerController::PlayModeOptions option)
	{
		// Any nonzero value enables the option; 0 disables it.
		a.tracker.getPlayerController()->enablePlayModeOption(option, a.on());
	}

	void applyProTrackerPanning(Applying& a)
	{
		// The channel count is read at application time, and one panning byte is decoded per
		// channel.
		const int channels = TrackerConfig::numPlayerChannels;
		std::vector<ux_uint8> panning((size_t)channels);
		// If the text does not decode, every channel keeps its current panning.
		if (!UxTools::decodeByteArray(panning.data(), (ux_uint32)channels, a.key.getStringValue()))
			return;
		for (int c = 0; c < channels; c++)
			a.tracker.getPlayerController()->setPanning((qb_ubyte)c, panning[(size_t)c]);
	}

	// The key keeps the state the screen reached.
	void applyFullScreen(Applying& a)
	{
		UxScreen* screen = a.tracker.getScreen();
		// The screen is switched only when its state differs from the key. A failed switch shows a
		// message instead of aborting.
		if (screen->isFullScreen() != a.on() && !screen->goFullScreen(a.on()))
			a.tracker.getQuestions().showSystemMessage(*screen, SystemMessage::MessageFullScreenFailed);
		// Example: the key asks for 1 but goFullScreen fails; the key becomes 0 and the database
		// matches the screen.
		a.key.store(screen->isFullScreen() ? 1u : 0u);
	}

	// Example: a value of 5 passes true and 5 >> 1 = 2.
	void applyScopes(Applying& a)
	{
		// Bit 0 is the configuration screen's "show" flag, which changes
		// nothing here.
		a.tracker.showScopes((a.value() & 1) != 0, (ux_uint32)(a.value() >> 1));
	}

	// 0 sets neither behaviour, 1 stops on a tab switch, and 2 stops the other players. Any other
	// value leaves both as they were.
	void applyStopBackground(Applying& a)
	{
		const ux_int32 behaviour = a.value();
		if (behaviour < 0 || behaviour > 2)
			return;
		a.tracker.getTabManager()->setStopOnTabSwitch(behaviour == 1);
		a.tracker.getPlayerLogic().setStopOtherPlayers(behaviour == 2);
	}

	void applyActiveColors(Applying& a)
	{
		const TColorPalette palette = ColorPaletteContainer::decodePalette(a.key.getStringValue());
		// At most forty colours are set. setColor ignores numbers 20 to 39, so only the first
		// twenty change anything.
		const int count = std::min((int)palette.count, GlobalColorConfig::NUM_STORED_COLORS);
		for (int i = 0; i < count; i++)
			GlobalColorConfig::getInstance()->setColor(i, palette.colors[i]);
	}

	void applyTitlePage(Applying& a)
	{
		const ux_int32 page = a.value();
		// Pages outside PageTitle..PagePeak are skipped, leaving the title page as it was.
		if (page >= TitlePageManager::PageTitle && page <= TitlePageManager::PagePeak)
			TitlePageManager(*a.tracker.getScreen()).showTitlePage((TitlePageManager::Pages)page, false);
	}

	// The view exists once the panels are built, which start-up does first.
	void applyEnvelopeScale(Applying& a)
	{
		// If the view is missing, the key is skipped and not kept for later.
		if (EnvelopeEditorControl* view = a.tracker.getSectionInstruments()->getEnvelopeEditorControl())
			view->setScale(a.value());
	}

	// An empty or malformed text restores nothing.
	void applySampleToolValues(Applying& a)
	{
		SampleEditorControl* view = a.tracker.getSectionSamples()->getSampleEditorControl(false);
		// The dictionary is freed when the function returns, whether or not the view took the
		// values.
		const std::unique_ptr<UxDictionary> values(UxDictionary::createFromString(a.key.getStringValue()));
		if (view && values)
			view->getLastValues().restoreFromDictionary(*values);
	}

	SectionHDRecorder& recorder(Applying& a)
	{
		// Precondition: the recorder section exists; the pointer is dereferenced without a check.
		return *a.tracker.getSectionHDRecorder();
	}

	// Handlers for keys applied one by one. A key found in no table, such as VERSION or
	// XRESOLUTION, falls through to applyFamily and applyFontFace and changes nothing here.
	const KeyApplication KEYS[] = {
		{ SettingsKeys::BUFFERSIZE, applyBufferSize },
		{ SettingsKeys::PLAYMODEKEEPSETTINGS,
		  [](Applying& a) { a.tracker.getSectionQuickOptions()->setKeepSettings(a.on()); } },
		{ SettingsKeys::AUDIODRIVER, applyAudioDriver },
		{ SettingsKeys::PLAYMODE, applyPlayMode },
		{ SettingsKeys::PLAYMODE_ADVANCED_ALLOW8xx,
		  [](Applying& a) { enableOption(a, PlayerController::PlayModeOptionPanning8xx); } },
		{ SettingsKeys::PLAYMODE_ADVANCED_ALLOWE8x,
		  [](Applying& a) { enableOption(a, PlayerController::PlayModeOptionPanningE8x); } },
		{ SettingsKeys::PLAYMODE_ADVANCED_PTPITCHLIMIT,
		  [](Applying& a) { enableOption(a, PlayerController::PlayModeOptionForcePTPitchLimit); } },
		{ SettingsKeys::PLAYMODE_ADVANCED_PTPANNING, applyProTrackerPanning },
		{ SettingsKeys::FULLSCREEN, applyFullScreen },
		{ SettingsKeys::SCOPES, applyScopes },
		{ SettingsKeys::INSTRUMENTBACKTRACE,
		  [](Applying& a) { a.tracker.getPatternEditor()->instrumentBackTrace = a.on(); } },
		{ SettingsKeys::PATTERNAUTORESIZE, [](Applying& a) { a.tracker.getPatternEditor()->autoResize = a.on(); } },
		{ SettingsKeys::WRAPAROUND, [](Applying& a) { a.tracker.setCursorWrapAround(a.on(), false); } },
		{ SettingsKeys::PROSPECTIVE, [](Applying& a) { a.tracker.setProspectiveMode(a.on(), false); } },
		{ SettingsKeys::FOLLOWSONG, [](Applying& a) { a.tracker.setFollowSong(a.on(), false); } },
		{ SettingsKeys::LIVESWITCH, [](Applying& a) { a.tracker.setLiveSwitch(a.on(), false); } },
		{ SettingsKeys::EDITMODE, [](Applying& a) { a.tracker.switchEditMode((EditModes)a.value()); } },
		{ SettingsKeys::SAMPLEEDITORUNDOBUFFER,
		  [](Applying& a) { a.tracker.getSampleEditor()->enableUndoStack(a.on()); } },
		{ SettingsKeys::SAMPLEEDITORDECIMALOFFSETS,
		  [](Applying& a) { a.tracker.getSectionSamples()->setOffsetFormat((ux_uint32)a.value()); } },
		{ SettingsKeys::ENVELOPEEDITORSCALE, applyEnvelopeScale },
		{ SettingsKeys::SAMPLEEDITORLASTVALUES, applySampleToolValues },
		{ SettingsKeys::INTERNALDISKBROWSER, [](Applying& a) { a.tracker.setUseInternalDiskBrowser(a.on()); } },
		{ SettingsKeys::INTERNALDISKBROWSERSETTINGS,
		  [](Applying& a) { a.tracker.getSectionDiskMenu()->setConfigUInt32((ux_uint32)a.value()); } },
		{ SettingsKeys::INTERNALDISKBROWSERLASTPATH,
		  [](Applying& a) { a.tracker.getSectionDiskMenu()->setCurrentPath(a.key.getStringValue(), false); } },
		{ SettingsKeys::AUTOESTPLAYTIME,
		  [](Applying& a) {
			  // Turning the option off does nothing now; turning it on estimates the current
			  // song's length at once.
			  if (a.on())
				  a.tracker.estimateSongLength(false);
		  } },
		{ SettingsKeys::EXTENDEDORDERLIST, [](Applying& a) { a.tracker.expandOrderlist(a.on()); } },
		{ SettingsKeys::TITLEPAGE, applyTitlePage },
		{ SettingsKeys::MULTICHN_RECORD,
		  [](Applying& a) { a.tracker.getPlayerMaster()->setMultiChannelRecord(a.on()); } },
		{ SettingsKeys::MULTICHN_KEYJAZZ,
		  [](Applying& a) { a.tracker.getPlayerMaster()->setMultiChannelKeyJazz(a.on()); } },
		{ SettingsKeys::MULTICHN_RECORDKEYOFF,
		  [](Applying& a) { a.tracker.getRecorderLogic().recordKeyOff = a.on(); } },
		{ SettingsKeys::MULTICHN_RECORDNOTEDELAY,
		  [](Applying& a) { a.tracker.getRecorderLogic().recordNoteDelay = a.on(); } },
		{ SettingsKeys::TABS_STOPBACKGROUNDBEHAVIOUR, applyStopBackground },
		{ SettingsKeys::TABS_TABSWITCHRESUMEPLAY,
		  [](Applying& a) { a.tracker.getTabManager()->setResumeOnTabSwitch(a.on()); } },
		{ SettingsKeys::ACTIVECOLORS, applyActiveColors },
		{ SettingsKeys::HDRECORDER_MIXFREQ, [](Applying& a) { recorder(a).setSettingsFrequency(a.value()); } },
		{ SettingsKeys::HDRECORDER_MIXERVOLUME, [](Applying& a) { recorder(a).setMixerVolume(a.value()); } },
		{ SettingsKeys::HDRECORDER_MIXERSHIFT, [](Applying& a) { recorder(a).setSettingsMixerShift(a.value()); } },
		{ SettingsKeys::HDRECORDER_RAMPING, [](Applying& a) { recorder(a).setSettingsRamping(a.on()); } },
		{ SettingsKeys::HDRECORDER_INTERPOLATION, [](Applying& a) { recorder(a).setSettingsResampler(a.value()); } },
		{ SettingsKeys::HDRECORDER_ALLOWMUTING, [](Applying& a) { recorder(a).setSettingsAllowMuting(a.on()); } },
	};

	void applyMuteFade(PatternEditorControl& view, ux_int32 value)
	{
		// Computed in long long, since a hand-edited 40000 times 65536 would overflow 32 bits. For
		// example, 150 gives 98304, clamped to 65536; a negative value gives 0.
		const long long fade = (long long)value * FULL_MUTE_FADE / 100;
		view.muteFade = (ux_int32)std::max(0LL, std::min(fade, (long long)FULL_MUTE_FADE));
	}

	// Keys of the pattern view, applied only once it exists.
	const ViewApplication VIEW_KEYS[] = {
		{ SettingsKeys::PATTERNFONT,
		  [](PatternEditorControl& view, ux_int32 value) { view.setFont(UxFont::getFont((ux_uint32)value)); } },
		{ SettingsKeys::SPACING, [](PatternEditorControl& view, ux_int32 value) { view.spacing = value; } },
		{ SettingsKeys::TABTONOTE, [](PatternEditorControl& view, ux_int32 value) { view.tabToNote = value != 0; } },
		{ SettingsKeys::CLICKTOCURSOR,
		  [](PatternEditorControl& view, ux_int32 value) { view.clickToCursor = value != 0; } },
		{ SettingsKeys::HEXCOUNT, [](PatternEditorControl& view, ux_int32 value) { view.hexRowNumbers = value != 0; } },
		{ SettingsKeys::SHOWZEROEFFECT,
		  [](PatternEditorControl& view, ux_int32 value) { view.zeroEffectGlyph = value ? '0' : ZERO_EFFECT_BLANK; } },
		{ SettingsKeys::SCROLLMODE,
		  [](PatternEditorControl& view, ux_int32 value) {
			  view.setScrollMode((PatternEditorControl::ScrollModes)value);
		  } },
		{ SettingsKeys::MUTEFADE, applyMuteFade },
		{ SettingsKeys::HIGHLIGHTMODULO1,
		  [](PatternEditorControl& view, ux_int32 value) { view.highlightInterval1 = (ux_uint32)value; } },
		{ SettingsKeys::HIGHLIGHTROW1,
		  [](PatternEditorControl& view, ux_int32 value) { view.highlightRow1 = value != 0; } },
		{ SettingsKeys::HIGHLIGHTMODULO2,
		  [](PatternEditorControl& view, ux_int32 value) { view.highlightInterval2 = (ux_uint32)value; } },
		{ SettingsKeys::HIGHLIGHTROW2,
		  [](PatternEditorControl& view, ux_int32 value) { view.highlightRow2 = value != 0; } },
		{ SettingsKeys::ROWINSERTADD, [](PatternEditorControl& view, ux_int32 value) { view.rowAdd = value; } },
		{ SettingsKeys::MULTICHN_EDIT,
		  [](PatternEditorControl& view, ux_int32 value) { view.multiChannelEdit = value != 0; } },
	};

	void applyEffectMacro(Applying& a, ux_int32 index)
	{
		const ux_int32 value = a.value();
		// The low sixteen bits hold two operands: 0x1234 gives 0x12 and 0x34. Higher bits are
		// dropped.
		a.tracker.getPatternEditor()->setMacroOperands(index, (value >> 8) & 255, value & 255);
	}

	void applyEnvelope(Applying& a, SectionInstruments::EnvelopeTypes type, ux_int32 index)
	{
		a.tracker.getSectionInstruments()->setEncodedEnvelope(type, index, a.key.getStringValue());
	}

	// The first family whose prefix matches and whose remainder is all digits wins. No prefix here
	// is another's prefix followed only by digits, so the order does not change the outcome.
	const FamilyApplication FAMILIES[] = {
		{ SettingsKeys::PREDEFCOLORPALETTE_FORMAT,
		  [](Applying& a, ux_int32 index) {
			  a.tracker.getSectionSettings()->setEncodedPalette(index, a.key.getStringValue());
		  } },
		{ SettingsKeys::PREDEFENVELOPEVOLUME_FORMAT,
		  [](Applying& a, ux_int32 index) { applyEnvelope(a, SectionInstruments::EnvelopeTypeVolume, index); } },
		{ SettingsKeys::PREDEFENVELOPEPANNING_FORMAT,
		  [](Applying& a, ux_int32 index) { applyEnvelope(a, SectionInstruments::EnvelopeTypePanning, index); } },
		{ SettingsKeys::EFFECTMACRO_FORMAT, applyEffectMacro },
		{ SettingsKeys::OPTIMIZER_FORMAT,
		  [](Applying& a, ux_int32 index) {
			  a.tracker.getSectionOptimize()->setOptimizeCheckBoxFlags(index, (ux_uint32)a.value());
		  } },
	};

	// False when no family matches, which lets the caller try the font keys next.
	bool applyFamily(Applying& a)
	{
		for (const FamilyApplication& family : FAMILIES)
		{
			ux_int32 index;
			if (SettingsKeys::familyIndex(a.key.getKey(), family.format, index))
			{
				family.apply(a, index);
				return true;
			}
		}
		return false;
	}

	void applyFontFace(const UxDictionaryKey& key)
	{
		for (ux_uint32 family = 0; family < UxFont::NUM_FAMILIES; family++)
		{
			// Font keys have no fixed constant; each family's internal name is compared in turn.
			// If none matches, the key is ignored.
			if (key.getKey() == UxFont::getFamilyInternalName(family))
			{
				UxFont::selectFontFace(family, key.getStringValue());
				return;
			}
		}
	}

	// A hand-edited value that its receiver cannot take (a zero modulo, a
	// negative shift, no font, 0 Hz) is replaced by its default.
	struct ValueRange
	{
		// Both bounds are inclusive.
		const char* key;
		ux_int32 low;
		ux_int32 high;
	};

	// Each key here must have a default stored by storeDefaultSettings. Example: MIXERFREQ = 0 is
	// below 8000 and is replaced by the player's preferred rate.
	const ValueRange RANGES[] = {
		{ SettingsKeys::MIXERFREQ, 8000, 96000 },
		{ SettingsKeys::BUFFERSIZE, 32, 16384 },
		{ SettingsKeys::MIXERVOLUME, 0, 256 },
		{ SettingsKeys::HDRECORDER_MIXERVOLUME, 0, 256 },
		{ SettingsKeys::MIXERSHIFT, 0, 2 },
		{ SettingsKeys::HDRECORDER_MIXERSHIFT, 0, 2 },
		{ SettingsKeys::INTERPOLATION, 0, 9 },
		{ SettingsKeys::HDRECORDER_INTERPOLATION, 0, 9 },
		{ SettingsKeys::PATTERNFONT, 0, 3 },
		{ SettingsKeys::SCROLLMODE, 0, 2 },
		{ SettingsKeys::EDITMODE, 0, 1 },
		{ SettingsKeys::ROWINSERTADD, 0, 16 },
		{ SettingsKeys::SPACING, 0, 31 },
		{ SettingsKeys::HIGHLIGHTMODULO1, 1, 99 },
		{ SettingsKeys::HIGHLIGHTMODULO2, 1, 99 },
		{ SettingsKeys::VIRTUALCHANNELS, 0, 99 },
		{ SettingsKeys::SAMPLEEDITORDECIMALOFFSETS, 0, 2 },
	};

	void replaceValuesOutOfRange(TrackerSettingsDatabase& database)
	{
		// The defaults database is built only when the first out-of-range value is found, and at
		// most once per call.
		std::unique_ptr<TrackerSettingsDatabase> defaults;
		for (const ValueRange& range : RANGES)
		{
			UxDictionaryKey* key = database.restore(range.key);
			// An absent key is left absent, not added.
			if (!key)
				continue;
			const ux_int32 value = key->getIntValue();
			if (value >= range.low && value <= range.high)
				continue;
			if (!defaults)
			{
				defaults.reset(new TrackerSettingsDatabase());
				Tracker::storeDefaultSettings(*defaults);
			}
			const UxString& fallback = defaults->restore(range.key)->getStringValue();
			fprintf(stderr, "Setting %s = \"%s\" is outside %i..%i; the default %s is used.\n", range.key,
			        key->getStringValue().getStrBuffer(), range.low, range.high, fallback.getStrBuffer());
			// The default is stored as its text form, replacing the value in the database itself.
			// The correction is therefore saved along with the rest.
			key->store(fallback);
		}
	}
}

void Tracker::applySettingByKey(UxDictionaryKey& key, TMixerSettings& mixerSettings, ux_int32 version)
{
	// Attaches the current sample to the view when it holds none.
	sectionSamples->getSampleEditorControl(true);
	// Mixer keys only gather values and return before any other handler runs. The mixer sees them
	// together at the end of applySettings.
	if (isMixerKey(key.getKey()))
	{
		fillMixerSettings(mixerSettings, key);
		return;
	}
	// mixerDriverName is a member, so a driver name applied here survives until applySettings
	// clears it.
	Applying applying { *this, key, mixerSettings, version, mixerDriverName };
	for (const KeyApplication& entry : KEYS)
	{
		if (key.getKey() == entry.key)
		{
			entry.apply(applying);
			return;
		}
	}
	for (const ViewApplication& entry : VIEW_KEYS)
	{
		if (key.getKey() == entry.key)
		{
			// The key counts as handled even without a view. It is then skipped, not retried, when
			// the view appears.
			if (patternEditorControl)
				entry.apply(*patternEditorControl, key.getIntValue());
			return;
		}
	}
	// Dispatch order: mixer keys, single keys, view keys, numbered families, then font names.
	if (!applyFamily(applying))
		applyFontFace(key);
}

bool Tracker::applySettings(TrackerSettingsDatabase* newDatabase, TrackerSettingsDatabase* oldDatabase,
                            bool applyMixer, bool restartMixer)
{
	// Corrected before any key is applied, so handlers see only values inside the ranges.
	replaceValuesOutOfRange(*newDatabase);
	const UxDictionaryKey* versionKey = newDatabase->restore(SettingsKeys::VERSION);
	// A database without VERSION is treated as written by the current version.
	const ux_int32 version = versionKey ? versionKey->getIntValue() : TrackerConfig::version;
	// Starts from its constructed values. After a partial apply, only changed mixer keys overwrite
	// them before the settings reach the mixer.
	TMixerSettings mixerSettings;
	for (UxDictionaryKey* key = newDatabase->getFirstKey(); key; key = newDatabase->getNextKey())
	{
		if (oldDatabase)
		{
			const UxDictionaryKey* old = oldDatabase->restore(key->getKey());
			// With an old database, only keys whose text differs are applied. Keys absent from the
			// old database are skipped too.
			if (!old || old->getStringValue() == key->getStringValue())
				continue;
		}
		applySettingByKey(*key, mixerSettings, version);
	}
	// With applyMixer false the mixer is left alone and the result is true.
	const bool mixerTook = !applyMixer || playerMaster->applyNewMixerSettings(mixerSettings, restartMixer);
	if (!mixerTook)
		getQuestions().showSystemMessage(*trackerScreen, SystemMessage::MessageSoundDriverInitFailed);
	// The name pointer in mixerSettings is not used after this point, so the string can be emptied
	// for the next call.
	mixerDriverName.clear();
	return mixerTook;
}

void Tracker::renewSettingsDatabaseCopy()
{
	// The old snapshot is freed before the new one is made.
	settingsDatabaseCopy.reset();
	settingsDatabaseCopy.reset(new TrackerSettingsDatabase(*settingsDatabase));
}

void Tracker::revertToSettingsDatabaseCopy()
{
	if (!settingsDatabaseCopy)
		return;
	// Applying the snapshot against the current database re-applies only keys that changed since
	// it was taken. The mixer is not handed new settings.
	applySettings(settingsDatabaseCopy.get(), settingsDatabase.get(), false, true);
	// The moved-from snapshot is null afterwards, so a second revert does nothing.
	settingsDatabase = std::move(settingsDatabaseCopy);
}

void Tracker::getMixerSettingsFromDatabase(TMixerSettings& mixerSettings, TrackerSettingsDatabase& database)
{
	// Reads every mixer key regardless of changes; each lookup is dereferenced, so all must be
	// present.
	for (const char* name : MIXER_KEYS)
		fillMixerSettings(mixerSettings, *database.restore(name));
	// Unlike applyBufferSize, this takes the stored size without a version check.
	mixerSettings.bufferSize = database.restore(SettingsKeys::BUFFERSIZE)->getIntValue();
	const UxString& driver = database.restore(SettingsKeys::AUDIODRIVER)->getStringValue();
	// The name points into the database's own string and stays usable only while that key's value
	// is unchanged.
	mixerSettings.audioDriverName = driver.length() ? driver.getStrBuffer() : nullptr;
}

void Tracker::toggleFullScreen()
{
	std::unique_ptr<TrackerSettingsDatabase> changed(new TrackerSettingsDatabase(*settingsDatabase));
	const ux_uint32 wanted = trackerScreen->isFullScreen() ? 0u : 1u;
	changed->store(SettingsKeys::FULLSCREEN, wanted);
	// The snapshot gets the same value, so a later revert does not undo the toggle.
	if (settingsDatabaseCopy)
		settingsDatabaseCopy->store(SettingsKeys::FULLSCREEN, wanted);
	// Only FULLSCREEN differs from the current database, so only applyFullScreen runs. It rewrites
	// the key with the state the screen actually reached.
	applySettings(changed.get(), settingsDatabase.get(), true, true);
	settingsDatabase = std::move(changed);
	sectionSettings->update(true);
}

TrackerQuestions& Tracker::getQuestions()
{
	// Created on first use, so callers never get a null reference.
	if (!questions)
		questions.reset(new TrackerQuestions());
	return *questions;
}

void Tracker::setQuestions(std::unique_ptr<TrackerQuestions> replacement)
{
	questions = std::move(replacement);
}

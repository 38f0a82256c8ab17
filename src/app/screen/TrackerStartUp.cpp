// Start-up and shut-down: the splash, the main screen, the configuration
// file read over the built-in settings and applied, audio; at the end the
// save question, the live values stored and the whole settings written
// back. Also the readers of the few settings needed before the screen
// exists, and the save question itself.
#include "app/screen/Tracker.h"

#include "app/settings/ColorPaletteContainer.h"
#include "app/settings/ConfigurationFile.h"
#include "app/settings/GlobalColorConfig.h"
#include "app/settings/SettingsKeys.h"
#include "app/play/PlayerLogic.h"
#include "app/sections/SectionDiskMenu.h"
#include "app/sections/SectionHDRecorder.h"
#include "app/sections/SectionInstruments.h"
#include "app/sections/SectionOptimize.h"
#include "app/sections/SectionQuickOptions.h"
#include "app/sections/SectionSamples.h"
#include "app/configuration/SectionSettings.h"
#include "app/screen/SplashFader.h"
#include "app/generated/SplashLogo.h"
#include "app/dialogs/SystemMessage.h"
#include "app/screen/TabManager.h"
#include "app/screen/TitlePageManager.h"
#include "app/settings/TrackerConfig.h"
#include "app/dialogs/TrackerQuestions.h"
#include "app/views/EnvelopeEditorControl.h"
#include "app/views/SampleEditorControl.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"
#include "quibbplay/core/BasicTypes.h"
#include "ui/UxModalDialog.h"
#include "ui/UxScreen.h"
#include "base/System.h"
#include "base/UxDictionary.h"
#include "base/UxDictionaryKey.h"
#include "base/UxPlatformHooks.h"
#include "base/UxTools.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
	// Captions for the save panel and the failure notice in checkForChanges; the extension and
	// description are passed to askSavePath.
	const char* const SAVE_CAPTION = "Save Extended Module";
	const char* const SAVE_EXTENSION = "xm";
	const char* const SAVE_DESCRIPTION = "Fasttracker 2 Module";
	const char* const SAVE_FAILED = "Error while saving.\nFile might be write protected.";
	// By play mode 0 to 4.
	const char* const PLAY_MODE_NAMES[] = { "AUTO", "PROTRACKER2", "PROTRACKER3", "SCREAMTRACKER3", "FASTTRACKER2" };
	// Sleeps for whatever SplashFader::remainingShowTime still owes since the given tick; a
	// remainder of zero returns at once.
	void waitForShowTime(ux_uint32 since)
	{
		const ux_uint32 rest = SplashFader::remainingShowTime(since, UxGetTickCount());
		if (rest)
			System::msleep((ux_int32)rest);
	}
}

// ----- The readers needed before the screen exists.

const TrackerSettingsDatabase& Tracker::readConfiguration()
{
	// The file is read only once, over the built-in database, and cached. takeConfiguration moves
	// the cache out, which leaves the unique_ptr null, so a later call reads the file again over
	// the new settingsDatabase.
	if (!configuredSettings)
	{
		ConfigurationFile file;
		std::string message;
		// A non-empty message marks the file as damaged; writeSettingsAtEnd passes that flag to
		// write.
		configuredSettings.reset(new TrackerSettingsDatabase(file.read(*settingsDatabase, message)));
		configurationDamaged = !message.empty();
		configurationFound = file.exists();
	}
	return *configuredSettings;
}

const UxDictionaryKey* Tracker::configuredKey(const char* key)
{
	// restore runs even when no file exists, but its result is then dropped, so every reader falls
	// back to its built-in value.
	const UxDictionaryKey* stored = readConfiguration().restore(key);
	return configurationFound ? stored : nullptr;
}

ux_int32 Tracker::configuredValue(const char* key, ux_int32 builtIn)
{
	const UxDictionaryKey* stored = configuredKey(key);
	// With no file, or no such key, the caller's built-in value comes back unchanged.
	return stored ? stored->getIntValue() : builtIn;
}

bool Tracker::getFullScreenFlagFromDatabase()
{
	return configuredValue(SettingsKeys::FULLSCREEN, 0) != 0;
}

// A hand-edited factor can ask for a window of gigabytes that takes long
// to open or cannot be allocated at all.
ux_int32 Tracker::getScreenScaleFactorFromDatabase(ux_int32 windowWidth)
{
	// Zero or negative factors become 1 without a message.
	const ux_int32 factor = configuredValue(SettingsKeys::SCREENSCALEFACTOR, 1);
	if (factor < 1)
		return 1;
	// The inner max keeps a width of 0 from dividing by zero. The outer max makes a width wider
	// than MAX_WINDOW_WIDTH still allow factor 1.
	const ux_int32 largest = std::max(1, MAX_WINDOW_WIDTH / std::max(1, windowWidth));
	if (factor <= largest)
		return factor;
	// configuredKey cannot be null here: the built-in factor 1 never exceeds largest, which is at
	// least 1, so a larger factor must come from a stored key.
	fprintf(stderr, "Setting %s = \"%s\" is outside 1..%i (a window at most %i pixels wide); %i is used.\n",
	        SettingsKeys::SCREENSCALEFACTOR,
	        configuredKey(SettingsKeys::SCREENSCALEFACTOR)->getStringValue().getStrBuffer(), largest,
	        MAX_WINDOW_WIDTH, largest);
	return largest;
}

bool Tracker::getShowSplashFlagFromDatabase()
{
	return configuredValue(SettingsKeys::SHOWSPLASH, 1) != 0;
}

UxSize Tracker::getWindowSizeFromDatabase()
{
	return UxSize(configuredValue(SettingsKeys::XRESOLUTION, UxScreen::getDefaultWidth()),
	              configuredValue(SettingsKeys::YRESOLUTION, UxScreen::getDefaultHeight()));
}

// ----- Start-up.

void Tracker::paintSplash(int intensity)
{
	trackerScreen->paintSplash(SPLASH_LOGO, SPLASH_LOGO_WIDTH, SPLASH_LOGO_HEIGHT, SPLASH_LOGO_PITCH, SPLASH_LOGO_BPP,
	                           intensity);
}

// A new fader is built on each call, with the tick clock and a painter that captures this; it must
// not outlive the tracker.
SplashFader Tracker::splashFader()
{
	return SplashFader([] { return UxGetTickCount(); }, [this](int intensity) { paintSplash(intensity); });
}

// Building the main screen behind the logo is not shown.
void Tracker::showSplash()
{
	trackerScreen->clear();
	splashFader().fadeIn();
	trackerScreen->enableDisplay(false);
}

// The logo is repainted at full intensity before the display is re-enabled, so the fade-out starts
// from a full logo. The screen is then cleared and repainted with updates paused, so the pattern
// view and the rest appear together.
void Tracker::hideSplash()
{
	trackerScreen->clear();
	paintSplash(SplashFader::FULL_INTENSITY);
	trackerScreen->enableDisplay(true);
	splashFader().fadeOut();
	trackerScreen->clear();
	trackerScreen->pauseUpdate(true);
	trackerScreen->paintControl(patternEditorControl, false);
	trackerScreen->paint();
	trackerScreen->pauseUpdate(false);
}

// The file read over the built-in settings takes their place: keys it
// lacks keep their defaults, keys only it has are kept.
void Tracker::takeConfiguration()
{
	// Uses the copy the early readers already cached, or reads the file now if none has been.
	readConfiguration();
	settingsDatabase = std::move(configuredSettings);
	// A full screen asked for on the command line is kept, as the screen
	// is; the key then holds what the screen shows.
	settingsDatabase->store(SettingsKeys::FULLSCREEN, trackerScreen->isFullScreen() ? 1u : 0u);
}

void Tracker::startUp(bool noSplash)
{
	// The caller can suppress the splash; otherwise the setting decides, and it defaults to on.
	const bool splash = !noSplash && getShowSplashFlagFromDatabase();
	// Marks the start of the fade-in. After initUI the remaining show time is waited out, and the
	// tick is taken again so the second wait counts from there.
	ux_uint32 shownSince = UxGetTickCount();
	if (!splash)
	{
		trackerScreen->enableDisplay(false);
		initUI();
	}
	else
	{
		showSplash();
		initUI();
		waitForShowTime(shownSince);
		shownSince = UxGetTickCount();
	}
	// The merged database must be in place before applySettings, which applies it to the freshly
	// built UI.
	takeConfiguration();
	applySettings(settingsDatabase.get(), nullptr, true, false);
	settingsDatabase->store(SettingsKeys::VERSION, (ux_uint32)TrackerConfig::version);
	updateSongInfo(false);
	updateWindowTitle();
	// Audio starts while the display is still off or the splash is still up; a failure is reported
	// only after the full paint below.
	const bool audioRunning = playerMaster->start();
	if (!splash)
		trackerScreen->enableDisplay(true);
	else
	{
		waitForShowTime(shownSince);
		hideSplash();
	}
	trackerScreen->paint(true, true);
	if (!audioRunning)
		getQuestions().showSystemMessage(*trackerScreen, SystemMessage::MessageSoundDriverInitFailed);
}

// ----- The save question.

bool Tracker::checkForChanges(ModuleEditor* document)
{
	// A null document stands for the current moduleEditor.
	ModuleEditor* song = document ? document : moduleEditor;
	if (!song->hasChanged())
		return true;
	// Cancel abandons the caller's action, No lets it go ahead unsaved, and any other answer leads
	// on to the save panel.
	const ux_int32 answer = getQuestions().askSaveChanges(*trackerScreen);
	if (answer == UxModalDialog::ReturnCodeCANCEL)
		return false;
	if (answer == UxModalDialog::ReturnCodeNO)
		return true;
	// A cancelled panel or a failed save keeps the song and abandons what
	// asked: the song is never lost unsaved. The panel opens where the song
	// came from, so Ok rewrites it in place.
	const UxString proposal = song->getModuleFileNameFull(ModuleEditor::ModSaveTypeXM);
	const UxString path = getQuestions().askSavePath(*trackerScreen, SAVE_CAPTION, folderOf(proposal),
	                                                 fileNameOf(proposal.getStrBuffer()), SAVE_EXTENSION,
	                                                 SAVE_DESCRIPTION);
	// An empty path means the panel was cancelled.
	if (!path.length())
		return false;
	if (!song->saveSong(path, ModuleEditor::ModSaveTypeXM))
	{
		showMessageBoxSized(MESSAGEBOX_NOTICE, SAVE_FAILED, MessageBox_OK, -1, -1);
		return false;
	}
	// The title is refreshed because the save may have changed the file name.
	updateWindowTitle();
	return true;
}

// One document: a module always replaces the current song, so the
// question always comes.
bool Tracker::checkForChangesOpenModule()
{
	return checkForChanges(nullptr);
}

// ----- Shut-down.

void Tracker::storePlayerSettings(TrackerSettingsDatabase& settings)
{
	// Without keep, PLAYMODE is always written as "FASTTRACKER2", whatever mode is playing.
	const bool keep = sectionQuickOptions->keepSettings();
	settings.store(SettingsKeys::PLAYMODEKEEPSETTINGS, keep ? 1u : 0u);
	const int mode = playerController->getPlayMode();
	QB_ASSERT(mode >= 0 && mode <= 4);
	settings.store(SettingsKeys::PLAYMODE, UxString(keep ? PLAY_MODE_NAMES[mode] : "FASTTRACKER2"));
	const auto option = [this](PlayerController::PlayModeOptions which) {
		return playerController->isPlayModeOptionEnabled(which) ? 1u : 0u;
	};
	settings.store(SettingsKeys::PLAYMODE_ADVANCED_ALLOW8xx, option(PlayerController::PlayModeOptionPanning8xx));
	settings.store(SettingsKeys::PLAYMODE_ADVANCED_ALLOWE8x, option(PlayerController::PlayModeOptionPanningE8x));
	settings.store(SettingsKeys::PLAYMODE_ADVANCED_PTPITCHLIMIT,
	               option(PlayerController::PlayModeOptionForcePTPitchLimit));
	// One panning byte per player channel, encoded into a string.
	std::vector<ux_uint8> panning((size_t)TrackerConfig::numPlayerChannels);
	for (size_t c = 0; c < panning.size(); c++)
		panning[c] = playerController->getPanning((qb_ubyte)c);
	settings.store(SettingsKeys::PLAYMODE_ADVANCED_PTPANNING,
	               UxTools::encodeByteArray(panning.data(), (ux_uint32)panning.size()));
}

void Tracker::storePanelSettings(TrackerSettingsDatabase& settings)
{
	settings.store(SettingsKeys::INTERNALDISKBROWSERSETTINGS, sectionDiskMenu->getConfigUInt32());
	settings.store(SettingsKeys::INTERNALDISKBROWSERLASTPATH, sectionDiskMenu->getCurrentPath());
	settings.store(SettingsKeys::HDRECORDER_MIXFREQ, (ux_uint32)sectionHDRecorder->getSettingsFrequency());
	settings.store(SettingsKeys::HDRECORDER_MIXERVOLUME, (ux_uint32)sectionHDRecorder->getMixerVolume());
	settings.store(SettingsKeys::HDRECORDER_MIXERSHIFT, (ux_uint32)sectionHDRecorder->getSettingsMixerShift());
	settings.store(SettingsKeys::HDRECORDER_RAMPING, sectionHDRecorder->getSettingsRamping() ? 1u : 0u);
	settings.store(SettingsKeys::HDRECORDER_INTERPOLATION, (ux_uint32)sectionHDRecorder->getSettingsResampler());
	settings.store(SettingsKeys::HDRECORDER_ALLOWMUTING, sectionHDRecorder->getSettingsAllowMuting() ? 1u : 0u);
	settings.store(SettingsKeys::SAMPLEEDITORDECIMALOFFSETS, sectionSamples->getOffsetFormat());
	// Stored only if the sample editor control already exists; otherwise the key keeps its earlier
	// value. The envelope scale below follows the same rule.
	if (SampleEditorControl* view = sectionSamples->getSampleEditorControl(false))
		settings.store(SettingsKeys::SAMPLEEDITORLASTVALUES,
		               view->getLastValues().convertToDictionary()->serializeToString());
	for (ux_int32 group = 0; group < SectionOptimize::getNumFlagGroups(); group++)
		settings.store(SettingsKeys::familyKey(SettingsKeys::OPTIMIZER_FORMAT, group),
		               sectionOptimize->getOptimizeCheckBoxFlags(group));
	if (const EnvelopeEditorControl* view = sectionInstruments->getEnvelopeEditorControl())
		settings.store(SettingsKeys::ENVELOPEEDITORSCALE, (ux_uint32)view->getScale());
}

void Tracker::storeLookSettings(TrackerSettingsDatabase& settings)
{
	settings.store(SettingsKeys::TITLEPAGE, (ux_uint32)TitlePageManager(*trackerScreen).getCurrentTitlePage());
	TColorPalette colors;
	colors.count = GlobalColorConfig::NUM_STORED_COLORS;
	for (int i = 0; i < GlobalColorConfig::NUM_STORED_COLORS; i++)
		colors.colors[i] = GlobalColorConfig::getInstance()->getColor(i);
	settings.store(SettingsKeys::ACTIVECOLORS, ColorPaletteContainer::encodePalette(colors));
	for (ux_int32 n = 0; n < SectionInstruments::getNumPredefinedEnvelopes(); n++)
		settings.store(SettingsKeys::familyKey(SettingsKeys::PREDEFENVELOPEVOLUME_FORMAT, n),
		               sectionInstruments->getEncodedEnvelope(SectionInstruments::EnvelopeTypeVolume, n));
	for (ux_int32 n = 0; n < SectionInstruments::getNumPredefinedEnvelopes(); n++)
		settings.store(SettingsKeys::familyKey(SettingsKeys::PREDEFENVELOPEPANNING_FORMAT, n),
		               sectionInstruments->getEncodedEnvelope(SectionInstruments::EnvelopeTypePanning, n));
	for (int n = 0; n < PatternEditor::MACRO_COUNT; n++)
	{
		// Packs each macro into one value, effect * 256 + operand: for example, effect 10 with
		// operand 32 gives 2592.
		qb_sint32 effect = 0, operand = 0;
		getPatternEditor()->getMacroOperands(n, effect, operand);
		settings.store(SettingsKeys::familyKey(SettingsKeys::EFFECTMACRO_FORMAT, n),
		               (ux_uint32)(effect * 256 + operand));
	}
	for (ux_int32 n = 0; n < SectionSettings::getNumPredefinedColorPalettes(); n++)
		settings.store(SettingsKeys::familyKey(SettingsKeys::PREDEFCOLORPALETTE_FORMAT, n),
		               sectionSettings->getEncodedPalette(n));
}

// The live values, in the order the settings list them.
void Tracker::storeLiveSettings()
{
	TrackerSettingsDatabase& settings = *settingsDatabase;
	settings.store(SettingsKeys::VERSION, (ux_uint32)TrackerConfig::version);
	storePlayerSettings(settings);
	settings.store(SettingsKeys::PROSPECTIVE, getProspectiveMode() ? 1u : 0u);
	settings.store(SettingsKeys::WRAPAROUND, getCursorWrapAround() ? 1u : 0u);
	settings.store(SettingsKeys::FOLLOWSONG, followSong ? 1u : 0u);
	settings.store(SettingsKeys::LIVESWITCH, playerLogic->getLiveSwitch() ? 1u : 0u);
	storePanelSettings(settings);
	settings.store(SettingsKeys::EXTENDEDORDERLIST, orderListExpanded ? 1u : 0u);
	settings.store(SettingsKeys::ROWINSERTADD, (ux_uint32)patternEditorControl->rowAdd);
	storeLookSettings(settings);
}

// Closing the window writes no settings the configuration screen has not
// confirmed.
void Tracker::dropUnconfirmedSettings()
{
	if (sectionSettings->isVisible())
		sectionSettings->cancelSettings();
}

void Tracker::writeSettingsAtEnd()
{
	// Playback stops before the live values are read and the file is written.
	playerMaster->stop(true);
	storeLiveSettings();
	std::string message;
	// A write failure is reported only on stderr, and shut-down carries on.
	if (!ConfigurationFile().write(*settingsDatabase, message, configurationDamaged))
		fprintf(stderr, "%s\n", message.c_str());
}

bool Tracker::shutDown()
{
	dropUnconfirmedSettings();
	// Each tab is asked in turn. The first refusal returns false without writing settings, though
	// tabs saved before it stay saved and unconfirmed settings are already dropped.
	for (ux_int32 tab = 0; tab < tabManager->getNumTabs(); tab++)
	{
		if (!checkForChanges(tabManager->getModuleEditorFromTabIndex(tab)))
			return false;
	}
	writeSettingsAtEnd();
	return true;
}

// Writes the settings without any save question, so changed songs are left unsaved.
void Tracker::shutDownUnasked()
{
	dropUnconfirmedSettings();
	writeSettingsAtEnd();
}

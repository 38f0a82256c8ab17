/*
 * Owns the tracker's editors, player master, tab manager, sections, key bindings and settings, and
 * builds them in a fixed order. startUp opens the first tab, adds the song line, reads the
 * configuration and makes it the live settings, then shows any message the reading left. The
 * configuration is read once into a cache that the database queries share; shutDown writes the
 * live settings back. Whether the Tracker must delete the module editor itself depends on whether
 * a tab manager still holds the document.
 */
#include "tracker/Tracker.h"

#include "tracker/ConfigurationFile.h"
#include "tracker/SectionAbstract.h"
#include "tracker/SectionSwitcher.h"
#include "tracker/TabManager.h"
#include "tracker/TrackerConfig.h"
#include "tracker/TrackerQuestions.h"
#include "tracker/editing/ModuleEditor.h"
#include "tracker/editing/PlayerController.h"
#include "tracker/editing/PlayerMaster.h"
#include "ui/UxContainer.h"
#include "ui/UxDialogBase.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"
#include "ui/base/KeyModifiers.h"
#include "ui/base/UxDictionaryKey.h"

#include <cstdio>

namespace
{
	// Places of the song line and of the message lines below it, in screen pixels.
	constexpr ux_int32 SONG_LINE_ID = 1;
	const UxPoint SONG_LINE_PLACE(8, 8);
	constexpr ux_int32 MESSAGE_TOP = 24;
	constexpr ux_int32 MESSAGE_LINE_HEIGHT = 10;
}

// The defaults come before the first controller, which takes its play
// mode from them, and the controller before the first song, whose channel
// count follows that mode.
Tracker::Tracker() :
	playerController(nullptr),
	moduleEditor(nullptr),
	patternEditorControl(nullptr),
	peakLevelControl(nullptr),
	scopesControl(nullptr),
	songLengthText(nullptr),
	sectionTranspose(nullptr),
	sectionAdvancedEdit(nullptr),
	sectionDiskMenu(nullptr),
	sectionHDRecorder(nullptr),
	sectionSettings(nullptr),
	sectionInstruments(nullptr),
	sectionSamples(nullptr),
	sectionQuickOptions(nullptr),
	sectionOptimize(nullptr),
	sectionAbout(nullptr),
	trackerScreen(nullptr),
	currentKeyBindings(nullptr),
	listBoxOrderList(nullptr),
	listBoxInstruments(nullptr),
	listBoxSamples(nullptr),
	inputControl(nullptr),
	inputControlDefault(nullptr),
	inputControlExtended(nullptr),
	windowTitleName(TrackerConfig::untitledSong),
	shownChangedFlag(false),
	editMode(EditModeFastTracker2),
	orderListExpanded(false),
	followSong(true),
	useInternalDiskBrowser(false),
	fullScreenRequested(false),
	songLine(nullptr)
{
	// All last-shown position and tempo values start at -1.
	resetLastShownValues();
	settingsDatabase.reset(new TrackerSettingsDatabase());
	buildDefaultSettings();
	tabManager.reset(new TabManager(*this));
	playerMaster.reset(new PlayerMaster((unsigned)TrackerConfig::numTabs));
	playerController = tabManager->createPlayerController();
	moduleEditor = tabManager->createModuleEditor();
	sectionSwitcher.reset(new SectionSwitcher(*this));
	createSections();
	// The empty parentheses zero the array, so every channel starts unmuted; there is one byte per
	// player channel.
	muteChannels.reset(new ux_uint8[(size_t)TrackerConfig::numPlayerChannels]());
	keyBindingsOwnMode.reset(new KeyBindings());
	keyBindingsFT2Mode.reset(new KeyBindings());
	// The Tracker's own bindings are active first; both sets stay owned here, and this only points
	// at one.
	currentKeyBindings = keyBindingsOwnMode.get();
}

// The player master goes with its controllers; the documents go with the
// tab manager, which the teardown has usually taken to delete after the
// screen. A document never registered is the Tracker's own.
Tracker::~Tracker()
{
	// The pointer is cleared first so it never refers to the bindings being freed.
	currentKeyBindings = nullptr;
	keyBindingsOwnMode.reset();
	keyBindingsFT2Mode.reset();
	// The sections go in list order, while the screen's controls they
	// point to are still alive.
	for (std::unique_ptr<SectionAbstract>& section : sections)
		section.reset();
	sections.clear();
	sectionSwitcher.reset();
	// Called after the tab manager may have been taken, which isDocumentRegistered counts as
	// registered.
	if (!isDocumentRegistered())
		delete moduleEditor;
	playerMaster.reset();
	muteChannels.reset();
	instrumentChooser.reset();
	settingsDatabaseCopy.reset();
	settingsDatabase.reset();
}

bool Tracker::isDocumentRegistered() const
{
	// Without a tab manager (it was taken), the document counts as registered, so the Tracker
	// never deletes it.
	return !tabManager || tabManager->getNumTabs() > 0;
}

std::unique_ptr<TabManager> Tracker::takeTabManager()
{
	// After this the Tracker no longer owns the tab manager, and the destructor leaves the module
	// editor alone.
	return std::move(tabManager);
}

PatternEditor* Tracker::getPatternEditor() const
{
	return moduleEditor->getPatternEditor();
}

SampleEditor* Tracker::getSampleEditor() const
{
	return moduleEditor->getSampleEditor();
}

EnvelopeEditor* Tracker::getEnvelopeEditor() const
{
	return moduleEditor->getEnvelopeEditor();
}

void Tracker::setChanged()
{
	moduleEditor->setChanged();
	updateWindowTitle();
}

void Tracker::signalWaitState(bool wait)
{
	trackerScreen->signalWaitState(wait, TrackerConfig::colorThemeMain);
}

ux_int32 Tracker::MAXEDITORHEIGHT() const
{
	return trackerScreen->getHeight();
}

void Tracker::resetLastShownValues()
{
	// One chained assignment sets all five to -1.
	lastOrderPosition = lastRow = lastSpeed = lastBPM = lastMainVolume = -1;
}

void Tracker::initPlayback()
{
	resetLastShownValues();
	playerController->resetPlayTimeCounter();
}

void Tracker::startUp(bool)
{
	// Opening the tab registers the document, so from here on the destructor does not delete the
	// module editor.
	tabManager->openNewTab(playerController, moduleEditor);
	songLine = new UxStaticText(SONG_LINE_ID, trackerScreen, nullptr, SONG_LINE_PLACE, windowTitleName);
	trackerScreen->addControl(songLine);
	// If a database query ran earlier, the cached reading is reused and the file is not read
	// again.
	readConfiguration();
	// The move empties the cache, so a later readConfiguration reads the file again from the new
	// live settings.
	settingsDatabase = std::move(configuredSettings);
	if (!configurationMessage.empty())
		showMessage(configurationMessage);
	trackerScreen->paint(true, true);
}

const TrackerSettingsDatabase& Tracker::readConfiguration()
{
	// The reader is given the current settings and the message string, which it may fill for
	// startUp to show.
	if (!configuredSettings)
		configuredSettings.reset(
			new TrackerSettingsDatabase(ConfigurationFile().read(*settingsDatabase, configurationMessage)));
	return *configuredSettings;
}

void Tracker::showMessage(const std::string& message)
{
	const ux_int32 left = SONG_LINE_PLACE.x;
	// Wraps to the screen width less the left margin on both sides: a 640-pixel screen gives 624.
	const std::vector<UxString> lines = UxDialogBase::wrapLines(message.c_str(), trackerScreen->getWidth() - 2 * left);
	for (size_t i = 0; i < lines.size(); i++)
	{
		// Each line sits ten pixels below the last: the third line, i equal to 2, is at 44.
		const ux_int32 top = MESSAGE_TOP + (ux_int32)i * MESSAGE_LINE_HEIGHT;
		// Message lines take consecutive IDs starting at FIRST_MESSAGE_LINE_ID.
		trackerScreen->addControl(new UxStaticText(FIRST_MESSAGE_LINE_ID + (ux_int32)i, trackerScreen, nullptr,
		                                           UxPoint(left, top), lines[i]));
	}
}

bool Tracker::shutDown()
{
	std::string message;
	// A failed write is only printed to standard error; shutdown still reports success.
	if (!ConfigurationFile().write(*settingsDatabase, message))
		fprintf(stderr, "%s\n", message.c_str());
	return true;
}

void Tracker::handleQuit()
{
	trackerScreen->shutDown();
}

int Tracker::saveModule(const char* path)
{
	return moduleEditor->saveBackup(path);
}

ux_int32 Tracker::configuredValue(const char* key, ux_int32 builtIn)
{
	const UxDictionaryKey* stored = readConfiguration().restore(key);
	// A key absent from the configuration yields the built-in value.
	return stored ? stored->getIntValue() : builtIn;
}

bool Tracker::getFullScreenFlagFromDatabase()
{
	// Any stored nonzero value means full screen; absent means off.
	return configuredValue("FULLSCREEN", 0) != 0;
}

ux_int32 Tracker::getScreenScaleFactorFromDatabase()
{
	// Absent means a scale factor of 1.
	return configuredValue("SCREENSCALEFACTOR", 1);
}

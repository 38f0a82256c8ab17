#include "app/screen/Tracker.h"

#include "app/views/InputControlListener.h"
#include "app/play/PlayerLogic.h"
#include "app/play/RecorderLogic.h"
#include "app/sections/SectionAbstract.h"
#include "app/configuration/SectionSettings.h"
#include "app/sections/SectionSwitcher.h"
#include "app/screen/TabManager.h"
#include "app/keys/ToolInvokeHelper.h"
#include "app/settings/TrackerConfig.h"
#include "app/views/TrackerInputControlHost.h"
#include "app/play/TrackerPlayServices.h"
#include "app/dialogs/TrackerQuestions.h"
#include "editing/ModuleEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"
#include "ui/DialogResponder.h"
#include "ui/UxDialogBase.h"
#include "ui/UxContainer.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScreen.h"
#include "base/KeyModifiers.h"
#include "ui/sdl/UxSavePanel.h"

#include <cstdio>

// The defaults come before the first controller, which takes its play
// mode from them, and the controller before the first song, whose channel
// count follows that mode.
Tracker::Tracker(AudioDriverInterface* audioDriver) :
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
	fullScreenRequested(false)
{
	resetLastShownValues();
	settingsDatabase.reset(new TrackerSettingsDatabase());
	buildDefaultSettings();
	tabManager.reset(new TabManager(*this));
	playerMaster.reset(new PlayerMaster((unsigned)TrackerConfig::numTabs, audioDriver));
	playerController = tabManager->createPlayerController();
	moduleEditor = tabManager->createModuleEditor();
	playServices.reset(new TrackerPlayServices(*this));
	playerLogic.reset(new PlayerLogic(*playServices));
	recorderLogic.reset(new RecorderLogic(*playServices));
	sectionSwitcher.reset(new SectionSwitcher(*this));
	createSections();
	inputControlHost.reset(new TrackerInputControlHost(*this));
	inputControlListener.reset(new InputControlListener(inputControlHost.get()));
	toolInvokeHelper.reset(new ToolInvokeHelper(*this));
	// The player channel count may grow with the mixer settings: room for
	// the most the flag tables hold.
	muteChannels.reset(new ux_uint8[(size_t)PatternEditorControl::MAX_CHANNELS]());
	initKeyBindings();
}

// The player master goes with its controllers; the documents go with the
// tab manager, which the teardown has usually taken to delete after the
// screen. A document never registered is the Tracker's own.
Tracker::~Tracker()
{
	dropPendingLoad();
	trackerDialog.reset();
	trackerDialogResponder.reset();
	pendingSavePanel.reset();
	currentKeyBindings = nullptr;
	keyBindingsOwnMode.reset();
	keyBindingsFT2Mode.reset();
	toolInvokeHelper.reset();
	inputControlListener.reset();
	inputControlHost.reset();
	// The sections go in list order, while the screen's controls they
	// point to are still alive.
	for (std::unique_ptr<SectionAbstract>& section : sections)
		section.reset();
	sections.clear();
	sectionSwitcher.reset();
	recorderLogic.reset();
	playerLogic.reset();
	playServices.reset();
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
	return !tabManager || tabManager->getNumTabs() > 0;
}

std::unique_ptr<TabManager> Tracker::takeTabManager()
{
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
	lastOrderPosition = lastRow = lastSpeed = lastBPM = lastMainVolume = -1;
}

void Tracker::initPlayback()
{
	resetLastShownValues();
	playerController->resetPlayTimeCounter();
	recorderLogic->init();
}

// Nothing reaches the display while the screen is built and the
// configuration read over the settings; what is wrong with the file has
// gone to standard error.
// Settings the configuration screen has not confirmed are dropped first.
void Tracker::handleQuit()
{
	if (sectionSettings->isVisible())
		sectionSettings->cancelSettings();
	trackerScreen->shutDown();
}

int Tracker::saveModule(const char* path)
{
	return moduleEditor->saveBackup(path);
}


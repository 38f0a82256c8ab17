/*
 * A document is made in three steps. createPlayerController takes a controller and applies the
 * stored play settings. createModuleEditor makes the empty song. openNewTab binds the two and
 * records the pair. The tab lookups ignore their index and return the Tracker's current editor and
 * controller.
 */
#include "app/screen/TabManager.h"

#include "app/screen/Tracker.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"
#include "base/UxDictionaryKey.h"
#include "base/UxTools.h"

#include "quibbplay/model/XModule.h"

#include <vector>

namespace
{
	constexpr unsigned short FT2_CHANNELS = 8;
	constexpr unsigned short PROTRACKER_CHANNELS = 4;

	// Any name other than the two matched selects the Fasttracker II mode.
	PlayerController::PlayModes playModeNamed(const UxString& name)
	{
		if (name == "PROTRACKER2")
			return PlayerController::PlayModeProTracker2;
		if (name == "PROTRACKER3")
			return PlayerController::PlayModeProTracker3;
		return PlayerController::PlayModeFastTracker2;
	}

	struct OptionKey
	{
		const char* key;
		PlayerController::PlayModeOptions option;
	};
	// A key present in the settings turns its option on when its integer value is non-zero, else
	// off. A key absent from the settings leaves that option as the controller had it.
	const OptionKey OPTION_KEYS[] = {
		{ SettingsKeys::PLAYMODE_ADVANCED_ALLOW8xx, PlayerController::PlayModeOptionPanning8xx },
		{ SettingsKeys::PLAYMODE_ADVANCED_ALLOWE8x, PlayerController::PlayModeOptionPanningE8x },
		{ SettingsKeys::PLAYMODE_ADVANCED_PTPITCHLIMIT, PlayerController::PlayModeOptionForcePTPitchLimit },
	};
}

TabManager::Document::Document(ModuleEditor* moduleEditor, PlayerController* playerController) :
	moduleEditor(moduleEditor),
	playerController(playerController)
{
}

// Only the editor is deleted; the controller is not freed here.
TabManager::Document::~Document()
{
	delete moduleEditor;
}

TabManager::TabManager(Tracker& tracker) :
	tracker(tracker),
	stopOnTabSwitch(false),
	resumeOnTabSwitch(false)
{
}

PlayerController* TabManager::createPlayerController()
{
	// A null controller skips the defaults and is returned to the caller as is.
	PlayerController* controller = tracker.getPlayerMaster()->createPlayerController(true);
	if (controller)
		applyPlayerDefaults(*controller);
	return controller;
}

ModuleEditor* TabManager::createModuleEditor()
{
	const PlayerController* current = tracker.getPlayerController();
	// A null current controller counts as "not Fasttracker II", so the song gets 4 channels.
	const bool fastTracker = current && current->getPlayMode() == PlayerController::PlayModeFastTracker2;
	ModuleEditor* editor = new ModuleEditor();
	editor->createNewSong(fastTracker ? FT2_CHANNELS : PROTRACKER_CHANNELS);
	// The editor starts on the pattern that the first order position plays.
	editor->setCurrentPatternIndex(editor->getModule()->header.orders[0]);
	return editor;
}

void TabManager::openNewTab(PlayerController* controller, ModuleEditor* editor)
{
	if (!controller || !editor)
		return;
	// The controller is attached before the editor takes its critical section. The header's tempo
	// and speed then go to the controller.
	controller->attachModuleEditor(editor);
	editor->setPlayerCriticalSection(controller->getCriticalSection());
	const TModuleHeader& header = editor->getModule()->header;
	controller->setSpeed(header.tempo, header.speed, true);
	// The pair is recorded only after it is bound, so getNumTabs counts bound documents only.
	documents.add(new Document(editor, controller));
}

void TabManager::applyPlayerDefaults(PlayerController& controller)
{
	const TrackerSettingsDatabase& settings = *tracker.getSettingsDatabase();
	if (const UxDictionaryKey* mode = settings.restore(SettingsKeys::PLAYMODE))
		controller.switchPlayMode(playModeNamed(mode->getStringValue()), false);
	for (const OptionKey& option : OPTION_KEYS)
	{
		if (const UxDictionaryKey* key = settings.restore(option.key))
			controller.enablePlayModeOption(option.option, key->getIntValue() != 0);
	}
	// The stored panning is an encoded string with one byte per player channel. If the key is
	// missing or does not decode, no channel's panning changes, but the play mode and options set
	// above stay applied.
	const UxDictionaryKey* panning = settings.restore(SettingsKeys::PLAYMODE_ADVANCED_PTPANNING);
	const ux_uint32 channels = (ux_uint32)TrackerConfig::numPlayerChannels;
	std::vector<ux_uint8> bytes(channels);
	if (!panning || !UxTools::decodeByteArray(bytes.data(), channels, panning->getStringValue().getStrBuffer()))
		return;
	for (ux_uint32 channel = 0; channel < channels; channel++)
		controller.setPanning((qb_ubyte)channel, bytes[channel]);
}

// The index is ignored; every tab resolves to the Tracker's current editor.
ModuleEditor* TabManager::getModuleEditorFromTabIndex(ux_int32) const
{
	return tracker.getModuleEditor();
}

PlayerController* TabManager::getPlayerControllerFromTabIndex(ux_int32) const
{
	return tracker.getPlayerController();
}

// The configuration screen's audio dialogs and its mixer bookkeeping: the
// driver and the resampler act at once, and Cancel puts the mixer back as
// it was when the screen was shown or last applied.
#include "app/configuration/SectionSettings.h"

#include "app/dialogs/DialogListBox.h"
#include "app/dialogs/SystemMessage.h"
#include "app/dialogs/TrackerQuestions.h"
#include "app/screen/Tracker.h"
#include "app/settings/SettingsKeys.h"
#include "editing/PlayerMaster.h"
#include "editing/ResamplerHelper.h"
#include "ui/UxListBox.h"
#include "base/UxDictionaryKey.h"

#include <cstring>

// Lists the driver names in the order the player master gives them. The row whose name matches the
// stored AUDIODRIVER value is chosen; if none matches, this code chooses no row.
void SectionSettings::showSelectDriverMessageBox()
{
	// The dialog carries DIALOG_AUDIO_DRIVER, so its answer can be told apart from the resampler
	// dialog's, which carries DIALOG_RESAMPLER.
	DialogListBox* dialog =
		new DialogListBox(tracker.getScreen(), getResponder(), DIALOG_AUDIO_DRIVER, "Select audio driver", true);
	UxListBox& list = *dialog->getListBox();
	const PlayerMaster& master = *tracker.getPlayerMaster();
	const UxDictionaryKey* stored = tracker.getSettingsDatabase()->restore(SettingsKeys::AUDIODRIVER);
	ux_int32 selected = -1;
	for (const char* name = master.getFirstDriverName(); name; name = master.getNextDriverName())
	{
		// The row count before the add is the index the name is about to get. With drivers A, B
		// and C and B stored, B is met while the list holds one row, so row 1 is chosen.
		if (stored && stored->getStringValue() == name)
			selected = list.getNumItems();
		list.addItem(name);
	}
	if (selected >= 0)
		list.setSelectedIndex(selected, false, true);
	showOwnDialog(dialog);
}

void SectionSettings::showResamplerMessageBox()
{
	DialogListBox* dialog =
		new DialogListBox(tracker.getScreen(), getResponder(), DIALOG_RESAMPLER, "Select Resampler", true);
	UxListBox& list = *dialog->getListBox();
	// Rows follow ResamplerHelper's index order, so a row's index is also the resampler index that
	// goes under INTERPOLATION.
	for (unsigned i = 0; i < ResamplerHelper::getNumResamplers(); i++)
		list.addItem(ResamplerHelper::getResamplerName(i, false));
	const UxDictionaryKey* stored = tracker.getSettingsDatabase()->restore(SettingsKeys::INTERPOLATION);
	// The stored integer is used directly as the row to select.
	if (stored)
		list.setSelectedIndex(stored->getIntValue(), false, true);
	showOwnDialog(dialog);
}

// The driver in use is stored nowhere again; the pages are refreshed
// either way.
void SectionSettings::storeAudioDriver(const UxString& name)
{
	const char* current = tracker.getPlayerMaster()->getCurrentDriverName();
	// A name equal to the running driver's only refreshes the pages. A new name, or no running
	// driver, stores the name and applies the mixer settings.
	if (!current || name != current)
	{
		tracker.getSettingsDatabase()->store(SettingsKeys::AUDIODRIVER, name);
		TMixerSettings settings;
		// The settings are read from the database after the store, so they carry the new driver
		// name.
		saveCurrentMixerSettings(settings);
		applyMixerSettingsNow(settings);
	}
	update(true);
}

void SectionSettings::storeResampler(ux_int32 index)
{
	tracker.getSettingsDatabase()->store(SettingsKeys::INTERPOLATION, (ux_uint32)index);
	TMixerSettings settings;
	// Only resampler is set here; the rest of the struct stays as its construction leaves it.
	settings.resampler = index;
	applyMixerSettingsNow(settings);
}

bool SectionSettings::applyMixerSettingsNow(const TMixerSettings& settings)
{
	// On failure, mixerSilenced is set and the driver-init-failed message is shown. The callers in
	// this file ignore the result.
	if (tracker.getPlayerMaster()->applyNewMixerSettings(settings, true))
		return true;
	mixerSilenced = true;
	tracker.getQuestions().showSystemMessage(*tracker.getScreen(), SystemMessage::MessageSoundDriverInitFailed);
	return false;
}

void SectionSettings::saveCurrentMixerSettings(TMixerSettings& settings)
{
	// "Current" means what the settings database holds, not what the player is running.
	Tracker::getMixerSettingsFromDatabase(settings, *tracker.getSettingsDatabase());
}

// The snapshot keeps its own copy of the driver's name: the database it
// was read from may go.
void SectionSettings::takeMixerSnapshot()
{
	saveCurrentMixerSettings(mixerSnapshot);
	// The name is copied into snapshotDriverName and the pointer is aimed at that copy. An empty
	// name turns into null, the same as no name. Taking a new snapshot replaces both together.
	snapshotDriverName = mixerSnapshot.audioDriverName ? mixerSnapshot.audioDriverName : "";
	mixerSnapshot.audioDriverName = snapshotDriverName.empty() ? nullptr : snapshotDriverName.c_str();
}

bool SectionSettings::sameMixerSettings(const TMixerSettings& a, const TMixerSettings& b)
{
	// Two null names count as the same driver. One null and one set name count as different;
	// otherwise the texts are compared.
	const bool sameDriver = (!a.audioDriverName && !b.audioDriverName) ||
	                        (a.audioDriverName && b.audioDriverName && std::strcmp(a.audioDriverName, b.audioDriverName) == 0);
	return sameDriver && a.mixFreq == b.mixFreq && a.bufferSize == b.bufferSize && a.mixerVolume == b.mixerVolume &&
	       a.mixerShift == b.mixerShift && a.powerOfTwoCompensation == b.powerOfTwoCompensation &&
	       a.resampler == b.resampler && a.ramping == b.ramping && a.numVirtualChannels == b.numVirtualChannels;
}

void SectionSettings::restoreCurrentMixerSettings()
{
	TMixerSettings live;
	saveCurrentMixerSettings(live);
	// The snapshot is applied only when it differs from the database, so cancelling without
	// changes leaves the driver running. This applies to the player and writes nothing to the
	// database.
	if (!sameMixerSettings(live, mixerSnapshot))
		applyMixerSettingsNow(mixerSnapshot);
}

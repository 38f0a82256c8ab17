// The one road every loaded file takes: the unsaved-changes question, the
// wait cursor, the player suspended, archives unpacked to a private
// temporary file, the reader of the kind, the displays refreshed, the
// failure box, the player resumed and the temporary file removed. A
// multi-channel sample stops half-way on the channel question, whose
// answer finishes the load.
#include "app/screen/Tracker.h"

#include "compression/Decompressor.h"
#include "quibbplay/core/OutOfMemory.h"
#include "quibbplay/model/XModule.h"
#include "quibbplay/samples/SampleLoaderGeneric.h"
#include "app/dialogs/DialogChannelSelector.h"
#include "app/dialogs/SampleLoadChannelSelectionHandler.h"
#include "app/views/ScopesControl.h"
#include "app/sections/SectionDiskMenu.h"
#include "app/sections/SectionSamples.h"
#include "app/sections/SectionSwitcher.h"
#include "app/dialogs/TrackerQuestions.h"
#include "app/settings/SettingsKeys.h"
#include "editing/FileExtProvider.h"
#include "editing/FileIdentificator.h"
#include "editing/ModuleEditor.h"
#include "editing/ModuleServices.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScreen.h"
#include "base/System.h"
#include "base/UxEvent.h"

namespace
{
	const char* const LOAD_FAILED = "Error while loading/unknown format";
	const char* const UNPACK_FAILED = "Unrecognized type/corrupt file";
	// The dialog's message ends in the fonts' ellipsis.
	const char* const CHOOSE_CHANNEL = "Choose channel to load\xef";

	struct OpenPanelKind
	{
		FileTypes type;
		const char* caption;
	};
	const OpenPanelKind OPEN_PANELS[] = {
		{ FileTypeSongAllModules, "Open module" },
		{ FileTypePatternXP, "Open Extended Pattern" },
		{ FileTypeTrackXT, "Open Extended Track" },
		{ FileTypeInstrumentAll, "Open Instrument" },
		{ FileTypeSampleAll, "Open Sample" },
	};

	const char* openPanelCaption(FileTypes type)
	{
		for (const OpenPanelKind& kind : OPEN_PANELS)
			if (kind.type == type)
				return kind.caption;
		return nullptr;
	}

	const char* const* openPanelExtensions(FileExtProvider& provider, FileTypes type)
	{
		switch (type)
		{
			case FileTypeSongAllModules: return provider.getModuleExtensions();
			case FileTypePatternXP: return provider.getPatternExtensions();
			case FileTypeTrackXT: return provider.getTrackExtensions();
			case FileTypeInstrumentAll: return provider.getInstrumentExtensions();
			default: return provider.getSampleExtensions();
		}
	}

	// The load a file's identified kind leads to; none for a file of no
	// known kind. Any file reads as raw sample data, so a file only that
	// reader takes (a text file, say) is of no known kind here: dropped on
	// the window it would otherwise replace the selected sample.
	FileTypes loadKindOf(const UxString& path)
	{
		switch (FileIdentificator(path).getFileType())
		{
			case FileIdentificator::IdentifiedTypeModule: return FileTypeSongAllModules;
			case FileIdentificator::IdentifiedTypeInstrument: return FileTypeInstrumentAll;
			case FileIdentificator::IdentifiedTypePattern: return FileTypePatternXP;
			case FileIdentificator::IdentifiedTypeTrack: return FileTypeTrackXT;
			case FileIdentificator::IdentifiedTypeSample:
				// The reader is picked with a song's tables at hand, which
				// memory may not hold.
				return OutOfMemory::failingWith(FileTypeNone, [&] {
					XModule song;
					const qb_sint32 format = SampleLoaderGeneric(path, song).getReadingFormat();
					return format == SampleLoaderGeneric::OutputFiletypeRAW ? FileTypeNone : FileTypeSampleAll;
				});
			default: return FileTypeNone;
		}
	}

	const char* nameOrNull(const UxString& name)
	{
		return name.length() ? name.getStrBuffer() : nullptr;
	}
}

DecompressorBase::Hints Tracker::fileTypeToHint(FileTypes type)
{
	switch (type)
	{
		case FileTypeSongAllModules:
		case FileTypeSongMOD:
		case FileTypeSongXM: return DecompressorBase::HintModules;
		case FileTypePatternXP: return DecompressorBase::HintPatterns;
		case FileTypeTrackXT: return DecompressorBase::HintTracks;
		case FileTypeInstrumentAll:
		case FileTypeInstrumentXI: return DecompressorBase::HintInstruments;
		case FileTypeSampleAll:
		case FileTypeSampleWAV:
		case FileTypeSampleIFF: return DecompressorBase::HintSamples;
		default: return DecompressorBase::HintAll;
	}
}

void Tracker::prepareLoadSaveUI()
{
	trackerScreen->pauseUpdate(true);
	sectionSwitcher->hideBottomSection();
}

void Tracker::finishLoadSaveUI()
{
	trackerScreen->pauseUpdate(false);
	trackerScreen->paint(true, false);
}

void Tracker::loadType(FileTypes type)
{
	if (!useInternalDiskBrowser)
	{
		loadTypeWithDialog(type, true, true);
		return;
	}
	prepareLoadSaveUI();
	sectionDiskMenu->selectSaveType(type);
	eventKeyDownBinding_InvokeSectionDiskMenu();
	finishLoadSaveUI();
}

bool Tracker::loadTypeWithDialog(FileTypes type, bool suspendPlayer, bool repaint)
{
	const char* caption = openPanelCaption(type);
	if (!caption)
		return false;
	// The question comes before the panel, so it is not asked again.
	if (type == FileTypeSongAllModules && !checkForChangesOpenModule())
		return false;
	FileExtProvider provider;
	const UxString path = getQuestions().askOpenPath(*trackerScreen, caption, openPanelExtensions(provider, type));
	if (!path.length())
		return true;
	return loadTypeFromFile(type, path, suspendPlayer, repaint, false);
}

bool Tracker::loadTypeFromFile(FileTypes type, const UxString& path, bool suspendPlayer, bool repaint,
                               bool askUnsaved)
{
	if (!prepareLoading(type, path, suspendPlayer, repaint, askUnsaved))
		return false;
	if (type == FileTypeSampleAll)
	{
		if (!readSample())
			return true;
	}
	else
		readByType();
	return finishLoading();
}

bool Tracker::prepareLoading(FileTypes type, const UxString& path, bool suspendPlayer, bool repaint,
                             bool askUnsaved)
{
	pendingLoad = PendingLoad();
	pendingLoad.fileType = type;
	// The file browser may change directory before the load ends (while
	// the channel question waits): a relative name is taken from here.
	pendingLoad.readPath = System::fullPath(path.getStrBuffer()).c_str();
	pendingLoad.givenPath = pendingLoad.readPath;
	pendingLoad.name = pendingLoad.readPath;
	pendingLoad.suspendPlayer = suspendPlayer;
	pendingLoad.repaint = repaint;
	if (askUnsaved && type == FileTypeSongAllModules && !checkForChangesOpenModule())
		return false;
	pendingLoad.errorText = LOAD_FAILED;
	signalWaitState(true);
	// There is one document: a module always goes into it, after the
	// question above, whatever the new-tab setting says; no tab opens, so
	// openedNewTab stays false and finishing never closes the only tab.
	const bool rowOnly = playerController->isPlayingRowOnly();
	pendingLoad.playbackWasRunning =
		!rowOnly && (playerController->isPlaying() || playerController->isPlayingPattern());
	pendingLoad.patternWasPlaying = !rowOnly && playerController->isPlayingPattern();
	if (suspendPlayer)
		playerController->suspendPlayer(true, true);
	if (FileIdentificator(path).getFileType() != FileIdentificator::IdentifiedTypeArchive)
		return true;
	if (unpackForLoading())
		return true;
	pendingLoad.errorText = UNPACK_FAILED;
	pendingLoad.succeeded = false;
	finishLoading();
	return false;
}

// The unpacked file lives only in the private temporary directory and
// goes at the end of the load, whatever its outcome.
bool Tracker::unpackForLoading()
{
	const UxString temporary = ModuleEditor::getTempFilename();
	if (!temporary.length())
		return false;
	Decompressor decompressor(pendingLoad.givenPath);
	if (!decompressor.decompress(temporary, fileTypeToHint(pendingLoad.fileType)))
	{
		DecompressorBase::removeFile(temporary);
		return false;
	}
	pendingLoad.readPath = temporary;
	pendingLoad.deleteTempFile = true;
	UxString extension;
	ModuleServices::splitExtension(pendingLoad.givenPath, pendingLoad.name, extension);
	return true;
}

void Tracker::readByType()
{
	const UxString& readPath = pendingLoad.readPath;
	switch (pendingLoad.fileType)
	{
		case FileTypeSongAllModules:
			pendingLoad.succeeded = moduleEditor->openSong(readPath, nameOrNull(pendingLoad.name));
			if (pendingLoad.succeeded)
				documentOwnPath = pendingLoad.givenPath;
			updateAfterLoad(pendingLoad.succeeded, pendingLoad.playbackWasRunning, pendingLoad.patternWasPlaying);
			break;
		case FileTypePatternXP:
			pendingLoad.succeeded = getPatternEditor()->loadExtendedPattern(readPath);
			updateSongInfo(true);
			break;
		case FileTypeTrackXT:
			pendingLoad.succeeded = getPatternEditor()->loadExtendedTrack(readPath);
			updateSongInfo(true);
			break;
		case FileTypeInstrumentAll:
			pendingLoad.succeeded = moduleEditor->loadInstrument(readPath, getSelectedInstrumentIndex());
			// The lists too: the instrument brings its names.
			sectionSamples->updateAfterLoad();
			break;
		default:
			break;
	}
}

// False while the channel question is open: the answer finishes the load.
bool Tracker::readSample()
{
	const ux_int32 channels = ModuleEditor::getNumSampleChannels(pendingLoad.readPath);
	if (channels < 1)
	{
		pendingLoad.succeeded = false;
		return true;
	}
	ux_int32 channel = 0;
	if (channels > 1)
	{
		const UxDictionaryKey* mixDown = settingsDatabase->restore(SettingsKeys::AUTOMIXDOWNSAMPLES);
		if (!mixDown || mixDown->getIntValue() == 0)
		{
			askSampleChannel(channels);
			return false;
		}
		channel = ALL_CHANNELS_MIXED;
	}
	pendingLoad.succeeded = loadSampleChannel(pendingLoad.readPath, channel, pendingLoad.name);
	return true;
}

// The lists are filled anew with the names the sample brought; the
// finishing repaint shows them.
bool Tracker::loadSampleChannel(const UxString& path, ux_int32 channel, const UxString& name)
{
	const bool loaded = moduleEditor->loadSample(path, getSelectedInstrumentIndex(), getSelectedSampleIndex(),
	                                             channel, nameOrNull(name));
	sectionSamples->updateAfterLoad();
	return loaded;
}

void Tracker::askSampleChannel(ux_int32 channels)
{
	SampleLoadChannelSelectionHandler* handler = new SampleLoadChannelSelectionHandler(*this);
	DialogChannelSelector* dialog =
		new DialogChannelSelector(trackerScreen, handler, UxDialogBase::SYSTEM_DIALOG_ID, CHOOSE_CHANNEL);
	replaceTrackerDialog(dialog, handler);
	for (ux_int32 i = 0; i < channels; i++)
		dialog->getListBox()->addItem(ModuleEditor::getNameOfSampleChannel(pendingLoad.readPath, i));
	handler->setCurrentFileName(pendingLoad.readPath);
	handler->setPreferredFileName(pendingLoad.name);
	signalWaitState(false);
	dialog->show(true);
}

void Tracker::replaceTrackerDialog(UxDialogBase* dialog, DialogResponder* responder)
{
	if (trackerDialog && trackerScreen->getModalControl() == trackerDialog->getMessageBoxContainer())
		trackerScreen->setModalControl(nullptr, false);
	trackerDialog.reset(dialog);
	trackerDialogResponder.reset(responder);
}

DialogChannelSelector* Tracker::getDialogChannelSelector() const
{
	return dynamic_cast<DialogChannelSelector*>(trackerDialog.get());
}

bool Tracker::finishLoading()
{
	signalWaitState(false);
	if (pendingLoad.repaint)
	{
		trackerScreen->paint(true, false);
		updateWindowTitle(moduleEditor->getModuleFileName(ModuleEditor::ModSaveTypeDefault));
	}
	if (!pendingLoad.succeeded && !pendingLoad.cancelled)
		showMessageBox(MESSAGEBOX_NOTICE, pendingLoad.errorText, MessageBox_OK);
	if (pendingLoad.suspendPlayer)
	{
		playerController->resumePlayer(true);
		if (scopesControl)
			scopesControl->enable(true);
	}
	if (pendingLoad.deleteTempFile)
	{
		DecompressorBase::removeFile(pendingLoad.readPath);
		pendingLoad.deleteTempFile = false;
	}
	return pendingLoad.cancelled || pendingLoad.succeeded;
}

bool Tracker::loadGenericFileType(const UxString& path, UnknownKindActions unknownKind)
{
	FileTypes kind = FileTypeNone;
	if (FileIdentificator(path).getFileType() == FileIdentificator::IdentifiedTypeArchive)
	{
		// Unpacked once only to look inside; the load unpacks again with
		// the hint of the kind found.
		const UxString temporary = ModuleEditor::getTempFilename();
		if (!temporary.length() || !Decompressor(path).decompress(temporary, DecompressorBase::HintAll))
		{
			if (temporary.length())
				DecompressorBase::removeFile(temporary);
			showMessageBox(MESSAGEBOX_NOTICE, UNPACK_FAILED, MessageBox_OK);
			return false;
		}
		kind = loadKindOf(temporary);
		DecompressorBase::removeFile(temporary);
	}
	else
		kind = loadKindOf(path);
	if (kind == FileTypeNone)
	{
		if (unknownKind == UnknownKindReported)
			showMessageBox(MESSAGEBOX_NOTICE, UNPACK_FAILED, MessageBox_OK);
		if (unknownKind != UnknownKindLoadedAsModule)
			return false;
		kind = FileTypeSongAllModules;
	}
	return loadTypeFromFile(kind, path, true, true, true);
}

void Tracker::handleOpenFileEvent(UxEvent& event)
{
	// Drops while a dialog is open are ignored.
	if (trackerScreen->getModalControl())
		return;
	const bool named = event.getMetaData() == OPEN_FILE_NAMED;
	loadGenericFileType(*event.getPointer<UxString>(), named ? UnknownKindLoadedAsModule : UnknownKindIgnored);
	event.cancel();
}

void Tracker::dropPendingLoad()
{
	if (!pendingLoad.deleteTempFile)
		return;
	DecompressorBase::removeFile(pendingLoad.readPath);
	pendingLoad.deleteTempFile = false;
}

ux_int32 Tracker::getSelectedInstrumentIndex() const
{
	return listBoxInstruments ? listBoxInstruments->getSelectedIndex() : 0;
}

ux_int32 Tracker::getSelectedSampleIndex() const
{
	return listBoxSamples ? listBoxSamples->getSelectedIndex() : 0;
}

// Saving by kind: a save panel proposing a name, the Protracker check and
// its warning before a song is written as MOD, the writer of the kind, the
// failure box, and the reread event for the disk panel that asked. A song's
// name typed with the other song format's extension saves in that format.
#include "app/screen/Tracker.h"

#include "quibbplay/core/XMFile.h"
#include "quibbplay/model/XModule.h"
#include "app/dialogs/SaveProceedHandler.h"
#include "app/sections/SectionDiskMenu.h"
#include "app/settings/TrackerConfig.h"
#include "app/dialogs/TrackerQuestions.h"
#include "editing/FileExtProvider.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "ui/UxDialogBase.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxModalDialog.h"
#include "ui/UxScreen.h"
#include "base/UxEvent.h"
#include "ui/sdl/UxDummySavePanel.h"
#include "ui/sdl/UxSavePanel.h"

#include <strings.h>

namespace
{
	const char* const SAVE_FAILED = "Error while saving";
	const char* const SAVE_FAILED_PROTECTED = "Error while saving.\nFile might be write protected.";
	constexpr ux_int32 MESSAGEBOX_MOD_WARNING = 30008;
	constexpr ux_int32 MOD_WARNING_WIDTH = 318;
	constexpr ux_int32 FITTED = -1;

	const char* const MOD_WARNINGS[] = {
		"Song contains more than 31 instruments\nSave anyway?",
		"Song uses linear frequencies\nSave anyway?",
		"Song contains incompatible samples \n\n"
		"Check for the following conditions:\n"
		"* No 16 bit samples                \n"
		"* All samples are below 128kb      \n"
		"* No ping-pong looping             \n"
		"* Panning is set to 0x80 (middle)  \n"
		"* Relative note is C-4 (number 0)  \n\n"
		"Save anyway?",
		"Song contains FT2-style instruments\n\n"
		"Check for the following conditions:\n"
		"* No envelopes                     \n"
		"* No autovibrato                   \n"
		"* Only one sample per instrument   \n\n"
		"Save anyway?",
		"Incompatible pattern data          \n\n"
		"Check for the following conditions:\n"
		"* Pattern length is exactly 64 rows\n"
		"* Only notes between C-3 and B-5   \n"
		"* Volume column is not used        \n"
		"* Only effects between 0 and F     \n\n"
		"Save anyway?",
	};

	// The text after the last dot goes, when that dot follows the last
	// slash or backslash and is not the first character.
	UxString withoutExtension(const UxString& path)
	{
		const char* text = path.getStrBuffer();
		for (ux_int32 i = (ux_int32)path.length() - 1; i > 0; i--)
		{
			if (text[i] == '/' || text[i] == '\\')
				break;
			if (text[i] == '.')
				return path.subString(0, (ux_uint32)i);
		}
		return path;
	}

	// The song format a typed name's extension names, in any case; the
	// panel's own type for any other extension, and for other kinds.
	FileTypes songTypeNamedBy(const UxString& name, FileTypes panelType)
	{
		if (panelType != FileTypeSongXM && panelType != FileTypeSongMOD)
			return panelType;
		const UxString stem = withoutExtension(name);
		if (stem.length() == name.length())
			return panelType;
		const char* extension = name.getStrBuffer() + stem.length() + 1;
		if (strcasecmp(extension, FileExtProvider::getModuleExtension(FileExtProvider::ModuleExtensionMOD)) == 0)
			return FileTypeSongMOD;
		if (strcasecmp(extension, FileExtProvider::getModuleExtension(FileExtProvider::ModuleExtensionXM)) == 0)
			return FileTypeSongXM;
		return panelType;
	}

	UxString withExtension(const UxString& name, const char* extension)
	{
		UxString result(name);
		result.append(".");
		result.append(extension);
		return result;
	}

	struct SavePanelKind
	{
		FileTypes type;
		const char* caption;
		const char* extension;
		const char* description;
	};
	const SavePanelKind SAVE_PANELS[] = {
		{ FileTypeSongMOD, "Save Protracker Module",
		  FileExtProvider::getModuleExtension(FileExtProvider::ModuleExtensionMOD),
		  FileExtProvider::getModuleDescription(FileExtProvider::ModuleExtensionMOD) },
		{ FileTypeSongXM, "Save Extended Module", FileExtProvider::getModuleExtension(FileExtProvider::ModuleExtensionXM),
		  FileExtProvider::getModuleDescription(FileExtProvider::ModuleExtensionXM) },
		{ FileTypePatternXP, "Save Extended Pattern",
		  FileExtProvider::getPatternExtension(FileExtProvider::PatternExtensionXP),
		  FileExtProvider::getPatternDescription(FileExtProvider::PatternExtensionXP) },
		{ FileTypeTrackXT, "Save Extended Track", FileExtProvider::getTrackExtension(FileExtProvider::TrackExtensionXT),
		  FileExtProvider::getTrackDescription(FileExtProvider::TrackExtensionXT) },
		{ FileTypeInstrumentXI, "Save Instrument",
		  FileExtProvider::getInstrumentExtension(FileExtProvider::InstrumentExtensionXI),
		  FileExtProvider::getInstrumentDescription(FileExtProvider::InstrumentExtensionXI) },
		{ FileTypeSampleWAV, "Save uncompressed WAV",
		  FileExtProvider::getSampleExtension(FileExtProvider::SampleExtensionWAV),
		  FileExtProvider::getSampleDescription(FileExtProvider::SampleExtensionWAV) },
		{ FileTypeSampleIFF, "Save uncompressed IFF",
		  FileExtProvider::getSampleExtension(FileExtProvider::SampleExtensionIFF),
		  FileExtProvider::getSampleDescription(FileExtProvider::SampleExtensionIFF) },
	};

	const SavePanelKind* savePanelKind(FileTypes type)
	{
		for (const SavePanelKind& kind : SAVE_PANELS)
			if (kind.type == type)
				return &kind;
		return nullptr;
	}

	bool commitsListNames(FileTypes type)
	{
		return type == FileTypeSongMOD || type == FileTypeSongXM || type == FileTypeInstrumentXI ||
		       type == FileTypeSampleWAV || type == FileTypeSampleIFF;
	}
}

const char* Tracker::modSaveWarningText(ux_int32 code)
{
	const ux_int32 count = (ux_int32)(sizeof(MOD_WARNINGS) / sizeof(MOD_WARNINGS[0]));
	return code >= 1 && code <= count ? MOD_WARNINGS[code - 1] : nullptr;
}

void Tracker::save()
{
	if (withoutExtension(moduleEditor->getModuleFileNameFull(ModuleEditor::ModSaveTypeDefault)) ==
	    TrackerConfig::untitledSong)
	{
		saveAs();
		return;
	}
	if (moduleEditor->getSaveType() == ModuleEditor::ModSaveTypeMOD)
	{
		const ux_int32 code = moduleEditor->getModule()->isPTCompatible();
		if (code != 0)
		{
			setPendingSavePanel(nullptr);
			buildMODSaveErrorWarning(code);
			return;
		}
	}
	saveCurrentModuleAsSelectedType();
}

// An imported song is written under its name with the extension of its
// save type, beside the original: a file of that name that is not the
// song's own is replaced only after the overwrite question. A song that
// came in by no load or save of this road has no other file to tell from.
// False only when the write failed.
bool Tracker::saveCurrentModuleAsSelectedType()
{
	const UxString path = moduleEditor->getModuleFileNameFull(ModuleEditor::ModSaveTypeDefault);
	const bool ownFile = !documentOwnPath.length() || path == documentOwnPath;
	if (!ownFile && XMFile::exists(path) && !getQuestions().askOverwrite(*trackerScreen))
		return true;
	signalWaitState(true);
	const bool saved = moduleEditor->saveSong(path, moduleEditor->getSaveType());
	signalWaitState(false);
	if (saved)
	{
		documentOwnPath = path;
		trackerScreen->paint(true, false);
		updateWindowTitle();
		return true;
	}
	showMessageBoxSized(MESSAGEBOX_NOTICE, SAVE_FAILED_PROTECTED, MessageBox_OK, FITTED, FITTED, true);
	trackerScreen->paint(true, false);
	return false;
}

void Tracker::saveAs()
{
	const ModuleEditor::ModSaveTypes type = moduleEditor->getSaveType();
	QB_ASSERT(type == ModuleEditor::ModSaveTypeXM || type == ModuleEditor::ModSaveTypeMOD);
	saveType(type == ModuleEditor::ModSaveTypeMOD ? FileTypeSongMOD : FileTypeSongXM);
}

void Tracker::saveType(FileTypes type)
{
	if (!useInternalDiskBrowser)
	{
		saveTypeWithDialog(type, nullptr);
		return;
	}
	prepareLoadSaveUI();
	sectionDiskMenu->selectSaveType(type);
	// A rendering keeps ".wav": the song's own save type is not taken in.
	const bool songAsWAV = type == FileTypeSongWAV;
	if (songAsWAV)
		sectionDiskMenu->setUseDocumentSaveType(false);
	eventKeyDownBinding_InvokeSectionDiskMenu();
	if (songAsWAV)
		sectionDiskMenu->setUseDocumentSaveType(true);
	finishLoadSaveUI();
}

FileTypes Tracker::getCurrentSelectedSampleSaveType() const
{
	return sectionDiskMenu->getCurrentSelectedSampleSaveType();
}

void Tracker::setPendingSavePanel(UxSavePanel* panel)
{
	pendingSavePanel.reset(panel);
}

bool Tracker::prepareSavingWithDialog(FileTypes type)
{
	pendingSaveType = type;
	const SavePanelKind* kind = savePanelKind(type);
	if (!kind)
		return true;
	UxString proposal;
	bool songNamed = true;
	switch (type)
	{
		case FileTypeSongMOD: proposal = moduleEditor->getModuleFileName(ModuleEditor::ModSaveTypeMOD); break;
		case FileTypeSongXM: proposal = moduleEditor->getModuleFileName(ModuleEditor::ModSaveTypeXM); break;
		case FileTypePatternXP:
		case FileTypeTrackXT:
			proposal = withExtension(
				withoutExtension(moduleEditor->getModuleFileName(ModuleEditor::ModSaveTypeDefault)), kind->extension);
			break;
		case FileTypeInstrumentXI:
			proposal = withExtension(moduleEditor->getInstrumentFileName(getSelectedInstrumentIndex()), kind->extension);
			songNamed = false;
			break;
		default:
			proposal = withExtension(
				moduleEditor->getSampleFileName(getSelectedInstrumentIndex(), getSelectedSampleIndex()),
				kind->extension);
			songNamed = false;
			break;
	}
	// A proposal made from the song's name opens where the song lies.
	const UxString folder =
		songNamed ? folderOf(moduleEditor->getModuleFileNameFull(ModuleEditor::ModSaveTypeDefault)) : UxString();
	UxSavePanel* panel = getQuestions().makeSavePanel(*trackerScreen, kind->caption, folder, proposal);
	panel->addExtension(kind->extension, kind->description);
	setPendingSavePanel(panel);
	return type != FileTypeSongMOD || passesProtrackerCheck();
}

bool Tracker::passesProtrackerCheck()
{
	const ux_int32 code = moduleEditor->getModule()->isPTCompatible();
	if (code == 0)
		return true;
	buildMODSaveErrorWarning(code);
	return false;
}

void Tracker::buildMODSaveErrorWarning(ux_int32 code)
{
	const char* text = modSaveWarningText(code);
	QB_ASSERT(text);
	SaveProceedHandler* handler = new SaveProceedHandler(*this);
	UxDialogBase* dialog = new UxDialogBase(trackerScreen, handler, MESSAGEBOX_MOD_WARNING, text,
	                                        UxDialogBase::MessageBox_YESNO);
	replaceTrackerDialog(dialog, handler);
	showMessageBoxSized(MESSAGEBOX_MOD_WARNING, text, MessageBox_YESNO, MOD_WARNING_WIDTH, FITTED, false);
	// The dialog takes the box over: its controls answer to the dialog,
	// and the Tracker no longer holds it.
	UxMessageBoxContainer* box = messageBoxContainer.release();
	trackerScreen->setModalControl(nullptr, false);
	box->setListener(dialog);
	const UxSimpleVector<UxControl>& controls = box->getControls();
	for (ux_int32 i = 0; i < controls.size(); i++)
		controls.get(i)->setListener(dialog);
	dialog->setMessageBoxContainer(box);
	dialog->show(true);
}

bool Tracker::handleSaveProceed()
{
	if (pendingSavePanel)
		return saveTypeWithDialog(pendingSaveType, pendingSaveListener);
	return saveCurrentModuleAsSelectedType();
}

void Tracker::handleSaveCancel()
{
	setPendingSavePanel(nullptr);
}

bool Tracker::saveTypeWithDialog(FileTypes type, EventListenerInterface* listener)
{
	if (!pendingSavePanel)
	{
		if (!prepareSavingWithDialog(type))
		{
			pendingSaveListener = listener;
			return true;
		}
		if (!pendingSavePanel)
			return true;
	}
	// The held panel goes whatever happens below.
	std::unique_ptr<UxSavePanel> panel = std::move(pendingSavePanel);
	if (panel->runModal() != UxModalDialog::ReturnCodeOK || !panel->getFileName().length())
		return true;
	const UxString name = panel->getFileName();
	const FileTypes named = songTypeNamedBy(name, type);
	if (named != type)
	{
		// The typed extension names the other song format: that format's
		// road, its check and warning included, with the typed name held
		// for the warning's answer.
		pendingSaveType = named;
		setPendingSavePanel(new UxDummySavePanel(name));
		if (named == FileTypeSongMOD && !passesProtrackerCheck())
		{
			pendingSaveListener = listener;
			return true;
		}
		return saveTypeWithDialog(named, listener);
	}
	signalWaitState(true);
	if (commitsListNames(type))
		commitListBoxChanges();
	const bool saved = writeByType(type, name);
	if (saved && listener)
	{
		// The Tracker is no screen object: the event comes without sender.
		UxEvent reload(EventFilesChanged);
		listener->handleEvent(nullptr, &reload);
	}
	signalWaitState(false);
	trackerScreen->paint(true, false);
	updateWindowTitle(moduleEditor->getModuleFileName(ModuleEditor::ModSaveTypeDefault));
	if (!saved)
		showMessageBox(MESSAGEBOX_NOTICE, SAVE_FAILED, MessageBox_OK);
	return saved;
}

bool Tracker::writeByType(FileTypes type, const UxString& path)
{
	const ux_int32 instrument = getSelectedInstrumentIndex();
	const ux_int32 sample = getSelectedSampleIndex();
	switch (type)
	{
		case FileTypeSongMOD:
		case FileTypeSongXM:
		{
			const bool saved = moduleEditor->saveSong(
				path, type == FileTypeSongMOD ? ModuleEditor::ModSaveTypeMOD : ModuleEditor::ModSaveTypeXM);
			if (saved)
				documentOwnPath = moduleEditor->getModuleFileNameFull(ModuleEditor::ModSaveTypeDefault);
			return saved;
		}
		case FileTypePatternXP: return getPatternEditor()->saveExtendedPattern(path);
		case FileTypeTrackXT: return getPatternEditor()->saveExtendedTrack(path);
		case FileTypeInstrumentXI: return moduleEditor->saveInstrument(path, instrument);
		case FileTypeSampleWAV:
			return moduleEditor->saveSample(path, instrument, sample, ModuleEditor::SampleFormatTypeWAV);
		case FileTypeSampleIFF:
			return moduleEditor->saveSample(path, instrument, sample, ModuleEditor::SampleFormatTypeIFF);
		default: return true;
	}
}

// What the panel does with files: the normal view's buttons hand kinds to
// the Tracker's own panels; the classic view proposes names, keeps the
// chosen extension on them, loads the selected entry, saves under the
// typed name after the overwrite question and deletes after its question.
// The panel reads and writes nothing itself: paths go to the Tracker's
// load and save roads, a song as WAV to the recorder.
#include "app/sections/SectionDiskMenu.h"

#include "app/screen/Tracker.h"
#include "app/sections/SectionHDRecorder.h"
#include "app/sections/SectionSwitcher.h"
#include "editing/ModuleEditor.h"
#include "quibbplay/core/BasicTypes.h"
#include "quibbplay/core/XMFile.h"
#include "ui/UxListBox.h"
#include "ui/UxListBoxFileBrowser.h"
#include "ui/UxPathEntry.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxScreen.h"
#include "ui/sdl/UxDummySavePanel.h"

#include <strings.h>
#include <sys/stat.h>

namespace
{
	const char* const OVERWRITE_QUESTION = "Overwrite existing file?";
	const char* const DELETE_QUESTION = "Delete selected file?";
	const char* const NOT_A_FILE = "Can't overwrite: not a regular file.";
	const char* const DELETE_FAILED = "Couldn't delete file.";

	// What is under a name the save would write to.
	enum class Target
	{
		Free,
		// A regular file, a link to one or a link to nothing.
		File,
		// A directory, FIFO, device or socket: opening it for writing
		// fails or blocks.
		Other
	};

	Target targetOf(const UxString& path)
	{
		struct stat status;
		if (lstat(path.getStrBuffer(), &status) != 0)
			return Target::Free;
		if (S_ISREG(status.st_mode))
			return Target::File;
		if (!S_ISLNK(status.st_mode))
			return Target::Other;
		if (stat(path.getStrBuffer(), &status) != 0)
			return Target::File;
		return S_ISREG(status.st_mode) ? Target::File : Target::Other;
	}

	// The loads and saves of the normal view's buttons.
	struct NormalViewButton
	{
		ux_int32 id;
		bool load;
		FileTypes type;
	};
	const NormalViewButton NORMAL_VIEW_BUTTONS[] = {
		{ SectionDiskMenu::BUTTON_LOAD_SONG, true, FileTypeSongAllModules },
		{ SectionDiskMenu::BUTTON_LOAD_PATTERN, true, FileTypePatternXP },
		{ SectionDiskMenu::BUTTON_SAVE_PATTERN, false, FileTypePatternXP },
		{ SectionDiskMenu::BUTTON_LOAD_TRACK, true, FileTypeTrackXT },
		{ SectionDiskMenu::BUTTON_SAVE_TRACK, false, FileTypeTrackXT },
		{ SectionDiskMenu::BUTTON_LOAD_INSTRUMENT, true, FileTypeInstrumentAll },
		{ SectionDiskMenu::BUTTON_SAVE_INSTRUMENT, false, FileTypeInstrumentXI },
		{ SectionDiskMenu::BUTTON_LOAD_SAMPLE, true, FileTypeSampleAll },
	};

	// What "Load" reads for each kind; kind 0 goes by the content.
	const FileTypes LOAD_TYPES[] = { FileTypeNone,          FileTypeSongAllModules, FileTypeInstrumentAll,
	                                 FileTypeSampleAll,     FileTypePatternXP,      FileTypeTrackXT };
}

// ----- The normal view.

bool SectionDiskMenu::handleFileCommand(ux_int32 id)
{
	switch (id)
	{
		case BUTTON_SAVE: prepareSave(); return true;
		case BUTTON_LOAD: handleLoadOrStep(); return true;
		case BUTTON_DELETE: showDeleteMessageBox(); return true;
		default: break;
	}
	if (id < BUTTON_LOAD_SONG || id > BUTTON_SAVE_SAMPLE)
		return false;
	if (tracker.getScreen()->getModalControl())
		return true;
	if (id == BUTTON_SAVE_SONG)
	{
		switch (radioOf(RADIOGROUP_SONG)->getChoice())
		{
			case SongChoiceWAV:
				tracker.getSectionSwitcher()->showUpperSection(tracker.getSectionHDRecorder(), true);
				break;
			case SongChoiceMOD: tracker.saveTypeWithDialog(FileTypeSongMOD, nullptr); break;
			default: tracker.saveTypeWithDialog(FileTypeSongXM, nullptr); break;
		}
		return true;
	}
	if (id == BUTTON_SAVE_SAMPLE)
	{
		tracker.saveTypeWithDialog(getCurrentSelectedSampleSaveType(), nullptr);
		return true;
	}
	for (const NormalViewButton& button : NORMAL_VIEW_BUTTONS)
	{
		if (button.id != id)
			continue;
		if (button.load)
			tracker.loadTypeWithDialog(button.type, true, true);
		else
			tracker.saveTypeWithDialog(button.type, nullptr);
	}
	return true;
}

// ----- Names.

void SectionDiskMenu::updateFilenameEditField(ClassicViewStates forKind)
{
	const UxString extension(currentRadio ? currentRadio->getItem(currentRadio->getChoice()) : "");
	ModuleEditor& document = *tracker.getModuleEditor();
	UxString name;
	switch (forKind)
	{
		case ClassicViewAll:
			name = document.getModuleFileName(ModuleEditor::ModSaveTypeDefault);
			break;
		case ClassicViewModules:
			name = document.getModuleFileName(ModuleEditor::ModSaveTypeDefault);
			if (!useDocumentSaveType)
			{
				name = name.stripExtension();
				name.append(extension);
			}
			break;
		case ClassicViewInstruments:
			name = document.getInstrumentFileName(tracker.getSelectedInstrumentIndex());
			name.append(extension);
			break;
		case ClassicViewSamples:
			name = document.getSampleFileName(tracker.getSelectedInstrumentIndex(), tracker.getSelectedSampleIndex());
			name.append(extension);
			break;
		default:
			name = document.getModuleFileName(ModuleEditor::ModSaveTypeDefault).stripExtension();
			name.append(extension);
			break;
	}
	updateFilenameEditField(name);
}

void SectionDiskMenu::notifyInstrumentSelect(ux_int32)
{
	if (shown && classicViewShown && (kind == ClassicViewInstruments || kind == ClassicViewSamples))
		updateFilenameEditField(kind);
}

void SectionDiskMenu::notifySampleSelect(ux_int32)
{
	if (shown && classicViewShown && kind == ClassicViewSamples)
		updateFilenameEditField(kind);
}

void SectionDiskMenu::updateFilenameEditField(const UxString& text)
{
	fileNameField->clear();
	fileNameField->addItem(text);
	fileName = text;
	tracker.getScreen()->paintControl(fileNameField);
}

// The chosen extension replaces the name's own; an empty name stays empty.
// A name that has the chosen extension in another case keeps it: on a
// case-sensitive disk "SONG.XM" and "SONG.xm" are two files, and the first
// is the song's own.
void SectionDiskMenu::updateFilenameEditFieldExtension()
{
	if (!currentRadio)
		return;
	UxString name = fileName.stripExtension();
	if (!name.length())
		return;
	const UxString extension = currentRadio->getItem(currentRadio->getChoice());
	if (strcasecmp(fileName.getStrBuffer() + name.length(), extension.getStrBuffer()) == 0)
		return;
	name.append(extension);
	updateFilenameEditField(name);
}

void SectionDiskMenu::updateFilenameEditFieldFromBrowser()
{
	updateButtonStates(true);
	if (fileBrowser->currentSelectionIsFile())
		updateFilenameEditField(fileBrowser->getPathEntry(fileBrowser->getSelectedIndex())->getName());
}

void SectionDiskMenu::selectRadio(UxRadioGroup* radio)
{
	currentRadio = radio;
	updateFilenameEditFieldExtension();
}

UxString SectionDiskMenu::fullPathOf(const UxString& name) const
{
	UxString path = getCurrentPath();
	path.append(name);
	return path;
}

// ----- Loading.

// A directory is entered, never loaded: one that cannot be entered is
// reported.
void SectionDiskMenu::handleLoadOrStep()
{
	const UxPathEntry* entry = fileBrowser->getPathEntry(fileBrowser->getSelectedIndex());
	if (!entry)
		return;
	if (entry->isDirectory())
	{
		afterMove(fileBrowser->stepIntoCurrentSelection());
		return;
	}
	loadSelected();
}

void SectionDiskMenu::loadSelected()
{
	const UxString path = fullPathOf(fileBrowser->getPathEntry(fileBrowser->getSelectedIndex())->getName());
	if (kind == ClassicViewAll)
		tracker.loadGenericFileType(path, Tracker::UnknownKindReported);
	else
		tracker.loadTypeFromFile(LOAD_TYPES[kind], path, true, true, true);
	updateFilenameEditFieldExtension();
}

// ----- Saving.

void SectionDiskMenu::prepareSave()
{
	if (fileNameField->isEditing())
		fileNameField->commitChanges();
	updateFilenameEditFieldExtension();
	if (!fileName.length())
		return;
	switch (targetOf(fullPathOf(fileName)))
	{
		case Target::Free: saveCurrent(); break;
		case Target::File: showMessageBox(MESSAGEBOX_OVERWRITE, OVERWRITE_QUESTION); break;
		case Target::Other: showNotice(NOT_A_FILE); break;
	}
}

FileTypes SectionDiskMenu::saveTypeOfKind() const
{
	const ux_int32 choice = currentRadio ? currentRadio->getChoice() : 0;
	switch (kind)
	{
		case ClassicViewModules:
			return choice == SongChoiceWAV ? FileTypeSongWAV
			       : choice == SongChoiceMOD ? FileTypeSongMOD
			                                   : FileTypeSongXM;
		case ClassicViewInstruments: return FileTypeInstrumentXI;
		case ClassicViewSamples: return choice == 0 ? FileTypeSampleWAV : FileTypeSampleIFF;
		case ClassicViewPatterns: return FileTypePatternXP;
		case ClassicViewTracks: return FileTypeTrackXT;
		default: return FileTypeNone;
	}
}

void SectionDiskMenu::saveCurrent()
{
	const UxString path = fullPathOf(fileName);
	const FileTypes type = saveTypeOfKind();
	QB_ASSERT(type != FileTypeNone);
	if (type == FileTypeSongWAV)
	{
		SectionHDRecorder* recorder = tracker.getSectionHDRecorder();
		recorder->setCurrentFileName(path);
		tracker.getSectionSwitcher()->showUpperSection(recorder, true);
	}
	else
	{
		const bool ready = tracker.prepareSavingWithDialog(type);
		if (tracker.getPendingSavePanel())
			tracker.setPendingSavePanel(new UxDummySavePanel(path));
		if (ready)
			tracker.saveTypeWithDialog(type, this);
		else
			tracker.setPendingSaveListener(this);
	}
	// Only the overwrite question ends here; a box shown meanwhile stays.
	if (isOwnQuestionShown())
		tracker.getScreen()->setModalControl(nullptr, true);
}

// ----- Deleting.

void SectionDiskMenu::showDeleteMessageBox()
{
	if (!fileBrowser->currentSelectionIsFile())
		return;
	pathToDelete = fullPathOf(fileBrowser->getPathEntry(fileBrowser->getSelectedIndex())->getName());
	showMessageBox(MESSAGEBOX_DELETE, DELETE_QUESTION);
}

// A link goes, not what it points to.
void SectionDiskMenu::deleteCurrent()
{
	const bool deleted = XMFile::remove(pathToDelete.getStrBuffer());
	reload(true);
	if (!deleted)
		showNotice(DELETE_FAILED);
}

// The actions of the key-binding tables, also reached from the main menu's
// buttons. The play actions leave the keys to a text field being edited;
// the panel, file and transpose actions wait while a dialog is up.
#include "app/screen/Tracker.h"

#include "app/screen/MainScreenIDs.h"
#include "app/play/PlayerLogic.h"
#include "app/play/RecorderLogic.h"
#include "app/views/ScopesControl.h"
#include "app/sections/SectionAbout.h"
#include "app/sections/SectionAdvancedEdit.h"
#include "app/sections/SectionDiskMenu.h"
#include "ui/UxListBoxFileBrowser.h"
#include "app/sections/SectionHDRecorder.h"
#include "app/sections/SectionOptimize.h"
#include "app/sections/SectionQuickOptions.h"
#include "app/configuration/SectionSettings.h"
#include "app/sections/SectionSwitcher.h"
#include "app/sections/SectionTranspose.h"
#include "app/screen/TabManager.h"
#include "app/keys/ToolInvokeHelper.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"
#include "base/UxUIConfig.h"

#include "quibbplay/model/XModule.h"

#include <cassert>

namespace
{
	// The notes from 1 to this number are the range every transpose covers.
	constexpr ux_int32 HIGHEST_NOTE = 96;
	// The default instrument range of a transpose runs from 0 to this number.
	constexpr ux_int32 LAST_INSTRUMENT = 255;
	// NextPattern stops at this index.
	constexpr ux_int32 LAST_PATTERN = 255;
	// Divides the pattern's rows for the play-from-quarter keys.
	constexpr ux_int32 QUARTERS = 4;
}

// While the screen holds a modal control, most panel, file and transpose actions below return
// without effect.
bool Tracker::isModal() const
{
	return trackerScreen->getModalControl() != nullptr;
}

// ----- Tabs (one document: the tab manager answers for itself).

void Tracker::eventKeyDownBinding_OpenTab()
{
	if (!isModal())
		tabManager->openNewTab(nullptr, nullptr);
}

void Tracker::eventKeyDownBinding_CloseTab()
{
	if (!isModal())
		tabManager->closeTab(-1);
}

void Tracker::eventKeyDownBinding_SwitchToPreviousTab()
{
	// Steps one tab back; the next-tab binding passes 1.
	if (!isModal())
		tabManager->cycleTab(-1);
}

void Tracker::eventKeyDownBinding_SwitchToNextTab()
{
	if (!isModal())
		tabManager->cycleTab(1);
}

// ----- Octaves.

void Tracker::setOctave(ux_uint32 octave)
{
	// The octave is stored without a range check; the eight bindings pass only 1 to 8.
	getPatternEditor()->currentOctave = (qb_sint32)octave;
	updatePatternAddAndOctave(true);
}

void Tracker::eventKeyDownBinding_SelectOctave1() { setOctave(1); }
void Tracker::eventKeyDownBinding_SelectOctave2() { setOctave(2); }
void Tracker::eventKeyDownBinding_SelectOctave3() { setOctave(3); }
void Tracker::eventKeyDownBinding_SelectOctave4() { setOctave(4); }
void Tracker::eventKeyDownBinding_SelectOctave5() { setOctave(5); }
void Tracker::eventKeyDownBinding_SelectOctave6() { setOctave(6); }
void Tracker::eventKeyDownBinding_SelectOctave7() { setOctave(7); }
void Tracker::eventKeyDownBinding_SelectOctave8() { setOctave(8); }

// ----- Playing.

void Tracker::eventKeyDownBinding_PlaySong()
{
	if (!isActiveEditing())
		getPlayerLogic().playSong(0);
}

void Tracker::eventKeyDownBinding_PlayPattern()
{
	if (!isActiveEditing())
		getPlayerLogic().playPattern();
}

void Tracker::eventKeyDownBinding_PlayPosition()
{
	if (!isActiveEditing())
		getPlayerLogic().playPosition(false);
}

// The current pattern, looped, from a quarter of its rows (rounded down),
// at the order position the list selects.
void Tracker::playPatternFromQuarter(ux_int32 quarter)
{
	if (isActiveEditing())
		return;
	// The play time is reset before playback starts, as Stop also does.
	playerController->resetPlayTimeCounter();
	const ux_int32 rows = getPatternEditor()->getNumRows();
	// The start row is rounded down before it is multiplied. With 70 rows and quarter 3, it is 70
	// / 4 = 17, times 3 = 51, not 52. With 64 rows and quarter 2, it is 32.
	playerController->playPattern(moduleEditor->getCurrentPatternIndex(), getOrderListBoxIndex(),
	                              rows / QUARTERS * quarter, muteChannels.get());
	getRecorderLogic().init();
}

void Tracker::eventKeyDownBinding_PlayPatternFromFIRSTQUARTER() { playPatternFromQuarter(1); }
void Tracker::eventKeyDownBinding_PlayPatternFromSECONDQUARTER() { playPatternFromQuarter(2); }
void Tracker::eventKeyDownBinding_PlayPatternFromTHIRDQUARTER() { playPatternFromQuarter(3); }

void Tracker::eventKeyDownBinding_PlayRow()
{
	if (!isActiveEditing())
		getPlayerLogic().playRow();
}

void Tracker::eventKeyDownBinding_PlayTrace()
{
	if (!isActiveEditing())
		getPlayerLogic().playTrace();
}

void Tracker::eventKeyDownBinding_Stop()
{
	if (isActiveEditing())
		return;
	playerController->resetPlayTimeCounter();
	ensureSongStopped(true, false);
}

// The pattern view takes the focus when it is shown without it; a second
// press passes it on to the instrument list.
void Tracker::eventKeyDownBinding_Edit()
{
	if (isActiveEditing() || isModal())
		return;
	// When the pattern view is hidden, a visible file browser takes the focus before the
	// instrument list does.
	if (!trackerScreen->hasFocus(patternEditorControl) && patternEditorControl->isVisible())
		trackerScreen->setFocus(patternEditorControl);
	else if (sectionDiskMenu->isFileBrowserVisible())
		trackerScreen->setFocus(sectionDiskMenu->getFileBrowser());
	else
		trackerScreen->setFocus(listBoxInstruments);
}

void Tracker::eventKeyDownBinding_UnmuteAll()
{
	if (!isActiveEditing())
		scopesControl->handleUnmuteAll();
}

// ----- Files: the load and save roads by file type.

void Tracker::eventKeyDownBinding_Open()
{
	// Opens the load road for any module kind.
	if (!isModal())
		loadType(FileTypeSongAllModules);
}

void Tracker::eventKeyDownBinding_Save()
{
	// save() turns into Save As for a song still untitled, and it can stop at the Protracker
	// warning.
	if (!isModal())
		save();
}

void Tracker::eventKeyDownBinding_SaveAs()
{
	if (!isModal())
		saveAs();
}

// ----- Panels.

void Tracker::showUpperPanel(SectionAbstract* section, bool hideInput)
{
	// Every upper panel key passes through here, so the modal check is made in one place.
	if (!isModal())
		sectionSwitcher->showUpperSection(section, hideInput);
}

void Tracker::toggleBottomPanel(ux_int32 which)
{
	if (isModal())
		return;
	// The int must hold a SectionSwitcher::ActiveBottomSections value; the callers pass one.
	sectionSwitcher->showBottomSection((SectionSwitcher::ActiveBottomSections)which, true);
	trackerScreen->paint(true, true);
}

void Tracker::eventKeyDownBinding_InvokeMainScreen()
{
	if (isModal())
		return;
	// Hides both the bottom and the upper section, leaving the main screen.
	sectionSwitcher->showBottomSection(SectionSwitcher::ActiveBottomSectionNone, true);
	sectionSwitcher->showUpperSection(nullptr, true);
}

void Tracker::eventKeyDownBinding_InvokeSectionInstruments()
{
	toggleBottomPanel(SectionSwitcher::ActiveBottomSectionInstrumentEditor);
}

void Tracker::eventKeyDownBinding_InvokeSectionSamples()
{
	toggleBottomPanel(SectionSwitcher::ActiveBottomSectionSampleEditor);
}

// The configuration screen shows the live state and compares against the
// settings as they were when it opened. Opened again while it is shown, a
// copy taken from its unconfirmed changes would keep Cancel from dropping
// them: nothing happens.
void Tracker::eventKeyDownBinding_InvokeSectionSettings()
{
	if (isModal() || sectionSettings->isVisible())
		return;
	TrackerSettingsDatabase& settings = *settingsDatabase;
	// Only the lowest bit of the song's frequency table is stored.
	settings.store(SettingsKeys::FREQTAB, (ux_uint32)(moduleEditor->getModule()->header.frequencyTable & 1));
	settings.store(SettingsKeys::PROSPECTIVE, getProspectiveMode() ? 1u : 0u);
	settings.store(SettingsKeys::WRAPAROUND, getCursorWrapAround() ? 1u : 0u);
	settings.store(SettingsKeys::FOLLOWSONG, followSong ? 1u : 0u);
	// The copy is taken after the four live values are stored, so the screen's baseline matches
	// what it shows.
	renewSettingsDatabaseCopy();
	sectionSwitcher->showUpperSection(sectionSettings, true);
	trackerScreen->paint(true, true);
}

void Tracker::eventKeyDownBinding_InvokeSectionAdvancedEdit()
{
	showUpperPanel(sectionAdvancedEdit, true);
}

// The disk panel keeps the on-screen keyboard for typing file names.
void Tracker::eventKeyDownBinding_InvokeSectionDiskMenu()
{
	showUpperPanel(sectionDiskMenu, false);
}

void Tracker::eventKeyDownBinding_InvokeSectionTranspose()
{
	showUpperPanel(sectionTranspose, true);
}

void Tracker::eventKeyDownBinding_InvokeSectionHDRecorder()
{
	showUpperPanel(sectionHDRecorder, true);
}

void Tracker::eventKeyDownBinding_InvokeSectionQuickOptions()
{
	showUpperPanel(sectionQuickOptions, true);
}

void Tracker::eventKeyDownBinding_InvokeSectionOptimize()
{
	showUpperPanel(sectionOptimize, true);
}

void Tracker::eventKeyDownBinding_InvokeSectionAbout()
{
	showUpperPanel(sectionAbout, true);
}

// ----- Toggles.

// The scopes have their own buttons; the key is only taken.
void Tracker::eventKeyDownBinding_ToggleScopes() {}

void Tracker::eventKeyDownBinding_ToggleFollowSong()
{
	setFollowSong(!followSong, true);
}

void Tracker::eventKeyDownBinding_ToggleProspectiveMode()
{
	setProspectiveMode(!getProspectiveMode(), true);
	// Unlike the other toggles, this one repaints the pattern view itself.
	trackerScreen->paintControl(patternEditorControl);
}

void Tracker::eventKeyDownBinding_ToggleCursorWrapAround()
{
	setCursorWrapAround(!getCursorWrapAround(), true);
}

void Tracker::eventKeyDownBinding_ToggleLiveSwitch()
{
	setLiveSwitch(!getPlayerLogic().getLiveSwitch(), true);
}

// ----- Transposing.

void Tracker::transpose(bool currentInstrumentOnly, TransposeWhere where, ux_int32 amount)
{
	if (isModal())
		return;
	PatternEditorTools::TransposeParameters parameters;
	// By default, notes 1 to 96 of instruments 0 to 255 are moved by the amount.
	parameters.noteRange = HIGHEST_NOTE;
	parameters.insRangeStart = 0;
	parameters.insRangeEnd = LAST_INSTRUMENT;
	if (currentInstrumentOnly)
		parameters.insRangeStart = parameters.insRangeEnd = listBoxInstruments->getSelectedIndex() + 1;
	parameters.noteRangeStart = 1;
	parameters.noteRangeEnd = HIGHEST_NOTE;
	parameters.amount = amount;
	(patternEditorControl->*where)(parameters);
	trackerScreen->paintControl(patternEditorControl);
}

void Tracker::eventKeyDownBinding_TransposeAllInsTrackDown()
{
	transpose(false, &PatternEditorControl::noteTransposeTrack, -1);
}

void Tracker::eventKeyDownBinding_TransposeAllInsTrackUp()
{
	transpose(false, &PatternEditorControl::noteTransposeTrack, 1);
}

void Tracker::eventKeyDownBinding_TransposeAllInsPatternDown()
{
	transpose(false, &PatternEditorControl::noteTransposePattern, -1);
}

void Tracker::eventKeyDownBinding_TransposeAllInsPatternUp()
{
	transpose(false, &PatternEditorControl::noteTransposePattern, 1);
}

void Tracker::eventKeyDownBinding_TransposeAllInsBlockDown()
{
	transpose(false, &PatternEditorControl::noteTransposeSelection, -1);
}

void Tracker::eventKeyDownBinding_TransposeAllInsBlockUp()
{
	transpose(false, &PatternEditorControl::noteTransposeSelection, 1);
}

void Tracker::eventKeyDownBinding_TransposeCurInsTrackDown()
{
	transpose(true, &PatternEditorControl::noteTransposeTrack, -1);
}

void Tracker::eventKeyDownBinding_TransposeCurInsTrackUp()
{
	transpose(true, &PatternEditorControl::noteTransposeTrack, 1);
}

void Tracker::eventKeyDownBinding_TransposeCurInsPatternDown()
{
	transpose(true, &PatternEditorControl::noteTransposePattern, -1);
}

void Tracker::eventKeyDownBinding_TransposeCurInsPatternUp()
{
	transpose(true, &PatternEditorControl::noteTransposePattern, 1);
}

void Tracker::eventKeyDownBinding_TransposeCurInsBlockDown()
{
	transpose(true, &PatternEditorControl::noteTransposeSelection, -1);
}

void Tracker::eventKeyDownBinding_TransposeCurInsBlockUp()
{
	transpose(true, &PatternEditorControl::noteTransposeSelection, 1);
}

// ----- Tools.

void Tracker::eventKeyDownBinding_InvokePatternToolVolumeScalePattern()
{
	// The pressed key goes along so the chooser can start at a keypad digit. The result is
	// ignored, so while a modal control is up the press does nothing.
	toolInvokeHelper->invokeTool(ToolInvokeHelper::ToolTypePatternVolumeScale, (ux_int16)lastBindingKey);
}

void Tracker::eventKeyDownBinding_InvokePatternToolVolumeScaleTrack()
{
	toolInvokeHelper->invokeTool(ToolInvokeHelper::ToolTypeTrackVolumeScale, (ux_int16)lastBindingKey);
}

void Tracker::eventKeyDownBinding_InvokePatternToolVolumeScaleSelection()
{
	toolInvokeHelper->invokeTool(ToolInvokeHelper::ToolTypeSelectionVolumeScale, (ux_int16)lastBindingKey);
}

void Tracker::eventKeyDownBinding_InvokeQuickChooseInstrument()
{
	toolInvokeHelper->invokeTool(ToolInvokeHelper::ToolTypeQuickChooseInstrument, (ux_int16)lastBindingKey);
}

// ----- Actions outside the tables.

void Tracker::eventKeyDownBinding_ToggleFT2Edit()
{
	RecorderLogic& recorder = getRecorderLogic();
	// The new state, the opposite of the current record mode.
	const bool editing = !recorder.recordMode;
	// The record buttons take the record colour when recording turns on, and the default button
	// text colour when it turns off.
	UxColor& colour = editing ? TrackerConfig::colorRecordModeButtonText
	                          : UxUIConfig::getInstance()->getColor(UxUIConfig::ColorDefaultButtonText);
	for (ux_int32 id : { MainScreenIDs::CONTAINER_MAINOPTIONS, MainScreenIDs::CONTAINER_LISTBUTTONS,
	                     MainScreenIDs::CONTAINER_JAM })
	{
		UxContainer* container = getContainer(id);
		assert(container);
		UxButton* button = static_cast<UxButton*>(container->getControlByID(MainScreenIDs::BUTTON_RECORD));
		// Only the main options container may lack a record button; the other two must have one.
		assert(button || id == MainScreenIDs::CONTAINER_MAINOPTIONS);
		if (button)
			button->setTextColor(&colour);
	}
	patternEditorControl->setRecordMode(editing);
	trackerScreen->paint(true, false);
	// The recorder flips only after the pattern view and the screen have taken the new mode, and
	// then initToggleEdit runs.
	recorder.recordMode = editing;
	recorder.initToggleEdit();
}

void Tracker::eventKeyDownBinding_NextPattern()
{
	const ux_int32 pattern = moduleEditor->getCurrentPatternIndex();
	// The index stays within 0 to 255: at 255, the key does nothing.
	if (isModal() || pattern >= LAST_PATTERN)
		return;
	moduleEditor->setCurrentPatternIndex(pattern + 1);
	updatePattern(true);
	// Playback of the pattern goes on with the newly selected pattern.
	getPlayerLogic().continuePlayingPattern();
}

void Tracker::eventKeyDownBinding_PreviousPattern()
{
	const ux_int32 pattern = moduleEditor->getCurrentPatternIndex();
	// At pattern 0, the key does nothing.
	if (isModal() || pattern <= 0)
		return;
	moduleEditor->setCurrentPatternIndex(pattern - 1);
	updatePattern(true);
	getPlayerLogic().continuePlayingPattern();
}

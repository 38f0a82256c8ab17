// The main screen's buttons (events 28 and 30): a held button repeats its
// command unless the command is one of those that act once per click.
#include "app/screen/Tracker.h"

#include "app/screen/MainScreenIDs.h"
#include "app/play/PlayerLogic.h"
#include "app/sections/SectionHDRecorder.h"
#include "app/sections/SectionInstruments.h"
#include "app/sections/SectionSwitcher.h"
#include "app/screen/TitlePageManager.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"
#include "base/UxUIConfig.h"

#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <initializer_list>

using namespace MainScreenIDs;

namespace
{
	// The buttons that hide the bottom panel.
	constexpr ux_int32 BUTTON_HIDE_BOTTOM_PANEL = 265;
	constexpr ux_int32 BUTTON_HIDE_BOTTOM_PANEL_SECOND = 300;

	// rowAdd cycles through 0 to 16: plus at 16 wraps to 0, and minus at 0 wraps to 16.
	constexpr int ROW_ADD_COUNT = 17;
	// Octaves are clamped to 1 to 8 without wrapping.
	constexpr qb_sint32 LOWEST_OCTAVE = 1;
	constexpr qb_sint32 HIGHEST_OCTAVE = 8;
	// Channels change two at a time, kept between 2 and TrackerConfig::numPlayerChannels.
	constexpr ux_int32 CHANNEL_STEP = 2;
	constexpr ux_int32 FEWEST_CHANNELS = 2;

	// The commands that a held button does not repeat.
	const ux_int32 ONCE_PER_CLICK[] = {
		BUTTON_EXIT,
		BUTTON_ORDERLIST_EXPAND,
		BUTTON_JAM_PIANO_SIZE,
		BUTTON_SPEED_FLIP,
		BUTTON_FLIP_LISTS,
		BUTTON_INSTRUMENTS,
		BUTTON_HIDE_BOTTOM_PANEL,
		BUTTON_HIDE_BOTTOM_PANEL_SECOND,
		BUTTON_RENDER,
		BUTTON_ZAP,
		BUTTON_LOAD,
		BUTTON_SAVE,
		BUTTON_DISK_MENU,
		BUTTON_SAMPLE_EDITOR,
		BUTTON_INSTRUMENT_EDITOR,
		BUTTON_ADVANCED_EDIT,
		BUTTON_TRANSPOSE,
		BUTTON_ABOUT,
		BUTTON_OPTIMIZE,
		BUTTON_OPTIONS,
		BUTTON_CONFIG,
		BUTTON_SAVE_AS,
		BUTTON_RECORD,
		BUTTON_TITLEPAGE_TITLE,
		BUTTON_TITLEPAGE_PEAK,
		BUTTON_TITLEPAGE_TIME,
		BUTTON_FOLLOW_SONG,
		BUTTON_LIVE_SWITCH,
		STATICTEXT_TITLE_HEADING,
		BUTTON_ESTIMATE,
		BUTTON_SCOPES_MUTE,
		BUTTON_SCOPES_SOLO,
		BUTTON_SCOPES_REC,
	};

	// Page buttons are consecutive IDs from BUTTON_PAGE_FIRST; offsets outside the Main to Jam
	// page values are not page buttons.
	bool isPageButton(ux_int32 id)
	{
		const ux_int32 page = id - BUTTON_PAGE_FIRST;
		return page >= SectionSwitcher::ActiveLowerSectionPageMain && page <= SectionSwitcher::ActiveLowerSectionPageJam;
	}

	bool actsOncePerClick(ux_int32 id)
	{
		return isPageButton(id) ||
		       std::find(std::begin(ONCE_PER_CLICK), std::end(ONCE_PER_CLICK), id) != std::end(ONCE_PER_CLICK);
	}
}

// A repeat is dropped for once-per-click IDs. Page buttons switch the page, and any other ID goes
// to the groups in turn. An ID that no group claims does nothing.
void Tracker::handleCommand(ux_int32 id, bool repeat)
{
	if (repeat && actsOncePerClick(id))
		return;
	if (isPageButton(id))
	{
		sectionSwitcher->switchToSubMenu((SectionSwitcher::ActiveLowerSectionPages)(id - BUTTON_PAGE_FIRST));
		return;
	}
	// Each group answers false for an id that is not its own.
	typedef bool (Tracker::*Group)(ux_int32);
	// The first group to return true ends the search, so an ID claimed by two groups goes to the
	// earlier one.
	for (Group group : { &Tracker::runOrderCommand, &Tracker::runTempoCommand, &Tracker::runPatternCommand,
	                     &Tracker::runListCommand, &Tracker::runPlayCommand, &Tracker::runTitleCommand,
	                     &Tracker::runPanelCommand })
	{
		if ((this->*group)(id))
			return;
	}
}

// The order list; what the song plays next follows at once.
bool Tracker::runOrderCommand(ux_int32 id)
{
	// Read once before the switch, so every edit uses the position selected when the button fired.
	const ux_int32 order = getOrderListBoxIndex();
	// Only the cases that end in break reach continuePlayingSong below; the others return first.
	switch (id)
	{
		case BUTTON_ORDERLIST_INSERT:
			moduleEditor->insertNewOrderPosition(order);
			updateOrderlist(true);
			// The recorder's order range is adjusted whenever the number of orders changes.
			sectionHDRecorder->adjustOrders();
			break;
		case BUTTON_ORDERLIST_NEXT_PATTERN:
		case BUTTON_ORDERLIST_PREVIOUS_PATTERN:
			if (id == BUTTON_ORDERLIST_NEXT_PATTERN)
				moduleEditor->increaseOrderPosition(order);
			else
				moduleEditor->decreaseOrderPosition(order);
			updateOrderlist(true);
			break;
		case BUTTON_ORDERLIST_DELETE:
			moduleEditor->deleteOrderPosition(order);
			updateOrderlist(true);
			sectionHDRecorder->adjustOrders();
			break;
		case BUTTON_SONGLENGTH_PLUS:
		case BUTTON_SONGLENGTH_MINUS:
			if (id == BUTTON_SONGLENGTH_PLUS)
				moduleEditor->increaseSongLength();
			else
				moduleEditor->decreaseSongLength();
			updateSongLength(true);
			sectionHDRecorder->adjustOrders();
			return true;
		case BUTTON_REPEAT_PLUS:
		case BUTTON_REPEAT_MINUS:
			if (id == BUTTON_REPEAT_PLUS)
				moduleEditor->increaseRepeatPos();
			else
				moduleEditor->decreaseRepeatPos();
			updateSongRepeat(true);
			return true;
		case BUTTON_ORDERLIST_EXPAND:
			expandOrderlist(!orderListExpanded);
			repaintContainer(CONTAINER_ORDERLIST, true);
			return true;
		case BUTTON_ORDERLIST_SEQ:
		case BUTTON_ORDERLIST_CLONE:
			// Clone is the same call with its flag set. The selection then moves to order + 1; for
			// example, from 3 to 4.
			moduleEditor->seqCurrentOrderPosition(order, id == BUTTON_ORDERLIST_CLONE);
			updateSongLength(false);
			setOrderListIndex(order + 1);
			sectionHDRecorder->adjustOrders();
			break;
		case BUTTON_JAM_ORDER_NEXT:
			selectNextOrder(false);
			return true;
		case BUTTON_JAM_ORDER_PREVIOUS:
			selectPreviousOrder(false);
			return true;
		default:
			return false;
	}
	playerLogic->continuePlayingSong();
	return true;
}

// Tempo, row add and octave. The tempo buttons mark the song changed even
// at their limits, where nothing changes.
bool Tracker::runTempoCommand(ux_int32 id)
{
	PatternEditor& editor = *getPatternEditor();
	switch (id)
	{
		case BUTTON_BPM_PLUS:
			changeSpeed(1, 0);
			return true;
		case BUTTON_BPM_MINUS:
			changeSpeed(-1, 0);
			return true;
		case BUTTON_SPEED_PLUS:
			changeSpeed(0, 1);
			return true;
		case BUTTON_SPEED_MINUS:
			changeSpeed(0, -1);
			return true;
		case BUTTON_ROWADD_PLUS:
			// For example, 16 + 1 = 17, and 17 % 17 = 0.
			patternEditorControl->rowAdd = (patternEditorControl->rowAdd + 1) % ROW_ADD_COUNT;
			break;
		case BUTTON_ROWADD_MINUS:
			patternEditorControl->rowAdd =
			    patternEditorControl->rowAdd == 0 ? ROW_ADD_COUNT - 1 : patternEditorControl->rowAdd - 1;
			break;
		case BUTTON_OCTAVE_PLUS:
			// The octave is clamped: plus at 8 stays 8, and minus at 1 stays 1.
			editor.currentOctave = std::min(editor.currentOctave + 1, HIGHEST_OCTAVE);
			break;
		case BUTTON_OCTAVE_MINUS:
			editor.currentOctave = std::max(editor.currentOctave - 1, LOWEST_OCTAVE);
			break;
		case BUTTON_SPEED_FLIP:
			flipSpeedSection();
			repaintContainer(CONTAINER_SPEED, true);
			return true;
		default:
			return false;
	}
	// Row add and octave share one display refresh.
	updatePatternAddAndOctave(true);
	return true;
}

// The player clamps and stores both values in the song.
void Tracker::changeSpeed(int bpmDelta, int ticksDelta)
{
	moduleEditor->setChanged();
	int bpm = 0, ticks = 0;
	// Only one delta is non-zero per button; for example, 125 BPM and 6 ticks with BPM plus asks
	// for 126 and 6.
	playerController->getSpeed(bpm, ticks);
	playerController->setSpeed(bpm + bpmDelta, ticks + ticksDelta);
	updateSpeed(true);
}

// The current pattern: its number and its size.
bool Tracker::runPatternCommand(ux_int32 id)
{
	PatternEditor& editor = *getPatternEditor();
	switch (id)
	{
		case BUTTON_PATTERN_NEXT:
			eventKeyDownBinding_NextPattern();
			return true;
		case BUTTON_PATTERN_PREVIOUS:
			eventKeyDownBinding_PreviousPattern();
			return true;
		case BUTTON_PATTERN_SIZE_PLUS:
			// The new count comes from getNumRows, so each repeat of a held button steps one row.
			editor.resizePattern(editor.getNumRows() + 1, true);
			break;
		case BUTTON_PATTERN_SIZE_MINUS:
			editor.resizePattern(editor.getNumRows() - 1, true);
			break;
		case BUTTON_PATTERN_EXPAND:
			editor.expandPattern();
			break;
		case BUTTON_PATTERN_SHRINK:
			editor.shrinkPattern();
			break;
		default:
			return false;
	}
	updatePatternLength(false);
	trackerScreen->update();
	return true;
}

// The instrument and sample lists.
bool Tracker::runListCommand(ux_int32 id)
{
	switch (id)
	{
		case BUTTON_INSTRUMENT_NEXT:
			selectNextInstrument();
			return true;
		case BUTTON_INSTRUMENT_PREVIOUS:
			selectPreviousInstrument();
			return true;
		case BUTTON_JAM_PIANO_SIZE:
			toggleJamMenuPianoSize();
			return true;
		case BUTTON_FLIP_LISTS:
			flipInstrumentListBoxes();
			return true;
		case BUTTON_INSTRUMENTS:
			// Toggles from the editor's flag, not from the button's pressed state.
			enableInstrument(!getPatternEditor()->instrumentEnabled);
			return true;
		case BUTTON_INSTRUMENT_PLUS:
			moduleEditor->allocateInstrument();
			updateInstrumentsListBox(false);
			sectionInstruments->update(false);
			trackerScreen->update();
			return true;
		case BUTTON_INSTRUMENT_MINUS:
			// The selection before removal is passed on, so the selection afterwards can be
			// compared with it.
			afterInstrumentRemoved(listBoxInstruments->getSelectedIndex());
			return true;
		default:
			return false;
	}
}

void Tracker::afterInstrumentRemoved(ux_int32 selectedBefore)
{
	moduleEditor->freeInstrument();
	updateInstrumentsListBox(false);
	const ux_int32 selected = listBoxInstruments->getSelectedIndex();
	// Only when the list selection moved: list index 2, for example, becomes currentInstrument 3.
	if (selected != selectedBefore)
	{
		getPatternEditor()->currentInstrument = selected + 1;
		updateSampleEditorAndInstrumentSection(false);
	}
	trackerScreen->update();
}

// Playing, the channel count, files and the bottom panel.
// 493 (the recorder panel), 534 to 536, 539 and 541 (panels) and 552
// (switching editing) come with their own actions.
bool Tracker::runPlayCommand(ux_int32 id)
{
	// Read once; only the channel cases use it.
	const ux_int32 channels = moduleEditor->getModule()->header.channelCount;
	switch (id)
	{
		case BUTTON_PLAY_SONG:
			playerLogic->playSong(0);
			return true;
		case BUTTON_PLAY_PATTERN:
			playerLogic->playPattern();
			return true;
		case BUTTON_STOP:
			playerLogic->stopSong();
			return true;
		case BUTTON_PLAY_POSITION:
			playerLogic->playPosition(false);
			return true;
		case BUTTON_ZAP:
			openZapDialog();
			return true;
		case BUTTON_ADD_CHANNELS:
		case BUTTON_SUB_CHANNELS:
		{
			// For example, 8 channels with add ask for min(10, numPlayerChannels). Subtracting at
			// 2 gives 0, which max lifts back to 2.
			const ux_int32 step = id == BUTTON_ADD_CHANNELS ? CHANNEL_STEP : -CHANNEL_STEP;
			setModuleNumChannels(
			    std::max(FEWEST_CHANNELS, std::min(channels + step, (ux_int32)TrackerConfig::numPlayerChannels)));
			return true;
		}
		case BUTTON_HIDE_BOTTOM_PANEL:
		case BUTTON_HIDE_BOTTOM_PANEL_SECOND:
			// No bottom section stays open, and the whole screen is repainted.
			sectionSwitcher->showBottomSection(SectionSwitcher::ActiveBottomSectionNone, true);
			trackerScreen->paint(true, false);
			return true;
		case BUTTON_LOAD:
			eventKeyDownBinding_Open();
			return true;
		case BUTTON_SAVE:
			eventKeyDownBinding_Save();
			return true;
		case BUTTON_SAVE_AS:
			eventKeyDownBinding_SaveAs();
			return true;
		case BUTTON_DISK_MENU:
			eventKeyDownBinding_InvokeSectionDiskMenu();
			return true;
		default:
			return false;
	}
}

// The title area, the toggles and the scope bar.
bool Tracker::runTitleCommand(ux_int32 id)
{
	// Built on every call over the screen, even for IDs this group does not handle.
	TitlePageManager titlePages(*trackerScreen);
	switch (id)
	{
		case BUTTON_TITLEPAGE_TITLE:
			titlePages.showTitlePage(TitlePageManager::PageTitle, true);
			return true;
		case BUTTON_TITLEPAGE_PEAK:
			titlePages.showTitlePage(TitlePageManager::PagePeak, true);
			return true;
		case BUTTON_TITLEPAGE_TIME:
			titlePages.showTitlePage(TitlePageManager::PageTime, true);
			return true;
		case STATICTEXT_TITLE_HEADING:
			// Sets the heading color back to the static text color.
			titlePages.setPeakControlHeadingColor(UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText),
			                                      true);
			return true;
		case BUTTON_FOLLOW_SONG:
			eventKeyDownBinding_ToggleFollowSong();
			return true;
		case BUTTON_LIVE_SWITCH:
			eventKeyDownBinding_ToggleLiveSwitch();
			return true;
		case BUTTON_ESTIMATE:
			estimateSongLength(true);
			return true;
		case BUTTON_SCOPES_MUTE:
		case BUTTON_SCOPES_SOLO:
		case BUTTON_SCOPES_REC:
			// The mode is the button's offset from BUTTON_SCOPES_MUTE, the index
			// SCOPE_MODE_BUTTONS uses to press it.
			selectScopesControl(id - BUTTON_SCOPES_MUTE);
			return true;
		default:
			return false;
	}
}

// The panels the main options and the list buttons open, through the
// actions of their keys.
bool Tracker::runPanelCommand(ux_int32 id)
{
	switch (id)
	{
		case BUTTON_TRANSPOSE:
			eventKeyDownBinding_InvokeSectionTranspose();
			return true;
		case BUTTON_OPTIONS:
			eventKeyDownBinding_InvokeSectionQuickOptions();
			return true;
		case BUTTON_SAMPLE_EDITOR:
			eventKeyDownBinding_InvokeSectionSamples();
			return true;
		case BUTTON_INSTRUMENT_EDITOR:
			eventKeyDownBinding_InvokeSectionInstruments();
			return true;
		case BUTTON_ABOUT:
			eventKeyDownBinding_InvokeSectionAbout();
			return true;
		case BUTTON_CONFIG:
			eventKeyDownBinding_InvokeSectionSettings();
			return true;
		case BUTTON_ADVANCED_EDIT:
			eventKeyDownBinding_InvokeSectionAdvancedEdit();
			return true;
		case BUTTON_OPTIMIZE:
			eventKeyDownBinding_InvokeSectionOptimize();
			return true;
		case BUTTON_RENDER:
			openRecorderFromLists();
			return true;
		default:
			return false;
	}
}

// "Render" of the widened lists: the bottom panel that widened them gives
// way to the recorder, without the intermediate layout on the display.
void Tracker::openRecorderFromLists()
{
	// Does nothing while a modal is open.
	if (isModal())
		return;
	// The bottom section hides and the recorder opens between the two pauseUpdate calls; the
	// single full paint afterwards draws the result.
	trackerScreen->pauseUpdate(true);
	sectionSwitcher->hideBottomSection();
	eventKeyDownBinding_InvokeSectionHDRecorder();
	trackerScreen->pauseUpdate(false);
	trackerScreen->paint(true, false);
}

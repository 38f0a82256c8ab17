/*
 * Routes the main screen's UI events to the tracker's handlers and turns pattern-view cursor
 * notices into order and row changes. handleEvent first offers each event to the message box and
 * quit handling and then to the chooser, and dispatches what is left by event ID: commands,
 * shortcuts, list selections, edited values, pattern-view notices, follow-song ticks and opened
 * files. Edited values carry their payload in the event: strings for names, and one byte per
 * channel for mute and record flags, which go to the player and are mirrored between the pattern
 * view and the scopes. When the cursor leaves the pattern, rowAfterNotice decides whether the
 * order steps and works out the row in the pattern now being edited; each order step runs between
 * pauseUpdate calls. Setters for follow song, live switch and pattern-view options change their
 * state and repaint only when asked.
 */
#include "app/screen/Tracker.h"

#include "app/screen/MainScreenIDs.h"
#include "app/play/PlayerLogic.h"
#include "app/views/ScopesControl.h"
#include "app/sections/SectionAbstract.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"

#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <cstring>

using namespace MainScreenIDs;

namespace
{
	// Instrument and sample names; the song title is shorter.
	constexpr unsigned NAME_LENGTH = 22;
}

int Tracker::handleEvent(UxObject* sender, UxEvent* event)
{
	// An event that either handler consumes stops here, and the switch below never sees it.
	if (handleMessageBoxAndQuitEvent(sender, event))
		return 0;
	// The chooser's list selections are its own; the main lists' come later.
	if (handleChooserEvent(sender, event))
		return 0;
	// Only the events below that controls send come with a control; keys,
	// timer ticks and dropped files come from the screen.
	const auto controlID = [sender] { return sender ? static_cast<UxControl*>(sender)->getID() : -1; };
	switch (event->getID())
	{
		// A repeated action passes true as the repeat flag. The window title is refreshed after
		// every action, with or without a sender.
		case EventAction:
		case EventActionRepeat:
			if (sender)
				handleCommand(controlID(), event->getID() == EventActionRepeat);
			updateWindowTitle();
			break;
		case EventKeyPress:
		case EventKeyRelease:
			processShortcuts(event);
			break;
		case EventSelectionChanging:
			// An in-place edit of a sample's name belongs to the instrument
			// selected before.
			if (controlID() == LISTBOX_INSTRUMENTS && listBoxSamples && listBoxSamples->isEditing())
				listBoxSamples->commitChanges();
			break;
		case EventSelectionMade:
			// The event's int is the list row that was chosen.
			handleSelection(controlID(), event->getInt());
			break;
		case EventValueEdited:
			handleValueEdited(controlID(), *event);
			updateWindowTitle();
			break;
		case EventViewNotice:
			// Only the pattern view's notices are handled. Its result (1 when the cursor row was
			// moved, 0 otherwise) is what handleEvent returns; every other event returns 0.
			if (controlID() == CONTROL_PATTERN_VIEW)
				return handlePatternViewNotice(event->getInt());
			break;
		case EventContentChanged:
			updateWindowTitle();
			break;
		case EventTimerTick:
			doFollowSong();
			break;
		case EventOpenFile:
			handleOpenFileEvent(*event);
			break;
		default:
			break;
	}
	return 0;
}

// ----- Selections.

void Tracker::handleSelection(ux_int32 id, ux_int32 index)
{
	// List rows are 0-based, but instruments are selected by number, so row 0 selects instrument
	// 1.
	switch (id)
	{
		case LISTBOX_ORDERLIST:
			selectOrderFromList(index);
			break;
		case LISTBOX_INSTRUMENTS:
			selectInstrument(index + 1);
			trackerScreen->update();
			break;
		case LISTBOX_SAMPLES:
			selectSampleFromList(index);
			break;
		default:
			break;
	}
}

void Tracker::selectOrderFromList(ux_int32 index)
{
	const XModule& module = *moduleEditor->getModule();
	// An index outside the song's orders, such as -1 for no selection or one past the last order,
	// changes nothing.
	if (index < 0 || index >= module.header.orderCount)
		return;
	// The order and its pattern must be set before the refreshes: updatePatternEditorControl
	// reloads the current pattern from the module editor, so doing these steps in the other order
	// would show the previous pattern.
	moduleEditor->currentOrderIndex = index;
	moduleEditor->setCurrentPatternIndex(module.header.orders[index]);
	// Each refresh paints without pushing; the single trackerScreen->update() below shows them all
	// together, and playback then continues from the new order.
	updatePatternEditorControl(false, false);
	updatePatternIndex(false);
	updatePatternLength(false);
	updateJamMenuOrder(false);
	trackerScreen->update();
	playerLogic->continuePlayingSong();
}

void Tracker::selectSampleFromList(ux_int32 index)
{
	// The list row is stored unchanged as the sample index. The sample editor, the instrument
	// section and every section are then told about it.
	moduleEditor->currentSampleIndex = index;
	updateSampleEditorAndInstrumentSection(false);
	for (const std::unique_ptr<SectionAbstract>& section : sections)
		section->notifySampleSelect(index);
	trackerScreen->update();
}

// ----- Edited values.

void Tracker::handleValueEdited(ux_int32 id, const UxEvent& event)
{
	const ux_uint8* bytes = static_cast<const ux_uint8*>(event.getDataPtr());
	switch (id)
	{
		case LISTBOX_SONGTITLE:
		{
			// The title is cut at ModuleEditor::TITLE_LENGTH, because strnlen stops there even
			// when the text is longer.
			const char* text = *event.getPointer<UxString>();
			moduleEditor->setTitle(text, (unsigned)strnlen(text, ModuleEditor::TITLE_LENGTH));
			break;
		}
		case LISTBOX_INSTRUMENTS:
			// The instrument is the list's selected row, which is 0-based, not the 1-based number
			// that selectInstrument takes. Names are limited to NAME_LENGTH, which is 22.
			moduleEditor->setInstrumentName(listBoxInstruments->getSelectedIndex(), *event.getPointer<UxString>(),
			                                NAME_LENGTH);
			break;
		case LISTBOX_SAMPLES:
			moduleEditor->setCurrentSampleName(*event.getPointer<UxString>(), NAME_LENGTH);
			break;
		case CONTROL_PATTERN_VIEW:
			applyMuteFlags(bytes, event.getDataSize(), false);
			break;
		case CONTROL_SCOPES:
			// The scopes send both kinds of flags, and the event's metadata tells record flags
			// apart from mute flags.
			if (event.getMetaData() == ScopesControl::FlagsRecord)
				applyRecordFlags(bytes, event.getDataSize());
			else
				applyMuteFlags(bytes, event.getDataSize(), true);
			break;
		default:
			break;
	}
}

// The flags of one side (the pattern view or the scopes) go to the
// player and to the other side.
void Tracker::applyMuteFlags(const ux_uint8* flags, ux_uint32 size, bool fromScopes)
{
	// Only as many channels as all three limits allow are applied. For example, a 32-byte record
	// with 16 player channels and a larger MAX_CHANNELS changes channels 0..15 and leaves the rest
	// as they were.
	const ux_uint32 channels = std::min({ size, (ux_uint32)TrackerConfig::numPlayerChannels,
	                                      (ux_uint32)PatternEditorControl::MAX_CHANNELS });
	for (ux_uint32 c = 0; c < channels; c++)
	{
		// Each flag is kept in muteChannels, sent to the player and copied to the side that did
		// not send it, so the pattern view and the scopes agree.
		muteChannels[c] = flags[c];
		playerController->muteChannel((int)c, flags[c] != 0);
		if (fromScopes)
			patternEditorControl->muteChannels[c] = flags[c];
		else
			scopesControl->getMuteFlags()[c] = flags[c] != 0;
	}
	repaintScopesWhenChanged();
	// Flags from the pattern view end after the scopes repaint. Flags from the scopes also repaint
	// the pattern view and update the screen.
	if (!fromScopes)
		return;
	trackerScreen->paintControl(patternEditorControl, false);
	trackerScreen->update();
}

void Tracker::applyRecordFlags(const ux_uint8* flags, ux_uint32 size)
{
	// Record flags are bounded only by the record's size and MAX_CHANNELS, not by the player's
	// channel count as mute flags are.
	const ux_uint32 channels = std::min(size, (ux_uint32)PatternEditorControl::MAX_CHANNELS);
	for (ux_uint32 c = 0; c < channels; c++)
	{
		playerController->recordChannel((int)c, flags[c] != 0);
		patternEditorControl->recordChannels[c] = flags[c] != 0;
	}
	// This reset runs once, after every channel's record flag is in place.
	playerController->resetFirstPlayingChannel();
	repaintScopesWhenChanged();
	trackerScreen->update();
}

void Tracker::repaintScopesWhenChanged()
{
	// The scopes are painted only when they report a pending change, so unchanged flags cost no
	// repaint.
	if (scopesControl->needsUpdate())
		trackerScreen->paintControl(scopesControl, true);
}

// ----- The pattern view's notices.

namespace
{
	// The row inside 0..rows - 1, also for a negative row.
	ux_int32 wrapRow(ux_int32 row, ux_int32 rows)
	{
		// A pattern without rows gives row 0. Adding rows after the first % lifts negative
		// remainders: row -1 in 64 rows gives (-1 + 64) % 64 = 63, and row 70 gives (6 + 64) % 64
		// = 6.
		if (rows <= 0)
			return 0;
		return ((row % rows) + rows) % rows;
	}
}

int Tracker::handlePatternViewNotice(ux_int32 code)
{
	switch (code)
	{
		// Refresh and row-changed notices never move the cursor and return 0. A row change moves
		// the song row only when following the song on the order list's own pattern.
		case PatternEditorControl::NotificationRefresh:
			updatePatternLength(true);
			updatePatternAddAndOctave(true);
			return 0;
		case PatternEditorControl::NotificationRowChanged:
			if (shouldFollowSong() && isEditingCurrentOrderlistPattern())
				updateSongRow(true);
			return 0;
		default:
			break;
	}
	// A result of -1 means the notice needs no row change. Otherwise the cursor moves without a
	// repaint, the order and pattern displays are refreshed for a possibly new order, and 1 is
	// returned.
	const ux_int32 row = rowAfterNotice(code);
	if (row < 0)
		return 0;
	patternEditorControl->setRow(row, false);
	updateSongLength(true);
	updatePatternIndex(true);
	updatePatternLength(true);
	updateSongRow(true);
	return 1;
}

// Callers set the cursor row after this returns, against the new pattern's length.
void Tracker::stepOrderPaused(bool next, bool wrap)
{
	trackerScreen->pauseUpdate(true);
	if (next)
		selectNextOrder(wrap);
	else
		selectPreviousOrder(wrap);
	trackerScreen->pauseUpdate(false);
}

ux_int32 Tracker::rowAfterNotice(ux_int32 code)
{
	// rows and row are taken before any order step. After a step, editor.getNumRows() gives the
	// new pattern's length while rows still holds the old one.
	const PatternEditor& editor = *getPatternEditor();
	const ux_int32 rows = editor.getNumRows();
	const ux_int32 row = editor.cursor.row;
	const bool playing = playerController->isPlaying();
	// A page crosses orders unless a whole pattern (no single row) plays.
	const bool pageCrossesOrders = !playerController->isPlayingPattern() || playerController->isPlayingRowOnly();
	// This compares the order list's selection, which counts as 0 when there is no order list.
	const bool onLastOrder = getOrderListBoxIndex() == moduleEditor->getModule()->header.orderCount - 1;
	switch (code)
	{
		case PatternEditorControl::NotificationUpAbove:
			return rowAfterVerticalMove(true, row, rows);
		case PatternEditorControl::NotificationDownBelow:
			return rowAfterVerticalMove(false, row, rows);
		case PatternEditorControl::NotificationPageUpAbove:
		case PatternEditorControl::NotificationPageDownBelow:
		{
			// Paging past either end changes orders only during playback; otherwise the notice is
			// ignored.
			if (!playing)
				return -1;
			const bool down = code == PatternEditorControl::NotificationPageDownBelow;
			if (pageCrossesOrders)
				stepOrderPaused(down, true);
			// Page down: row 70 past a 64-row pattern becomes 70 - 64 = 6 in the next pattern,
			// wrapped again if that pattern is shorter. Page up: a negative row such as -5 wraps
			// to 59 in a new 64-row pattern.
			return wrapRow(down ? row - rows : row, editor.getNumRows());
		}
		case PatternEditorControl::NotificationAdvancePastEnd:
			// With wrap-around the cursor stays in this pattern. On the last order it stops on the
			// last row. Otherwise the next order, wrapping to the first, takes the overflow.
			if (patternEditorControl->wrapAround)
				return wrapRow(row - rows, rows);
			if (onLastOrder)
				return rows - 1;
			stepOrderPaused(true, true);
			return wrapRow(row - rows, editor.getNumRows());
		default:
			return -1;
	}
}

// Cursor up past row 0 or down past the last row: the order changes while
// the song plays, while a row of a played pattern plays, or while nothing
// plays and the cursor does not wrap; never past the song's ends.
ux_int32 Tracker::rowAfterVerticalMove(bool up, ux_int32 row, ux_int32 rows)
{
	const bool wrap = patternEditorControl->wrapAround;
	const bool songPlaying = playerController->isPlaying() && !playerController->isPlayingRowOnly();
	const bool patternPlayback = playerController->isPlayingPattern();
	const bool stepsOrder = (songPlaying && !patternPlayback) ||
	                        (playerController->isPlaying() && patternPlayback && playerLogic->isRowPlaying()) ||
	                        (!songPlaying && !wrap);
	// atSongEdge holds only when the edited pattern is the one at the selected order and that
	// order is the first (moving up) or the last (moving down). Then no step happens, and without
	// wrap-around the cursor stays on row 0 or on the last row.
	const ux_int32 order = getOrderListBoxIndex();
	const ux_int32 edge = up ? 0 : moduleEditor->getModule()->header.orderCount - 1;
	const bool atSongEdge = isEditingCurrentOrderlistPattern() && order == edge;
	if (!atSongEdge && stepsOrder)
		stepOrderPaused(!up, false);
	if (atSongEdge && !wrap)
		return up ? 0 : rows - 1;
	// The length is read after a possible step. Moving up from row -1 into a 48-row pattern gives
	// -1 + 48 = 47, its last row; moving down from row 64 of a 64-row pattern gives 0. Without a
	// step, newRows equals rows and the cursor wraps within the same pattern.
	const ux_int32 newRows = getPatternEditor()->getNumRows();
	return wrapRow(up ? row + newRows : row - rows, newRows);
}

ux_int32 Tracker::getOrderListBoxIndex() const
{
	// Without an order list, the selection counts as order 0.
	return listBoxOrderList ? listBoxOrderList->getSelectedIndex() : 0;
}

void Tracker::setFollowSong(bool follow, bool repaint)
{
	followSong = follow;
	updateAboutToggleButton(MainScreenIDs::BUTTON_FOLLOW_SONG, follow, repaint);
}

void Tracker::setLiveSwitch(bool live, bool repaint)
{
	playerLogic->setLiveSwitch(live);
	updateAboutToggleButton(MainScreenIDs::BUTTON_LIVE_SWITCH, live, repaint);
}

template<class Change>
void Tracker::changePatternView(bool repaint, Change change)
{
	// A change made before the pattern view exists is dropped, and the getters below then report
	// false.
	if (!patternEditorControl)
		return;
	change(*patternEditorControl);
	if (repaint)
		trackerScreen->paintControl(patternEditorControl);
}

void Tracker::setProspectiveMode(bool on, bool repaint)
{
	changePatternView(repaint, [on](PatternEditorControl& view) { view.prospective = on; });
}

bool Tracker::getProspectiveMode() const
{
	return patternEditorControl && patternEditorControl->prospective;
}

void Tracker::setCursorWrapAround(bool on, bool repaint)
{
	changePatternView(repaint, [on](PatternEditorControl& view) { view.wrapAround = on; });
}

bool Tracker::getCursorWrapAround() const
{
	return patternEditorControl && patternEditorControl->wrapAround;
}

void Tracker::setNumChannels(ux_int32 numChannels, bool repaint)
{
	// Each view is told the count only if it exists. The pattern is then reloaded and the view
	// painted, pushed only when repaint is set.
	if (patternEditorControl)
		patternEditorControl->setNumVisibleChannels(numChannels);
	if (scopesControl)
		scopesControl->setNumChannels(numChannels);
	updatePatternEditorControl(repaint, false);
}

void Tracker::setModuleNumChannels(ux_int32 numChannels)
{
	// The document's channel count changes first; the views then follow and repaint.
	moduleEditor->setNumChannels((unsigned)numChannels);
	setNumChannels(numChannels, true);
}

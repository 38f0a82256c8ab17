// The sample panel's event table: previews, the view's zoom and range,
// the editor's commands with their questions, the fields' switches, the
// loop type and the resolution.
#include "app/sections/SectionSamples.h"

#include "app/screen/Tracker.h"
#include "app/views/SampleEditorControl.h"
#include "editing/ModuleEditor.h"
#include "editing/SampleEditor.h"
#include "editing/SamplePlayer.h"
#include "ui/UxButton.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxScreen.h"

namespace
{
	typedef SectionSamples S;

	constexpr float ZOOM_IN_STEP = 0.75f;
	constexpr float ZOOM_OUT_STEP = 1.25f;
	constexpr float ZOOM_OUT = 2.0f;
	// Zoom around the first visible sample.
	constexpr ux_int32 KEEP_LEFT_EDGE = -1;
	const UxSize SAMPLE_EMPTY_BOX(290, 74);

	// The commands that a held button repeats.
	bool repeats(ux_int32 id)
	{
		return (id >= S::BUTTON_STOP && id <= S::BUTTON_PLAY_DISPLAY) ||
		       (id >= S::BUTTON_START_PLUS && id <= S::BUTTON_END_MINUS) || id == S::BUTTON_ZOOM_IN_STEP ||
		       id == S::BUTTON_ZOOM_OUT_STEP;
	}
}

int SectionSamples::handleEvent(UxObject* sender, UxEvent* event)
{
	if (!sender)
		return 0;
	const ux_int32 id = static_cast<UxControl*>(sender)->getID();
	switch (event->getID())
	{
		case EventAction:
		case EventActionRepeat:
			if (event->getID() == EventActionRepeat && !repeats(id))
				return 0;
			if (!handlePlayCommand(id) && !handleViewCommand(id) && !handleEditCommand(id))
				handleFieldCommand(id);
			return 0;
		case EventSelectionMade:
			if (id == RADIOGROUP_LOOP_TYPE)
			{
				editor().setLoopType((qb_ubyte)event->getInt());
				refresh(true);
			}
			else if (id == RADIOGROUP_RESOLUTION)
				changeResolution();
			return 0;
		case EventViewNotice:
			if (sender == sampleView)
				realUpdate(true, true, false);
			return 0;
		case EventContentChanged:
			tracker.updateWindowTitle();
			return 0;
		default:
			return 0;
	}
}

// The preview note and the previews.
bool SectionSamples::handlePlayCommand(ux_int32 id)
{
	SamplePlayer player(*tracker.getModuleEditor(), *tracker.getPlayerController());
	const TXMSample* sample = editor().getSample();
	switch (id)
	{
		case BUTTON_STOP:
			player.stopSamplePlayback();
			return true;
		case BUTTON_NOTE_UP:
		case BUTTON_NOTE_DOWN:
			if (id == BUTTON_NOTE_UP && previewNote < HIGHEST_PREVIEW_NOTE)
				previewNote++;
			else if (id == BUTTON_NOTE_DOWN && previewNote > 0)
				previewNote--;
			refresh(true);
			return true;
		case BUTTON_PLAY_WAVE:
			player.playCurrentSample((unsigned)previewNote);
			return true;
		case BUTTON_PLAY_RANGE:
			player.playCurrentSampleSelectionRange((unsigned)previewNote);
			return true;
		case BUTTON_PLAY_DISPLAY:
			if (sample)
			{
				const ux_int32 first = sampleView->getCurrentPosition();
				player.playSample(*sample, (unsigned)previewNote, first, first + sampleView->getCurrentDisplayRange());
			}
			return true;
		default:
			return false;
	}
}

// What the view shows: zoom, range, draw mode and its menu.
bool SectionSamples::handleViewCommand(ux_int32 id)
{
	switch (id)
	{
		case BUTTON_SHOW_RANGE:
			sampleView->showRange();
			break;
		case BUTTON_RANGE_ALL:
			sampleView->rangeAll(true);
			return true;
		case BUTTON_ZOOM_OUT:
			sampleView->zoomOut(ZOOM_OUT, KEEP_LEFT_EDGE);
			break;
		case BUTTON_SHOW_ALL:
			sampleView->showAll();
			break;
		case BUTTON_ZOOM_IN_STEP:
		case BUTTON_ZOOM_OUT_STEP:
		{
			if (id == BUTTON_ZOOM_IN_STEP)
				sampleView->zoomIn(ZOOM_IN_STEP, KEEP_LEFT_EDGE);
			else
				sampleView->zoomOut(ZOOM_OUT_STEP, KEEP_LEFT_EDGE);
			// As the view reports its own zoom.
			UxEvent notice(EventViewNotice);
			handleEvent(sampleView, &notice);
			return true;
		}
		case BUTTON_DRAW:
			toggleDrawMode();
			return true;
		case BUTTON_VOLUME:
			sampleView->executeMenuCommand(SampleEditorControl::MenuCommandVolumeBoost);
			return true;
		case BUTTON_MENU:
			// Below the waveform, where the view would open nothing itself.
			sampleView->invokeContextMenu(button(BUTTON_MENU).getLocation(), false);
			return true;
		default:
			return false;
	}
	refresh(true);
	return true;
}

void SectionSamples::toggleDrawMode()
{
	sampleView->setDrawMode(!sampleView->getDrawMode());
	UxButton& draw = button(BUTTON_DRAW);
	draw.setPressed(sampleView->getDrawMode());
	tracker.getScreen()->paintControl(&draw);
}

// The editor's commands, which the view reports, and the files.
bool SectionSamples::handleEditCommand(ux_int32 id)
{
	SampleEditor& edited = editor();
	switch (id)
	{
		case BUTTON_REDO_FILTER:
			edited.tool_applyLastFilter();
			return true;
		case BUTTON_CUT:
			edited.cut();
			return true;
		case BUTTON_COPY:
			edited.copy();
			return true;
		case BUTTON_PASTE:
			edited.paste();
			return true;
		case BUTTON_UNDO:
			edited.undo();
			return true;
		case BUTTON_REDO:
			edited.redo();
			return true;
		case BUTTON_CROP:
			runOrAsk(edited.isEditableSample() && sampleView->hasValidSelection(), MESSAGEBOX_CROP, "Crop sample?",
			         [&edited](bool onlyUndoable) { return edited.cropSample(onlyUndoable); });
			return true;
		case BUTTON_CLEAR:
			runOrAsk(edited.isEditableSample(), MESSAGEBOX_CLEAR, "Clear sample?",
			         [&edited](bool onlyUndoable) { return edited.clearSample(onlyUndoable); });
			return true;
		case BUTTON_MINIMIZE:
			runOrAsk(edited.canMinimize(), MESSAGEBOX_MINIMIZE, "Minimize sample?",
			         [&edited](bool onlyUndoable) { return edited.minimizeSample(onlyUndoable); });
			return true;
		case BUTTON_LOAD:
			tracker.loadType(FileTypeSampleAll);
			return true;
		case BUTTON_SAVE:
			save();
			return true;
		default:
			return false;
	}
}

// The sample changes unasked only when undo can bring it back: undo on,
// a stack for this sample, and memory for the step's snapshot. Else the
// user is asked as with undo off.
template<class Operation>
void SectionSamples::runOrAsk(bool applies, ux_int32 question, const char* text, Operation operation)
{
	if (!applies)
	{
		update(true);
		return;
	}
	if (!operation(true))
		showMessageBox(question, text);
}

void SectionSamples::save()
{
	if (isEmptySample())
	{
		tracker.showMessageBoxSized(Tracker::MESSAGEBOX_NOTICE, "Sample is empty.", Tracker::MessageBox_OK,
		                            SAMPLE_EMPTY_BOX.width, SAMPLE_EMPTY_BOX.height);
		return;
	}
	// WAV until the disk panel has a choice of its own.
	const FileTypes type = tracker.getCurrentSelectedSampleSaveType();
	tracker.saveType(type == FileTypeNone ? FileTypeSampleWAV : type);
}

// The range's or the loop's ends, and the fields' switches.
bool SectionSamples::handleFieldCommand(ux_int32 id)
{
	switch (id)
	{
		case BUTTON_START_PLUS:
		case BUTTON_START_MINUS:
			nudgeStart(id == BUTTON_START_PLUS);
			return true;
		case BUTTON_END_PLUS:
		case BUTTON_END_MINUS:
			nudgeEnd(id == BUTTON_END_PLUS);
			return true;
		case STATICTEXT_START:
		case STATICTEXT_END:
		case LABEL_START:
		case LABEL_END:
		case BUTTON_RANGE_OR_LOOP:
			rangeShown = !rangeShown;
			refresh(true);
			return true;
		case BUTTON_OFFSET_FORMAT:
			toggleOffsetFormat();
			refresh(true);
			return true;
		default:
			return false;
	}
}

void SectionSamples::nudgeStart(bool up)
{
	if (!rangeShown)
	{
		if (up)
			editor().increaseRepeatStart();
		else
			editor().decreaseRepeatStart();
		return;
	}
	if (up)
		sampleView->increaseRangeStart();
	else
		sampleView->decreaseRangeStart();
	refresh(true);
}

void SectionSamples::nudgeEnd(bool up)
{
	if (!rangeShown)
	{
		if (up)
			editor().increaseRepeatLength();
		else
			editor().decreaseRepeatLength();
		return;
	}
	if (up)
		sampleView->increaseRangeEnd();
	else
		sampleView->decreaseRangeEnd();
	refresh(true);
}

// Converting or reinterpreting the values is asked, even with undo on;
// an empty sample only switches its flag.
void SectionSamples::changeResolution()
{
	if (editor().isEditableSample())
	{
		showMessageBox(MESSAGEBOX_CONVERT, "Convert sample data?", true);
		return;
	}
	editor().convertSampleResolution(false);
	update(true);
}

// ----- The questions' answers.

void SectionSamples::convertResolution(bool convertValues)
{
	SampleEditorControl& view = *getSampleEditorControl(true);
	view.getSampleEditor()->convertSampleResolution(convertValues);
	view.showAll();
}

void SectionSamples::clearSample()
{
	getSampleEditorControl(true)->getSampleEditor()->clearSample();
}

void SectionSamples::minimizeSample()
{
	getSampleEditorControl(true)->getSampleEditor()->minimizeSample();
}

void SectionSamples::cropSample()
{
	getSampleEditorControl(true)->getSampleEditor()->cropSample();
}

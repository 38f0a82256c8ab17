/*
 * Drives the sample editor panel at the bottom of the screen. show builds the panel on first use
 * and arranges the bottom area. realUpdate makes the module editor reload the selected
 * instrument's sample and, while the panel is visible, copies the sample editor's loop type,
 * resolution, length, display range, selection or loop and preview note into the controls. It then
 * enables the buttons according to what the editor and the view allow, and paints the panel.
 * Controls are found by ID across the outer container's sub-containers. Positions show as hex,
 * decimal or time at the preview note, as offsetFormat says.
 */
#include "app/sections/SectionSamples.h"

#include "app/screen/Tracker.h"
#include "app/sections/DialogResponderSamples.h"
#include "app/sections/SectionInstruments.h"
#include "app/views/SampleEditorControl.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternTools.h"
#include "editing/SampleEditor.h"
#include "quibbplay/core/BasicTypes.h"
#include "ui/UxButton.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"
#include "ui/UxTransparentContainer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
	// The fields are eight characters wide.
	constexpr size_t FIELD_WIDTH = 8;
	// Times are shown modulo this many milliseconds.
	constexpr ux_uint32 TIME_MODULO = 10000000;
	// Eight dashes fill a field of FIELD_WIDTH when there is no selection.
	const char* const NO_RANGE = "--------";
	// Indexed by offsetFormat, which setOffsetFormat never lets above OffsetFormatMillis.
	const char* const FORMAT_LETTERS[] = { "H", "D", "T" };
	// The preview note's time display counts from C-4.
	constexpr ux_int32 C4 = 48;

	// The containers painted by a refresh, in order; the view follows.
	const ux_int32 REFRESHED_CONTAINERS[] = { SectionSamples::CONTAINER_FILES, SectionSamples::CONTAINER_CLIPBOARD,
		                                      SectionSamples::CONTAINER_TOOLS, SectionSamples::CONTAINER_RANGE,
		                                      SectionSamples::CONTAINER_PREVIEW, SectionSamples::CONTAINER_LOOP_TYPE,
		                                      SectionSamples::CONTAINER_RESOLUTION, SectionSamples::CONTAINER_FIELDS };
}

// Before the panel is built, the panel shows the loop rather than the range and shows positions in
// hex.
SectionSamples::SectionSamples(Tracker& tracker) :
	SectionAbstract(tracker, nullptr, new DialogResponderSamples(*this)),
	outerContainer(nullptr),
	visible(false),
	sampleView(nullptr),
	previewNote(DEFAULT_PREVIEW_NOTE),
	rangeShown(false),
	offsetFormat(OffsetFormatHex)
{
}

// ----- Showing and hiding.

void SectionSamples::showSection(bool shown)
{
	// Before init there is no container, and this does nothing.
	if (outerContainer)
		outerContainer->show(shown);
}

void SectionSamples::init()
{
	// The panel sits PANEL_HEIGHT above the editor's maximum height.
	init(0, tracker.MAXEDITORHEIGHT() - PANEL_HEIGHT);
}

void SectionSamples::show(bool shown)
{
	tracker.getScreen()->pauseUpdate(true);
	SectionAbstract::show(shown);
	// visible is set before update, so that update paints only a shown panel.
	visible = shown;
	if (!initialised)
		init();
	arrangeBottomPanel(shown, LIST_HEIGHT);
	// Hidden, this only attaches the current sample again.
	update(true);
	showSection(shown);
	endBottomPanelShow(shown);
}

UxContainer* SectionSamples::getOuterContainer() const
{
	return outerContainer;
}

// ----- The document.

SampleEditor& SectionSamples::editor() const
{
	return *tracker.getSampleEditor();
}

ux_int32 SectionSamples::currentInstrument() const
{
	const UxListBox* list = tracker.getInstrumentListBox();
	// -1 stands for no list, and so no selection.
	return list ? list->getSelectedIndex() : -1;
}

ux_int32 SectionSamples::currentSample() const
{
	const UxListBox* list = tracker.getSampleListBox();
	return list ? list->getSelectedIndex() : -1;
}

SampleEditorControl* SectionSamples::getSampleEditorControl(bool reattach)
{
	// The sample is reloaded only when the view has lost it.
	if (reattach && sampleView && !sampleView->getSampleEditor()->getSample())
		tracker.getModuleEditor()->reloadSample(currentInstrument(), currentSample());
	return sampleView;
}

void SectionSamples::resetSampleEditor()
{
	if (sampleView)
		sampleView->reset();
}

void SectionSamples::updateSampleWindow(bool push)
{
	if (!sampleView)
		return;
	tracker.getScreen()->paintControl(sampleView, false);
	if (push)
		tracker.getScreen()->update();
}

void SectionSamples::updateAfterLoad()
{
	tracker.updateInstrumentsListBox(false);
	tracker.updateSamplesListBox(false);
	tracker.getSectionInstruments()->update(false);
	update(false);
}

bool SectionSamples::isEmptySample() const
{
	return !editor().isEditableSample();
}

void SectionSamples::setOffsetFormat(ux_uint32 format)
{
	// Values past OffsetFormatMillis are ignored, which keeps FORMAT_LETTERS' index in range.
	if (format > OffsetFormatMillis)
		return;
	offsetFormat = format;
	if (sampleView)
		sampleView->setOffsetFormat(format);
}

void SectionSamples::toggleOffsetFormat()
{
	// Cycles through the formats and wraps after OffsetFormatMillis back to the first; with
	// OffsetFormatMillis at 2, for example, (2 + 1) % 3 = 0.
	setOffsetFormat((offsetFormat + 1) % (OffsetFormatMillis + 1));
}

// ----- Refreshing.

UxControl& SectionSamples::child(ux_int32 id) const
{
	UxControl* control = nullptr;
	const UxSimpleVector<UxControl>& containers = outerContainer->getControls();
	// Sub-containers are searched in order, and the first match wins; every direct child is taken
	// to be a container.
	for (ux_int32 i = 0; i < containers.size() && !control; i++)
		control = static_cast<UxContainer*>(containers.get(i))->getControlByID(id);
	QB_ASSERT(control != nullptr);
	return *control;
}

UxStaticText& SectionSamples::field(ux_int32 id) const
{
	return static_cast<UxStaticText&>(child(id));
}

UxButton& SectionSamples::button(ux_int32 id) const
{
	return static_cast<UxButton&>(child(id));
}

UxRadioGroup& SectionSamples::radioGroup(ux_int32 id) const
{
	return static_cast<UxRadioGroup&>(child(id));
}

void SectionSamples::setClickable(ux_int32 id, bool clickable)
{
	button(id).setClickable(clickable);
}

// The Tracker's own box holds the screen: an unforced refresh waits.
bool SectionSamples::isMessageBoxShown() const
{
	const UxControl* box = tracker.getMessageBoxContainer();
	return box && tracker.getScreen()->getModalControl() == box;
}

void SectionSamples::update(bool repaint)
{
	// update reloads the sample, refresh only repaints; neither one overrides a shown message box.
	realUpdate(repaint, false, true);
}

void SectionSamples::refresh(bool repaint)
{
	realUpdate(repaint, false, false);
}

void SectionSamples::realUpdate(bool repaint, bool force, bool reattach)
{
	if (!initialised || (!force && isMessageBoxShown()))
		return;
	// The reload happens before the visibility check, so the editor follows the selection even
	// while the panel is hidden.
	if (reattach)
		tracker.getModuleEditor()->reloadSample(currentInstrument(), currentSample());
	if (!visible)
		return;
	const SampleEditor& edited = editor();
	// The note counts from C-4: a previewNote of 60 gives 60 - 48 = 12.
	sampleView->setRelativeNote(previewNote - C4);
	radioGroup(RADIOGROUP_LOOP_TYPE).setChoice(edited.getLoopType());
	// Choice 1 is 16-bit and 0 is 8-bit.
	radioGroup(RADIOGROUP_RESOLUTION).setChoice(edited.is16Bit() ? 1 : 0);
	setOffsetText(STATICTEXT_LENGTH, edited.getSample() ? edited.getSample()->length : 0);
	setOffsetText(STATICTEXT_DISPLAY, (ux_uint32)sampleView->getCurrentDisplayRange());
	button(BUTTON_OFFSET_FORMAT).setText(FORMAT_LETTERS[offsetFormat]);
	showRangeOrLoop();
	char name[4];
	PatternTools::getNoteName(name, previewNote + 1);
	field(STATICTEXT_PREVIEW_NOTE).setText(name);
	updateClickable();
	paintPanel(repaint);
}

// The selection's ends in order inside the sample, or the loop.
void SectionSamples::showRangeOrLoop()
{
	button(BUTTON_RANGE_OR_LOOP).setText(rangeShown ? "Rng" : "Rep");
	field(LABEL_START).setText(rangeShown ? "RStart" : "Repeat");
	field(LABEL_END).setText(rangeShown ? "REnd" : "Replen.");
	if (!rangeShown)
	{
		setOffsetText(STATICTEXT_START, (ux_uint32)sampleView->getRepeatStart());
		setOffsetText(STATICTEXT_END, (ux_uint32)sampleView->getRepeatLength());
		return;
	}
	const SampleEditor& edited = editor();
	// Only when both ends are negative is there no selection; a single negative end is clamped to
	// 0 below.
	if (edited.selectionStart < 0 && edited.selectionEnd < 0)
	{
		field(STATICTEXT_START).setText(NO_RANGE);
		field(STATICTEXT_END).setText(NO_RANGE);
		return;
	}
	const qb_sint64 length = edited.getSample() ? edited.getSample()->length : 0;
	// Clamps each end to [0, length]; with length 1000 and ends 1200 and 300, the fields show 300
	// and 1000.
	const auto inside = [length](qb_sint64 end) { return (ux_uint32)std::max<qb_sint64>(0, std::min(end, length)); };
	setOffsetText(STATICTEXT_START, inside(std::min(edited.selectionStart, edited.selectionEnd)));
	setOffsetText(STATICTEXT_END, inside(std::max(edited.selectionStart, edited.selectionEnd)));
}

void SectionSamples::updateClickable()
{
	const SampleEditor& edited = editor();
	const bool hasData = !edited.isEmptySample();
	for (ux_int32 id : { BUTTON_RANGE_ALL, BUTTON_SHOW_ALL, BUTTON_VOLUME, BUTTON_DRAW, BUTTON_PLAY_WAVE,
	                     BUTTON_PLAY_DISPLAY, BUTTON_SAVE })
		setClickable(id, hasData);
	setClickable(BUTTON_ZOOM_OUT, sampleView->canZoomOut());
	const bool selection = sampleView->hasValidSelection();
	for (ux_int32 id : { BUTTON_SHOW_RANGE, BUTTON_CROP, BUTTON_PLAY_RANGE })
		setClickable(id, selection);
	setClickable(BUTTON_REDO_FILTER, edited.tool_canApplyLastFilter());
	setClickable(BUTTON_UNDO, edited.isUndoStackEnabled() && edited.canUndo());
	setClickable(BUTTON_REDO, edited.isUndoStackEnabled() && edited.canRedo());
	// Cut and Copy also need the two ends to differ.
	const bool apart = selection && edited.selectionStart != edited.selectionEnd;
	setClickable(BUTTON_CUT, apart);
	setClickable(BUTTON_COPY, apart);
	setClickable(BUTTON_PASTE, edited.canPaste());
}

void SectionSamples::paintPanel(bool repaint)
{
	UxScreen& screen = *tracker.getScreen();
	const UxSimpleVector<UxControl>& containers = outerContainer->getControls();
	// Only the listed containers are painted, in the list's order, and the view is painted last;
	// the screen is pushed only when repaint is set.
	for (ux_int32 id : REFRESHED_CONTAINERS)
	{
		for (ux_int32 i = 0; i < containers.size(); i++)
		{
			if (containers.get(i)->getID() == id)
				screen.paintControl(containers.get(i), false);
		}
	}
	screen.paintControl(sampleView, false);
	if (repaint)
		screen.update();
}

// Hexadecimal or decimal in eight digits, or the time the position is
// reached at the preview note.
void SectionSamples::setOffsetText(ux_int32 id, ux_uint32 value)
{
	UxStaticText& text = field(id);
	switch (offsetFormat)
	{
		case OffsetFormatHex:
			text.setHexValue((ux_int32)value, FIELD_WIDTH);
			break;
		case OffsetFormatDec:
			text.setIntValue((ux_int32)value, FIELD_WIDTH, false);
			break;
		default:
			text.setText(timeText(value));
			break;
	}
}

// Right-aligned in the field; a time too long for it drops its fraction.
UxString SectionSamples::timeText(ux_uint32 position) const
{
	// The time wraps at 10,000,000 ms, so very long samples show the remainder.
	const ux_uint32 millis = editor().convertSmpPosToMillis(position, previewNote - C4) % TIME_MODULO;
	char time[32];
	SampleEditorControl::formatMillis(time, millis);
	if (std::strlen(time) > FIELD_WIDTH)
	{
		// Everything from the last '.' onward becomes "s", keeping whole seconds.
		if (char* fraction = std::strrchr(time, '.'))
			std::strcpy(fraction, "s");
	}
	// Times below the modulo are eight characters at most once cut.
	char aligned[sizeof(time)];
	// "%*s" pads on the left to eight characters but never shortens a longer string.
	std::snprintf(aligned, sizeof(aligned), "%*s", (int)FIELD_WIDTH, time);
	return aligned;
}

// What the instrument chooser and the remapper do: their buttons, the
// selections of their lists, and the instrument a note key plays while
// one of them (or any other message box) is open.
#include "app/screen/Tracker.h"

#include "app/sections/SectionInstruments.h"
#include "app/sections/SectionSamples.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/SamplePlayer.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"

#include <cstdio>

namespace
{
	// The list of the other kind on the same side: the samples of an
	// instrument list, the instruments of a sample list.
	ux_int32 sameSide(ux_int32 listID)
	{
		// Any other id, CHOOSER_LIST_TO_SAMPLES among them, maps to the lower instrument list.
		switch (listID)
		{
			case Tracker::CHOOSER_LIST_FROM_INSTRUMENTS:
				return Tracker::CHOOSER_LIST_FROM_SAMPLES;
			case Tracker::CHOOSER_LIST_TO_INSTRUMENTS:
				return Tracker::CHOOSER_LIST_TO_SAMPLES;
			case Tracker::CHOOSER_LIST_FROM_SAMPLES:
				return Tracker::CHOOSER_LIST_FROM_INSTRUMENTS;
			default:
				return Tracker::CHOOSER_LIST_TO_INSTRUMENTS;
		}
	}

	bool isCopyOrSwap(ux_int32 id)
	{
		return id == Tracker::CHOOSER_COPY || id == Tracker::CHOOSER_SWAP;
	}

	// Only CHOOSER_COPY and CHOOSER_SWAP have their own wording; every other id, the remapper's
	// included, gets the remap line.
	const char* instrumentLineFormat(ux_int32 chooserID)
	{
		switch (chooserID)
		{
			case Tracker::CHOOSER_COPY:
				return "Copy ins. %x to %x";
			case Tracker::CHOOSER_SWAP:
				return "Swap ins. %x with %x";
			default:
				return "Remap ins. %x to %x";
		}
	}

	const char* sampleLineFormat(ux_int32 chooserID)
	{
		// Any id but CHOOSER_COPY is worded as a swap.
		return chooserID == Tracker::CHOOSER_COPY ? "Copy smp. %x to %x" : "Swap smp. %x with %x";
	}
}

UxListBox* Tracker::chooserList(ux_int32 id) const
{
	// Null when no chooser is open or when the id names a control that is not a list box, so
	// callers may pass any id and must check the result.
	UxControl* control = instrumentChooser ? instrumentChooser->getControlByID(id) : nullptr;
	return control && control->isListBox() ? static_cast<UxListBox*>(control) : nullptr;
}

ux_int32 Tracker::chooserSelection(ux_int32 listID) const
{
	const UxListBox* list = chooserList(listID);
	// -1 when the list is missing.
	return list ? list->getSelectedIndex() : -1;
}

ux_int32 Tracker::instrumentFromMainScreen() const
{
	return listBoxInstruments ? listBoxInstruments->getSelectedIndex() : -1;
}

int Tracker::mainScreenInstrumentToPlay() const
{
	// Instruments are numbered from 1, so list index 4 gives instrument 5. The result is 0 when
	// the pattern editor's instrument column is off, and also when there is no main list (-1 + 1).
	return getPatternEditor()->instrumentEnabled ? instrumentFromMainScreen() + 1 : 0;
}

ux_int32 Tracker::samplePreviewNote() const
{
	return sectionSamples->getPreviewNote();
}

// ----- Refreshing the lists and the status lines.

void Tracker::refillChooserList(ux_int32 listID, ux_int32 instrumentListID, bool keepState)
{
	UxListBox* list = chooserList(listID);
	if (!list)
		return;
	// The state is saved before the clear and restored after the refill, so the list keeps what it
	// had across the rebuild.
	if (keepState)
		list->saveState();
	list->clear();
	// A negative instrumentListID means an instrument list; otherwise the samples of the
	// instrument selected in that list are filled.
	if (instrumentListID < 0)
		fillInstrumentListBox(list);
	else
		fillSampleListBox(list, chooserSelection(instrumentListID));
	if (keepState)
		list->restoreState(true);
}

void Tracker::updateInstrumentChooser(bool update)
{
	if (!instrumentChooser)
		return;
	// The instrument lists come first, because each sample list is filled from its instrument
	// list's selection, which these refills have just restored.
	refillChooserList(CHOOSER_LIST_FROM_INSTRUMENTS, -1, true);
	refillChooserList(CHOOSER_LIST_TO_INSTRUMENTS, -1, true);
	refillChooserList(CHOOSER_LIST_FROM_SAMPLES, CHOOSER_LIST_FROM_INSTRUMENTS, true);
	refillChooserList(CHOOSER_LIST_TO_SAMPLES, CHOOSER_LIST_TO_INSTRUMENTS, true);
	// Without update, painting is left to the caller.
	if (!update)
		return;
	trackerScreen->paintControl(instrumentChooser.get(), false);
	trackerScreen->update();
}

void Tracker::writeChooserLine(ux_int32 textID, const char* format, ux_int32 from, ux_int32 to)
{
	UxControl* control = instrumentChooser->getControlByID(textID);
	if (!control)
		return;
	// 64 bytes hold each format with two hex numbers; snprintf cuts anything longer.
	char line[64];
	// Values pass through unsigned to match %x: index 15 plus 1 prints as 10.
	std::snprintf(line, sizeof(line), format, (unsigned)from, (unsigned)to);
	static_cast<UxStaticText*>(control)->setText(line);
}

// Instruments by their numbers, samples by their slots as the lists show
// them.
void Tracker::writeChooserInstrumentLine()
{
	writeChooserLine(CHOOSER_TEXT_INSTRUMENT_LINE, instrumentLineFormat(instrumentChooser->getID()),
	                 chooserSelection(CHOOSER_LIST_FROM_INSTRUMENTS) + 1,
	                 chooserSelection(CHOOSER_LIST_TO_INSTRUMENTS) + 1);
}

void Tracker::writeChooserSampleLine()
{
	writeChooserLine(CHOOSER_TEXT_SAMPLE_LINE, sampleLineFormat(instrumentChooser->getID()),
	                 chooserSelection(CHOOSER_LIST_FROM_SAMPLES), chooserSelection(CHOOSER_LIST_TO_SAMPLES));
}

bool Tracker::handleChooserEvent(UxObject* sender, UxEvent* event)
{
	// Only a selection made in one of the chooser's own lists is handled. Anything else returns
	// false, so other handlers still see it.
	if (event->getID() != EventSelectionMade || !sender || !instrumentChooser)
		return false;
	const UxControl* control = static_cast<UxControl*>(sender);
	if (control->getOwner() != instrumentChooser.get())
		return false;
	switch (control->getID())
	{
		case CHOOSER_LIST_FROM_INSTRUMENTS:
		case CHOOSER_LIST_TO_INSTRUMENTS:
			// Picking an instrument rebuilds the sample list on its side without its saved state,
			// since the old sample selection belonged to another instrument.
			refillChooserList(sameSide(control->getID()), control->getID(), false);
			writeChooserInstrumentLine();
			break;
		case CHOOSER_LIST_FROM_SAMPLES:
		case CHOOSER_LIST_TO_SAMPLES:
			writeChooserSampleLine();
			break;
		default:
			return false;
	}
	trackerScreen->paintControl(instrumentChooser.get(), true);
	return true;
}

// ----- The buttons.

bool Tracker::chooserEventListener(ux_int32 messageBoxId, ux_int32 buttonId)
{
	// swapAndCopyHandler returns true when it handled the button. Negating it means a handled
	// button keeps the chooser open, while an unhandled one such as Cancel lets the caller close
	// it.
	if (isCopyOrSwap(messageBoxId))
		return !swapAndCopyHandler(messageBoxId, buttonId);
	// remapInstruments returns false after a remap and true for other buttons.
	if (messageBoxId == CHOOSER_REMAP)
		return remapInstruments(buttonId);
	return true;
}

void Tracker::transferInstrument(bool copy)
{
	const ux_int32 from = chooserSelection(CHOOSER_LIST_FROM_INSTRUMENTS);
	const ux_int32 to = chooserSelection(CHOOSER_LIST_TO_INSTRUMENTS);
	// Both selections must name song instruments; otherwise the song is left unchanged.
	if (!isSongInstrument(*moduleEditor, from) || !isSongInstrument(*moduleEditor, to))
		return;
	// A copy or swap without the memory for it leaves the song as it was.
	if (copy)
		ModuleEditor::copyInstrument(*moduleEditor, to, *moduleEditor, from);
	else
		ModuleEditor::swapInstruments(*moduleEditor, to, *moduleEditor, from);
}

void Tracker::transferSample(bool copy)
{
	const ux_int32 fromInstrument = chooserSelection(CHOOSER_LIST_FROM_INSTRUMENTS);
	const ux_int32 toInstrument = chooserSelection(CHOOSER_LIST_TO_INSTRUMENTS);
	const ux_int32 fromSlot = chooserSelection(CHOOSER_LIST_FROM_SAMPLES);
	const ux_int32 toSlot = chooserSelection(CHOOSER_LIST_TO_SAMPLES);
	// Both slots must hold a sample for either a copy or a swap.
	if (!moduleEditor->slotSample(fromInstrument, fromSlot) || !moduleEditor->slotSample(toInstrument, toSlot))
		return;
	if (copy)
		ModuleEditor::copySample(*moduleEditor, toInstrument, toSlot, *moduleEditor, fromInstrument, fromSlot);
	else
		ModuleEditor::swapSamples(*moduleEditor, toInstrument, toSlot, *moduleEditor, fromInstrument, fromSlot);
}

void Tracker::selectNextChooserEntry(ux_int32 listID)
{
	if (UxListBox* list = chooserList(listID))
		list->setSelectedIndex(list->getSelectedIndex() + 1);
}

void Tracker::playChooserSample(ux_int32 instrumentListID, ux_int32 sampleListID, ux_int32 note,
                                PlayerController& controller)
{
	// A SamplePlayer is built on the given controller just for this one note.
	SamplePlayer(*moduleEditor, controller)
		.playSample(chooserSelection(instrumentListID), chooserSelection(sampleListID), (unsigned)note);
}

bool Tracker::swapAndCopyHandler(ux_int32 messageBoxId, ux_int32 buttonId)
{
	// Any id other than CHOOSER_COPY is treated as a swap.
	const bool copy = messageBoxId == CHOOSER_COPY;
	// The instrument written to, before the "++" buttons step the lists.
	const ux_int32 target = chooserSelection(CHOOSER_LIST_TO_INSTRUMENTS);
	switch (buttonId)
	{
		case CHOOSER_BUTTON_INSTRUMENT:
			transferInstrument(copy);
			break;
		case CHOOSER_BUTTON_INSTRUMENT_NEXT:
			transferInstrument(copy);
			selectNextChooserEntry(CHOOSER_LIST_FROM_INSTRUMENTS);
			selectNextChooserEntry(CHOOSER_LIST_TO_INSTRUMENTS);
			break;
		case CHOOSER_BUTTON_SAMPLE:
			transferSample(copy);
			break;
		case CHOOSER_BUTTON_SAMPLE_NEXT:
			transferSample(copy);
			selectNextChooserEntry(CHOOSER_LIST_FROM_SAMPLES);
			selectNextChooserEntry(CHOOSER_LIST_TO_SAMPLES);
			break;
		case CHOOSER_BUTTON_PLAY_FROM:
		case CHOOSER_BUTTON_PLAY_TO:
		{
			const ux_int32 sampleList = buttonId == CHOOSER_BUTTON_PLAY_FROM ? CHOOSER_LIST_FROM_SAMPLES
			                                                                 : CHOOSER_LIST_TO_SAMPLES;
			// sameSide of a sample list gives the instrument list above it. Playing changes
			// nothing, so the case returns before the refresh.
			playChooserSample(sameSide(sampleList), sampleList, samplePreviewNote(), *playerController);
		}
			return true;
		case CHOOSER_BUTTON_ADD_FROM:
		case CHOOSER_BUTTON_ADD_TO:
			// The + and - buttons call the same editor method whichever side they are on.
			moduleEditor->allocateInstrument();
			break;
		case CHOOSER_BUTTON_REMOVE_FROM:
		case CHOOSER_BUTTON_REMOVE_TO:
			moduleEditor->freeInstrument();
			break;
		default:
			// Cancel and unknown ids return false, which lets chooserEventListener close the
			// chooser.
			return false;
	}
	refreshAfterChooserAction(target);
	return true;
}

void Tracker::refreshAfterChooserAction(ux_int32 target)
{
	updateInstrumentChooser(false);
	// The lines follow selections that moved with the "++" buttons.
	writeChooserInstrumentLine();
	writeChooserSampleLine();
	// The edited instrument was replaced: the views' undo steps and marks
	// belonged to what was there before.
	if (instrumentFromMainScreen() == target)
	{
		updateInstrumentsListBox(false);
		sectionInstruments->resetEnvelopeEditor();
		sectionSamples->resetSampleEditor();
	}
	// After any change, the cancel button is relabelled Done.
	static_cast<UxButton*>(instrumentChooser->getControlByID(CHOOSER_BUTTON_CANCEL))->setText("Done");
	// The main screen's lists and panels, as after loading an instrument.
	sectionSamples->updateAfterLoad();
	trackerScreen->paint(true, false);
}

int Tracker::remapCells(ux_int32 buttonId, int from, int to)
{
	// The chooser's four action ids serve as remap scopes: instrument means track, sample means
	// pattern, instrument-next means song, and any other id means block. Each call returns the
	// count that is reported.
	PatternEditor& editor = *getPatternEditor();
	switch (buttonId)
	{
		case CHOOSER_BUTTON_INSTRUMENT:
			return editor.insRemapTrack(from, to);
		case CHOOSER_BUTTON_SAMPLE:
			return editor.insRemapPattern(from, to);
		case CHOOSER_BUTTON_INSTRUMENT_NEXT:
			return moduleEditor->insRemapSong(from, to);
		default:
			return editor.insRemapSelection(from, to);
	}
}

bool Tracker::remapInstruments(ux_int32 buttonId)
{
	// Only the four scope ids remap. Cancel or any id outside the range returns true, so the
	// remapper closes.
	if (buttonId < CHOOSER_BUTTON_INSTRUMENT || buttonId > CHOOSER_BUTTON_SAMPLE_NEXT)
		return true;
	// Cell instruments count from 1, so list index 0 remaps instrument 1.
	const int from = chooserSelection(CHOOSER_LIST_FROM_INSTRUMENTS) + 1;
	const int to = chooserSelection(CHOOSER_LIST_TO_INSTRUMENTS) + 1;
	// The playing song reads these cells: its player pauses while they
	// change.
	moduleEditor->enterCriticalSection();
	const int count = remapCells(buttonId, from, to);
	moduleEditor->leaveCriticalSection();
	reportRemapCount(count);
	trackerScreen->paint(true, false);
	// false keeps the caller from clearing the modal place, which the count notice from
	// reportRemapCount now holds.
	return false;
}

// ----- Notes played from the keyboard.

int Tracker::getInstrumentToPlay(int note, PlayerController*& controller)
{
	const UxControl* modal = trackerScreen->getModalControl();
	// With no modal control open, the main screen decides.
	if (!modal)
		return mainScreenInstrumentToPlay();
	// Only the chooser and the remapper have the two instrument lists.
	if (modal != instrumentChooser.get())
		return -1;
	const UxControl* focused = instrumentChooser->getFocusedControl();
	// No focus gives 0, which falls through to the default case.
	const ux_int32 focusedID = focused ? focused->getID() : 0;
	switch (focusedID)
	{
		case CHOOSER_LIST_FROM_INSTRUMENTS:
		case CHOOSER_LIST_TO_INSTRUMENTS:
			return chooserSelection(focusedID) + 1;
		case CHOOSER_LIST_FROM_SAMPLES:
		case CHOOSER_LIST_TO_SAMPLES:
			// A focused sample list plays its selected slot directly, one note lower, on the
			// controller passed in. It returns -1 because it has handled the note itself.
			playChooserSample(sameSide(focusedID), focusedID, note - 1, *controller);
			return -1;
		default:
			// Focus elsewhere, such as on a button, uses the main screen's instrument.
			return mainScreenInstrumentToPlay();
	}
}

void Tracker::reportRemapCount(int count)
{
	char text[64];
	// 64 bytes are enough for any int printed with %i plus the text.
	std::snprintf(text, sizeof(text), "%i Instruments have been remapped", count);
	showMessageBox(MESSAGEBOX_NOTICE, text, MessageBox_OK, true);
}

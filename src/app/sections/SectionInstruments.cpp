/*
 * Runs the instruments panel: the current instrument's envelope editor, the current sample's
 * volume, panning, finetune and relative note, the instrument's fadeout and vibrato, and a piano
 * that shows and edits the instrument's note-to-sample map. Controls are found by id inside the
 * direct children of the outer container, so every lookup needs the panel to be built by init
 * first. Every refresh returns early until the panel is both initialised and visible, and a hidden
 * panel detaches the envelope editor. Button actions go to the envelope, sample and instrument
 * handlers in that order, and the first one that claims the id handles it. The panel also keeps
 * the predefined volume and panning envelopes, which start with every slot holding the configured
 * default.
 */
#include "app/sections/SectionInstruments.h"

#include "app/screen/TabManager.h"
#include "app/screen/Tracker.h"
#include "app/settings/TrackerConfig.h"
#include "app/views/EnvelopeEditorControl.h"
#include "app/views/InputControlListener.h"
#include "app/views/PianoControl.h"
#include "editing/EnvelopeContainer.h"
#include "editing/EnvelopeEditor.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternTools.h"
#include "editing/PlayerController.h"
#include "editing/SampleEditor.h"
#include "quibbplay/core/BasicTypes.h"
#include "ui/UxButton.h"
#include "ui/UxCheckBox.h"
#include "ui/UxListBox.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxScreen.h"
#include "ui/UxSlider.h"
#include "ui/UxStaticText.h"
#include "ui/UxTransparentContainer.h"

#include <cstdio>

namespace
{
	// Semitones per octave: the octave buttons move the sample's relative note by this step, and
	// the note buttons move it by 1.
	constexpr ux_int32 OCTAVE = 12;

	// Decodes the text once and stores that same envelope in each of the numPredefinedEnvelopes
	// slots, so a slot that is never set still holds the default.
	std::unique_ptr<EnvelopeContainer> filledWith(const UxString& text)
	{
		std::unique_ptr<EnvelopeContainer> envelopes(new EnvelopeContainer(TrackerConfig::numPredefinedEnvelopes));
		const TEnvelope envelope = EnvelopeContainer::decodeEnvelope(text);
		for (ux_int32 index = 0; index < TrackerConfig::numPredefinedEnvelopes; index++)
			envelopes->store(index, envelope);
		return envelopes;
	}

	// The commands that a held button repeats.
	bool repeats(ux_int32 id)
	{
		// The two ranges depend on the ControlIDs being numbered in that order. handleEvent drops
		// a repeat event for any id not listed here, so holding such a button fires it only once.
		typedef SectionInstruments S;
		return (id >= S::BUTTON_ENVELOPE_UNDO && id <= S::BUTTON_LOOPEND_MINUS) ||
		       (id >= S::BUTTON_OCTAVE_UP && id <= S::BUTTON_NOTE_DOWN) || id == S::BUTTON_STOP ||
		       id == S::BUTTON_ZOOM_IN || id == S::BUTTON_ZOOM_OUT;
	}

	UxString line(const char* format, ux_int32 from, ux_int32 to)
	{
		char text[64];
		// The arguments are cast to unsigned for %x, so the numbers appear in hex. For example,
		// with the instrument at 0-based index 9, the copy line reads "Copy ins. a to 1". snprintf
		// cuts the text at 63 characters.
		std::snprintf(text, sizeof(text), format, (unsigned)from, (unsigned)to);
		return text;
	}
}

// The control pointers stay null until init builds the panel. The guarded methods below test for
// that case.
SectionInstruments::SectionInstruments(Tracker& tracker) :
	SectionAbstract(tracker),
	outerContainer(nullptr),
	envelopeContainer(nullptr),
	sampleContainer(nullptr),
	relativeNoteContainer(nullptr),
	instrumentContainer(nullptr),
	pianoContainer(nullptr),
	envelopeView(nullptr),
	piano(nullptr),
	shownEnvelopeType(EnvelopeTypeVolume),
	visible(false),
	predefinedVolumeEnvelopes(filledWith(TrackerConfig::defaultPredefinedVolumeEnvelope)),
	predefinedPanningEnvelopes(filledWith(TrackerConfig::defaultPredefinedPanningEnvelope))
{
}

SectionInstruments::~SectionInstruments() = default;

// ----- Showing and hiding.

void SectionInstruments::showSection(bool shown)
{
	// Does nothing while the panel has not been built yet.
	if (outerContainer)
		outerContainer->show(shown);
}

void SectionInstruments::init()
{
	// Places the panel at the bottom of the editor area, at x 0 and y = MAXEDITORHEIGHT −
	// PANEL_HEIGHT.
	init(0, tracker.MAXEDITORHEIGHT() - PANEL_HEIGHT);
}

void SectionInstruments::show(bool shown)
{
	tracker.getScreen()->pauseUpdate(true);
	SectionAbstract::show(shown);
	// visible has to be set before update runs below, because update and every refresh method
	// return early while it is false.
	visible = shown;
	// The panel is built only on its first show.
	if (!initialised)
		init();
	showSection(shown);
	arrangeBottomPanel(shown, LIST_HEIGHT);
	// Hidden, the envelope editor is left without envelope.
	if (shown)
		update(false);
	else
		updateEnvelopeEditor(false, false);
	endBottomPanelShow(shown);
}

UxContainer* SectionInstruments::getOuterContainer() const
{
	return outerContainer;
}

// ----- The current instrument and sample.

ux_int32 SectionInstruments::currentInstrument() const
{
	const UxListBox* list = tracker.getInstrumentListBox();
	// This is 0-based, or -1 when there is no list box. The callers treat a negative value as "no
	// instrument".
	return list ? list->getSelectedIndex() : -1;
}

ux_int32 SectionInstruments::currentSample() const
{
	const UxListBox* list = tracker.getSampleListBox();
	return list ? list->getSelectedIndex() : -1;
}

EnvelopeEditor* SectionInstruments::getEnvelopeEditor() const
{
	return tracker.getEnvelopeEditor();
}

// ----- Refreshing.

UxControl& SectionInstruments::child(ux_int32 id) const
{
	// Checks each direct child of the outer container as a container, and the first one holding
	// the id wins. outerContainer must already exist, so this may only be called after init, and
	// an unknown id fails the assertion.
	UxControl* control = nullptr;
	const UxSimpleVector<UxControl>& containers = outerContainer->getControls();
	for (ux_int32 i = 0; i < containers.size() && !control; i++)
		control = static_cast<UxContainer*>(containers.get(i))->getControlByID(id);
	QB_ASSERT(control != nullptr);
	return *control;
}

UxStaticText& SectionInstruments::field(ux_int32 id) const
{
	return static_cast<UxStaticText&>(child(id));
}

void SectionInstruments::showHex(ux_int32 id, ux_int32 value, ux_uint32 digits)
{
	field(id).setHexValue(value, digits);
}

void SectionInstruments::setSlider(ux_int32 id, ux_int32 value)
{
	// Slider values are unsigned, so a signed setting such as finetune is first shifted into range
	// by its offset.
	static_cast<UxSlider&>(child(id)).setCurrentValue((ux_uint32)value);
}

void SectionInstruments::pressButton(ux_int32 id, bool pressed)
{
	static_cast<UxButton&>(child(id)).setPressed(pressed);
}

void SectionInstruments::setClickable(ux_int32 id, bool clickable)
{
	static_cast<UxButton&>(child(id)).setClickable(clickable);
}

void SectionInstruments::update(bool repaint)
{
	if (!initialised || !visible)
		return;
	// The envelope is reattached first, so the rest of the refresh sees the current instrument's
	// and sample's envelope.
	updateEnvelopeEditor(false, true);
	updateSampleSliders(false);
	char name[4];
	// The signed relative note is shifted by RELATIVE_NOTE_BASE into a note number before it is
	// turned into a name. name has room for a 3-character name and its terminator.
	PatternTools::getNoteName(name, tracker.getSampleEditor()->getRelNoteNum() + RELATIVE_NOTE_BASE);
	field(STATICTEXT_RELATIVE_NOTE).setText(name);
	// Without an instrument the map is cleared.
	piano->setSampleTable(tracker.getModuleEditor()->getSampleTable(currentInstrument()));
	updateInstrumentSliders(false);
	pressButton(BUTTON_PIANO_EDIT, piano->getMode() == PianoControl::ModeEdit);
	pressButton(BUTTON_PIANO_PLAY, piano->getMode() == PianoControl::ModePlay);
	UxScreen& screen = *tracker.getScreen();
	// The containers are painted without being pushed, and only repaint flushes them to the
	// screen.
	screen.paintControl(pianoContainer, false);
	screen.paintControl(relativeNoteContainer, false);
	screen.paintControl(piano, false);
	if (repaint)
		screen.update();
}

void SectionInstruments::showEnvelopeSwitches()
{
	const EnvelopeEditor& editor = *getEnvelopeEditor();
	// With no envelope attached, the three switches are disabled and unchecked, and the point
	// fields show 0.
	const bool attached = editor.getEnvelope() != nullptr;
	const struct
	{
		ux_int32 box;
		bool on;
	} boxes[] = { { CHECKBOX_ENVELOPE_ON, attached && editor.isEnvelopeEnabled() },
		          { CHECKBOX_SUSTAIN, attached && editor.isSustainEnabled() },
		          { CHECKBOX_LOOP, attached && editor.isLoopEnabled() } };
	for (const auto& box : boxes)
	{
		UxCheckBox& checkBox = static_cast<UxCheckBox&>(child(box.box));
		checkBox.enable(attached);
		checkBox.checkIt(box.on);
	}
	field(STATICTEXT_SUSTAIN_POINT).setIntValue(attached ? editor.getSustainPtIndex() : 0, 2, false);
	field(STATICTEXT_LOOPSTART_POINT).setIntValue(attached ? editor.getLoopStartPtIndex() : 0, 2, false);
	field(STATICTEXT_LOOPEND_POINT).setIntValue(attached ? editor.getLoopEndPtIndex() : 0, 2, false);
}

void SectionInstruments::updateEnvelopeEditor(bool repaint, bool reattach)
{
	EnvelopeEditor& editor = *getEnvelopeEditor();
	// Hiding the panel relies on this branch: show(false) calls this method so that the editor
	// holds no envelope while the panel is hidden.
	if (!initialised || !visible)
	{
		editor.attachEnvelope(nullptr, nullptr);
		return;
	}
	pressButton(BUTTON_ENVELOPE_VOLUME, shownEnvelopeType == EnvelopeTypeVolume);
	pressButton(BUTTON_ENVELOPE_PANNING, shownEnvelopeType == EnvelopeTypePanning);
	envelopeView->setEnvelopeType(shownEnvelopeType);
	// Reloads the shown type's envelope from the current instrument and sample. Without reattach
	// the present envelope is kept, as after an edit notice from the view.
	if (reattach)
		tracker.getModuleEditor()->reloadEnvelope(currentInstrument(), currentSample(), shownEnvelopeType);
	const bool attached = editor.getEnvelope() != nullptr;
	setClickable(BUTTON_ENVELOPE_UNDO, attached && editor.hasUndoStep());
	setClickable(BUTTON_ENVELOPE_REDO, attached && editor.hasRedoStep());
	// Copy depends only on the editor, and paste only on the shared clipboard, so pasting stays
	// possible without a copy made in this panel.
	setClickable(BUTTON_ENVELOPE_COPY, editor.canCopy());
	setClickable(BUTTON_ENVELOPE_PASTE, EnvelopeEditor::ClipBoard::getInstance().holdsCopy());
	showEnvelopeSwitches();
	tracker.getScreen()->paintControl(envelopeContainer, repaint);
}

void SectionInstruments::updateSampleSliders(bool repaint)
{
	if (!initialised || !visible)
		return;
	const SampleEditor& editor = *tracker.getSampleEditor();
	setSlider(SLIDER_VOLUME, editor.getFT2Volume());
	showHex(STATICTEXT_VOLUME, editor.getFT2Volume(), 2);
	setSlider(SLIDER_PANNING, editor.getPanning());
	showHex(STATICTEXT_PANNING, editor.getPanning(), 2);
	// The slider holds finetune + FINETUNE_OFFSET, and handleValue subtracts the offset again when
	// the slider moves.
	setSlider(SLIDER_FINETUNE, editor.getFinetune() + FINETUNE_OFFSET);
	field(STATICTEXT_FINETUNE).setIntValue(editor.getFinetune(), 4, true);
	tracker.getScreen()->paintControl(sampleContainer, repaint);
}

void SectionInstruments::updateInstrumentSliders(bool repaint)
{
	if (!initialised || !visible)
		return;
	// Without a current instrument every field reads 0.
	const ModuleEditor::TEditorInstrument none = {};
	// The current instrument may be -1 here, and a null result falls back to the zero-filled
	// record.
	const ModuleEditor::TEditorInstrument* found = tracker.getModuleEditor()->getInstrumentInfo(currentInstrument());
	const ModuleEditor::TEditorInstrument& instrument = found ? *found : none;
	// Any fadeout at or above FADEOUT_CUT_FROM is shown as "cut", with the slider pinned at
	// FADEOUT_CUT_FROM. changeInstrument stores CUT_FADEOUT when the slider reaches that end.
	if (instrument.fadeout >= FADEOUT_CUT_FROM)
	{
		setSlider(SLIDER_FADEOUT, FADEOUT_CUT_FROM);
		field(STATICTEXT_FADEOUT).setText("cut");
	}
	else
	{
		setSlider(SLIDER_FADEOUT, instrument.fadeout);
		showHex(STATICTEXT_FADEOUT, instrument.fadeout, 3);
	}
	setSlider(SLIDER_VIBRATO_RATE, instrument.vibratoRate);
	showHex(STATICTEXT_VIBRATO_RATE, instrument.vibratoRate, 2);
	setSlider(SLIDER_VIBRATO_DEPTH, instrument.vibratoDepth);
	showHex(STATICTEXT_VIBRATO_DEPTH, instrument.vibratoDepth, 1);
	setSlider(SLIDER_VIBRATO_SWEEP, instrument.vibratoSweep);
	showHex(STATICTEXT_VIBRATO_SWEEP, instrument.vibratoSweep, 2);
	static_cast<UxRadioGroup&>(child(RADIOGROUP_VIBRATO_TYPE)).setChoice(instrument.vibratoType);
	tracker.getScreen()->paintControl(instrumentContainer, repaint);
}

void SectionInstruments::notifySampleSelect(ux_int32 index)
{
	// piano is null until init, and notices that arrive before then are ignored.
	if (piano)
		piano->setSampleIndex(index);
}

void SectionInstruments::resetEnvelopeEditor()
{
	if (envelopeView)
		envelopeView->reset();
}

void SectionInstruments::resetPianoAssignment()
{
	if (piano)
		piano->setSampleIndex(0);
}

bool SectionInstruments::isEnvelopeVisible() const
{
	return envelopeContainer && envelopeContainer->isVisible();
}

void SectionInstruments::updateEnvelopeWindow(bool push)
{
	if (envelopeView)
		tracker.getScreen()->paintControl(envelopeView, push);
}

// ----- Events.

int SectionInstruments::handleEvent(UxObject* sender, UxEvent* event)
{
	if (!sender)
		return 0;
	// The sender is taken to be a control, since its id picks the handler.
	const ux_int32 id = static_cast<UxControl*>(sender)->getID();
	switch (event->getID())
	{
		case EventAction:
		case EventActionRepeat:
			if (event->getID() == EventActionRepeat && !repeats(id))
				return 0;
			// Each handler returns false for an id it does not own, so the id falls through to the
			// next handler.
			if (!handleEnvelopeCommand(id) && !handleSampleCommand(id))
				handleInstrumentCommand(id);
			return 0;
		case EventSelectionMade:
			handleSelection(id, *event);
			return 0;
		case EventValueEdited:
			handleValue(sender, *event);
			return 0;
		case EventViewNotice:
			// Refreshes without reattaching, so the envelope that the view has just edited stays
			// attached.
			if (sender == envelopeView)
				updateEnvelopeEditor(true, false);
			return 0;
		case EventContentChanged:
			tracker.updateWindowTitle();
			return 0;
		default:
			return 0;
	}
}

// The envelope's buttons and switches, the view's zoom.
bool SectionInstruments::handleEnvelopeCommand(ux_int32 id)
{
	EnvelopeEditor& editor = *getEnvelopeEditor();
	switch (id)
	{
		case BUTTON_ENVELOPE_UNDO:
			editor.undo();
			return true;
		case BUTTON_ENVELOPE_REDO:
			editor.redo();
			return true;
		case BUTTON_ENVELOPE_COPY:
			editor.makeCopy();
			break;
		case BUTTON_ENVELOPE_PASTE:
			editor.pasteCopy();
			break;
		case BUTTON_ENVELOPE_ADD:
			editor.addPoint();
			break;
		case BUTTON_ENVELOPE_DELETE:
			editor.deletePoint();
			break;
		case BUTTON_SUSTAIN_PLUS:
			editor.selectNextSustainPoint();
			break;
		case BUTTON_SUSTAIN_MINUS:
			editor.selectPreviousSustainPoint();
			break;
		case BUTTON_LOOPSTART_PLUS:
			editor.selectNextLoopStartPoint();
			break;
		case BUTTON_LOOPSTART_MINUS:
			editor.selectPreviousLoopStartPoint();
			break;
		case BUTTON_LOOPEND_PLUS:
			editor.selectNextLoopEndPoint();
			break;
		case BUTTON_LOOPEND_MINUS:
			editor.selectPreviousLoopEndPoint();
			break;
		case BUTTON_ENVELOPE_VOLUME:
			showEnvelopeType(EnvelopeTypeVolume);
			break;
		case BUTTON_ENVELOPE_PANNING:
			showEnvelopeType(EnvelopeTypePanning);
			break;
		case CHECKBOX_ENVELOPE_ON:
			editor.enableEnvelope(static_cast<UxCheckBox&>(child(id)).isChecked());
			break;
		case CHECKBOX_SUSTAIN:
			editor.enableSustain(static_cast<UxCheckBox&>(child(id)).isChecked());
			break;
		case CHECKBOX_LOOP:
			editor.enableLoop(static_cast<UxCheckBox&>(child(id)).isChecked());
			break;
		case BUTTON_ZOOM_IN:
			// The view ignores a scale outside its range.
			envelopeView->setScale(envelopeView->getScale() / 2);
			break;
		case BUTTON_ZOOM_OUT:
			envelopeView->setScale(envelopeView->getScale() * 2);
			break;
		default:
			return false;
	}
	// After this refresh, which reattaches, the buttons, switches and point fields match the
	// editor's new state.
	update(true);
	return true;
}

void SectionInstruments::showEnvelopeType(EnvelopeTypes type)
{
	// The panel's own type is also set, because the refresh after the command reloads the envelope
	// for shownEnvelopeType.
	shownEnvelopeType = type;
	getEnvelopeEditor()->setEnvelopeType(type);
}

// The sample's relative note and the piano's mode.
bool SectionInstruments::handleSampleCommand(ux_int32 id)
{
	SampleEditor& editor = *tracker.getSampleEditor();
	switch (id)
	{
		case BUTTON_OCTAVE_UP:
			editor.increaseRelNoteNum(OCTAVE);
			break;
		case BUTTON_OCTAVE_DOWN:
			editor.increaseRelNoteNum(-OCTAVE);
			break;
		case BUTTON_NOTE_UP:
			editor.increaseRelNoteNum(1);
			break;
		case BUTTON_NOTE_DOWN:
			editor.increaseRelNoteNum(-1);
			break;
		case BUTTON_PIANO_EDIT:
			piano->setMode(PianoControl::ModeEdit);
			break;
		case BUTTON_PIANO_PLAY:
			piano->setMode(PianoControl::ModePlay);
			break;
		default:
			return false;
	}
	update(true);
	return true;
}

// Files, the chooser and the instrument's playing notes.
bool SectionInstruments::handleInstrumentCommand(ux_int32 id)
{
	switch (id)
	{
		case BUTTON_LOAD:
			tracker.loadType(FileTypeInstrumentAll);
			return true;
		case BUTTON_SAVE:
			tracker.saveType(FileTypeInstrumentXI);
			return true;
		case BUTTON_COPY:
			openChooser(CHOOSER_COPY);
			return true;
		case BUTTON_SWAP:
			openChooser(CHOOSER_SWAP);
			return true;
		case BUTTON_STOP:
			// The player takes a 1-based instrument, so index 0 stops instrument 1. Nothing
			// happens when no instrument is selected.
			if (currentInstrument() >= 0)
				tracker.getPlayerController()->stopInstrument(currentInstrument() + 1);
			return true;
		default:
			return false;
	}
}

// The lines name the instrument 1-based and the sample 0-based, as the
// chooser's own lines do once a list moves.
void SectionInstruments::openChooser(ux_int32 id)
{
	// For example, with instrument index 2 and sample 3, the copy lines read "Copy ins. 3 to 1"
	// and "Copy smp. 3 to 0".
	const bool copy = id == CHOOSER_COPY;
	const ux_int32 instrument = currentInstrument();
	const ux_int32 sample = currentSample();
	UxString caption(copy ? "Copy instrument/sample" : "Swap instrument/sample");
	caption.append((char)UxStaticText::ELLIPSIS);
	tracker.initInstrumentChooser(id, copy ? "Copy ins" : "Swap ins", copy ? "Copy smp" : "Swap smp", caption,
	                              line(copy ? "Copy ins. %x to %x" : "Swap ins. %x with %x", instrument + 1, 1),
	                              line(copy ? "Copy smp. %x to %x" : "Swap smp. %x with %x", sample, 0), instrument,
	                              sample, tracker.getTabManager()->getSelectedTabIndex());
	// The chooser is made modal, so it takes input until it closes.
	tracker.getScreen()->setModalControl(tracker.getInstrumentChooser(), true);
}

void SectionInstruments::handleSelection(ux_int32 id, const UxEvent& event)
{
	// A vibrato type choice arrives as a selection rather than a value, and it reaches
	// changeInstrument's default branch.
	if (id == RADIOGROUP_VIBRATO_TYPE)
		changeInstrument(id, event.getInt());
	else if (id == CONTROL_PIANO && piano->getMode() == PianoControl::ModePlay)
		tracker.getInputControlListener()->sendNote(event.getInt(), -1);
}

void SectionInstruments::handleValue(UxObject* sender, const UxEvent& event)
{
	const ux_int32 id = static_cast<UxControl*>(sender)->getID();
	SampleEditor& editor = *tracker.getSampleEditor();
	// Only the sliders are asked for a value.
	const auto value = [sender]() { return (ux_int32) static_cast<UxSlider*>(sender)->getCurrentValue(); };
	switch (id)
	{
		case SLIDER_VOLUME:
			editor.setFT2Volume(value());
			updateSampleSliders(true);
			return;
		case SLIDER_PANNING:
			editor.setPanning(value());
			updateSampleSliders(true);
			return;
		case SLIDER_FINETUNE:
			editor.setFinetune(value() - FINETUNE_OFFSET);
			updateSampleSliders(true);
			return;
		case SLIDER_FADEOUT:
		case SLIDER_VIBRATO_RATE:
		case SLIDER_VIBRATO_DEPTH:
		case SLIDER_VIBRATO_SWEEP:
			changeInstrument(id, value());
			return;
		case CONTROL_PIANO:
			// A map edit with no instrument selected is dropped without marking the song changed.
			// Otherwise the piano's table pointer from the event is written into the instrument.
			if (currentInstrument() < 0)
				return;
			tracker.setChanged();
			tracker.getModuleEditor()->updateSampleTable(currentInstrument(), event.getPointer<const qb_ubyte>());
			return;
		default:
			return;
	}
}

// The instrument's own fields, which the panel writes itself: the
// document learns of the change here, and every sample of the instrument
// takes the new fadeout and vibrato.
void SectionInstruments::changeInstrument(ux_int32 id, ux_int32 value)
{
	ModuleEditor& document = *tracker.getModuleEditor();
	ModuleEditor::TEditorInstrument* instrument = document.getInstrumentInfo(currentInstrument());
	// With no current instrument, nothing is written and the song is not marked changed.
	if (!instrument)
		return;
	tracker.setChanged();
	switch (id)
	{
		case SLIDER_FADEOUT:
			// The slider's top position FADEOUT_CUT_FROM stores CUT_FADEOUT. Any lower value is
			// stored as it is.
			instrument->fadeout = (qb_uword)(value == FADEOUT_CUT_FROM ? CUT_FADEOUT : value);
			break;
		case SLIDER_VIBRATO_RATE:
			instrument->vibratoRate = (qb_ubyte)value;
			break;
		case SLIDER_VIBRATO_DEPTH:
			instrument->vibratoDepth = (qb_ubyte)value;
			break;
		case SLIDER_VIBRATO_SWEEP:
			instrument->vibratoSweep = (qb_ubyte)value;
			break;
		default:
			// Only the vibrato type radio group reaches this branch.
			instrument->vibratoType = (qb_ubyte)value;
			break;
	}
	// The fields are written first, then handed on to the instrument's samples, and then the
	// sliders are refreshed from the stored values.
	document.updateInstrumentData(currentInstrument());
	updateInstrumentSliders(true);
}

// ----- The predefined envelopes.

ux_int32 SectionInstruments::getNumPredefinedEnvelopes()
{
	return TrackerConfig::numPredefinedEnvelopes;
}

EnvelopeContainer& SectionInstruments::predefinedEnvelopes(EnvelopeTypes type) const
{
	// Only the volume and panning types have predefined envelopes.
	QB_ASSERT(type == EnvelopeTypeVolume || type == EnvelopeTypePanning);
	return type == EnvelopeTypeVolume ? *predefinedVolumeEnvelopes : *predefinedPanningEnvelopes;
}

UxString SectionInstruments::getEncodedEnvelope(EnvelopeTypes type, ux_int32 index) const
{
	const TEnvelope* envelope = predefinedEnvelopes(type).restore(index);
	// When the slot gives no envelope, a default-constructed envelope is encoded instead.
	return EnvelopeContainer::encodeEnvelope(envelope ? *envelope : TEnvelope());
}

void SectionInstruments::setEncodedEnvelope(EnvelopeTypes type, ux_int32 index, const UxString& text)
{
	// Overwrites the slot with the decoded text, and the panel keeps the stored envelope.
	predefinedEnvelopes(type).store(index, EnvelopeContainer::decodeEnvelope(text));
}

// The instrument panel, the bottom panel that edits the current
// instrument and its current sample: the volume or panning envelope in an
// envelope view, the sample's volume, panning, finetune and relative note,
// the instrument's fadeout and auto-vibrato, the note-to-sample map on a
// piano, and loading, saving, copying and swapping instruments. The two
// tables of predefined envelopes that the settings keep are held here; no
// control of the panel reaches them.
#ifndef TRACKER_SECTIONINSTRUMENTS_H
#define TRACKER_SECTIONINSTRUMENTS_H

#include "app/sections/SectionAbstract.h"

#include <memory>

class EnvelopeContainer;
class EnvelopeEditor;
class EnvelopeEditorControl;
class MainScreenBuilder;
class PianoControl;
class UxContainer;
class UxStaticText;
class UxTransparentContainer;

class SectionInstruments : public SectionAbstract
{
public:
	// 188 px above the bottom of the screen.
	static constexpr ux_int32 PANEL_HEIGHT = 188;
	// The widened lists above the panel.
	static constexpr ux_int32 LIST_HEIGHT = 52;
	// The piano's keys and the note at its left edge when built.
	static constexpr ux_int32 PIANO_KEYS = 96;
	static constexpr ux_int32 PIANO_FIRST_NOTE = 48;

	enum EnvelopeTypes
	{
		EnvelopeTypeVolume = 0,
		EnvelopeTypePanning = 1
	};

	enum ControlIDs
	{
		CONTAINER_OUTER = 3050,
		// The envelope container and the envelope view share the id.
		CONTAINER_ENVELOPE = 3006,
		CONTROL_ENVELOPE_VIEW = 3006,
		CONTAINER_SAMPLE = 3008,
		CONTAINER_RELATIVE_NOTE = 3009,
		CONTAINER_INSTRUMENT = 3010,
		CONTAINER_PANEL_SWITCH = 3011,
		CONTAINER_FILES = 3012,
		CONTAINER_TRANSFER = 3013,
		CONTAINER_PIANO = 3014,
		// The jam page's piano has the same id.
		CONTROL_PIANO = 10001,

		BUTTON_PIANO_EDIT = 234,
		BUTTON_PIANO_PLAY = 235,
		BUTTON_ENVELOPE_UNDO = 236,
		BUTTON_ENVELOPE_REDO = 237,
		BUTTON_ENVELOPE_COPY = 238,
		BUTTON_ENVELOPE_PASTE = 239,
		BUTTON_ENVELOPE_ADD = 240,
		BUTTON_ENVELOPE_DELETE = 241,
		BUTTON_SUSTAIN_PLUS = 242,
		BUTTON_SUSTAIN_MINUS = 243,
		BUTTON_LOOPSTART_PLUS = 244,
		BUTTON_LOOPSTART_MINUS = 245,
		BUTTON_LOOPEND_PLUS = 246,
		BUTTON_LOOPEND_MINUS = 247,
		BUTTON_ENVELOPE_VOLUME = 248,
		BUTTON_ENVELOPE_PANNING = 249,
		CHECKBOX_ENVELOPE_ON = 250,
		CHECKBOX_SUSTAIN = 251,
		CHECKBOX_LOOP = 252,
		SLIDER_VOLUME = 253,
		SLIDER_PANNING = 254,
		SLIDER_FINETUNE = 255,
		BUTTON_OCTAVE_UP = 256,
		BUTTON_OCTAVE_DOWN = 257,
		BUTTON_NOTE_UP = 258,
		BUTTON_NOTE_DOWN = 259,
		SLIDER_FADEOUT = 260,
		SLIDER_VIBRATO_RATE = 261,
		SLIDER_VIBRATO_DEPTH = 262,
		SLIDER_VIBRATO_SWEEP = 263,
		RADIOGROUP_VIBRATO_TYPE = 264,
		// Reports to the Tracker, which hides the bottom panel.
		BUTTON_EXIT = 265,
		BUTTON_LOAD = 266,
		BUTTON_SAVE = 267,
		BUTTON_COPY = 268,
		BUTTON_SWAP = 269,
		BUTTON_STOP = 280,
		// Reports to the Tracker, which opens the sample panel.
		BUTTON_SAMPLE_EDITOR = 534,
		BUTTON_ZOOM_IN = 760,
		BUTTON_ZOOM_OUT = 761,

		STATICTEXT_SUSTAIN_POINT = 10500,
		STATICTEXT_LOOPSTART_POINT = 10501,
		STATICTEXT_LOOPEND_POINT = 10502,
		STATICTEXT_VOLUME = 10503,
		STATICTEXT_PANNING = 10504,
		STATICTEXT_FINETUNE = 10505,
		STATICTEXT_RELATIVE_NOTE = 10506,
		STATICTEXT_FADEOUT = 10507,
		STATICTEXT_VIBRATO_RATE = 10508,
		STATICTEXT_VIBRATO_DEPTH = 10509,
		STATICTEXT_VIBRATO_SWEEP = 10510
	};

	// The chooser frames the panel opens (the Tracker's copy and swap).
	static constexpr ux_int32 CHOOSER_COPY = 21000;
	static constexpr ux_int32 CHOOSER_SWAP = 21001;
	// A fadeout from this up is a cut; the slider's end stores CUT_FADEOUT.
	static constexpr ux_int32 FADEOUT_CUT_FROM = 4096;
	static constexpr ux_int32 CUT_FADEOUT = 0x7FFF;
	static constexpr ux_int32 FINETUNE_OFFSET = 128;
	// Relative note 0 is C-4: its 1-based note number less 49.
	static constexpr ux_int32 RELATIVE_NOTE_BASE = 49;

	explicit SectionInstruments(Tracker& tracker);
	~SectionInstruments() override;

	int handleEvent(UxObject* sender, UxEvent* event) override;
	void showSection(bool shown) override;
	void init() override;
	void init(ux_int32 x, ux_int32 y) override;
	void show(bool shown) override;
	// Every control from the current instrument and sample; nothing while
	// the panel is hidden.
	void update(bool repaint) override;
	void notifySampleSelect(ux_int32 index) override;

	bool isVisible() const { return visible; }

	// Shown: the envelope of the shown type of the current instrument and
	// sample (attached again with reattach) and its buttons and fields.
	// Hidden or not built: the envelope editor is left without envelope.
	void updateEnvelopeEditor(bool repaint, bool reattach);
	void updateSampleSliders(bool repaint);
	void updateInstrumentSliders(bool repaint);
	EnvelopeEditor* getEnvelopeEditor() const;
	void resetEnvelopeEditor();
	void resetPianoAssignment();
	bool isEnvelopeVisible() const;
	void updateEnvelopeWindow(bool push);

	// Null until the panel is built.
	EnvelopeEditorControl* getEnvelopeEditorControl() const { return envelopeView; }
	PianoControl* getPianoControl() const { return piano; }
	UxContainer* getOuterContainer() const;
	EnvelopeTypes getShownEnvelopeType() const { return shownEnvelopeType; }

	static ux_int32 getNumPredefinedEnvelopes();
	// The settings' text of a predefined envelope; an index outside the
	// table reads as an empty envelope. A type other than volume or
	// panning stops the program.
	UxString getEncodedEnvelope(EnvelopeTypes type, ux_int32 index) const;
	// An index outside the table is ignored.
	void setEncodedEnvelope(EnvelopeTypes type, ux_int32 index, const UxString& text);

private:
	UxTransparentContainer* outerContainer;
	UxContainer* envelopeContainer;
	UxContainer* sampleContainer;
	UxContainer* relativeNoteContainer;
	UxContainer* instrumentContainer;
	UxContainer* pianoContainer;
	EnvelopeEditorControl* envelopeView;
	PianoControl* piano;
	EnvelopeTypes shownEnvelopeType;
	bool visible;
	std::unique_ptr<EnvelopeContainer> predefinedVolumeEnvelopes;
	std::unique_ptr<EnvelopeContainer> predefinedPanningEnvelopes;

	EnvelopeContainer& predefinedEnvelopes(EnvelopeTypes type) const;

	// The instrument list's and the sample list's selections, 0-based.
	ux_int32 currentInstrument() const;
	ux_int32 currentSample() const;
	UxControl& child(ux_int32 id) const;
	UxStaticText& field(ux_int32 id) const;
	void showHex(ux_int32 id, ux_int32 value, ux_uint32 digits);
	void setSlider(ux_int32 id, ux_int32 value);
	void pressButton(ux_int32 id, bool pressed);
	void setClickable(ux_int32 id, bool clickable);
	void showEnvelopeSwitches();

	// Building (SectionInstrumentsLayout.cpp).
	void initEnvelopeContainer(ux_int32 x, ux_int32 y);
	void initSampleContainers(ux_int32 x, ux_int32 y);
	void initInstrumentContainer(ux_int32 x, ux_int32 y);
	void initButtonContainers(ux_int32 x, ux_int32 y);
	void initPianoContainer(ux_int32 x, ux_int32 y);
	UxContainer* addContainer(MainScreenBuilder& build, ux_int32 id, const UxPoint& location, const UxSize& size);

	// The event table's parts.
	bool handleEnvelopeCommand(ux_int32 id);
	bool handleSampleCommand(ux_int32 id);
	bool handleInstrumentCommand(ux_int32 id);
	void handleSelection(ux_int32 id, const UxEvent& event);
	void handleValue(UxObject* sender, const UxEvent& event);
	void changeInstrument(ux_int32 id, ux_int32 value);
	void openChooser(ux_int32 id);
	void showEnvelopeType(EnvelopeTypes type);
};

#endif

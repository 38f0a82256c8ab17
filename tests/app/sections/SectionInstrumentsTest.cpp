// The instrument panel on the real Tracker over a song of two
// instruments: the buttons that open and close it, its sliders and fields
// against the stored values, the instrument fields every sample takes,
// the relative note's bounds, which buttons repeat while held, the
// envelope attached only while the panel shows, the piano in both modes,
// the chooser, loading and saving, a song without instruments, and the
// envelope view's scale kept in the settings.
#include "app/support/TrackerFixture.h"

#include "app/support/ScriptedSavePanel.h"
#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionInstruments.h"
#include "app/sections/SectionSamples.h"
#include "app/sections/SectionSwitcher.h"
#include "app/views/EnvelopeEditorControl.h"
#include "app/views/PianoControl.h"
#include "editing/EnvelopeContainer.h"
#include "editing/EnvelopeEditor.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/SampleEditor.h"
#include "ui/UxButton.h"
#include "ui/UxCheckBox.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxSlider.h"
#include "ui/UxStaticText.h"
#include "base/KeyModifiers.h"
#include "base/UxDictionaryKey.h"
#include "editing/TMixerSettings.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using namespace MainScreenIDs;

namespace
{
	typedef SectionInstruments S;

	// The open and save panels' captions and what the save panel offers.
	class RecordingQuestions : public ScriptedQuestions
	{
	public:
		std::vector<std::string> openCaptions;
		std::vector<std::string> saveCaptions;

		UxString askOpenPath(UxScreen&, const UxString& caption, const char* const*) override
		{
			openCaptions.push_back(caption.getStrBuffer());
			return UxString();
		}
		UxSavePanel* makeSavePanel(UxScreen&, const UxString& caption, const UxString&, const UxString&) override
		{
			saveCaptions.push_back(caption.getStrBuffer());
			return new ScriptedSavePanel(std::string());
		}
	};

	class SectionInstrumentsTest : public ::testing::Test
	{
	protected:
		explicit SectionInstrumentsTest(const XMBuilder::Song& song = XMFixtures::twoInstruments()) :
			path(writeSong(directory, song)),
			app(320, 240, path)
		{
			tracker().setUseInternalDiskBrowser(false);
		}

		static std::string writeSong(TempDirectory& directory, const XMBuilder::Song& song)
		{
			const std::string file = directory.file("instruments.xm");
			TempDirectory::writeFile(file, XMBuilder::bytes(song));
			return file;
		}

		Tracker& tracker() { return app.tracker(); }
		SectionInstruments& panel() { return *tracker().getSectionInstruments(); }
		ModuleEditor& document() { return *tracker().getModuleEditor(); }
		XModule& module() { return *document().getModule(); }
		EnvelopeEditor& envelopes() { return *tracker().getEnvelopeEditor(); }
		void open() { app.press(BUTTON_INSTRUMENT_EDITOR); }
		UxControl& child(ux_int32 id) { return panelChild(*panel().getOuterContainer(), id); }
		std::string text(ux_int32 id) { return static_cast<UxStaticText&>(child(id)).getText().getStrBuffer(); }
		UxSlider& slider(ux_int32 id) { return static_cast<UxSlider&>(child(id)); }
		UxButton& button(ux_int32 id) { return static_cast<UxButton&>(child(id)); }
		UxCheckBox& box(ux_int32 id) { return static_cast<UxCheckBox&>(child(id)); }
		void press(ux_int32 id, bool repeat = false) { app.press(&child(id), repeat); }
		// The slider moved to the value, as a drag reports it.
		void slide(ux_int32 id, ux_uint32 value)
		{
			slider(id).setCurrentValue(value);
			UxEvent moved(EventValueEdited);
			slider(id).getListener()->handleEvent(&slider(id), &moved);
		}
		void selectInstrument(ux_int32 index)
		{
			tracker().getInstrumentListBox()->setSelectedIndex(index, false);
			UxEvent selection = UxEvent::withInt(EventSelectionMade, index);
			tracker().handleEvent(tracker().getInstrumentListBox(), &selection);
		}
		void selectSample(ux_int32 index)
		{
			tracker().getSampleListBox()->setSelectedIndex(index, false);
			UxEvent selection = UxEvent::withInt(EventSelectionMade, index);
			tracker().handleEvent(tracker().getSampleListBox(), &selection);
		}
		TXMSample& slotSample(ux_int32 instrument, ux_int32 slot)
		{
			return *document().slotSample(instrument, slot);
		}
		TEnvelope* songEnvelope(ux_int32 instrument, XModule::EnvelopeKinds kind)
		{
			const TXMSample& sample = slotSample(instrument, 0);
			return module().getEnvelope(kind, kind == XModule::EnvelopeVolume ? sample.volumeEnvelope
			                                                                  : sample.panningEnvelope);
		}

		TempDirectory directory;
		std::string path;
		TrackerFixture app;
	};

	UxControl* inContainer(TrackerFixture& app, ux_int32 container, ux_int32 id)
	{
		return static_cast<UxContainer*>(app.screen().getControlByID(container))->getControlByID(id);
	}
}

// "Ins. Ed." of the main options and "Ins" of the list buttons open the
// panel and close it again; the panel's "Smp.Ed." changes to the sample
// panel, whose "Ins.Ed." changes back; the keys of both layouts toggle.
TEST_F(SectionInstrumentsTest, ButtonsAndKeysOpenAndCloseThePanels)
{
	SectionSamples& samples = *tracker().getSectionSamples();
	for (ux_int32 container : { CONTAINER_MAINOPTIONS, CONTAINER_LISTBUTTONS })
	{
		SCOPED_TRACE(container);
		app.press(inContainer(app, container, BUTTON_INSTRUMENT_EDITOR));
		EXPECT_TRUE(panel().isVisible());
		app.press(inContainer(app, container, BUTTON_INSTRUMENT_EDITOR));
		EXPECT_FALSE(panel().isVisible());
		app.press(inContainer(app, container, BUTTON_SAMPLE_EDITOR));
		EXPECT_TRUE(samples.isVisible());
		app.press(inContainer(app, container, BUTTON_SAMPLE_EDITOR));
		EXPECT_FALSE(samples.isVisible());
	}
	open();
	press(S::BUTTON_SAMPLE_EDITOR);
	EXPECT_FALSE(panel().isVisible());
	EXPECT_TRUE(samples.isVisible());
	press(S::BUTTON_EXIT);
	EXPECT_FALSE(samples.isVisible());
	EXPECT_TRUE(tracker().getPatternEditorControl()->isVisible());

	struct KeyCase
	{
		EditModes mode;
		ux_uint32 modifiers;
	};
	for (const KeyCase& c : { KeyCase{EditModeDefault, KeyModifierCtrl | KeyModifierAlt},
	                          KeyCase{EditModeFastTracker2, KeyModifierCtrl} })
	{
		SCOPED_TRACE(c.mode);
		tracker().switchEditMode(c.mode);
		app.key('I', c.modifiers);
		EXPECT_TRUE(panel().isVisible());
		app.key('S', c.modifiers);
		EXPECT_TRUE(samples.isVisible());
		EXPECT_FALSE(panel().isVisible());
		app.key('S', c.modifiers);
		EXPECT_FALSE(samples.isVisible());
	}
}

// Showing hides the pattern view and the keyboard, widens the lists and
// gives them the focus; "Exit" puts everything back.
TEST_F(SectionInstrumentsTest, ShowingTakesTheBottomAreaAndExitGivesItBack)
{
	UxControl* focused = app.screen().getFocusedControl();
	open();
	EXPECT_TRUE(panel().getOuterContainer()->isVisible());
	EXPECT_FALSE(tracker().getPatternEditorControl()->isVisible());
	EXPECT_FALSE(tracker().getInputControl()->isVisible());
	EXPECT_EQ(52, app.screen().getControlByID(CONTAINER_LISTS)->getSize().height);
	// The list container's own focus, the instrument list.
	EXPECT_EQ(tracker().getInstrumentListBox(), app.screen().getFocusedControl());
	EXPECT_EQ(UxRect(0, 52, 320, 240), panel().getOuterContainer()->getBounds());
	press(S::BUTTON_EXIT);
	EXPECT_FALSE(panel().getOuterContainer()->isVisible());
	EXPECT_TRUE(tracker().getPatternEditorControl()->isVisible());
	EXPECT_EQ(focused, app.screen().getFocusedControl());
}

// Each slider writes the sample or the instrument and shows the stored
// value in its field.
TEST_F(SectionInstrumentsTest, SlidersWriteTheValueAndTheFieldShowsWhatIsStored)
{
	open();
	const TXMSample& lead = slotSample(0, 0);
	slide(S::SLIDER_VOLUME, 64);
	EXPECT_EQ("40", text(S::STATICTEXT_VOLUME));
	EXPECT_EQ(255, lead.volume);
	slide(S::SLIDER_PANNING, 0x9A);
	EXPECT_EQ("9A", text(S::STATICTEXT_PANNING));
	EXPECT_EQ(0x9A, lead.panning);
	slide(S::SLIDER_FINETUNE, 0);
	EXPECT_EQ("-128", text(S::STATICTEXT_FINETUNE));
	EXPECT_EQ(-128, lead.finetune);
	EXPECT_EQ(0u, slider(S::SLIDER_FINETUNE).getCurrentValue());
	tracker().getSampleEditor()->setFinetune(0);
	panel().update(false);
	EXPECT_EQ("+000", text(S::STATICTEXT_FINETUNE));
	EXPECT_EQ(128u, slider(S::SLIDER_FINETUNE).getCurrentValue());

	ModuleEditor::TEditorInstrument& instrument = *document().getInstrumentInfo(0);
	slide(S::SLIDER_FADEOUT, 0xABC);
	EXPECT_EQ("ABC", text(S::STATICTEXT_FADEOUT));
	EXPECT_EQ(0xABC, instrument.fadeout);
	slide(S::SLIDER_FADEOUT, 4096);
	EXPECT_EQ(0x7FFF, instrument.fadeout);
	EXPECT_EQ("cut", text(S::STATICTEXT_FADEOUT));
	slide(S::SLIDER_VIBRATO_RATE, 0xC3);
	EXPECT_EQ("C3", text(S::STATICTEXT_VIBRATO_RATE));
	slide(S::SLIDER_VIBRATO_DEPTH, 15);
	EXPECT_EQ("F", text(S::STATICTEXT_VIBRATO_DEPTH));
	slide(S::SLIDER_VIBRATO_SWEEP, 0x11);
	EXPECT_EQ("11", text(S::STATICTEXT_VIBRATO_SWEEP));
	EXPECT_EQ(0xC3, instrument.vibratoRate);
	EXPECT_EQ(15, instrument.vibratoDepth);
	EXPECT_EQ(0x11, instrument.vibratoSweep);

	// A stored fadeout past the slider's end (a loaded instrument's) is a
	// cut at the end.
	instrument.fadeout = 5000;
	panel().update(false);
	EXPECT_EQ("cut", text(S::STATICTEXT_FADEOUT));
	EXPECT_EQ(4096u, slider(S::SLIDER_FADEOUT).getCurrentValue());
}

// The instrument's fadeout and vibrato reach every sample it holds; the
// changes mark the song changed.
TEST_F(SectionInstrumentsTest, EverySampleOfTheInstrumentTakesFadeoutAndVibrato)
{
	selectInstrument(1);
	open();
	slide(S::SLIDER_FADEOUT, 0x123);
	slide(S::SLIDER_VIBRATO_DEPTH, 7);
	slide(S::SLIDER_VIBRATO_RATE, 0x21);
	slide(S::SLIDER_VIBRATO_SWEEP, 0x30);
	UxEvent square = UxEvent::withInt(EventSelectionMade, 2);
	panel().handleEvent(&child(S::RADIOGROUP_VIBRATO_TYPE), &square);
	EXPECT_EQ(2, document().getInstrumentInfo(1)->vibratoType);
	for (ux_int32 slot = 0; slot < 2; slot++)
	{
		SCOPED_TRACE(slot);
		const TXMSample& sample = slotSample(1, slot);
		EXPECT_EQ(0x246, sample.fadeout);
		EXPECT_EQ(14, sample.vibratoDepth);
		EXPECT_EQ(0x21, sample.vibratoRate);
		EXPECT_EQ(0x30, sample.vibratoSweep);
		EXPECT_EQ(2, sample.vibratoType);
	}
	EXPECT_TRUE(document().hasChanged());
}

// The relative note moves by octaves and notes inside C-0 .. B-9.
TEST_F(SectionInstrumentsTest, TheRelativeNoteStopsAtC0AndB9)
{
	open();
	EXPECT_EQ("C-5", text(S::STATICTEXT_RELATIVE_NOTE));
	press(S::BUTTON_NOTE_DOWN);
	EXPECT_EQ("B-4", text(S::STATICTEXT_RELATIVE_NOTE));
	for (int i = 0; i < 6; i++)
		press(S::BUTTON_OCTAVE_DOWN);
	EXPECT_EQ("C-0", text(S::STATICTEXT_RELATIVE_NOTE));
	EXPECT_EQ(-48, slotSample(0, 0).relativeNote);
	for (int i = 0; i < 10; i++)
		press(S::BUTTON_OCTAVE_UP);
	press(S::BUTTON_NOTE_UP);
	EXPECT_EQ("B-9", text(S::STATICTEXT_RELATIVE_NOTE));
	EXPECT_EQ(71, slotSample(0, 0).relativeNote);
}

// A held button's repeat runs the envelope edits, the relative note and
// the zoom again; the switches, the modes, the files and the chooser act
// once per click.
TEST_F(SectionInstrumentsTest, OnlyTheEditsRepeatWhileTheButtonIsHeld)
{
	open();
	EnvelopeEditorControl& view = *panel().getEnvelopeEditorControl();
	const auto state = [&]() {
		const TEnvelope* envelope = envelopes().getEnvelope();
		return std::string(envelope ? EnvelopeContainer::encodeEnvelope(*envelope).getStrBuffer() : "") + "|" +
		       std::to_string(slotSample(0, 0).relativeNote) + "|" + std::to_string(view.getScale()) + "|" +
		       std::to_string(panel().getPianoControl()->getMode()) + "|" +
		       std::to_string(panel().getShownEnvelopeType()) + "|" +
		       std::to_string(app.screen().getModalControl() != nullptr);
	};
	struct Case
	{
		ux_int32 id;
		bool repeats;
	};
	// In an order where each finds something to change.
	const Case cases[] = {
		{ S::BUTTON_ENVELOPE_ADD, true },      { S::BUTTON_ENVELOPE_UNDO, true },
		{ S::BUTTON_ENVELOPE_REDO, true },     { S::BUTTON_ENVELOPE_DELETE, true },
		{ S::BUTTON_SUSTAIN_PLUS, true },      { S::BUTTON_SUSTAIN_MINUS, true },
		{ S::BUTTON_LOOPEND_PLUS, true },      { S::BUTTON_LOOPSTART_PLUS, true },
		{ S::BUTTON_LOOPSTART_MINUS, true },   { S::BUTTON_LOOPEND_MINUS, true },
		{ S::BUTTON_OCTAVE_UP, true },         { S::BUTTON_OCTAVE_DOWN, true },
		{ S::BUTTON_NOTE_UP, true },           { S::BUTTON_NOTE_DOWN, true },
		{ S::BUTTON_ZOOM_IN, true },           { S::BUTTON_ZOOM_OUT, true },
		{ S::BUTTON_PIANO_EDIT, false },       { S::BUTTON_PIANO_PLAY, false },
		{ S::BUTTON_ENVELOPE_PANNING, false }, { S::BUTTON_ENVELOPE_VOLUME, false },
		{ S::CHECKBOX_ENVELOPE_ON, false },    { S::CHECKBOX_SUSTAIN, false },
		{ S::CHECKBOX_LOOP, false },           { S::BUTTON_COPY, false },
		{ S::BUTTON_SWAP, false },
	};
	// The check boxes act on the state a click left: they are clicked
	// (toggled) before their repeat arrives.
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.id);
		if (c.id == S::BUTTON_PIANO_PLAY || c.id == S::BUTTON_ENVELOPE_VOLUME)
			press(c.id == S::BUTTON_PIANO_PLAY ? S::BUTTON_PIANO_EDIT : S::BUTTON_ENVELOPE_PANNING);
		if (c.id >= S::CHECKBOX_ENVELOPE_ON && c.id <= S::CHECKBOX_LOOP)
			box(c.id).checkIt(!box(c.id).isChecked());
		if (c.id == S::BUTTON_ENVELOPE_DELETE)
			envelopes().selectedPoint = 1;
		const std::string before = state();
		press(c.id, true);
		EXPECT_EQ(c.repeats, state() != before);
	}
	RecordingQuestions* questions = new RecordingQuestions();
	tracker().setQuestions(std::unique_ptr<TrackerQuestions>(questions));
	press(S::BUTTON_LOAD, true);
	press(S::BUTTON_SAVE, true);
	EXPECT_TRUE(questions->openCaptions.empty());
	EXPECT_TRUE(questions->saveCaptions.empty());
}

// "Load" opens instruments, "Save" saves the current one as XI.
TEST_F(SectionInstrumentsTest, LoadAndSaveAskForAnInstrument)
{
	RecordingQuestions* questions = new RecordingQuestions();
	tracker().setQuestions(std::unique_ptr<TrackerQuestions>(questions));
	open();
	press(S::BUTTON_LOAD);
	press(S::BUTTON_SAVE);
	EXPECT_EQ(std::vector<std::string>{"Open Instrument"}, questions->openCaptions);
	ASSERT_EQ(1u, questions->saveCaptions.size());
	EXPECT_EQ("Save Instrument", questions->saveCaptions[0]);
}

// The envelope editor holds the shown envelope of the current instrument
// and sample while the panel shows: "Pan" and "Vol" attach the other,
// the type survives hiding, and hiding leaves the editor without one.
TEST_F(SectionInstrumentsTest, TheEnvelopeIsAttachedOnlyWhileThePanelShows)
{
	EXPECT_EQ(nullptr, envelopes().getEnvelope());
	open();
	EXPECT_EQ(songEnvelope(0, XModule::EnvelopeVolume), envelopes().getEnvelope());
	EXPECT_TRUE(button(S::BUTTON_ENVELOPE_VOLUME).isPressed());
	press(S::BUTTON_ENVELOPE_PANNING);
	EXPECT_EQ(songEnvelope(0, XModule::EnvelopePanning), envelopes().getEnvelope());
	EXPECT_TRUE(button(S::BUTTON_ENVELOPE_PANNING).isPressed());
	EXPECT_FALSE(button(S::BUTTON_ENVELOPE_VOLUME).isPressed());
	EXPECT_EQ(1, panel().getEnvelopeEditorControl()->getEnvelopeType());
	selectInstrument(1);
	EXPECT_EQ(songEnvelope(1, XModule::EnvelopePanning), envelopes().getEnvelope());
	press(S::BUTTON_EXIT);
	EXPECT_EQ(nullptr, envelopes().getEnvelope());
	open();
	EXPECT_EQ(songEnvelope(1, XModule::EnvelopePanning), envelopes().getEnvelope());
	press(S::BUTTON_ENVELOPE_VOLUME);
	EXPECT_EQ(songEnvelope(1, XModule::EnvelopeVolume), envelopes().getEnvelope());
}

// The lead's volume envelope: on, sustain at 1, loop 1 to 2. The boxes
// switch the bits; the point buttons move inside the points; Add, Del,
// Copy and Paste, and the Undo and Redo buttons' clickability.
TEST_F(SectionInstrumentsTest, TheEnvelopeButtonsEditTheAttachedEnvelope)
{
	open();
	const TEnvelope& envelope = *songEnvelope(0, XModule::EnvelopeVolume);
	EXPECT_TRUE(box(S::CHECKBOX_ENVELOPE_ON).isChecked());
	EXPECT_TRUE(box(S::CHECKBOX_SUSTAIN).isChecked());
	EXPECT_TRUE(box(S::CHECKBOX_LOOP).isChecked());
	EXPECT_EQ("01", text(S::STATICTEXT_SUSTAIN_POINT));
	EXPECT_EQ("01", text(S::STATICTEXT_LOOPSTART_POINT));
	EXPECT_EQ("02", text(S::STATICTEXT_LOOPEND_POINT));
	EXPECT_FALSE(button(S::BUTTON_ENVELOPE_UNDO).isClickable());
	EXPECT_FALSE(button(S::BUTTON_ENVELOPE_REDO).isClickable());
	EXPECT_TRUE(button(S::BUTTON_ENVELOPE_COPY).isClickable());

	box(S::CHECKBOX_SUSTAIN).checkIt(false);
	press(S::CHECKBOX_SUSTAIN);
	EXPECT_EQ(0, envelope.type & TEnvelope::TYPE_SUSTAIN);
	press(S::BUTTON_SUSTAIN_PLUS);
	press(S::BUTTON_SUSTAIN_PLUS);
	press(S::BUTTON_SUSTAIN_PLUS);
	EXPECT_EQ("03", text(S::STATICTEXT_SUSTAIN_POINT));
	press(S::BUTTON_LOOPEND_PLUS);
	EXPECT_EQ("03", text(S::STATICTEXT_LOOPEND_POINT));
	press(S::BUTTON_ENVELOPE_ADD);
	EXPECT_EQ(5, envelope.pointCount);
	EXPECT_TRUE(button(S::BUTTON_ENVELOPE_UNDO).isClickable());
	press(S::BUTTON_ENVELOPE_UNDO);
	UxEvent notice(EventViewNotice);
	panel().handleEvent(panel().getEnvelopeEditorControl(), &notice);
	EXPECT_EQ(4, envelope.pointCount);
	EXPECT_TRUE(button(S::BUTTON_ENVELOPE_REDO).isClickable());
	envelopes().selectedPoint = 3;
	press(S::BUTTON_ENVELOPE_DELETE);
	EXPECT_EQ(3, envelope.pointCount);

	press(S::BUTTON_ENVELOPE_COPY);
	EXPECT_TRUE(button(S::BUTTON_ENVELOPE_PASTE).isClickable());
	press(S::BUTTON_ENVELOPE_PANNING);
	press(S::BUTTON_ENVELOPE_PASTE);
	EXPECT_EQ(3, songEnvelope(0, XModule::EnvelopePanning)->pointCount);
}

// Zoom halves and doubles the view's scale; the view keeps 16 and 1024
// when asked for 8 and 2048.
TEST_F(SectionInstrumentsTest, ZoomStopsAtTheViewsLimits)
{
	open();
	EnvelopeEditorControl& view = *panel().getEnvelopeEditorControl();
	ASSERT_EQ(256, view.getScale());
	for (int i = 0; i < 5; i++)
		press(S::BUTTON_ZOOM_IN);
	EXPECT_EQ(16, view.getScale());
	for (int i = 0; i < 7; i++)
		press(S::BUTTON_ZOOM_OUT);
	EXPECT_EQ(1024, view.getScale());
}

// Play mode: a key press plays the note through the keyboard's road (the
// pattern editor's instrument plays it); edit mode: a click maps the
// current sample and the map reaches the instrument. The mode and the
// buttons' looks; a sample-list selection becomes the piano's sample.
TEST_F(SectionInstrumentsTest, ThePianoPlaysOrMapsInItsTwoModes)
{
	selectInstrument(1);
	open();
	PianoControl& piano = *panel().getPianoControl();
	EXPECT_EQ(PianoControl::ModePlay, piano.getMode());
	EXPECT_TRUE(button(S::BUTTON_PIANO_PLAY).isPressed());
	// C-4 at the piano's left edge.
	EXPECT_EQ(48, piano.positionToNote(UxPoint(piano.getLocation().x + 3, piano.getLocation().y + 20)));
	EXPECT_EQ(1, piano.getSampleTable()[60]);
	EXPECT_EQ(0, piano.getSampleTable()[20]);

	selectSample(1);
	EXPECT_EQ(1, piano.getSampleIndex());
	press(S::BUTTON_PIANO_EDIT);
	EXPECT_EQ(PianoControl::ModeEdit, piano.getMode());
	EXPECT_TRUE(button(S::BUTTON_PIANO_EDIT).isPressed());
	EXPECT_FALSE(button(S::BUTTON_PIANO_PLAY).isPressed());
	ux_uint8 map[96] = {};
	map[20] = 1;
	UxEvent assigned = UxEvent::withPointer(EventValueEdited, &map[0]);
	document().clearChanged();
	panel().handleEvent(&piano, &assigned);
	EXPECT_EQ(1, document().getSampleTable(1)[20]);
	EXPECT_EQ(0, document().getSampleTable(1)[60]);
	EXPECT_TRUE(document().hasChanged());

	// The mode survives hiding.
	press(S::BUTTON_EXIT);
	open();
	EXPECT_EQ(PianoControl::ModeEdit, piano.getMode());
}

// "Copy" and "Swap" open the Tracker's chooser as the modal control with
// lines that name the instrument 1-based and the sample 0-based.
TEST_F(SectionInstrumentsTest, CopyAndSwapOpenTheChooser)
{
	selectInstrument(1);
	selectSample(1);
	open();
	struct Case
	{
		ux_int32 button;
		ux_int32 id;
		const char* caption;
		const char* instrumentLine;
		const char* sampleLine;
	};
	for (const Case& c : { Case{S::BUTTON_COPY, S::CHOOSER_COPY, "Copy instrument/sample\xef", "Copy ins. 2 to 1",
	                            "Copy smp. 1 to 0"},
	                       Case{S::BUTTON_SWAP, S::CHOOSER_SWAP, "Swap instrument/sample\xef", "Swap ins. 2 with 1",
	                            "Swap smp. 1 with 0"} })
	{
		press(c.button);
		UxMessageBoxContainer* chooser = static_cast<UxMessageBoxContainer*>(app.screen().getModalControl());
		ASSERT_EQ(tracker().getInstrumentChooser(), chooser);
		EXPECT_EQ(c.id, chooser->getID());
		EXPECT_EQ(c.caption, std::string(chooser->getCaption().getStrBuffer()));
		EXPECT_EQ(c.instrumentLine, std::string(static_cast<UxStaticText*>(chooser->getControlByID(
		                                             Tracker::CHOOSER_TEXT_INSTRUMENT_LINE))->getText().getStrBuffer()));
		EXPECT_EQ(c.sampleLine, std::string(static_cast<UxStaticText*>(chooser->getControlByID(
		                                         Tracker::CHOOSER_TEXT_SAMPLE_LINE))->getText().getStrBuffer()));
		app.screen().setModalControl(nullptr, false);
	}
}

// The envelope view's scale comes from the settings and goes back into
// them at shut-down.
TEST_F(SectionInstrumentsTest, TheEnvelopeScaleIsKeptInTheSettings)
{
	UxDictionaryKey setting("ENVELOPEEDITORSCALE", "64");
	TMixerSettings mixer;
	tracker().applySettingByKey(setting, mixer, 36997);
	EXPECT_EQ(64, panel().getEnvelopeEditorControl()->getScale());
	open();
	press(S::BUTTON_ZOOM_OUT);
	ASSERT_TRUE(tracker().shutDown());
	EXPECT_EQ(128, tracker().getSettingsDatabase()->restore("ENVELOPEEDITORSCALE")->getIntValue());
}

namespace
{
	XMBuilder::Song withoutInstruments()
	{
		XMBuilder::Song song = XMFixtures::twoInstruments();
		song.instruments.clear();
		return song;
	}

	class InstrumentPanelWithoutInstrumentsTest : public SectionInstrumentsTest
	{
	protected:
		InstrumentPanelWithoutInstrumentsTest() : SectionInstrumentsTest(withoutInstruments()) {}
	};
}

// Without a current instrument the fields read 0, the edits and "Stop"
// do nothing, the envelope stays detached and the piano's map is clear.
TEST_F(InstrumentPanelWithoutInstrumentsTest, NothingIsIndexedWithoutACurrentInstrument)
{
	tracker().getInstrumentListBox()->setSelectedIndex(-1, false);
	open();
	EXPECT_EQ(-1, tracker().getInstrumentListBox()->getSelectedIndex());
	EXPECT_EQ("000", text(S::STATICTEXT_FADEOUT));
	EXPECT_EQ("00", text(S::STATICTEXT_VIBRATO_RATE));
	EXPECT_EQ(nullptr, envelopes().getEnvelope());
	EXPECT_FALSE(box(S::CHECKBOX_ENVELOPE_ON).isEnabled());
	const ux_uint8* map = panel().getPianoControl()->getSampleTable();
	EXPECT_EQ(std::vector<ux_uint8>(96, 0), std::vector<ux_uint8>(map, map + 96));
	document().clearChanged();
	slide(S::SLIDER_FADEOUT, 0x100);
	slide(S::SLIDER_VIBRATO_RATE, 5);
	press(S::BUTTON_STOP);
	press(S::BUTTON_PIANO_EDIT);
	ux_uint8 assignment[96] = {};
	UxEvent assigned = UxEvent::withPointer(EventValueEdited, &assignment[0]);
	panel().handleEvent(panel().getPianoControl(), &assigned);
	EXPECT_FALSE(document().hasChanged());
	EXPECT_EQ("000", text(S::STATICTEXT_FADEOUT));
}

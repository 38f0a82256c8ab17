// The instrument panel's controls: seven containers chained by their
// sizes inside a transparent outer one, built once.
#include "app/sections/SectionInstruments.h"

#include "app/screen/MainScreenBuilder.h"
#include "app/screen/Tracker.h"
#include "app/settings/TrackerConfig.h"
#include "app/views/EnvelopeEditorControl.h"
#include "app/views/PianoControl.h"
#include "ui/UxButton.h"
#include "ui/UxCheckBox.h"
#include "ui/UxFont.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxScreen.h"
#include "ui/UxSlider.h"
#include "ui/UxStaticText.h"
#include "ui/UxTransparentContainer.h"

namespace
{
	// A short alias for MainScreenBuilder, used only to reach its style flags.
	typedef MainScreenBuilder B;

	// The frameless buttons: the theme's face, label-coloured text, no
	// repaint on press.
	const ux_uint32 FRAMELESS = B::CLICK | B::THEMED;
	// The builder's STANDARD and TINY flags together, used for most of the small text buttons.
	const ux_uint32 TINY = B::STANDARD | B::TINY;

	// The containers are chained by these sizes. The sample container sits at y 73, the envelope
	// container's height. The relative note container sits at 73 + 38 = 111, and the instrument
	// container at x 116, the sample container's width. The right column sits at x 116 + 165 =
	// 281, with the transfer container at 73 + 23 = 96 and the panel switch at 96 + 23 = 119. Both
	// the relative note and instrument containers end at y 149, where the piano container starts.
	const UxSize ENVELOPE_CONTAINER(320, 73);
	const UxSize SAMPLE_CONTAINER(116, 38);
	const UxSize RELATIVE_NOTE_CONTAINER(116, 38);
	const UxSize INSTRUMENT_CONTAINER(165, 76);
	const UxSize FILES_CONTAINER(39, 23);
	const UxSize TRANSFER_CONTAINER(39, 23);
	const UxSize PANEL_SWITCH_CONTAINER(39, 30);
	constexpr ux_int32 PIANO_CONTAINER_HEIGHT = 39;

	// At offset (2, 12) the view ends at x 226 and y 71, so it stays left of the check boxes at x
	// 228 and inside the 73-pixel envelope container.
	const UxSize ENVELOPE_VIEW(224, 59);
	const UxSize TYPE_BUTTON(32, 11);
	const UxSize SMALL_EDIT_BUTTON(22, 9);
	const UxSize PASTE_BUTTON(27, 9);
	const UxSize ZOOM_BUTTON(12, 9);
	const UxSize POINT_EDIT_BUTTON(28, 11);
	const UxSize POINT_BUTTON(10, 9);
	const UxSize OCTAVE_BUTTON(56, 10);
	const UxSize NOTE_BUTTON(54, 10);
	const UxSize FILE_BUTTON(34, 9);
	const UxSize PANEL_BUTTON(34, 12);
	const UxSize MODE_BUTTON(30, 12);
	const UxSize STOP_BUTTON(28, 11);
	// Passed to the radio group along with the spacing that separates its four items.
	const UxSize VIBRATO_TYPES(204, 20);
	constexpr ux_uint32 RADIO_ROW_SPACING = 5;

	// A sample slider at x 62 ends at 62 + 51 = 113, inside the 116-wide container. An instrument
	// slider at x 210 ends at 278, inside the container that ends at 281.
	constexpr ux_int32 SAMPLE_SLIDER_LENGTH = 51;
	constexpr ux_int32 INSTRUMENT_SLIDER_LENGTH = 68;
	// A quarter of the track.
	constexpr ux_int32 SLIDER_BAR = 0x4000;
	// The piano is this much narrower than the screen; left of it the mode
	// buttons.
	constexpr ux_int32 PIANO_NARROWER = 34;
	// The piano sits at y 150 in a 39-high container starting at 149, so a 37-high piano leaves
	// one pixel above and below. At x 33 with the screen width less 34, it ends one pixel before
	// the screen's right edge.
	constexpr ux_int32 PIANO_HEIGHT = 37;

	// The font's glyph pairs that picture the four vibrato waveforms.
	const char* const VIBRATO_GLYPHS[] = { "\xFC\xFB", "\xFA\xF9", "\xF8\xF7", "\xF6\xF5" };

	// Builds a label with id 0, so nothing looks it up later. calcExtent runs after setFont so
	// that the extent is computed with the tiny font.
	UxStaticText* tinyLabel(MainScreenBuilder& build, const UxPoint& at, const char* text)
	{
		UxStaticText* label = build.label(0, at, text);
		label->setFont(UxFont::getFont(UxFont::FONT_TINY));
		label->calcExtent();
		return label;
	}

	// Each slider reports to the builder's listener and runs from 0 to last, with a bar a quarter
	// of the track. For the fadeout slider, last is FADEOUT_CUT_FROM, so its end position is the
	// cut.
	void slider(MainScreenBuilder& build, ux_int32 id, const UxPoint& at, ux_int32 length, ux_uint32 last)
	{
		UxSlider* slider = build.add(new UxSlider(id, build.getScreen(), build.getListener(), at, length, true));
		slider->setMinValue(0);
		slider->setMaxValue(last);
		slider->setBarSize(SLIDER_BAR, false);
	}
}

// Every part container goes through here. It becomes a child of outerContainer, which is the one
// control that init adds to the screen.
UxContainer* SectionInstruments::addContainer(MainScreenBuilder& build, ux_int32 id, const UxPoint& location,
                                              const UxSize& size)
{
	UxContainer* container = build.beginContainer(id, location, size);
	outerContainer->addControl(container);
	return container;
}

// x and y are the panel's origin, and each part adds these offsets to it. outerContainer must
// exist before the parts, because addContainer adds them to it. adjustContainerSize runs only
// after all five parts are built.
void SectionInstruments::init(ux_int32 x, ux_int32 y)
{
	UxScreen* screen = tracker.getScreen();
	outerContainer = new UxTransparentContainer(CONTAINER_OUTER, screen, this, UxPoint(0, 0),
	                                            UxSize(screen->getWidth(), screen->getHeight()));
	initEnvelopeContainer(x, y);
	initSampleContainers(x, y);
	initInstrumentContainer(x, y);
	initButtonContainers(x, y);
	initPianoContainer(x, y);
	outerContainer->adjustContainerSize();
	screen->addControl(outerContainer);
	// Set before showSection(false), so the panel starts out hidden with every control already
	// built.
	initialised = true;
	showSection(false);
}

void SectionInstruments::initEnvelopeContainer(ux_int32 x, ux_int32 y)
{
	const auto at = [x, y](ux_int32 dx, ux_int32 dy) { return UxPoint(x + dx, y + dy); };
	MainScreenBuilder build(tracker.getScreen(), this);
	// The container's id equals CONTROL_ENVELOPE_VIEW, so a lookup by 3006 can find either the
	// container or the view.
	envelopeContainer = addContainer(build, CONTAINER_ENVELOPE, at(0, 0), ENVELOPE_CONTAINER);

	build.button(BUTTON_ENVELOPE_VOLUME, at(2, 1), TYPE_BUTTON, "Vol", FRAMELESS);
	build.button(BUTTON_ENVELOPE_PANNING, at(34, 1), TYPE_BUTTON, "Pan", FRAMELESS);
	envelopeView = build.add(new EnvelopeEditorControl(CONTROL_ENVELOPE_VIEW, build.getScreen(), this, at(2, 12),
	                                                   ENVELOPE_VIEW, true));
	envelopeView->setBorderColor(TrackerConfig::colorThemeMain);
	// Attaches the section's envelope editor at build time. updateEnvelopeEditor later reattaches
	// it to the current envelope.
	envelopeView->attachEnvelopeEditor(getEnvelopeEditor());

	build.button(BUTTON_ENVELOPE_UNDO, at(70, 2), SMALL_EDIT_BUTTON, "Undo", TINY);
	build.button(BUTTON_ENVELOPE_REDO, at(93, 2), SMALL_EDIT_BUTTON, "Redo", TINY);
	build.button(BUTTON_ENVELOPE_COPY, at(116, 2), SMALL_EDIT_BUTTON, "Copy", TINY);
	build.button(BUTTON_ENVELOPE_PASTE, at(139, 2), PASTE_BUTTON, "Paste", TINY);
	tinyLabel(build, at(169, 4), "Zoom");
	// Unlike the edit buttons, the zoom buttons take the config's plus and minus strings and the
	// builder's default style.
	build.button(BUTTON_ZOOM_IN, at(194, 2), ZOOM_BUTTON, TrackerConfig::stringButtonPlus);
	build.button(BUTTON_ZOOM_OUT, at(207, 2), ZOOM_BUTTON, TrackerConfig::stringButtonMinus);

	UxScreen* screen = build.getScreen();
	// The three check boxes start unchecked and share x 228. Each box's label is 13 pixels to the
	// right and one pixel lower.
	build.add(new UxCheckBox(CHECKBOX_ENVELOPE_ON, screen, this, at(228, 2), false));
	build.label(0, at(241, 3), "On");
	build.button(BUTTON_ENVELOPE_ADD, at(260, 2), POINT_EDIT_BUTTON, "Add");
	build.button(BUTTON_ENVELOPE_DELETE, at(289, 2), POINT_EDIT_BUTTON, "Del");

	build.add(new UxCheckBox(CHECKBOX_SUSTAIN, screen, this, at(228, 16), false));
	build.label(0, at(241, 17), "Sustain:");
	build.label(0, at(228, 29), "Point");
	// "00" fills the two-digit point field until the envelope editor is updated. Its plus and
	// minus buttons sit 11 pixels apart at x 296 and 307.
	build.value(STATICTEXT_SUSTAIN_POINT, at(276, 29), "00");
	build.button(BUTTON_SUSTAIN_PLUS, at(296, 28), POINT_BUTTON, TrackerConfig::stringButtonPlus);
	build.button(BUTTON_SUSTAIN_MINUS, at(307, 28), POINT_BUTTON, TrackerConfig::stringButtonMinus);

	build.add(new UxCheckBox(CHECKBOX_LOOP, screen, this, at(228, 39), false));
	build.label(0, at(241, 40), "Loop:");
	build.label(0, at(228, 52), "Start");
	build.value(STATICTEXT_LOOPSTART_POINT, at(276, 52), "00");
	build.button(BUTTON_LOOPSTART_PLUS, at(296, 51), POINT_BUTTON, TrackerConfig::stringButtonPlus);
	build.button(BUTTON_LOOPSTART_MINUS, at(307, 51), POINT_BUTTON, TrackerConfig::stringButtonMinus);
	build.label(0, at(228, 62), "End");
	build.value(STATICTEXT_LOOPEND_POINT, at(276, 62), "00");
	build.button(BUTTON_LOOPEND_PLUS, at(296, 61), POINT_BUTTON, TrackerConfig::stringButtonPlus);
	build.button(BUTTON_LOOPEND_MINUS, at(307, 61), POINT_BUTTON, TrackerConfig::stringButtonMinus);
}

// The sample's volume, panning and finetune, and its relative note.
void SectionInstruments::initSampleContainers(ux_int32 x, ux_int32 y)
{
	const auto at = [x, y](ux_int32 dx, ux_int32 dy) { return UxPoint(x + dx, y + dy); };
	MainScreenBuilder build(tracker.getScreen(), this);
	// Sits directly under the envelope container, at the offset equal to its height.
	sampleContainer = addContainer(build, CONTAINER_SAMPLE, at(0, 73), SAMPLE_CONTAINER);
	build.label(0, at(4, 77), "Vol.");
	build.value(STATICTEXT_VOLUME, at(44, 77), "FF");
	// Volume runs 0 to 64, while panning and finetune below take the full 0 to 255.
	slider(build, SLIDER_VOLUME, at(62, 75), SAMPLE_SLIDER_LENGTH, 64);
	build.label(0, at(4, 89), "Pan.");
	build.value(STATICTEXT_PANNING, at(44, 89), "FF");
	slider(build, SLIDER_PANNING, at(62, 87), SAMPLE_SLIDER_LENGTH, 255);
	build.label(0, at(4, 101), "Ft.");
	// Starts at x 28 instead of 44, leaving room for a four-character value such as "-128".
	build.value(STATICTEXT_FINETUNE, at(28, 101), "-128");
	slider(build, SLIDER_FINETUNE, at(62, 99), SAMPLE_SLIDER_LENGTH, 255);

	relativeNoteContainer = addContainer(build, CONTAINER_RELATIVE_NOTE, at(0, 111), RELATIVE_NOTE_CONTAINER);
	build.label(0, at(4, 114), "Rel.note:");
	build.value(STATICTEXT_RELATIVE_NOTE, at(80, 114), "C-4");
	// A two-by-two grid: octave buttons at x 4 and note buttons at x 59, with the up row at 124
	// and the down row at 135.
	build.button(BUTTON_OCTAVE_UP, at(4, 124), OCTAVE_BUTTON, "Octave up", TINY);
	build.button(BUTTON_NOTE_UP, at(59, 124), NOTE_BUTTON, "Note up", TINY);
	build.button(BUTTON_OCTAVE_DOWN, at(4, 135), OCTAVE_BUTTON, "Octave dn", TINY);
	build.button(BUTTON_NOTE_DOWN, at(59, 135), NOTE_BUTTON, "Note dn", TINY);
}

// The instrument's fadeout and auto-vibrato.
void SectionInstruments::initInstrumentContainer(ux_int32 x, ux_int32 y)
{
	const auto at = [x, y](ux_int32 dx, ux_int32 dy) { return UxPoint(x + dx, y + dy); };
	MainScreenBuilder build(tracker.getScreen(), this);
	// Right of the sample container at x 116, level with it at y 73.
	instrumentContainer = addContainer(build, CONTAINER_INSTRUMENT, at(116, 73), INSTRUMENT_CONTAINER);
	build.label(0, at(120, 77), "Fadeout");
	build.value(STATICTEXT_FADEOUT, at(184, 77), "FFF");
	slider(build, SLIDER_FADEOUT, at(210, 75), INSTRUMENT_SLIDER_LENGTH, FADEOUT_CUT_FROM);
	build.label(0, at(120, 92), "Vibspeed");
	build.value(STATICTEXT_VIBRATO_RATE, at(192, 92), "FF");
	slider(build, SLIDER_VIBRATO_RATE, at(210, 90), INSTRUMENT_SLIDER_LENGTH, 255);
	build.label(0, at(120, 107), "Vibdepth");
	build.value(STATICTEXT_VIBRATO_DEPTH, at(200, 107), "F");
	// Depth runs 0 to 15, so its field holds a single hex digit.
	slider(build, SLIDER_VIBRATO_DEPTH, at(210, 105), INSTRUMENT_SLIDER_LENGTH, 15);
	build.label(0, at(120, 122), "Vibsweep");
	build.value(STATICTEXT_VIBRATO_SWEEP, at(192, 122), "FF");
	slider(build, SLIDER_VIBRATO_SWEEP, at(210, 120), INSTRUMENT_SLIDER_LENGTH, 255);
	build.label(0, at(120, 137), "Type:");
	UxRadioGroup* types = build.add(new UxRadioGroup(RADIOGROUP_VIBRATO_TYPE, build.getScreen(), this, at(158, 133),
	                                                 VIBRATO_TYPES, RADIO_ROW_SPACING));
	types->setHorizontal(true);
	types->setColor(&TrackerConfig::colorThemeMain);
	// The four items are added in table order, so an item's index in the group is its position in
	// VIBRATO_GLYPHS.
	for (const char* glyphs : VIBRATO_GLYPHS)
		types->addItem(glyphs);
}

// Load and Save, Copy and Swap, and the two buttons the Tracker answers.
void SectionInstruments::initButtonContainers(ux_int32 x, ux_int32 y)
{
	const auto at = [x, y](ux_int32 dx, ux_int32 dy) { return UxPoint(x + dx, y + dy); };
	MainScreenBuilder build(tracker.getScreen(), this);
	// The files and transfer containers are not kept in members; they are reached only through
	// outerContainer.
	addContainer(build, CONTAINER_FILES, at(281, 73), FILES_CONTAINER);
	build.button(BUTTON_LOAD, at(283, 75), FILE_BUTTON, "Load", TINY);
	build.button(BUTTON_SAVE, at(283, 85), FILE_BUTTON, "Save", TINY);
	addContainer(build, CONTAINER_TRANSFER, at(281, 96), TRANSFER_CONTAINER);
	build.button(BUTTON_COPY, at(283, 98), FILE_BUTTON, "Copy", TINY);
	build.button(BUTTON_SWAP, at(283, 108), FILE_BUTTON, "Swap", TINY);

	addContainer(build, CONTAINER_PANEL_SWITCH, at(281, 119), PANEL_SWITCH_CONTAINER);
	// setListener hands these two buttons to the Tracker, so their presses never reach this
	// section's handleEvent.
	build.button(BUTTON_SAMPLE_EDITOR, at(283, 121), PANEL_BUTTON, "Smp.Ed.", TINY)->setListener(&tracker);
	build.button(BUTTON_EXIT, at(283, 134), PANEL_BUTTON, "Exit")->setListener(&tracker);
}

void SectionInstruments::initPianoContainer(ux_int32 x, ux_int32 y)
{
	const auto at = [x, y](ux_int32 dx, ux_int32 dy) { return UxPoint(x + dx, y + dy); };
	UxScreen* screen = tracker.getScreen();
	const ux_int32 width = screen->getWidth();
	MainScreenBuilder build(screen, this);
	pianoContainer = addContainer(build, CONTAINER_PIANO, at(0, 149), UxSize(width, PIANO_CONTAINER_HEIGHT));
	// The piano has 96 keys and the id CONTROL_PIANO, which the jam page's piano shares.
	piano = build.add(new PianoControl(CONTROL_PIANO, screen, this, at(33, 150),
	                                   UxSize(width - PIANO_NARROWER, PIANO_HEIGHT), PIANO_KEYS, true));
	piano->setBorderColor(TrackerConfig::colorThemeMain);
	// The piano starts in play mode and is scrolled so that note PIANO_FIRST_NOTE is visible.
	piano->setMode(PianoControl::ModePlay);
	piano->assureNoteVisible(PIANO_FIRST_NOTE);
	// The Play and Edit buttons fill the 33 pixels left of the piano, stacked above Stop.
	build.button(BUTTON_PIANO_PLAY, at(1, 150), MODE_BUTTON, "Play", FRAMELESS | B::TINY);
	build.button(BUTTON_PIANO_EDIT, at(1, 162), MODE_BUTTON, "Edit", FRAMELESS | B::TINY);
	build.button(BUTTON_STOP, at(2, 174), STOP_BUTTON, "Stop", TINY);
}

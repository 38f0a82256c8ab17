// The transpose panel: moves notes by a number of semitones in the
// cursor's track, the current pattern, the whole song or the selected
// block, limited to one instrument, all or a range of them, and to one
// note, all or a range of them. It follows the current instrument; its
// values last while the program runs and are not stored.
#ifndef TRACKER_SECTIONTRANSPOSE_H
#define TRACKER_SECTIONTRANSPOSE_H

#include "app/sections/SectionUpperLeft.h"
#include "editing/PatternEditorTools.h"

class UxRadioGroup;
class UxStaticText;

class SectionTranspose : public SectionUpperLeft
{
public:
	static constexpr ux_int32 CONTAINER_ID = 3040;
	// The panel's own question: notes the song transpose would erase.
	static constexpr ux_int32 MESSAGEBOX_ERASE_SONG = 30007;
	// C-4, 0-based.
	static constexpr ux_int32 DEFAULT_NOTE = 48;
	// The highest note a transpose may leave.
	static constexpr ux_int32 HIGHEST_NOTE = 96;

	enum ControlIDs
	{
		RADIOGROUP_INSTRUMENTS = 2,
		RADIOGROUP_NOTES = 3,
		BUTTON_INSTRUMENT_PLUS = 31100,
		BUTTON_INSTRUMENT_MINUS = 31101,
		BUTTON_INSTRUMENT_FROM_PLUS = 31102,
		BUTTON_INSTRUMENT_FROM_MINUS = 31103,
		BUTTON_INSTRUMENT_TO_PLUS = 31104,
		BUTTON_INSTRUMENT_TO_MINUS = 31105,
		BUTTON_NOTE_PLUS = 31106,
		BUTTON_NOTE_MINUS = 31107,
		BUTTON_NOTE_FROM_PLUS = 31108,
		BUTTON_NOTE_FROM_MINUS = 31109,
		BUTTON_NOTE_TO_PLUS = 31110,
		BUTTON_NOTE_TO_MINUS = 31111,
		BUTTON_AMOUNT_PLUS = 31112,
		BUTTON_AMOUNT_MINUS = 31113,
		BUTTON_NOTE_UP = 31114,
		BUTTON_NOTE_DOWN = 31115,
		BUTTON_OCTAVE_UP = 31116,
		BUTTON_OCTAVE_DOWN = 31117,
		BUTTON_APPLY_TRACK = 31118,
		BUTTON_APPLY_PATTERN = 31119,
		BUTTON_APPLY_SONG = 31120,
		BUTTON_APPLY_BLOCK = 31121,
		BUTTON_EXIT = 31122,
		STATICTEXT_INSTRUMENT = 31123,
		STATICTEXT_INSTRUMENT_FROM = 31124,
		STATICTEXT_INSTRUMENT_TO = 31125,
		STATICTEXT_NOTE = 31126,
		STATICTEXT_NOTE_FROM = 31127,
		STATICTEXT_NOTE_TO = 31128,
		STATICTEXT_AMOUNT = 31129,
		STATICTEXT_NOTES = 31130
	};

	// The radio groups' choices.
	enum Choices
	{
		ChoiceSingle = 0,
		ChoiceAll = 1,
		ChoiceRange = 2
	};

	explicit SectionTranspose(Tracker& tracker);

	// Commands and, but for "Exit", a held button's repeats.
	int handleEvent(UxObject* sender, UxEvent* event) override;
	void init(ux_int32 x, ux_int32 y) override;
	using SectionUpperLeft::init;
	// A panel never built starts again at C-4.
	void show(bool shown) override;
	// Rewrites the value texts and paints the panel, whatever repaint says.
	void update(bool repaint) override;

	// 1-based; the single instrument and the range become that one.
	void setCurrentInstrument(ux_int32 instrument, bool repaint);

	// The song-wide apply: asks first when notes would be erased.
	void handleTransposeSong();
	void transposeSong();

	// 0-based.
	ux_int32 getInstrument() const { return instrument; }
	ux_int32 getInstrumentFrom() const { return instrumentFrom; }
	ux_int32 getInstrumentTo() const { return instrumentTo; }
	ux_int32 getNote() const { return note; }
	ux_int32 getNoteFrom() const { return noteFrom; }
	ux_int32 getNoteTo() const { return noteTo; }
	ux_int32 getAmount() const { return amount; }
	// The request the last apply was built from.
	const PatternEditorTools::TransposeParameters& getRequest() const { return request; }

private:
	ux_int32 instrument;
	ux_int32 instrumentFrom;
	ux_int32 instrumentTo;
	ux_int32 note;
	ux_int32 noteFrom;
	ux_int32 noteTo;
	ux_int32 amount;
	PatternEditorTools::TransposeParameters request;

	UxRadioGroup& radioGroup(ux_int32 id) const;
	UxStaticText& valueText(ux_int32 id) const;
	void changeInstruments(ux_int32 id);
	void changeNotes(ux_int32 id);
	void changeAmount(ux_int32 id);
	void buildRequest();
	void apply(ux_int32 id);
};

#endif

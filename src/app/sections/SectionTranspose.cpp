/*
 * Builds and runs the transpose panel: a grid of plus and minus pairs steps 0-based instrument,
 * note and amount values, and two radio groups choose single, all or range for each. Every step
 * goes through handleEvent to stepSelection or changeAmount, then update rewrites the 1-based
 * texts. An apply button turns the values and choices into a 1-based request with buildRequest,
 * then hands it to the pattern view or, for the song, to the module editor. The song target is
 * counted first and asks before erasing notes. The lookups of radio groups and texts need init to
 * have built sectionContainer.
 */
#include "app/sections/SectionTranspose.h"

#include "app/screen/MainScreenBuilder.h"
#include "app/screen/Tracker.h"
#include "app/sections/DialogResponderTranspose.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternTools.h"
#include "quibbplay/core/BasicTypes.h"
#include "ui/UxContainer.h"
#include "ui/UxFont.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxScreen.h"
#include "ui/UxSeperator.h"
#include "ui/UxStaticText.h"

#include <cstdio>

namespace
{
	// Control sizes are in pixels; the panel matches SectionUpperLeft's 320 by 118.
	const UxSize PANEL_SIZE(320, 118);
	const UxSize VALUE_BUTTON(10, 9);
	const UxSize AMOUNT_BUTTON(60, 9);
	const UxSize APPLY_BUTTON(60, 14);
	const UxSize EXIT_BUTTON(36, 11);
	const UxSize RADIO_GROUP(72, 42);
	constexpr ux_uint32 RADIO_ROW_SPACING = 5;
	constexpr ux_int32 SEPARATOR_DOWN = 76;
	constexpr ux_int32 SEPARATOR_ACROSS = 315;
	const UxColor SEPARATOR_COLOUR(0, 0, 0);

	// The values' steps stop here: instruments 0..254, notes 0..119.
	constexpr ux_int32 LAST_INSTRUMENT_STEPPED = 253;
	constexpr ux_int32 LAST_NOTE_STEPPED = 118;
	// changeAmount uses this bound so the amount can reach 48 going up and -48 going down.
	constexpr ux_int32 LAST_AMOUNT_STEPPED = 47;
	// "All": every instrument byte, every note a transpose moves.
	constexpr ux_int32 ALL_INSTRUMENTS_LAST = 255;
	constexpr ux_int32 OCTAVE = 12;

	// One "+" (up) or "-" step: up while at most last, down while above 0.
	void step(ux_int32& value, bool up, ux_int32 last)
	{
		// The test comes before the increment, so the top reached is last + 1: a last of 253 gives
		// 254, and 118 gives 119.
		if (up && value <= last)
			value++;
		else if (!up && value > 0)
			value--;
	}

	UxString noteName(const char* prefix, ux_int32 note)
	{
		char name[4];
		// The note is passed to getNoteName 1-based: DEFAULT_NOTE 48 passes 49.
		PatternTools::getNoteName(name, note + 1);
		UxString text(prefix);
		text.append(name);
		return text;
	}

	UxString hexByte(const char* prefix, ux_int32 value)
	{
		char text[16];
		// Values are held 0-based and shown 1-based as two hex digits: 0 shows 01, 254 shows FF,
		// and -1 shows 00.
		std::snprintf(text, sizeof(text), "%s%02X", prefix, (unsigned)(value + 1) & 0xFF);
		return text;
	}
}

SectionTranspose::SectionTranspose(Tracker& tracker) :
	SectionUpperLeft(tracker, nullptr, new DialogResponderTranspose(*this)),
	instrument(0),
	instrumentFrom(0),
	instrumentTo(0),
	note(DEFAULT_NOTE),
	noteFrom(DEFAULT_NOTE),
	noteTo(DEFAULT_NOTE),
	amount(1),
	request{HIGHEST_NOTE, 0, 0, 0, 0, 0}
{
}

void SectionTranspose::init(ux_int32 x, ux_int32 y)
{
	UxScreen* screen = tracker.getScreen();
	MainScreenBuilder build(screen, this);
	UxContainer* panel = build.beginContainer(CONTAINER_ID, UxPoint(x, y), PANEL_SIZE);
	// Offsets are from the panel's top-left corner and are turned into screen points.
	const auto at = [x, y](ux_int32 dx, ux_int32 dy) { return UxPoint(x + dx, y + dy); };
	const auto separator = [&](ux_int32 dx, ux_int32 dy, ux_int32 length, bool horizontal) {
		build.add(new UxSeperator(0, screen, at(dx, dy), (ux_uint32)length, SEPARATOR_COLOUR, horizontal));
	};
	// Each group offers Single, All and Range in the order of Choices and starts on All.
	const auto radioGroup = [&](ux_int32 id, ux_int32 dx, ux_int32 dy) {
		UxRadioGroup* group = build.add(new UxRadioGroup(id, screen, this, at(dx, dy), RADIO_GROUP, RADIO_ROW_SPACING));
		group->setColor(&TrackerConfig::colorThemeMain);
		for (const char* item : {"Single:", "All", "Range:"})
			group->addItem(item);
		group->setChoice(ChoiceAll);
	};
	// The minus button takes plusID + 1 and sits one button width right of the plus; stepSelection
	// relies on this pairing.
	const auto plusMinus = [&](ux_int32 plusID, ux_int32 dx, ux_int32 dy) {
		build.button(plusID, at(dx, dy), VALUE_BUTTON, TrackerConfig::stringButtonPlus);
		build.button(plusID + 1, at(dx + VALUE_BUTTON.width, dy), VALUE_BUTTON, TrackerConfig::stringButtonMinus);
	};

	build.label(0, at(2, 2), "Instrument:");
	radioGroup(RADIOGROUP_INSTRUMENTS, 2, 10);
	build.value(STATICTEXT_INSTRUMENT, at(74, 15), "xx");
	plusMinus(BUTTON_INSTRUMENT_PLUS, 94, 15);
	build.value(STATICTEXT_INSTRUMENT_FROM, at(16, 54), "From:xx");
	plusMinus(BUTTON_INSTRUMENT_FROM_PLUS, 76, 54);
	build.value(STATICTEXT_INSTRUMENT_TO, at(16, 65), "To:  xx");
	plusMinus(BUTTON_INSTRUMENT_TO_PLUS, 76, 65);
	separator(116, 2, SEPARATOR_DOWN, false);

	build.label(0, at(122, 2), "Note:");
	radioGroup(RADIOGROUP_NOTES, 122, 10);
	build.value(STATICTEXT_NOTE, at(194, 15), "xxx");
	plusMinus(BUTTON_NOTE_PLUS, 222, 15);
	build.value(STATICTEXT_NOTE_FROM, at(136, 54), "From:xxx");
	plusMinus(BUTTON_NOTE_FROM_PLUS, 204, 54);
	build.value(STATICTEXT_NOTE_TO, at(136, 65), "To:  xxx");
	plusMinus(BUTTON_NOTE_TO_PLUS, 204, 65);
	separator(2, 79, SEPARATOR_ACROSS, true);
	separator(244, 2, SEPARATOR_DOWN, false);

	build.label(6, at(250, 2), "Amount:");
	build.value(STATICTEXT_AMOUNT, at(258, 15), "-xx");
	plusMinus(BUTTON_AMOUNT_PLUS, 286, 15);
	build.label(STATICTEXT_NOTES, at(257, 26), "note(s)");
	const char* const amounts[] = {"Note Up", "Note Dn", "Octave Up", "Octave Dn"};
	for (ux_int32 i = 0; i < 4; i++)
	{
		// The IDs are BUTTON_NOTE_UP + 0 to 3, in the labels' order: note up, note down, octave
		// up, octave down.
		build.button(BUTTON_NOTE_UP + i, at(253, 37 + 10 * i), AMOUNT_BUTTON, amounts[i],
		             MainScreenBuilder::STANDARD | MainScreenBuilder::TINY);
	}

	build.label(6, at(6, 87), "Apply:");
	const char* const applies[] = {"Track", "Pattern", "Song", "Block"};
	// The IDs are BUTTON_APPLY_TRACK + 0 to 3 for track, pattern, song and block, placed 64 px
	// apart.
	for (ux_int32 i = 0; i < 4; i++)
		build.button(BUTTON_APPLY_TRACK + i, at(60 + 64 * i, 84), APPLY_BUTTON, applies[i]);
	separator(2, 100, SEPARATOR_ACROSS, true);
	build.button(BUTTON_EXIT, at(276, 104), EXIT_BUTTON, "Exit");

	// The panel is added to the screen and then hidden; it stays hidden until show(true).
	screen->addControl(panel);
	sectionContainer = panel;
	initialised = true;
	showSection(false);
}

void SectionTranspose::show(bool shown)
{
	// This happens only before the first build; SectionUpperLeft::show builds the panel, so later
	// shows keep the notes.
	if (!initialised)
		note = noteFrom = noteTo = DEFAULT_NOTE;
	SectionUpperLeft::show(shown);
}

UxRadioGroup& SectionTranspose::radioGroup(ux_int32 id) const
{
	// Valid only after init has set sectionContainer.
	UxControl* group = static_cast<UxContainer*>(sectionContainer)->getControlByID(id);
	QB_ASSERT(group != nullptr);
	return *static_cast<UxRadioGroup*>(group);
}

UxStaticText& SectionTranspose::valueText(ux_int32 id) const
{
	UxControl* text = static_cast<UxContainer*>(sectionContainer)->getControlByID(id);
	QB_ASSERT(text != nullptr);
	return *static_cast<UxStaticText*>(text);
}

void SectionTranspose::update(bool)
{
	QB_ASSERT(sectionContainer != nullptr);
	// The held 0-based values pass through hexByte and noteName, so they are shown 1-based.
	valueText(STATICTEXT_INSTRUMENT).setText(hexByte("", instrument));
	valueText(STATICTEXT_INSTRUMENT_FROM).setText(hexByte("From:", instrumentFrom));
	valueText(STATICTEXT_INSTRUMENT_TO).setText(hexByte("To:  ", instrumentTo));
	valueText(STATICTEXT_NOTE).setText(noteName("", note));
	valueText(STATICTEXT_NOTE_FROM).setText(noteName("From:", noteFrom));
	valueText(STATICTEXT_NOTE_TO).setText(noteName("To  :", noteTo));
	valueText(STATICTEXT_AMOUNT).setIntValue(amount, 3, true);
	valueText(STATICTEXT_NOTES).setText("note(s)");
	tracker.getScreen()->paintControl(sectionContainer);
}

void SectionTranspose::setCurrentInstrument(ux_int32 newInstrument, bool repaint)
{
	// Instrument 1 becomes 0 and shows as 01; the panel is redrawn only while it is visible.
	instrument = instrumentFrom = instrumentTo = newInstrument - 1;
	if (sectionContainer && sectionContainer->isVisible())
		update(repaint);
}

int SectionTranspose::handleEvent(UxObject* sender, UxEvent* event)
{
	const bool command = event->getID() == EventAction;
	// Anything other than a command or a repeat from a control goes unhandled; every path returns
	// 0.
	if (!sender || (!command && event->getID() != EventActionRepeat))
		return 0;
	const ux_int32 id = static_cast<UxControl*>(sender)->getID();
	// This ID range selects the panel's buttons; the radio groups and value texts fall outside it.
	if (id < BUTTON_INSTRUMENT_PLUS || id > BUTTON_EXIT)
		return 0;
	if (id == BUTTON_EXIT)
	{
		if (command)
			show(false);
		return 0;
	}
	// The four apply buttons sit between the amount buttons and Exit.
	if (id >= BUTTON_APPLY_TRACK)
	{
		apply(id);
		return 0;
	}
	// The button order splits the rest: the instrument pairs, then the note pairs, then the six
	// amount buttons.
	if (id <= BUTTON_INSTRUMENT_TO_MINUS)
		changeInstruments(id);
	else if (id <= BUTTON_NOTE_TO_MINUS)
		changeNotes(id);
	else
		changeAmount(id);
	update(true);
	return 0;
}

namespace
{
	// The three values one radio group limits by: the single one and the
	// range. The buttons come in "+" "-" pairs: single, from, to. A step
	// of from never leaves it above to, a step of to never below from.
	void stepSelection(UxRadioGroup& group, ux_int32 offset, ux_int32 last, ux_int32& single, ux_int32& from,
	                   ux_int32& to)
	{
		// Offsets 0 to 5 count from the pair's first plus: even is plus, odd is minus; 0 and 1
		// step the single value, 2 and 3 step from, 4 and 5 step to. The group switches to Single
		// or Range to match the button.
		const bool up = offset % 2 == 0;
		group.setChoice(offset < 2 ? SectionTranspose::ChoiceSingle : SectionTranspose::ChoiceRange);
		switch (offset / 2)
		{
			case 0:
				step(single, up, last);
				break;
			case 1:
				step(from, up, last);
				// Example: with from 5 and to 5, from plus gives 6, which is pulled back to 5.
				if (to < from)
					from = to;
				break;
			default:
				step(to, up, last);
				// Example: with from 5 and to 5, to minus gives 4, which is below from, so to goes
				// back to 5; a plus step meets this only on a range already inverted, which then
				// closes onto to.
				if (from > to)
				{
					if (up)
						from = to;
					else
						to = from;
				}
				break;
		}
	}
}

void SectionTranspose::changeInstruments(ux_int32 id)
{
	stepSelection(radioGroup(RADIOGROUP_INSTRUMENTS), id - BUTTON_INSTRUMENT_PLUS, LAST_INSTRUMENT_STEPPED,
	              instrument, instrumentFrom, instrumentTo);
}

void SectionTranspose::changeNotes(ux_int32 id)
{
	stepSelection(radioGroup(RADIOGROUP_NOTES), id - BUTTON_NOTE_PLUS, LAST_NOTE_STEPPED, note, noteFrom, noteTo);
}

// The amount is never 0: a step onto it goes on to the other side.
void SectionTranspose::changeAmount(ux_int32 id)
{
	switch (id)
	{
		case BUTTON_AMOUNT_PLUS:
			// Up from -1 gives 0, which becomes 1; the top is 48.
			if (amount <= LAST_AMOUNT_STEPPED)
				amount++;
			if (amount == 0)
				amount = 1;
			break;
		case BUTTON_AMOUNT_MINUS:
			// Down from 1 gives 0, which becomes -1; the bottom is -48.
			if (amount >= -LAST_AMOUNT_STEPPED)
				amount--;
			if (amount == 0)
				amount = -1;
			break;
		case BUTTON_NOTE_UP:
			amount = 1;
			break;
		case BUTTON_NOTE_DOWN:
			amount = -1;
			break;
		case BUTTON_OCTAVE_UP:
			amount = OCTAVE;
			break;
		// Of the IDs handleEvent sends here, only BUTTON_OCTAVE_DOWN reaches this case.
		default:
			amount = -OCTAVE;
			break;
	}
}

void SectionTranspose::buildRequest()
{
	switch (radioGroup(RADIOGROUP_INSTRUMENTS).getChoice())
	{
		case ChoiceSingle:
			// The request is 1-based: instrument 0 becomes 1.
			request.insRangeStart = request.insRangeEnd = instrument + 1;
			break;
		case ChoiceAll:
			request.insRangeStart = 0;
			request.insRangeEnd = ALL_INSTRUMENTS_LAST;
			break;
		default:
			request.insRangeStart = instrumentFrom + 1;
			request.insRangeEnd = instrumentTo + 1;
			break;
	}
	switch (radioGroup(RADIOGROUP_NOTES).getChoice())
	{
		case ChoiceSingle:
			request.noteRangeStart = request.noteRangeEnd = note + 1;
			break;
		case ChoiceAll:
			// All notes means 1 through HIGHEST_NOTE in the request's 1-based numbering.
			request.noteRangeStart = 1;
			request.noteRangeEnd = HIGHEST_NOTE;
			break;
		default:
			request.noteRangeStart = noteFrom + 1;
			request.noteRangeEnd = noteTo + 1;
			break;
	}
	request.amount = amount;
}

// Track, pattern and block go through the pattern view, which asks itself
// before it erases notes and records one undo step.
void SectionTranspose::apply(ux_int32 id)
{
	// The request is rebuilt from the current values and choices at every apply.
	buildRequest();
	PatternEditorControl* view = tracker.getPatternEditorControl();
	switch (id)
	{
		case BUTTON_APPLY_TRACK:
			view->noteTransposeTrack(request);
			break;
		case BUTTON_APPLY_PATTERN:
			view->noteTransposePattern(request);
			break;
		case BUTTON_APPLY_SONG:
			handleTransposeSong();
			break;
		default:
			view->noteTransposeSelection(request);
			break;
	}
	tracker.getScreen()->paint(true, false);
	// The song's own change is told to no one: the caption follows here.
	tracker.updateWindowTitle();
}

void SectionTranspose::handleTransposeSong()
{
	// The call with true gives the count of notes that would be erased; when none would be, the
	// transpose runs at once.
	const int erased = tracker.getModuleEditor()->noteTransposeSong(request, true);
	if (erased == 0)
	{
		transposeSong();
		return;
	}
	char question[64];
	std::snprintf(question, sizeof(question), "%i notes will be erased, continue?", erased);
	// Otherwise only the question is shown, under MESSAGEBOX_ERASE_SONG, and nothing is transposed
	// here.
	showMessageBox(MESSAGEBOX_ERASE_SONG, question, false);
}

void SectionTranspose::transposeSong()
{
	// The call with false transposes the song; the repaint and title update follow here as they do
	// in apply.
	tracker.getModuleEditor()->noteTransposeSong(request, false);
	tracker.getScreen()->paint(true, false);
	tracker.updateWindowTitle();
}

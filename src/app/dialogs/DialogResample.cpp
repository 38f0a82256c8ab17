#include "app/dialogs/DialogResample.h"

#include "editing/C4Speed.h"
#include "editing/ResamplerHelper.h"
#include "ui/UxButton.h"
#include "ui/UxCheckBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"
#include "base/UxEvent.h"
#include "base/UxUIConfig.h"
#include "base/VirtualKeys.h"

#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
	const char* const MESSAGE = "Resample\xef";

	constexpr ux_int32 BUTTONS_ABOVE_BOTTOM = 41;
	// Labels start this far left of the frame's centre (32 px into it).
	constexpr ux_int32 LABELS_LEFT_OF_CENTRE = 113;

	constexpr ux_int32 FIELDS[] = { DialogResample::LISTBOX_RELATIVE_NOTE, DialogResample::LISTBOX_FINETUNE,
		                            DialogResample::LISTBOX_C4SPEED };
	constexpr ux_int32 NUM_FIELDS = 3;
	// Per field, from the labels' x and below the message line.
	constexpr ux_int32 FIELD_X[NUM_FIELDS] = { 136, 136, 112 };
	constexpr ux_int32 FIELD_BELOW_MESSAGE[NUM_FIELDS] = { 16, 32, 48 };
	constexpr ux_int32 FIELD_WIDTH[NUM_FIELDS] = { 56, 56, 80 };
	constexpr ux_int32 LABEL_PITCH = 16;
	constexpr ux_int32 FIRST_LABEL_BELOW_MESSAGE = 18;
	constexpr ux_int32 C4SPEED_DECIMALS = 2;

	constexpr ux_int32 SIZE_X = 144;
	constexpr ux_int32 SIZE_BELOW_MESSAGE = 66;
	constexpr ux_int32 RESAMPLER_X = 120;
	constexpr ux_int32 RESAMPLER_BELOW_MESSAGE = 80;
	constexpr ux_int32 RESAMPLER_WIDTH = 107;
	constexpr ux_int32 RESAMPLER_HEIGHT = 11;
	constexpr ux_int32 CHECKBOX_X = 168;
	constexpr ux_int32 CHECKBOX_BELOW_MESSAGE = 97;

	constexpr ux_int32 STEP = 1;
	constexpr ux_int32 FIRST_RESAMPLER = 1;
	// The size as 8 upper-case hexadecimal digits; these until first shown.
	const char* const SIZE_UNKNOWN = "XXXXXXXX";
	constexpr float SIZE_LIMIT = 4294967296.0f;
	constexpr ux_uint32 LARGEST_SIZE = 0xFFFFFFFFu;

	// The rates of the highest and the lowest note the dialog offers.
	float highestRate()
	{
		return getc4spd(DialogResample::MAX_RELATIVE_NOTE, DialogResample::MAX_FINETUNE);
	}

	float lowestRate()
	{
		return getc4spd(DialogResample::MIN_RELATIVE_NOTE, DialogResample::MIN_FINETUNE);
	}

	// A text as a rate within the range; no number at all reads as 0. The
	// range is applied before the value is narrowed to a float, which a
	// text such as 1e300 would overflow.
	float rateFromText(const char* text)
	{
		const double value = std::atof(text);
		if (std::isnan(value))
			return 0.0f;
		return (float)std::min(std::max(value, 0.0), (double)DialogResample::MAX_C4SPEED);
	}
}

DialogResample::DialogResample(UxScreen* screen, DialogResponder* responder, ux_int32 id) :
	parts(*this),
	checkBox(nullptr),
	resamplerButton(nullptr),
	sizeText(nullptr),
	currentField(0),
	relativeNote(0),
	fineTune(0),
	sampleLength(0),
	newSize(0),
	rateCalls(0),
	c4Speed(0.0f),
	referenceRate(0.0f),
	resampler(FIRST_RESAMPLER),
	adjust(true)
{
	initDialog(screen, responder, id, MESSAGE, WIDTH, HEIGHT, BUTTONS_ABOVE_BOTTOM, "Ok", "Cancel");
	UxMessageBoxContainer* frame = getMessageBoxContainer();
	const ux_int32 left = frame->getLocation().x + WIDTH / 2 - LABELS_LEFT_OF_CENTRE;
	const ux_int32 message = parts.messageLine();
	const char* const labels[] = { "Relative note", "Fine tune",      "C4 speed (Hz)",
		                           "New size:",     "Interpolation:", "Adjust Ft/Rel.Note:" };
	for (ux_int32 i = 0; i < (ux_int32)(sizeof(labels) / sizeof(labels[0])); i++)
		addLabel(left, FIRST_LABEL_BELOW_MESSAGE + i * LABEL_PITCH, labels[i]);
	for (ux_int32 i = 0; i < NUM_FIELDS; i++)
		parts.addField(FIELDS[i], left + FIELD_X[i], FIELD_BELOW_MESSAGE[i], FIELD_WIDTH[i]);

	sizeText = new UxStaticText(STATICTEXT_NEW_SIZE, screen, this, UxPoint(left + SIZE_X, message + SIZE_BELOW_MESSAGE),
	                            SIZE_UNKNOWN, false);
	frame->addControl(sizeText);

	resamplerButton = new UxButton(BUTTON_RESAMPLER, screen, this, UxPoint(left + RESAMPLER_X, message + RESAMPLER_BELOW_MESSAGE),
	                               UxSize(RESAMPLER_WIDTH, RESAMPLER_HEIGHT), false);
	resamplerButton->setColor(frame->getColor());
	resamplerButton->setTextColor(&UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText));
	frame->addControl(resamplerButton);
	showResamplerName();

	checkBox = new UxCheckBox(CHECKBOX_ADJUST, screen, this, UxPoint(left + CHECKBOX_X, message + CHECKBOX_BELOW_MESSAGE),
	                          adjust);
	frame->addControl(checkBox);
	parts.addKeypad();
}

void DialogResample::addLabel(ux_int32 x, ux_int32 belowMessage, const char* text)
{
	getMessageBoxContainer()->addControl(
		new UxStaticText(0, getScreen(), this, UxPoint(x, parts.messageLine() + belowMessage), text, true));
}

// --- values ------------------------------------------------------------------------

// A rate that is no number reads as 0; infinities end at the bounds.
void DialogResample::validate()
{
	relativeNote = std::min(std::max(relativeNote, MIN_RELATIVE_NOTE), MAX_RELATIVE_NOTE);
	fineTune = std::min(std::max(fineTune, MIN_FINETUNE), MAX_FINETUNE);
	if (std::isnan(c4Speed))
		c4Speed = 0.0f;
	c4Speed = std::min(std::max(c4Speed, 0.0f), MAX_C4SPEED);
}

void DialogResample::toC4Speed()
{
	validate();
	c4Speed = getc4spd(relativeNote, fineTune);
	validate();
}

// The nearest relative note and finetune of the rate, which itself stays
// as it is. The song's search also answers notes above the highest one the
// dialog offers: there a negative finetune is the note below with the
// finetune + 128, the same rate. A rate beyond the highest or the lowest
// note shows that note.
void DialogResample::fromC4Speed()
{
	validate();
	if (c4Speed > highestRate())
	{
		relativeNote = MAX_RELATIVE_NOTE;
		fineTune = MAX_FINETUNE;
	}
	else if (c4Speed < lowestRate())
	{
		relativeNote = MIN_RELATIVE_NOTE;
		fineTune = MIN_FINETUNE;
	}
	else
	{
		qb_sbyte foundFinetune = 0;
		qb_sbyte foundNote = 0;
		XModule::convertc4spd((qb_uint32)c4Speed, &foundFinetune, &foundNote);
		relativeNote = foundNote;
		fineTune = foundFinetune;
		if (relativeNote > MAX_RELATIVE_NOTE && fineTune < 0)
		{
			relativeNote--;
			fineTune += MAX_FINETUNE + 1;
		}
	}
	validate();
}

// The call that brings the count to 2 takes the rate as the reference.
void DialogResample::countRateCall()
{
	if (rateCalls < 2 && ++rateCalls == 2)
		referenceRate = c4Speed;
}

// The size counts at the rate of the note and finetune shown; a typed rate
// beyond the notes counts as itself, the rate the tool will make. Without
// a reference (no sample) or at rate 0 the size is 0; a size beyond 32
// bits is the largest.
void DialogResample::calcSize()
{
	const bool beyondNotes = c4Speed > highestRate() || c4Speed < lowestRate();
	const float rate = beyondNotes ? c4Speed : getc4spd(relativeNote, fineTune);
	if (!(referenceRate > 0.0f) || !(rate > 0.0f))
	{
		newSize = 0;
		return;
	}
	const float size = (float)sampleLength / (referenceRate / rate);
	newSize = size >= SIZE_LIMIT ? LARGEST_SIZE : (ux_uint32)size;
}

void DialogResample::setRelNote(ux_int32 note)
{
	relativeNote = note;
	toC4Speed();
	countRateCall();
	calcSize();
}

void DialogResample::setFineTune(ux_int32 finetune)
{
	fineTune = finetune;
	toC4Speed();
	countRateCall();
	calcSize();
}

void DialogResample::setC4Speed(float rate)
{
	c4Speed = rate;
	fromC4Speed();
	calcSize();
}

void DialogResample::setSize(ux_uint32 length)
{
	sampleLength = length;
	calcSize();
}

void DialogResample::setResampler(ux_int32 index)
{
	if (index < 0 || index >= (ux_int32)ResamplerHelper::getNumResamplers())
		return;
	resampler = index;
	showResamplerName();
}

// --- controls ----------------------------------------------------------------------

void DialogResample::updateListBoxes()
{
	parts.setNumber(LISTBOX_RELATIVE_NOTE, (float)relativeNote, 0);
	parts.setNumber(LISTBOX_FINETUNE, (float)fineTune, 0);
	parts.setNumber(LISTBOX_C4SPEED, c4Speed, C4SPEED_DECIMALS);
	char size[sizeof("FFFFFFFF")];
	std::snprintf(size, sizeof(size), "%08X", newSize);
	sizeText->setText(size);
	checkBox->checkIt(adjust);
}

void DialogResample::showResamplerName()
{
	resamplerButton->setText(ResamplerHelper::getResamplerName((unsigned)resampler, true));
}

void DialogResample::repaintFrame()
{
	getScreen()->paintControl(getMessageBoxContainer());
}

void DialogResample::show(bool visible)
{
	if (visible)
	{
		currentField = 0;
		updateListBoxes();
		parts.enterEditState(FIELDS[currentField]);
		showResamplerName();
	}
	UxDialogBase::show(visible);
}

// A commit before the next field edits: its reported text rewrites every
// field, which would end the new edit.
void DialogResample::switchListBox()
{
	if (parts.isEditing(FIELDS[currentField]))
		parts.commit(FIELDS[currentField]);
	currentField = (currentField + 1) % NUM_FIELDS;
	parts.enterEditState(FIELDS[currentField]);
	repaintFrame();
}

void DialogResample::commitChanges()
{
	for (ux_int32 id : FIELDS)
		parts.commit(id);
}

void DialogResample::afterNoteChange()
{
	toC4Speed();
	calcSize();
	updateListBoxes();
	repaintFrame();
}

void DialogResample::runCommand(ux_int32 id, bool repeat)
{
	switch (id)
	{
	case BUTTON_RELATIVE_NOTE_PLUS:
	case BUTTON_RELATIVE_NOTE_MINUS:
		relativeNote += id == BUTTON_RELATIVE_NOTE_PLUS ? STEP : -STEP;
		afterNoteChange();
		break;
	case BUTTON_FINETUNE_PLUS:
	case BUTTON_FINETUNE_MINUS:
		fineTune += id == BUTTON_FINETUNE_PLUS ? STEP : -STEP;
		afterNoteChange();
		break;
	case BUTTON_C4SPEED_PLUS:
	case BUTTON_C4SPEED_MINUS:
		c4Speed += (float)(id == BUTTON_C4SPEED_PLUS ? STEP : -STEP);
		fromC4Speed();
		calcSize();
		updateListBoxes();
		repaintFrame();
		break;
	case BUTTON_RESAMPLER:
		if (repeat)
			break;
		resampler = (resampler + 1) % (ux_int32)ResamplerHelper::getNumResamplers();
		showResamplerName();
		repaintFrame();
		break;
	case CHECKBOX_ADJUST:
		if (!repeat)
			adjust = checkBox->isChecked();
		break;
	case MESSAGEBOX_BUTTON_YES:
		commitChanges();
		break;
	default:
		break;
	}
}

void DialogResample::readField(ux_int32 id, const char* text)
{
	switch (id)
	{
	case LISTBOX_RELATIVE_NOTE: setRelNote(std::atoi(text)); break;
	case LISTBOX_FINETUNE: setFineTune(std::atoi(text)); break;
	case LISTBOX_C4SPEED: setC4Speed(rateFromText(text)); break;
	default: return;
	}
	updateListBoxes();
	repaintFrame();
}

int DialogResample::handleEvent(UxObject* sender, UxEvent* event)
{
	const ux_int32 senderID = parts.senderID(sender);
	switch (event->getID())
	{
	case EventKeyPress:
		if (event->getWord(0) == VK_TAB)
		{
			switchListBox();
			event->cancel();
		}
		break;
	case EventAction:
	case EventActionRepeat:
		runCommand(senderID, event->getID() == EventActionRepeat);
		break;
	case EventValueEdited:
		readField(senderID, *event->getPointer<UxString>());
		break;
	default:
		break;
	}
	return UxDialogBase::handleEvent(sender, event);
}

/*
 * Builds and answers the tool dialogs the keyboard opens. invokeTool stores the tool, destroys any
 * previous dialog and builds either a two-value volume scale dialog or the hex instrument chooser,
 * with this helper as responder. ActionOkay reads the still-held dialog and casts it by the stored
 * tool, so the tool and the kind of dialog must always change together. The scale values confirmed
 * last prefill the next scale dialog; until one is confirmed, the fields show 1.
 */
#include "app/keys/ToolInvokeHelper.h"

#include "app/dialogs/DialogQuickChooseInstrument.h"
#include "app/dialogs/DialogWithValues.h"
#include "app/screen/Tracker.h"
#include "editing/PatternEditor.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"

#include <algorithm>

namespace
{
	// The built-in fonts draw 239 as an ellipsis.
	const char ELLIPSIS[] = "\xEF";

	// Indexed by the ToolTypes value, so the order must follow the enum; entry 0 belongs to
	// ToolTypeNone.
	const char* const CAPTIONS[] = { "", "Volume scale pattern", "Volume scale track", "Volume scale block",
		                             "Choose instrument" };

	constexpr float SCALE_MINIMUM = 0.0f;
	constexpr float SCALE_MAXIMUM = 100.0f;
	constexpr ux_int32 SCALE_DECIMALS = 2;
	constexpr float SCALE_STEP = 0.01f;
	// Shown in place of NO_VALUE (-1), which lies below the 0 to 100 range.
	constexpr float SCALE_UNSET_SHOWS = 1.0f;

	UxString captionOf(ToolInvokeHelper::ToolTypes tool)
	{
		// For example, ToolTypeTrackVolumeScale gives "Volume scale track" followed by the
		// ellipsis character. invokeTool only lets values 1 to 4 through, which keeps the index
		// inside CAPTIONS.
		UxString caption(CAPTIONS[tool]);
		caption.append(ELLIPSIS);
		return caption;
	}

	// A value raised to the minimum first, then lowered to the maximum.
	template<class Value>
	Value fitted(Value value, Value minimum, Value maximum)
	{
		// For example, fitted(150, 0, 100) raises nothing and lowers to 100, and fitted(-1, 0,
		// 100) becomes 0.
		return std::min(std::max(value, minimum), maximum);
	}

	float shownScale(float last)
	{
		// The exact float compare holds because NO_VALUE is only ever stored as the constant
		// itself.
		return last == ToolInvokeHelper::NO_VALUE ? SCALE_UNSET_SHOWS : last;
	}
}

ToolInvokeHelper::ToolInvokeHelper(Tracker& tracker) :
	tracker(tracker),
	lastStartValue(NO_VALUE),
	lastEndValue(NO_VALUE),
	tool(ToolTypeNone)
{
}

ToolInvokeHelper::~ToolInvokeHelper() = default;

void ToolInvokeHelper::resetLastValues()
{
	lastStartValue = NO_VALUE;
	lastEndValue = NO_VALUE;
}

bool ToolInvokeHelper::invokeTool(ToolTypes newTool, ux_int16 key)
{
	UxScreen* screen = tracker.getScreen();
	if (!screen || screen->getModalControl())
		return false;
	if (newTool < ToolTypePatternVolumeScale || newTool > ToolTypeQuickChooseInstrument)
		return false;
	tool = newTool;
	// The old dialog is destroyed before the new one is built, so at most one tool dialog is held.
	dialog.reset();
	dialog = tool == ToolTypeQuickChooseInstrument ? makeChooser(key) : makeVolumeScaleDialog(tool);
	dialog->setKeyToSwallow(key);
	dialog->show(true);
	return true;
}

std::unique_ptr<UxDialogBase> ToolInvokeHelper::makeVolumeScaleDialog(ToolTypes scaleTool)
{
	std::unique_ptr<DialogWithValues> values(new DialogWithValues(
		tracker.getScreen(), this, TOOL_DIALOG_ID, captionOf(scaleTool), DialogWithValues::ValueStyleEnterTwoValues));
	values->setValueOneCaption("Enter start scale:");
	values->setValueTwoCaption("Enter end scale:");
	values->setValueOneRange(SCALE_MINIMUM, SCALE_MAXIMUM, SCALE_DECIMALS);
	values->setValueTwoRange(SCALE_MINIMUM, SCALE_MAXIMUM, SCALE_DECIMALS);
	values->setValueOneIncreaseStep(SCALE_STEP);
	values->setValueTwoIncreaseStep(SCALE_STEP);
	// The range is read back from the dialog. A remembered 2.5 stays 2.5, and an unset start shows
	// 1.
	values->setValueOne(
		fitted(shownScale(lastStartValue), values->getValueOneRangeMin(), values->getValueOneRangeMax()));
	values->updateListBoxes();
	values->setValueTwo(
		fitted(shownScale(lastEndValue), values->getValueTwoRangeMin(), values->getValueTwoRangeMax()));
	values->updateListBoxes();
	return values;
}

// The keypad key that opened the chooser is its first digit; any other key
// starts it at its largest value.
std::unique_ptr<UxDialogBase> ToolInvokeHelper::makeChooser(ux_int16 key)
{
	std::unique_ptr<DialogQuickChooseInstrument> chooser(
		new DialogQuickChooseInstrument(tracker.getScreen(), this, TOOL_DIALOG_ID, captionOf(tool)));
	chooser->setValueCaption("Enter hex value:");
	const ux_uint32 digit = DialogQuickChooseInstrument::numPadKeyToValue((ux_uint16)key);
	// Whatever value the key maps to is clamped into the chooser's own range before it is shown.
	chooser->setValue(fitted((ux_int32)digit, chooser->getValueRangeMin(),
	                         chooser->getValueRangeMax()));
	chooser->updateListBoxes();
	return chooser;
}

ux_int32 ToolInvokeHelper::ActionOkay(UxObject* /*sender*/)
{
	switch (tool)
	{
		case ToolTypePatternVolumeScale:
		case ToolTypeTrackVolumeScale:
		case ToolTypeSelectionVolumeScale:
			// The cast holds because invokeTool built a DialogWithValues for each of the three
			// scale tools.
			applyVolumeScale(static_cast<const DialogWithValues&>(*dialog));
			break;
		case ToolTypeQuickChooseInstrument:
			chooseInstrument(static_cast<const DialogQuickChooseInstrument&>(*dialog).getValue());
			break;
		default:
			break;
	}
	// The dialog stays held after either answer. It is only replaced by the next invokeTool.
	return 0;
}

ux_int32 ToolInvokeHelper::ActionCancel(UxObject* /*sender*/)
{
	return 0;
}

void ToolInvokeHelper::applyVolumeScale(const DialogWithValues& values)
{
	// Stored before scaling, so the next scale dialog of any of the three kinds opens with these
	// values.
	lastStartValue = values.getValueOne();
	lastEndValue = values.getValueTwo();
	PatternEditor* editor = tracker.getPatternEditor();
	// Only the three scale tools reach this method, so the else branch is the block (selection)
	// scale.
	if (tool == ToolTypePatternVolumeScale)
		editor->scaleVolumePattern(lastStartValue, lastEndValue);
	else if (tool == ToolTypeTrackVolumeScale)
		editor->scaleVolumeTrack(lastStartValue, lastEndValue);
	else
		editor->scaleVolumeSelection(lastStartValue, lastEndValue);
}

// 0 switches instrument entry off; any other number is taken as it is,
// even beyond the song's instruments.
void ToolInvokeHelper::chooseInstrument(ux_int32 instrument)
{
	if (instrument == 0)
	{
		tracker.enableInstrument(false);
		return;
	}
	tracker.enableInstrument(true);
	// The list rows count from 0 and the instruments from 1: a chooser value of 3 selects row 2
	// and instrument 3.
	tracker.getInstrumentListBox()->setSelectedIndex(instrument - 1, false, true);
	tracker.selectInstrument(instrument);
}

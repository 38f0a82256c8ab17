/*
 * Builds the tool dialogs through the maker, fills them with their captions, ranges and starting
 * values, and carries out the chosen tool when Okay arrives. The tool and its dialog are set
 * together in invokeTool, and ActionOkay relies on that pairing to cast the dialog to the type the
 * tool needs. The two scale values survive from one volume-scale dialog to the next until
 * resetLastValues clears them.
 */
#include "tracker/ToolInvokeHelper.h"

#include "tracker/Tracker.h"
#include "tracker/editing/PatternEditor.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"

#include <algorithm>

namespace
{
	// The built-in fonts draw 239 as an ellipsis.
	const char ELLIPSIS[] = "\xEF";

	// Indexed by ToolTypes; the empty first entry belongs to ToolTypeNone, which invokeTool never
	// opens.
	const char* const CAPTIONS[] = { "", "Volume scale pattern", "Volume scale track", "Volume scale block",
		                             "Choose instrument" };

	constexpr float SCALE_MINIMUM = 0.0f;
	constexpr float SCALE_MAXIMUM = 100.0f;
	constexpr ux_int32 SCALE_DECIMALS = 2;
	constexpr float SCALE_STEP = 0.01f;
	// The starting scale shown while nothing has been remembered yet, that is, while the value is
	// NO_VALUE.
	constexpr float SCALE_UNSET_SHOWS = 1.0f;

	constexpr ux_uint16 VK_NUMPAD0 = 96;
	constexpr ux_uint16 VK_NUMPAD9 = 105;

	UxString captionOf(ToolInvokeHelper::ToolTypes tool)
	{
		UxString caption(CAPTIONS[tool]);
		caption.append(ELLIPSIS);
		return caption;
	}

	// A value raised to the minimum first, then lowered to the maximum.
	template<class Value>
	Value fitted(Value value, Value minimum, Value maximum)
	{
		// If the minimum were above the maximum, the maximum would win: fitted(5, 10, 8) gives 8.
		return std::min(std::max(value, minimum), maximum);
	}

	float shownScale(float last)
	{
		return last == ToolInvokeHelper::NO_VALUE ? SCALE_UNSET_SHOWS : last;
	}
}

// Digit keys map by offset, so 100 gives 4; the operator keys give A to F, so 111 gives 0xA.
ux_uint32 ToolInvokeHelper::numPadKeyToValue(ux_uint16 virtualKey)
{
	if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
		return virtualKey - VK_NUMPAD0;
	switch (virtualKey)
	{
		case 111: return 0xA; // keypad /
		case 106: return 0xB; // keypad *
		case 109: return 0xC; // keypad -
		case 107: return 0xD; // keypad +
		case 108: return 0xE; // keypad Enter
		case 110: return 0xF; // keypad .
		default: return NO_DIGIT;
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

void ToolInvokeHelper::setDialogMaker(std::unique_ptr<DialogMaker> maker)
{
	dialogMaker = std::move(maker);
}

void ToolInvokeHelper::resetLastValues()
{
	lastStartValue = NO_VALUE;
	lastEndValue = NO_VALUE;
}

bool ToolInvokeHelper::invokeTool(ToolTypes newTool, ux_int16 key)
{
	UxScreen* screen = tracker.getScreen();
	if (!screen || screen->getModalControl() || !dialogMaker)
		return false;
	// Rejects ToolTypeNone and any number outside the enum before anything changes.
	if (newTool < ToolTypePatternVolumeScale || newTool > ToolTypeQuickChooseInstrument)
		return false;
	tool = newTool;
	// The previous dialog is destroyed before the maker builds the new one.
	dialog.reset();
	dialog = tool == ToolTypeQuickChooseInstrument ? makeChooser(key) : makeVolumeScaleDialog(tool);
	// The opening key is passed on so its following events go to the dialog and are not typed into
	// it.
	dialog->setKeyToSwallow(key);
	dialog->show(true);
	return true;
}

std::unique_ptr<ToolInvokeHelper::ToolDialog> ToolInvokeHelper::makeVolumeScaleDialog(ToolTypes scaleTool)
{
	std::unique_ptr<ValuesDialog> values = dialogMaker->makeValuesDialog(
		tracker.getScreen(), this, TOOL_DIALOG_ID, captionOf(scaleTool), VALUE_STYLE_TWO_VALUES);
	values->setValueOneCaption("Enter start scale:");
	values->setValueTwoCaption("Enter end scale:");
	values->setValueOneRange(SCALE_MINIMUM, SCALE_MAXIMUM, SCALE_DECIMALS);
	values->setValueTwoRange(SCALE_MINIMUM, SCALE_MAXIMUM, SCALE_DECIMALS);
	values->setValueOneIncreaseStep(SCALE_STEP);
	values->setValueTwoIncreaseStep(SCALE_STEP);
	// Each value is clamped to the range the dialog reports, and the list boxes are refreshed
	// after it is set: an unset start shows 1.0, a remembered 150 would show 100.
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
std::unique_ptr<ToolInvokeHelper::ToolDialog> ToolInvokeHelper::makeChooser(ux_int16 key)
{
	std::unique_ptr<ChooserDialog> chooser =
		dialogMaker->makeChooserDialog(tracker.getScreen(), this, TOOL_DIALOG_ID, captionOf(tool));
	chooser->setValueCaption("Enter hex value:");
	// A non-keypad key gives NO_DIGIT, 65535, which the clamp lowers to the chooser's maximum;
	// keypad key 98 gives 2.
	chooser->setValue(fitted((ux_int32)numPadKeyToValue((ux_uint16)key), chooser->getValueRangeMin(),
	                         chooser->getValueRangeMax()));
	chooser->updateListBoxes();
	return chooser;
}

ux_int32 ToolInvokeHelper::ActionOkay(UxObject* /*sender*/)
{
	// The static casts below are sound only because invokeTool picks the dialog kind from the same
	// tool value.
	switch (tool)
	{
		case ToolTypePatternVolumeScale:
		case ToolTypeTrackVolumeScale:
		case ToolTypeSelectionVolumeScale:
			applyVolumeScale(static_cast<const ValuesDialog&>(*dialog));
			break;
		case ToolTypeQuickChooseInstrument:
			chooseInstrument(static_cast<const ChooserDialog&>(*dialog).getValue());
			break;
		default:
			break;
	}
	return 0;
}

// Cancel leaves the remembered scales and the current instrument untouched.
ux_int32 ToolInvokeHelper::ActionCancel(UxObject* /*sender*/)
{
	return 0;
}

void ToolInvokeHelper::applyVolumeScale(const ValuesDialog& values)
{
	// The values are remembered before they are applied, so the next dialog opens with them.
	lastStartValue = values.getValueOne();
	lastEndValue = values.getValueTwo();
	PatternEditor* editor = tracker.getPatternEditor();
	// Any scale tool other than pattern or track falls through to the selection scale.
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
	// The list is zero-based and instrument numbers are one-based, so instrument 5 selects row 4.
	tracker.getInstrumentListBox()->setSelectedIndex(instrument - 1, false, true);
	tracker.selectInstrument(instrument);
}

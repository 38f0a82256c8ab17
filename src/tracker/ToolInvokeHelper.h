// Opens the small value dialogs of the pattern tools the keyboard reaches
// directly (volume scaling of the pattern, the cursor's track or the block,
// and the keypad's quick instrument chooser) and answers them: on Okay it
// applies the tool and remembers the two scale values for the next time.
// The dialogs come from a maker the Tracker is given; without one no tool
// opens.
#ifndef TRACKER_TOOLINVOKEHELPER_H
#define TRACKER_TOOLINVOKEHELPER_H

#include "ui/DialogResponder.h"
#include "ui/base/UxString.h"
#include "ui/base/UxTypes.h"

#include <memory>

class Tracker;
class UxScreen;

class ToolInvokeHelper : public DialogResponder
{
public:
	enum ToolTypes
	{
		ToolTypeNone = 0,
		ToolTypePatternVolumeScale = 1,
		ToolTypeTrackVolumeScale = 2,
		ToolTypeSelectionVolumeScale = 3,
		ToolTypeQuickChooseInstrument = 4
	};

	// What the helper needs of an open tool dialog.
	class ToolDialog
	{
	public:
		virtual ~ToolDialog() = default;
		// Its key-down, character and key-up events are the opener's.
		virtual void setKeyToSwallow(ux_int16 key) = 0;
		virtual void show(bool visible) = 0;
	};

	// The two-value dialog of the volume-scale tools.
	class ValuesDialog : public ToolDialog
	{
	public:
		virtual void setValueOneCaption(const UxString& caption) = 0;
		virtual void setValueTwoCaption(const UxString& caption) = 0;
		virtual void setValueOneRange(float minimum, float maximum, ux_int32 decimals) = 0;
		virtual void setValueTwoRange(float minimum, float maximum, ux_int32 decimals) = 0;
		virtual void setValueOneIncreaseStep(float step) = 0;
		virtual void setValueTwoIncreaseStep(float step) = 0;
		virtual float getValueOneRangeMin() const = 0;
		virtual float getValueOneRangeMax() const = 0;
		virtual float getValueTwoRangeMin() const = 0;
		virtual float getValueTwoRangeMax() const = 0;
		virtual void setValueOne(float value) = 0;
		virtual void setValueTwo(float value) = 0;
		virtual float getValueOne() const = 0;
		virtual float getValueTwo() const = 0;
		virtual void updateListBoxes() = 0;
	};

	// The hexadecimal instrument chooser.
	class ChooserDialog : public ToolDialog
	{
	public:
		virtual void setValueCaption(const UxString& caption) = 0;
		virtual ux_int32 getValueRangeMin() const = 0;
		virtual ux_int32 getValueRangeMax() const = 0;
		virtual void setValue(ux_int32 value) = 0;
		virtual ux_int32 getValue() const = 0;
		virtual void updateListBoxes() = 0;
	};

	// Makes the dialogs on a screen, answering to a responder.
	class DialogMaker
	{
	public:
		virtual ~DialogMaker() = default;
		// The style is the values dialog's: 1, two values.
		virtual std::unique_ptr<ValuesDialog> makeValuesDialog(UxScreen* screen, DialogResponder* responder,
		                                                       ux_int32 id, const UxString& caption,
		                                                       ux_int32 style) = 0;
		virtual std::unique_ptr<ChooserDialog> makeChooserDialog(UxScreen* screen, DialogResponder* responder,
		                                                         ux_int32 id, const UxString& caption) = 0;
	};

	static constexpr ux_int32 TOOL_DIALOG_ID = 0x12345678;
	static constexpr ux_int32 VALUE_STYLE_TWO_VALUES = 1;
	// The not-yet-set value of the remembered scales.
	static constexpr float NO_VALUE = -1.0f;
	// The hexadecimal digit a keypad key enters, 0xFFFF for other keys.
	static constexpr ux_uint32 NO_DIGIT = 0xFFFF;
	static ux_uint32 numPadKeyToValue(ux_uint16 virtualKey);

	explicit ToolInvokeHelper(Tracker& tracker);
	~ToolInvokeHelper() override;

	ToolInvokeHelper(const ToolInvokeHelper&) = delete;
	ToolInvokeHelper& operator=(const ToolInvokeHelper&) = delete;

	void setDialogMaker(std::unique_ptr<DialogMaker> maker);
	void resetLastValues();
	float getLastStartValue() const { return lastStartValue; }
	float getLastEndValue() const { return lastEndValue; }
	ToolTypes getTool() const { return tool; }
	ToolDialog* getDialog() const { return dialog.get(); }

	// Opens the tool's dialog for the key that invoked it; false, doing
	// nothing, while a modal control is shown, for an unknown tool or
	// without a dialog maker.
	bool invokeTool(ToolTypes tool, ux_int16 key);

	ux_int32 ActionOkay(UxObject* sender) override;
	ux_int32 ActionCancel(UxObject* sender) override;

private:
	Tracker& tracker;
	float lastStartValue;
	float lastEndValue;
	ToolTypes tool;
	std::unique_ptr<ToolDialog> dialog;
	std::unique_ptr<DialogMaker> dialogMaker;

	std::unique_ptr<ToolDialog> makeVolumeScaleDialog(ToolTypes tool);
	std::unique_ptr<ToolDialog> makeChooser(ux_int16 key);
	void applyVolumeScale(const ValuesDialog& values);
	void chooseInstrument(ux_int32 instrument);
};

#endif

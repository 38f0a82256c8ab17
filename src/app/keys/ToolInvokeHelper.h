// Opens the small value dialogs of the pattern tools the keyboard reaches
// directly (volume scaling of the pattern, the cursor's track or the block,
// and the keypad's quick instrument chooser) and answers them: on Okay it
// applies the tool and remembers the two scale values for the next time.
#ifndef TRACKER_TOOLINVOKEHELPER_H
#define TRACKER_TOOLINVOKEHELPER_H

#include "ui/DialogResponder.h"
#include "base/UxTypes.h"

#include <memory>

class DialogWithValues;
class Tracker;
class UxDialogBase;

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

	static constexpr ux_int32 TOOL_DIALOG_ID = 0x12345678;
	// The not-yet-set value of the remembered scales.
	static constexpr float NO_VALUE = -1.0f;

	explicit ToolInvokeHelper(Tracker& tracker);
	~ToolInvokeHelper() override;

	ToolInvokeHelper(const ToolInvokeHelper&) = delete;
	ToolInvokeHelper& operator=(const ToolInvokeHelper&) = delete;

	void resetLastValues();
	float getLastStartValue() const { return lastStartValue; }
	float getLastEndValue() const { return lastEndValue; }
	ToolTypes getTool() const { return tool; }
	UxDialogBase* getDialog() const { return dialog.get(); }

	// Opens the tool's dialog for the key that invoked it; false, doing
	// nothing, while a modal control is shown or for an unknown tool.
	bool invokeTool(ToolTypes tool, ux_int16 key);

	ux_int32 ActionOkay(UxObject* sender) override;
	ux_int32 ActionCancel(UxObject* sender) override;

private:
	Tracker& tracker;
	float lastStartValue;
	float lastEndValue;
	ToolTypes tool;
	std::unique_ptr<UxDialogBase> dialog;

	std::unique_ptr<UxDialogBase> makeVolumeScaleDialog(ToolTypes tool);
	std::unique_ptr<UxDialogBase> makeChooser(ux_int16 key);
	void applyVolumeScale(const DialogWithValues& values);
	void chooseInstrument(ux_int32 instrument);
};

#endif

// The resample tool's question: the rate a sample is to play at C-4, as a
// relative note and finetune or in Hz (the three kept consistent), the
// size that resampling to it gives, the resampler, and whether the
// sample's relative note and finetune follow the new rate. The opener
// sets the sample's own relative note and finetune first (the second of
// those calls takes the sample's own rate as the reference the size is
// counted from) and then its length; at Ok its responder reads the rate,
// resampler and flag.
#ifndef TRACKER_DIALOGRESAMPLE_H
#define TRACKER_DIALOGRESAMPLE_H

#include "app/dialogs/ValueDialogParts.h"
#include "ui/UxDialogBase.h"

class UxButton;
class UxCheckBox;
class UxStaticText;

class DialogResample : public UxDialogBase
{
public:
	static constexpr ux_int32 LISTBOX_RELATIVE_NOTE = 100;
	static constexpr ux_int32 BUTTON_RELATIVE_NOTE_PLUS = 101;
	static constexpr ux_int32 BUTTON_RELATIVE_NOTE_MINUS = 102;
	static constexpr ux_int32 LISTBOX_FINETUNE = 200;
	static constexpr ux_int32 BUTTON_FINETUNE_PLUS = 201;
	static constexpr ux_int32 BUTTON_FINETUNE_MINUS = 202;
	static constexpr ux_int32 LISTBOX_C4SPEED = 300;
	static constexpr ux_int32 BUTTON_C4SPEED_PLUS = 301;
	static constexpr ux_int32 BUTTON_C4SPEED_MINUS = 302;
	static constexpr ux_int32 STATICTEXT_NEW_SIZE = 4;
	static constexpr ux_int32 BUTTON_RESAMPLER = 500;
	static constexpr ux_int32 CHECKBOX_ADJUST = 501;

	static constexpr ux_int32 WIDTH = 290;
	static constexpr ux_int32 HEIGHT = 193;

	static constexpr ux_int32 MIN_RELATIVE_NOTE = -48;
	static constexpr ux_int32 MAX_RELATIVE_NOTE = 48;
	static constexpr ux_int32 MIN_FINETUNE = -128;
	static constexpr ux_int32 MAX_FINETUNE = 127;
	static constexpr float MAX_C4SPEED = 262140.0f;

	DialogResample(UxScreen* screen, DialogResponder* responder, ux_int32 id);

	int handleEvent(UxObject* sender, UxEvent* event) override;
	void show(bool visible) override;

	// Each keeps the other two values consistent and the size up to date.
	void setRelNote(ux_int32 note);
	void setFineTune(ux_int32 finetune);
	// A typed rate is kept as it is; the note and finetune become the
	// nearest ones.
	void setC4Speed(float rate);
	ux_int32 getRelNote() const { return relativeNote; }
	ux_int32 getFineTune() const { return fineTune; }
	float getC4Speed() const { return c4Speed; }

	// The sample's length in frames; the new size follows.
	void setSize(ux_uint32 length);
	ux_uint32 getNewSize() const { return newSize; }

	// An index that names no resampler is ignored.
	void setResampler(ux_int32 index);
	ux_int32 getResampler() const { return resampler; }
	void setAdjustFtAndRelnote(bool value) { adjust = value; }
	bool getAdjustFtAndRelnote() const { return adjust; }

private:
	ValueDialogParts parts;
	UxCheckBox* checkBox;
	UxButton* resamplerButton;
	UxStaticText* sizeText;
	// Index of the field that Tab left in editing.
	ux_int32 currentField;
	ux_int32 relativeNote;
	ux_int32 fineTune;
	ux_uint32 sampleLength;
	ux_uint32 newSize;
	// setRelNote and setFineTune calls counted up to 2.
	ux_int32 rateCalls;
	float c4Speed;
	float referenceRate;
	ux_int32 resampler;
	bool adjust;

	void addLabel(ux_int32 x, ux_int32 belowMessage, const char* text);
	void validate();
	void toC4Speed();
	void fromC4Speed();
	void countRateCall();
	void calcSize();
	void updateListBoxes();
	void showResamplerName();
	void switchListBox();
	void commitChanges();
	void runCommand(ux_int32 id, bool repeat);
	void readField(ux_int32 id, const char* text);
	void afterNoteChange();
	void repaintFrame();
};

#endif

// The equaliser tool's question: one vertical slider per band, 3 or 10
// bands, each from +12 dB at the top through 0 dB in the middle to -12 dB
// at the bottom, and "Reset" to put every band back to 0 dB. The dialog
// only holds the sliders; at Ok its responder reads each band as a value
// from 0 (-12 dB) to 1 (+12 dB).
#ifndef TRACKER_DIALOGEQ_H
#define TRACKER_DIALOGEQ_H

#include "ui/UxDialogBase.h"

class UxSlider;

class DialogEQ : public UxDialogBase
{
public:
	enum EQNumBands
	{
		EQNumBands3,
		EQNumBands10
	};

	static constexpr ux_int32 BUTTON_RESET = 100;
	// Band b's slider has this id + b.
	static constexpr ux_int32 SLIDER_FIRST_BAND = 500;
	static constexpr ux_int32 WIDTH = 300;
	static constexpr ux_int32 HEIGHT = 230;
	// A slider's range, 0 at the top.
	static constexpr ux_uint32 SLIDER_MAX = 240;

	DialogEQ(UxScreen* screen, DialogResponder* responder, ux_int32 id, EQNumBands numBands);

	int handleEvent(UxObject* sender, UxEvent* event) override;

	// 0 for a band the dialog does not have.
	float getBandParam(ux_uint32 band) const;
	// Nothing for a band the dialog does not have; no repaint.
	void setBandParam(ux_uint32 band, float param);
	// Every band at 0 dB; no repaint.
	void resetSliders();
	// Repaints the whole frame.
	void update();
	ux_uint32 getNumBands() const { return numBands; }

private:
	EQNumBands bandKind;
	ux_uint32 numBands;

	UxSlider* slider(ux_uint32 band) const;
	void addBand(ux_uint32 band, ux_int32 x, ux_int32 top, ux_int32 length, float tickStep);
	ux_int32 addScale(ux_int32 top, float tickStep);
	void addResetBar(ux_int32 below);
	void addText(const UxPoint& at, const char* text);
};

#endif

// A stereo level meter: two bars of thin columns grow from the middle
// outwards, left channel to the left, right channel to the right, green
// through yellow to red with the level. The owner writes both levels and
// repaints; the meter takes no input.
#ifndef TRACKER_PEAKLEVELCONTROL_H
#define TRACKER_PEAKLEVELCONTROL_H

#include "ui/UxControl.h"

class PeakLevelControl : public UxControl
{
public:
	static constexpr ux_int32 LUT_SIZE = 256;
	// A level as a 16.16 fraction: 0 silent, FULL_LEVEL full scale, never more.
	static constexpr ux_int32 FULL_LEVEL = 65536;

	PeakLevelControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	                 const UxSize& size, bool border = true);

	void paint(UxGraphicsAbstract* graphics) override;

	void setSize(const UxSize& newSize) override;
	// Levels outside 0..FULL_LEVEL are clamped: past it the colour index
	// would leave the table.
	void setLeftPeak(ux_int32 peak) { leftPeak = clampLevel(peak); }
	void setRightPeak(ux_int32 peak) { rightPeak = clampLevel(peak); }
	ux_int32 getLeftPeak() const { return leftPeak; }
	ux_int32 getRightPeak() const { return rightPeak; }
	void setBorderColor(const UxColor& color) { borderColorInUse = &color; }
	const UxColor& colorAt(ux_int32 level) const { return colorLUT[level]; }

private:
	UxColor backgroundColor;
	bool border;
	UxColor borderColor;
	const UxColor* borderColorInUse;
	ux_int32 visibleWidth;
	ux_int32 visibleHeight;
	ux_int32 leftPeak;
	ux_int32 rightPeak;
	UxColor colorLUT[LUT_SIZE];

	static ux_int32 clampLevel(ux_int32 peak) { return peak < 0 ? 0 : (peak > FULL_LEVEL ? FULL_LEVEL : peak); }
	void buildColorLUT();
	// One bar: every other column from the centre outwards, direction -1
	// (left) or 1 (right).
	void paintBar(UxGraphicsAbstract* graphics, ux_int32 peak, ux_int32 direction) const;
};

#endif

// Draws one channel scope column by column as the player controller hands
// over the channel's samples: a colour gradient from the edge colour to
// the centre colour and back across the scope, in one of three styles.
#ifndef TRACKER_SCOPEPAINTER_H
#define TRACKER_SCOPEPAINTER_H

#include "editing/PlayerController.h"

#include "base/UxColor.h"

class UxGraphicsAbstract;

class ScopePainter : public PlayerController::SampleDataFetcher
{
public:
	enum Styles
	{
		StyleDots = 0,
		StyleBars = 1,
		StyleLines = 2
	};

	// Columns are drawn from x on, around the centre row.
	ScopePainter(UxGraphicsAbstract* graphics, ux_int32 columns, ux_int32 rowHeight, const UxColor& centreColor,
	             const UxColor& edgeColor, ux_int32 x, ux_int32 centreRow, ux_int32 style);

	// One column: the sample value (16-bit range) gives its row.
	void fetchSampleData(int value) override;

	// The row of a sample value.
	static ux_int32 rowOf(ux_int32 centreRow, ux_int32 rowHeight, int value);

private:
	UxGraphicsAbstract* graphics;
	ux_int32 columns;
	ux_int32 rowHeight;
	ux_int32 x;
	ux_int32 centreRow;
	ux_int32 style;
	bool turned;
	ux_int32 column;
	ux_int32 stepCount;
	ux_int32 gradientColumns;
	ux_int32 current[3];
	ux_int32 step[3];
	ux_int32 lastX;
	ux_int32 lastY;

	UxColor columnColor() const;
	void advanceGradient();
	void drawColumn(ux_int32 y);
};

#endif

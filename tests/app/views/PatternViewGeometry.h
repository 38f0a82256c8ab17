// Screen points of a pattern view at (0, 0), from its own layout: the
// pointer tests aim at them, and the real-window test probes its
// screenshot there.
#ifndef QUIBBTEST_TRACKER_PATTERNVIEWGEOMETRY_H
#define QUIBBTEST_TRACKER_PATTERNVIEWGEOMETRY_H

#include "ui/UxFont.h"

#include "app/views/PatternEditorControl.h"

struct PatternViewGeometry
{
	explicit PatternViewGeometry(const PatternEditorControl& view) : view(view) {}

	ux_int32 fh() const { return (ux_int32)view.getFont()->getCharHeight(); }
	ux_int32 left() const { return view.getRowCountWidth() + 14; }
	ux_int32 top() const { return fh() + 14; }
	ux_int32 slotLeft(ux_int32 channel) const
	{
		return left() + view.getSlotWidth() * (channel - view.getFirstVisibleChannel());
	}
	ux_int32 rowTop(ux_int32 row) const { return top() + fh() * (row - view.getFirstVisibleRow()); }

	// One pixel inside the cell's inner column.
	UxPoint cell(ux_int32 channel, ux_int32 row, ux_int32 inner) const
	{
		return UxPoint(slotLeft(channel) + view.getColumnOffsets()[inner] + 1, rowTop(row) + 1);
	}
	UxPoint heading(ux_int32 channel) const { return UxPoint(slotLeft(channel) + 20, top() - 5); }

	const PatternEditorControl& view;
};

#endif

/*
 * Builds one song pattern per requested row count, plays them in that order, puts a view on the
 * memory screen, attaches pattern 0 at order 0 and gives it focus. hasColor compares the device's
 * raw pixel with the packed colour, so a match holds at either bit depth.
 */
#include "PatternViewFixture.h"

PatternViewFixture::PatternViewFixture(std::vector<qb_uword> rows, ux_int32 bpp, UxSize size, qb_uword channels) :
	song(channels, 2), stage(bpp)
{
	std::vector<qb_ubyte> orders;
	for (qb_uword count : rows)
		orders.push_back((qb_ubyte)song.addPattern(count));
	song.setOrders(orders);
	view = new PatternEditorControl(10000, &stage.screen, &owner, UxPoint(0, 0), size);
	stage.screen.addControl(view);
	view->prospective = true;
	// Tests wanting mode 0 or a plain view reset these fields themselves.
	view->scrollMode = PatternEditorControl::ScrollModeStayInCenter;
	attach(0, 0);
	focus(true);
}

void PatternViewFixture::attach(qb_sint32 patternIndex, ux_int32 order)
{
	editor.attachPattern(&song.module().patterns[patternIndex], &song.module());
	view->attachPatternEditor(&editor);
	view->editedOrderIndex = order;
}

void PatternViewFixture::focus(bool focused)
{
	// Quiet focus events go to the view directly, not through the screen.
	UxEvent event(focused ? EventFocusInQuiet : EventFocusOutQuiet);
	view->dispatchEvent(&event);
}

void PatternViewFixture::paint()
{
	stage.screen.paintControl(view, true);
}

::testing::AssertionResult PatternViewFixture::hasColor(ux_int32 x, ux_int32 y, const UxColor& color) const
{
	// Packing first means a 16-bit device matches only the colour as it stores it; on failure the
	// unpacked pixel is printed.
	if (stage.device.rawPixel(x, y) == stage.device.pack(color))
		return ::testing::AssertionSuccess();
	const UxColor found = stage.device.pixel(x, y);
	return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is (" << found.r << ", " << found.g << ", "
	                                     << found.b << "), not (" << color.r << ", " << color.g << ", " << color.b
	                                     << ")";
}

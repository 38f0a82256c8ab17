/*
 * Places an envelope editor control on a memory screen and wires it to an editor. Volume envelopes
 * are added to a song for the view to show. Point coordinates are mapped to screen pixels through
 * the view's own scales and scroll offset, and menu state and pixel colours are checked.
 */
#include "EnvelopeViewFixture.h"

EnvelopeViewFixture::EnvelopeViewFixture(ux_int32 bpp) : stage(bpp)
{
	// The view is added to the screen before the editor is attached, so it draws inside a live
	// screen.
	view = new EnvelopeEditorControl(VIEW_ID, &stage.screen, &owner, UxPoint(X, Y), UxSize(WIDTH, HEIGHT), true);
	stage.screen.addControl(view);
	view->attachEnvelopeEditor(&editor);
}

void EnvelopeViewFixture::show(const std::vector<TEnvelopePoint>& points, qb_ubyte type, qb_ubyte sustain,
                               qb_ubyte loopStart, qb_ubyte loopEnd)
{
	// Each call adds a new volume envelope and points the editor at it by the number returned,
	// leaving earlier envelopes in the song.
	const qb_uword number = song.addEnvelope(XModule::EnvelopeVolume, points, type, sustain, loopStart, loopEnd);
	editor.attachEnvelope(song.module().getEnvelope(XModule::EnvelopeVolume, number), &song.module());
}

std::vector<std::pair<int, int>> EnvelopeViewFixture::points()
{
	std::vector<std::pair<int, int>> result;
	for (int i = 0; i < envelope().pointCount; i++)
		result.push_back({envelope().points[i].x, envelope().points[i].y});
	return result;
}

UxPoint EnvelopeViewFixture::at(ux_int32 tick, ux_int32 value) const
{
	// Ticks grow rightwards from the border, less the scroll offset, and values grow upwards from
	// the visible area's bottom. For example, with xScale 2, tick 10 and no scroll, x is X + 22.
	return UxPoint(X + 2 - view->getScrollOffset() + (ux_int32)(view->calcXScale() * tick),
	               Y + 2 + view->getVisibleHeight() - (ux_int32)(view->calcYScale() * value));
}

bool EnvelopeViewFixture::menuOpen() const
{
	// The menu counts as open only when the view's edit menu is the topmost context menu, not
	// merely present.
	return stage.screen.getNumContextMenus() > 0 &&
	       stage.screen.getTopContextMenu() == (UxControl*)view->getEditMenu();
}

::testing::AssertionResult EnvelopeViewFixture::hasColor(ux_int32 x, ux_int32 y, const UxColor& color) const
{
	// The comparison uses the raw pixel against the packed colour, which is an exact match at the
	// device's depth. Only on failure is the pixel unpacked, for the message.
	if (stage.device.rawPixel(x, y) == stage.device.pack(color))
		return ::testing::AssertionSuccess();
	const UxColor found = stage.device.pixel(x, y);
	return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is (" << found.r << ", " << found.g << ", "
	                                     << found.b << "), not (" << color.r << ", " << color.g << ", " << color.b
	                                     << ")";
}

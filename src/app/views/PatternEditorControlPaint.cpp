/*
 * Draws the pattern view. paint clears the clipped area, picks cursor-line colours by focus and
 * builds one SelectionBox. It then walks screen lines from firstRow, resolving each through
 * lineSource to a row of the edited pattern or of a neighbouring order. paintRow lays each line's
 * backgrounds (highlight, play marker, cursor line) before its row number and, for each visible
 * channel, the selection, cursor cell and cell text, so text sits on top. Headings, separators and
 * scrollbars are drawn after all rows, and x positions come from slotLeft together with
 * columnOffsets and columnWidths indexed by inner column.
 */
#include "app/views/PatternEditorControl.h"

#include "app/settings/TrackerConfig.h"

#include "quibbplay/model/XModule.h"

#include "ui/UxGraphicsAbstract.h"
#include "ui/UxScrollbar.h"
#include "base/UxUIConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// The pattern view's painting: row numbers, channel headings, the cells,
// the cursor, the selection, row highlights and the row being played.

namespace
{
// Factors passed to UxColor::scaled: the heading gradient's top and bottom, with a separate pair
// for the channel whose menu is open.
constexpr ux_int32 HALF = 32768;
constexpr ux_int32 HEADING_TOP = 80000;
constexpr ux_int32 HEADING_BOTTOM = 50000;
constexpr ux_int32 MENU_HEADING_TOP = 60000;
constexpr ux_int32 MENU_HEADING_BOTTOM = 30000;
// Fixed greys for the cursor line while the view does not have focus.
const UxColor UNFOCUSED_CURSOR_LINE(64, 64, 64);
const UxColor UNFOCUSED_CURSOR_LINE_BRIGHT(85, 85, 85);
const UxColor UNFOCUSED_CURSOR_LINE_DARK(32, 32, 32);
const UxColor MUTED_HEADING(128, 128, 128);

// r mod interval with r as an unsigned 32-bit number; an interval of 0
// (a hand-edited setting) matches no row.
bool onInterval(ux_int32 r, ux_uint32 interval)
{
	// A negative row becomes a large unsigned number: -1 becomes 4294967295, which leaves 3 for an
	// interval of 4, so that row is not highlighted.
	return interval != 0 && (ux_uint32)r % interval == 0;
}

// Adds two colours channel by channel, saturating at 255.
UxColor clampedSum(const UxColor& a, const UxColor& b)
{
	return UxColor(std::min(a.r + b.r, 255), std::min(a.g + b.g, 255), std::min(a.b + b.b, 255));
}

UxColor average(const UxColor& a, const UxColor& b)
{
	return UxColor((a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2);
}

// Subtracts color from `from` channel by channel, flooring at 0.
UxColor complementOf(const UxColor& from, const UxColor& color)
{
	return UxColor(std::max(from.r - color.r, 0), std::max(from.g - color.g, 0), std::max(from.b - color.b, 0));
}

UxColor inverted(const UxColor& color)
{
	return UxColor(255 - color.r, 255 - color.g, 255 - color.b);
}

UxColor& staticTextColor()
{
	return UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText);
}

bool hasRows(const TXMPattern* pattern)
{
	return PatternEditorTools::hasCells(pattern) && pattern->rows > 0;
}

// Inner columns outside the cell (set by callers unchecked) would index
// past the offset table.
ux_int32 innerColumn(ux_int32 inner)
{
	const bool inCell = inner >= PatternEditorTools::INNER_NOTE && inner <= PatternEditorTools::INNER_LAST;
	return inCell ? inner : PatternEditorTools::INNER_NOTE;
}
}

// Which pattern row a screen line shows: the shown pattern's, a neighbour
// pattern's (prospective mode) or none.
struct PatternEditorControl::LineSource
{
	TXMPattern* pattern = nullptr;
	ux_int32 row = 0;
	// Order position the line belongs to, or -1 when it belongs to none.
	ux_int32 order = -1;
	// True for rows taken from another order's pattern. Those rows get no selection or cursor and
	// are drawn in the theme colour.
	bool neighbour = false;
};

// Cursor-line fill (base), its top edge (bright) and its bottom edge (dark).
struct PatternEditorControl::PaintColors
{
	UxColor base;
	UxColor bright;
	UxColor dark;
};

// The editor's selection put in order, inner columns widened to their
// groups; empty while either corner is unset.
struct PatternEditorControl::SelectionBox
{
	bool valid = false;
	ux_int32 left = 0, right = 0, top = 0, bottom = 0, leftInner = 0, rightInner = 0;

	explicit SelectionBox(const PatternEditor::Selection& selection)
	{
		// The corners are ordered by channel, then by inner column, so the left corner keeps its
		// own inner column; rows are ordered separately. A start of {2, 10, effect} and an end of
		// {1, 3, note} give left 1, right 2, top 3 and bottom 10.
		PatternEditor::Position a = selection.start, b = selection.end;
		if (a.channel > b.channel || (a.channel == b.channel && a.inner > b.inner))
			std::swap(a, b);
		left = a.channel;
		right = b.channel;
		leftInner = PatternEditorTools::widenStart(innerColumn(a.inner));
		rightInner = PatternEditorTools::widenEnd(innerColumn(b.inner));
		top = std::min(a.row, b.row);
		bottom = std::max(a.row, b.row);
		// A negative channel or row counts as an unset corner, which leaves the box empty.
		valid = left >= 0 && top >= 0;
	}

	// Tests only channel and row; paintSelection narrows the edge channels to their inner columns.
	bool contains(ux_int32 c, ux_int32 r) const
	{
		return valid && c >= left && c <= right && r >= top && r <= bottom;
	}
};

ux_int32 PatternEditorControl::slotLeft(ux_int32 c) const
{
	// Right of the row-number column and a 14-pixel gap, one slotWidth per channel counted from
	// firstChannel: with slotWidth 100 and firstChannel 2, channel 4 starts 200 past the gap.
	return location.x + getRowCountWidth() + 14 + slotWidth * (c - firstChannel);
}

bool PatternEditorControl::neighboursShown() const
{
	// Neighbouring patterns are shown only in prospective, stay-in-center mode with a loaded
	// module and an edited order index inside the order list.
	return prospective && scrollMode == ScrollModeStayInCenter && editedOrderIndex >= 0 && module &&
	       editedOrderIndex < module->header.orderCount;
}

PatternEditorControl::LineSource PatternEditorControl::lineSource(ux_int32 r) const
{
	LineSource line;
	if (r >= 0 && r < rows())
	{
		line.pattern = pattern;
		line.row = r;
		line.order = editedOrderIndex;
		return line;
	}
	if (!neighboursShown())
		return line;
	// Walk away from the edited order position, skipping orders without
	// rows, until the line falls inside one.
	const ux_int32 step = r < 0 ? -1 : 1;
	// Below the pattern, remaining counts from its end. Above it, remaining counts back from row
	// 0: r = -1 with a 64-row previous pattern gives its row 63, r = -64 gives row 0, and r = -65
	// goes one order further back and gives that pattern's last row.
	ux_int32 remaining = r < 0 ? -r : r - rows();
	for (ux_int32 order = editedOrderIndex + step; order >= 0 && order < module->header.orderCount; order += step)
	{
		TXMPattern* candidate = &module->patterns[module->header.orders[order]];
		if (!hasRows(candidate))
			continue;
		if (remaining < candidate->rows + (step < 0 ? 1 : 0))
		{
			line.pattern = candidate;
			line.row = step < 0 ? candidate->rows - remaining : remaining;
			line.order = order;
			line.neighbour = true;
			return line;
		}
		remaining -= candidate->rows;
	}
	return line;
}

bool PatternEditorControl::onPlayMarker(const LineSource& line, ux_int32 r) const
{
	// Matches a line whose row and order equal the play marker's. With the marker's order at -1,
	// it matches the screen row instead, and only on the edited pattern's own lines.
	if (playMarkerRow == line.row && playMarkerOrder == line.order)
		return true;
	return playMarkerOrder == -1 && playMarkerRow == r && !line.neighbour;
}

UxColor PatternEditorControl::cellColor(const UxColor& base, bool muted, bool neighbour) const
{
	// Neighbour lines use the theme colour in place of the column colour, and muted channels are
	// scaled by muteFade.
	const UxColor& color = neighbour ? *themeColor : base;
	return muted ? color.scaled(muteFade) : color;
}

void PatternEditorControl::paintRowNumber(UxGraphicsAbstract* graphics, const LineSource& line, ux_int32 r,
                                          ux_int32 top) const
{
	// The highlight colour is chosen by screen row r, so interval 1 wins when both intervals
	// match.
	if (onInterval(r, highlightInterval1))
		graphics->setColor(TrackerConfig::colorHighLight_1);
	else if (onInterval(r, highlightInterval2))
		graphics->setColor(TrackerConfig::colorHighLight_2);
	else
		graphics->setColor(staticTextColor());
	const ux_uint32 last = (ux_uint32)(line.pattern->rows - 1);
	// Prospective mode uses a fixed width of 2 hex or 3 decimal digits; otherwise the width fits
	// the largest row number, rows - 1.
	const int digits = prospective ? (hexRowNumbers ? 2 : 3)
	                               : (hexRowNumbers ? PatternTools::getHexNumDigits(last)
	                                                : PatternTools::getDecNumDigits(last));
	char text[16];
	// The modulo keeps the printed number below the pattern's row count.
	const ux_uint32 row = (ux_uint32)line.row % line.pattern->rows;
	if (hexRowNumbers)
		PatternTools::convertToHex(text, row, digits);
	else
		PatternTools::convertToDec(text, row, digits);
	graphics->drawString(text, location.x + SCROLLBAR_SIZE, top);
}

void PatternEditorControl::paintSelection(UxGraphicsAbstract* graphics, const PaintColors& colors,
                                          const SelectionBox& box, ux_int32 c, ux_int32 r, ux_int32 slotX,
                                          ux_int32 top, bool playRow) const
{
	UxColor color = *selectionColor;
	// On the play row the selection colour is averaged with the theme colour, and on the cursor
	// row the cursor-line colour is added on top.
	if (playRow)
		color = average(color, *themeColor);
	const bool cursorRow = r == patternEditor->cursor.row;
	if (cursorRow)
		color = clampedSum(color, colors.base);
	ux_int32 from = 0, to = slotWidth;
	// The first and last selected channels are cut to their widened column groups; channels in
	// between are filled across the whole slot.
	if (c == box.left)
		from = columnOffsets[box.leftInner];
	if (c == box.right)
		to = columnOffsets[box.rightInner] + columnWidths[box.rightInner];
	// On the cursor row the fill grows one pixel up and down to cover the cursor line's edges,
	// which are drawn at top - 1 and top + fontHeight().
	const ux_int32 extra = cursorRow ? 1 : 0;
	graphics->setColor(color);
	graphics->fill(UxRect(slotX + from, top - extra, slotX + to, top + fontHeight() + extra));
}

void PatternEditorControl::paintCursorCell(UxGraphicsAbstract* graphics, ux_int32 slotX, ux_int32 top) const
{
	const UxColor color = gotFocus() ? TrackerConfig::colorPatternEditorCursor
	                                 : UxUIConfig::getInstance()->getColor(UxUIConfig::ColorGrayedOut);
	// cursor.inner is read without a check, because paint has already forced it into the cell's
	// columns.
	const ux_int32 inner = patternEditor->cursor.inner;
	const ux_int32 x1 = slotX + columnOffsets[inner], x2 = x1 + columnWidths[inner];
	graphics->setColor(color);
	graphics->fill(UxRect(x1, top, x2, top + fontHeight()));
	graphics->setColor(color.scaled(BRIGHTEN));
	graphics->drawHLine(x1, x2, top - 1);
	graphics->setColor(color.scaled(HALF));
	graphics->drawHLine(x1, x2, top + fontHeight());
}

void PatternEditorControl::paintCell(UxGraphicsAbstract* graphics, const LineSource& line, ux_int32 c,
                                     ux_int32 slotX, ux_int32 top) const
{
	// A neighbour pattern may have fewer channels than the view, so channels beyond this line's
	// pattern stay blank.
	if (c >= line.pattern->channels)
		return;
	cellAccessor.setPosition(line.pattern, (unsigned)c, (unsigned)line.row);
	if (!cellAccessor.isValid())
		return;
	const bool muted = muteChannels[c] != 0;
	const char empty = PatternTools::GLYPH_EMPTY;
	char text[8];

	PatternTools::getNoteName(text, cellAccessor.getNote());
	graphics->setColor(cellColor(TrackerConfig::colorPatternEditorNote, muted, line.neighbour));
	graphics->drawString(text, slotX, top);

	const ux_int32 instrument = cellAccessor.getInstrument();
	PatternTools::convertToHex(text, (unsigned)instrument, 2);
	// Zeros become blanks: instrument 0 shows as two blanks, and instrument 5 shows as a blank
	// followed by '5'.
	if (instrument == 0)
		text[1] = empty;
	if (text[0] == '0')
		text[0] = empty;
	graphics->setColor(cellColor(TrackerConfig::colorPatternEditorInstrument, muted, line.neighbour));
	graphics->drawString(text, slotX + columnOffsets[PatternEditorTools::INNER_INSTRUMENT_HIGH], top);

	// The volume column is shown only for patterns with at least two effect columns, taken from
	// effect slot 0; the effect and operand columns then use slot 1.
	const bool twoPairs = line.pattern->effectColumns >= 2;
	int effect = 0, operand = 0;
	text[0] = text[1] = empty;
	text[2] = 0;
	if (twoPairs)
	{
		cellAccessor.getEffect(0, effect, operand);
		PatternTools::convertEffectsToFT2(effect, operand);
		PatternTools::getVolumeName(text, PatternTools::getVolumeFromEffect(effect, operand));
	}
	graphics->setColor(cellColor(TrackerConfig::colorPatternEditorVolume, muted, line.neighbour));
	graphics->drawString(text, slotX + columnOffsets[PatternEditorTools::INNER_VOLUME_HIGH], top);

	cellAccessor.getEffect(twoPairs ? 1 : 0, effect, operand);
	PatternTools::convertEffectsToFT2(effect, operand);
	// An empty effect (effect and operand both 0) shows zeroEffectGlyph in the effect column and
	// in both operand digits.
	const bool used = effect != 0 || operand != 0;
	text[0] = (char)zeroEffectGlyph;
	text[1] = 0;
	if (used)
		PatternTools::getEffectName(text, effect);
	graphics->setColor(cellColor(TrackerConfig::colorPatternEditorEffect, muted, line.neighbour));
	graphics->drawString(text, slotX + columnOffsets[PatternEditorTools::INNER_EFFECT], top);

	text[0] = text[1] = (char)zeroEffectGlyph;
	text[2] = 0;
	if (used)
		PatternTools::convertToHex(text, (unsigned)operand, 2);
	graphics->setColor(cellColor(TrackerConfig::colorPatternEditorOperand, muted, line.neighbour));
	graphics->drawString(text, slotX + columnOffsets[PatternEditorTools::INNER_OPERAND_HIGH], top);
}

void PatternEditorControl::paintRow(UxGraphicsAbstract* graphics, const PaintColors& colors,
                                    const SelectionBox& box, const LineSource& line, ux_int32 r, ux_int32 top) const
{
	const ux_int32 x1 = location.x + SCROLLBAR_SIZE, x2 = location.x + size.width - SCROLLBAR_SIZE;
	const ux_int32 fh = fontHeight();
	// Backgrounds are painted first, in this order: the row highlight (interval 1 before interval
	// 2), then the play-marker tint, then the cursor line, so later layers cover earlier ones.
	if (highlightRow1 && onInterval(r, highlightInterval1))
	{
		graphics->setColor(TrackerConfig::colorRowHighLight_1);
		graphics->fill(UxRect(x1, top, x2, top + fh));
	}
	else if (highlightRow2 && onInterval(r, highlightInterval2))
	{
		graphics->setColor(TrackerConfig::colorRowHighLight_2);
		graphics->fill(UxRect(x1, top, x2, top + fh));
	}
	const bool playRow = onPlayMarker(line, r);
	if (playRow)
	{
		graphics->setColor(themeColor->scaled(HALF));
		graphics->fill(UxRect(x1, top, x2, top + fh));
	}
	if (r == patternEditor->cursor.row)
	{
		graphics->setColor(colors.bright);
		graphics->drawHLine(x1, x2, top - 1);
		graphics->setColor(colors.dark);
		graphics->drawHLine(x1, x2, top + fh);
		graphics->setColor(colors.base);
		graphics->fill(UxRect(x1, top, x2, top + fh));
	}
	paintRowNumber(graphics, line, r, top);
	const bool ownRow = !line.neighbour;
	// Channels are drawn from firstChannel until a slot starts past the right edge. Selection and
	// cursor cell are drawn only on the edited pattern's own lines.
	for (ux_int32 c = firstChannel; c < channelCount(); c++)
	{
		const ux_int32 slotX = slotLeft(c);
		if (slotX >= location.x + size.width)
			break;
		if (ownRow && box.contains(c, r))
			paintSelection(graphics, colors, box, c, r, slotX, top, playRow);
		if (ownRow && c == patternEditor->cursor.channel && r == patternEditor->cursor.row)
			paintCursorCell(graphics, slotX, top);
		paintCell(graphics, line, c, slotX, top);
	}
}

// Each visible channel gets a shaded heading with its 1-based number, plus "<Mute>" when muted.
// Even-indexed channels use highlight colour 1. The channel whose menu is open gets an inverted
// gradient and complemented text. Text is centred by string length times the font width.
void PatternEditorControl::paintHeadings(UxGraphicsAbstract* graphics) const
{
	const ux_int32 top = location.y + SCROLLBAR_SIZE, fh = fontHeight(), cw = fontWidth();
	for (ux_int32 c = firstChannel; c < channelCount(); c++)
	{
		const ux_int32 slotX = slotLeft(c);
		if (slotX >= location.x + size.width)
			break;
		const bool menuOpen = c == menuChannel;
		const UxColor half = themeColor->scaled(HALF);
		const UxColor base = menuOpen ? inverted(half) : half;
		graphics->fillVerticalShaded(UxRect(slotX, top, slotX + slotWidth, top + fh + 1),
		                             base.scaled(menuOpen ? MENU_HEADING_TOP : HEADING_TOP),
		                             base.scaled(menuOpen ? MENU_HEADING_BOTTOM : HEADING_BOTTOM), false);
		// The MAX_CHANNELS check keeps the muteChannels lookup in range.
		const bool muted = c < MAX_CHANNELS && muteChannels[c] != 0;
		char text[32];
		std::snprintf(text, sizeof(text), muted ? "%i <Mute>" : "%i", (int)(c + 1));
		UxColor color = muted ? MUTED_HEADING : (c % 2 == 0 ? TrackerConfig::colorHighLight_1 : staticTextColor());
		if (menuOpen)
			color = complementOf(staticTextColor(), color);
		graphics->setColor(color);
		graphics->drawString(text, slotX + slotWidth / 2 - ((ux_int32)std::strlen(text) * cw) / 2, top + 1);
	}
}

// Draws three-pixel grooves (bright, theme, half). Vertical grooves run at each channel's right
// edge and after the row numbers, and a horizontal groove runs under the headings, in one piece
// per channel. Past the last channel the piece runs to the right edge and the loop ends. The
// bright and half lines start one pixel in and, except after the last channel, stop one pixel
// short of the slot's end.
void PatternEditorControl::paintSeparators(UxGraphicsAbstract* graphics) const
{
	const UxColor bright = themeColor->scaled(BRIGHTEN), half = themeColor->scaled(HALF);
	const ux_int32 y1 = location.y, y2 = location.y + size.height, right = location.x + size.width;
	const ux_int32 rnw = getRowCountWidth();
	const auto tripleLine = [&](ux_int32 x) {
		graphics->setColor(bright);
		graphics->drawVLine(y1, y2, x);
		graphics->setColor(*themeColor);
		graphics->drawVLine(y1, y2, x + 1);
		graphics->setColor(half);
		graphics->drawVLine(y1, y2, x + 2);
	};
	for (ux_int32 c = firstChannel; c < channelCount(); c++)
	{
		const ux_int32 slotX = slotLeft(c);
		if (slotX >= right)
			break;
		tripleLine(slotX + slotWidth - 3);
	}
	tripleLine(location.x + rnw + 11);

	const ux_int32 y = location.y + fontHeight() + 11;
	for (ux_int32 i = 0; i <= visibleChannels(); i++)
	{
		const ux_int32 left = location.x + rnw + 13 + i * slotWidth;
		if (left >= right)
			break;
		const bool pastLast = firstChannel + i >= channelCount();
		const ux_int32 end = pastLast ? right : left + slotWidth;
		const ux_int32 shortEnd = pastLast ? right : end - 1;
		graphics->setColor(bright);
		graphics->drawHLine(left + 1, shortEnd, y);
		graphics->setColor(*themeColor);
		graphics->drawHLine(left, end, y + 1);
		graphics->setColor(half);
		graphics->drawHLine(left + 1, shortEnd, y + 2);
		if (pastLast)
			break;
	}
}

void PatternEditorControl::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	// validate runs before anything is drawn. The background is filled inside the scrollbar
	// margins even when there is no pattern or font to draw.
	validate();
	PaintColors colors;
	if (gotFocus())
	{
		colors.base = *cursorLineColor;
		colors.bright = colors.base.scaled(BRIGHTEN);
		colors.dark = colors.base.scaled(HALF);
	}
	else
	{
		colors.base = UNFOCUSED_CURSOR_LINE;
		colors.bright = UNFOCUSED_CURSOR_LINE_BRIGHT;
		colors.dark = UNFOCUSED_CURSOR_LINE_DARK;
	}
	graphics->setClipRect(UxRect(location.x + SCROLLBAR_SIZE, location.y + SCROLLBAR_SIZE,
	                             location.x + size.width - SCROLLBAR_SIZE, location.y + size.height - SCROLLBAR_SIZE));
	graphics->setColor(backgroundColor);
	graphics->fill();
	graphics->setFont(font);
	if (!pattern || !font)
		return;
	adjustExtents();
	const SelectionBox box(patternEditor->selection);
	// Forces the inner column into the cell so that paintCursorCell and paintSelection index the
	// offset tables in range.
	patternEditor->cursor.inner = innerColumn(patternEditor->cursor.inner);

	const ux_int32 fh = fontHeight();
	// In to-center mode, firstRow steps back one row per paint while the rows left from it would
	// not fill the view. With height 400 and font height 12, (400 - 26) / 12 gives 31 lines; 64
	// rows and firstRow 40 give 25 < 31, so firstRow becomes 39.
	if (scrollMode == ScrollModeToCenter && rows() - firstRow + 1 < (size.height - fh - 14) / fh && firstRow > 0)
		firstRow--;
	const ux_int32 base = location.y + fh + 14, bottom = location.y + size.height;
	for (ux_int32 k = firstRow;; k++)
	{
		// Negative first rows are drawn in reverse. With firstRow -3, k = -3, -2, -1 give r = -1,
		// -2, -3 at top = base + 2·fh, base + fh and base. Rows from 0 then continue below until a
		// line starts past the bottom.
		const ux_int32 r = k >= 0 ? k : firstRow - k - 1;
		const ux_int32 top = base + fh * (r - firstRow);
		if (k >= 0 && top >= bottom)
			break;
		const LineSource line = lineSource(r);
		// Lines that lineSource cannot place are left as background.
		if (line.pattern)
			paintRow(graphics, colors, box, line, r, top);
	}
	paintHeadings(graphics);
	paintSeparators(graphics);
	for (UxScrollbar* bar : scrollbars)
		bar->paint(graphics);
}

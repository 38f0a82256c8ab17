/*
 * Paints one scope per channel from a PlayerController, laid out in one row or two, and turns
 * clicks into toggles of per-channel mute and record flags. Each change is reported to the
 * listener as an EventValueEdited carrying the whole flag array. computeWidths must run before
 * place, which is why placeOf, pointToChannel and paint call it first. needsUpdate compares the
 * flags, the channel count and whether each channel has data against the copies it saw last.
 */
#include "app/views/ScopesControl.h"

#include "app/views/ScopePainter.h"
#include "app/settings/TrackerConfig.h"
#include "editing/PlayerController.h"

#include "ui/UxButton.h"
#include "ui/UxFont.h"
#include "ui/UxGraphicsAbstract.h"
#include "ui/UxScreen.h"
#include "base/KeyModifiers.h"
#include "base/UxUIConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
const UxColor BLACK(0, 0, 0);
constexpr ux_int32 GRAB_FACTOR = 160;
constexpr ux_int32 EDGE_SHARE = 49192;
constexpr ux_uint8 RECORD_MARK = 0xF0;
constexpr ux_int32 LARGE_NUMBER_WIDTH = 39;

UxColor& uiColor(UxUIConfig::ColorIndex index)
{
	return UxUIConfig::getInstance()->getColor(index);
}

// About three quarters of the mix of the scope colour and the background.
ux_int32 edgeComponent(ux_int32 scope, ux_int32 background)
{
	// With a scope component of 200 and a background of 100, mix is 150, and 150 * 49192 >> 16
	// gives 112.
	const ux_int32 mix = std::min(255, scope / 2 + std::min(255, background / 2));
	return std::min(255, (mix * EDGE_SHARE) >> 16);
}

ux_int32 textWidth(const UxFont* font, const char* text)
{
	return (ux_int32)font->getStrWidth(text);
}
}

ScopesControl::ScopesControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener,
                             const UxPoint& location, const UxSize& size, bool border) :
	UxControl(id, screen, listener, location, size),
	border(border),
	borderColor(192, 192, 192),
	borderColorInUse(&borderColor),
	background(new UxButton(0, screen, nullptr, location, size, false, false)),
	visibleWidth(size.width - 2),
	visibleHeight(size.height - 4),
	source(nullptr),
	numChannels(0),
	channelWidths(),
	hadData(),
	muteFlags(),
	muteFlagsSeen(),
	recordFlags(),
	recordFlagsSeen(),
	numChannelsSeen(0),
	font(UxFont::getFont(UxFont::FONT_SYSTEM)),
	smallFont(UxFont::getFont(UxFont::FONT_TINY)),
	leftPressedChannel(-1),
	rightPressedChannel(-1),
	soloGestureDone(false),
	showData(true),
	appearance(ScopePainter::StyleDots),
	clickMode(ClickModeMute)
{
	// The button is painted first in paint, as the strip's background, in the list-box background
	// colour.
	background->setColor(&uiColor(UxUIConfig::ColorListBoxBackground));
	background->setInvertShading(true);
	background->setOwner(this);
}

ScopesControl::~ScopesControl()
{
	delete background;
}

// The background button and the visible area follow the control.
void ScopesControl::setSize(const UxSize& newSize)
{
	UxControl::setSize(newSize);
	background->setSize(newSize);
	visibleWidth = newSize.width - 2;
	visibleHeight = newSize.height - 4;
}

void ScopesControl::setLocation(const UxPoint& newLocation)
{
	UxControl::setLocation(newLocation);
	background->setLocation(newLocation);
}

void ScopesControl::attachSource(PlayerController* controller)
{
	source = controller;
	// Resetting the seen count makes the next needsUpdate report a change whenever there is any
	// channel.
	numChannelsSeen = 0;
}

void ScopesControl::setNumChannels(ux_int32 count)
{
	// Clamped to 0..MAX_CHANNELS, which keeps every loop over channels inside the flag and width
	// arrays.
	numChannels = std::min(MAX_CHANNELS, std::max(0, count));
}

ux_int32 ScopesControl::WRAPCHANNELS() const
{
	const ux_int32 width = screen->getWidth();
	if (width < 800)
		return 16;
	if (width < 1024)
		return 20;
	if (width < 1280)
		return 22;
	return 32;
}

// An odd count splits with the larger half on top, so that no channel
// falls below the strip.
ux_int32 ScopesControl::channelsPerRow() const
{
	// With 7 channels in two rows, the top row holds 4 and the bottom row holds 3.
	return twoRows() ? (numChannels + 1) / 2 : numChannels;
}

void ScopesControl::computeWidths()
{
	const ux_int32 perRow = channelsPerRow();
	if (perRow <= 0)
		return;
	// The remainder pixels are spread evenly across the row. A visible width of 102 over 4
	// channels gives a base of 25 and a remainder of 2, going to indices 0 and 2, so the widths
	// are 26, 25, 26 and 25.
	const ux_int32 base = visibleWidth / perRow, remainder = visibleWidth % perRow;
	for (ux_int32 i = 0; i < perRow; i++)
		channelWidths[i] = base;
	for (ux_int32 i = 0; i < remainder; i++)
		channelWidths[(perRow * i) / remainder]++;
}

ScopesControl::Place ScopesControl::place(ux_int32 channel) const
{
	// Channels fill the top row first, so the column index is channel % perRow. The x offset sums
	// the widths before it. The last channel of a row is stretched toward the strip's right edge
	// for both drawing and hit testing.
	const ux_int32 perRow = channelsPerRow(), index = channel % perRow, row = channel / perRow;
	ux_int32 offset = 0;
	for (ux_int32 i = 0; i < index; i++)
		offset += channelWidths[i];
	Place where;
	where.x = location.x + 2 + offset;
	where.top = location.y + 2 + row * rowHeight();
	where.centre = where.top + rowHeight() / 2;
	where.widthEntry = channelWidths[index];
	where.lastOfRow = index == perRow - 1 || channel == numChannels - 1;
	where.drawnWidth = where.lastOfRow ? visibleWidth - 2 - offset : where.widthEntry;
	where.hitWidth = where.lastOfRow ? visibleWidth - 2 + where.widthEntry - offset : where.widthEntry;
	return where;
}

ScopesControl::Place ScopesControl::placeOf(ux_int32 channel)
{
	computeWidths();
	return place(channel);
}

ux_int32 ScopesControl::pointToChannel(const UxPoint& point)
{
	// With fewer than two channels paint draws no scopes, and no point hits a channel.
	if (numChannels < 2)
		return -1;
	computeWidths();
	const ux_int32 height = rowHeight();
	for (ux_int32 channel = 0; channel < numChannels; channel++)
	{
		const Place where = place(channel);
		// A pixel at each side and the bottom row are left out, so clicks on the separators hit no
		// channel.
		if (point.x > where.x + 1 && point.x < where.x + where.hitWidth - 1 && point.y >= where.top &&
		    point.y < where.top + height - 1)
			return channel;
	}
	return -1;
}

bool ScopesControl::needsUpdate()
{
	if (!source)
		return false;
	// A change in channel count forces a redraw and resyncs the count, but leaves the flag copies
	// untouched until the next call.
	if (numChannels != numChannelsSeen)
	{
		numChannelsSeen = numChannels;
		return true;
	}
	bool changed = false;
	for (ux_int32 channel = 0; channel < numChannels; channel++)
	{
		if (muteFlags[channel] != muteFlagsSeen[channel] || recordFlags[channel] != recordFlagsSeen[channel])
		{
			muteFlagsSeen[channel] = muteFlags[channel];
			recordFlagsSeen[channel] = recordFlags[channel];
			changed = true;
		}
		const bool data = showData && source->hasSampleData((unsigned)channel);
		// While any channel has data, every call reports a change; otherwise only the change from
		// data to no data does.
		if (data || data != (hadData[channel] != 0))
			changed = true;
		hadData[channel] = data;
	}
	return changed;
}

bool ScopesControl::isSoloChannel(ux_int32 channel) const
{
	// True only when this channel is the one unmuted channel and every other channel is muted.
	for (ux_int32 i = 0; i < numChannels; i++)
		if ((i == channel) == (muteFlags[i] != 0))
			return false;
	return true;
}

bool ScopesControl::isSingleRecChannel(ux_int32 channel) const
{
	// True only when this channel is the one channel recording.
	for (ux_int32 i = 0; i < numChannels; i++)
		if ((i == channel) != (recordFlags[i] != 0))
			return false;
	return true;
}

void ScopesControl::reportFlags(ux_uint8* flags, FlagKinds kind)
{
	// The event carries all MAX_CHANNELS flags and the flag kind, not just the changed channel.
	UxEvent event(EventValueEdited, flags, MAX_CHANNELS, (ux_uint32)kind);
	report(&event);
}

void ScopesControl::handleMute(ux_int32 channel)
{
	muteFlags[channel] = muteFlags[channel] == 0 ? 1 : 0;
	reportFlags(muteFlags, FlagsMute);
}

void ScopesControl::handleSolo(ux_int32 channel)
{
	const bool solo = isSoloChannel(channel);
	// Solo toggles: a channel that is already solo unmutes everyone; otherwise every channel but
	// this one is muted.
	memset(muteFlags, solo ? 0 : 1, sizeof(muteFlags));
	if (!solo)
		muteFlags[channel] = 0;
	reportFlags(muteFlags, FlagsMute);
}

void ScopesControl::handleRec(ux_int32 channel)
{
	recordFlags[channel] = recordFlags[channel] == 0 ? 1 : 0;
	reportFlags(recordFlags, FlagsRecord);
}

void ScopesControl::handleSingleRec(ux_int32 channel)
{
	const bool single = isSingleRecChannel(channel);
	// If this is already the only recording channel, every channel is set to record; otherwise
	// only this one records.
	memset(recordFlags, single ? 1 : 0, sizeof(recordFlags));
	if (!single)
		recordFlags[channel] = 1;
	reportFlags(recordFlags, FlagsRecord);
}

void ScopesControl::handleUnmuteAll()
{
	memset(muteFlags, 0, sizeof(muteFlags));
	reportFlags(muteFlags, FlagsMute);
}

void ScopesControl::leftRelease(ux_int32 channel)
{
	const ux_int32 pressed = leftPressedChannel;
	leftPressedChannel = -1;
	// A release counts only over the same channel the press started on.
	if (channel < 0 || channel != pressed)
		return;
	// Both buttons pressed on the same channel make a solo. soloGestureDone stops the right
	// release from also toggling record.
	if (channel == rightPressedChannel)
	{
		handleSolo(channel);
		soloGestureDone = true;
		return;
	}
	// With the right button held over a different channel, the left release does nothing.
	if (rightPressedChannel != -1)
		return;
	switch (clickMode)
	{
	case ClickModeMute:
		handleMute(channel);
		break;
	case ClickModeSolo:
		handleSolo(channel);
		break;
	case ClickModeRecord:
		handleRec(channel);
		break;
	case ClickModeSingleRecord:
		handleSingleRec(channel);
		break;
	default:
		break;
	}
}

void ScopesControl::rightRelease(ux_int32 channel)
{
	const ux_int32 pressed = rightPressedChannel;
	rightPressedChannel = -1;
	// The right release acts only when the left button is up and no solo was made. Shift makes
	// this channel the only recording one.
	if (channel < 0 || channel != pressed || leftPressedChannel != -1 || soloGestureDone)
		return;
	if (getKeyModifier() & KeyModifierShift)
		handleSingleRec(channel);
	else
		handleRec(channel);
}

int ScopesControl::dispatchEvent(UxEvent* event)
{
	if (!listener)
		return -1;
	switch (event->getID())
	{
	case EventLeftButtonDown:
		// Each new press clears the gesture flag, so a solo affects only the releases of its own
		// press.
		soloGestureDone = false;
		leftPressedChannel = pointToChannel(event->getPoint());
		break;
	case EventRightButtonDown:
		soloGestureDone = false;
		rightPressedChannel = pointToChannel(event->getPoint());
		break;
	case EventLeftButtonUp:
		leftRelease(pointToChannel(event->getPoint()));
		break;
	case EventRightButtonUp:
		rightRelease(pointToChannel(event->getPoint()));
		break;
	default:
		break;
	}
	return 0;
}

void ScopesControl::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	background->paint(graphics);
	graphics->setClipRect(UxRect(location.x, location.y, location.x + size.width + 1, location.y + size.height + 1));
	if (border)
		drawThickBorder(graphics, *borderColorInUse);
	graphics->setClipRect(
		UxRect(location.x + 2, location.y + 2, location.x + size.width - 2, location.y + size.height - 2));
	// The background and border are drawn even without a source or with fewer than two channels.
	if (!source || numChannels < 2)
		return;
	const UxColor& scope = TrackerConfig::colorScopes;
	const UxColor& back = uiColor(UxUIConfig::ColorListBoxBackground);
	const UxColor edge(edgeComponent(scope.r, back.r), edgeComponent(scope.g, back.g), edgeComponent(scope.b, back.b));
	computeWidths();
	for (ux_int32 channel = 0; channel < numChannels; channel++)
		paintChannel(graphics, channel, place(channel), scope, edge);
	graphics->setClipRect(
		UxRect(location.x + 1, location.y + 1, location.x + size.width - 1, location.y + size.height - 1));
	paintSeparators(graphics);
}

void ScopesControl::paintChannel(UxGraphicsAbstract* graphics, ux_int32 channel, const Place& where,
                                 const UxColor& centre, const UxColor& edge)
{
	if (muteFlags[channel])
		paintMute(graphics, where);
	else
	{
		// A new painter per channel, so the gradient restarts for each scope. Without data shown,
		// zeros draw a flat line at the centre row.
		ScopePainter painter(graphics, where.drawnWidth, rowHeight(), centre, edge, where.x, where.centre, appearance);
		if (showData)
			source->grabSampleData((unsigned)channel, where.drawnWidth, GRAB_FACTOR, painter);
		else
			for (ux_int32 column = 0; column < where.drawnWidth; column++)
				painter.fetchSampleData(0);
	}
	if (recordFlags[channel])
		paintRecordMark(graphics, where);
	paintNumber(graphics, channel, where);
}

// "MUTE" in the larger font where it fits, else in the small one, else "<M>".
void ScopesControl::paintMute(UxGraphicsAbstract* graphics, const Place& where)
{
	const char* text = "MUTE";
	UxFont* used = font;
	// Fitting is measured against the channel's width entry minus 2, not the stretched drawn
	// width.
	if (textWidth(font, text) >= where.widthEntry - 2)
	{
		used = smallFont;
		if (textWidth(smallFont, text) >= where.widthEntry - 2)
			text = "<M>";
	}
	graphics->setFont(used);
	graphics->setColor(TrackerConfig::colorHighLight_1);
	graphics->drawString(text, where.x + where.widthEntry / 2 - textWidth(used, text) / 2,
	                     where.centre - (ux_int32)used->getCharHeight() / 2);
}

void ScopesControl::paintRecordMark(UxGraphicsAbstract* graphics, const Place& where)
{
	graphics->setFont(smallFont);
	// The mark sits at the bottom-left of the row, drawn once in black offset by one pixel right
	// and down as a shadow.
	const ux_int32 y = where.centre + rowHeight() / 2 - (ux_int32)smallFont->getCharHeight();
	graphics->setColor(BLACK);
	graphics->drawChar(RECORD_MARK, where.x + 3, y);
	graphics->setColor(TrackerConfig::colorRecordModeButtonText);
	graphics->drawChar(RECORD_MARK, where.x + 2, y - 1);
}

void ScopesControl::paintNumber(UxGraphicsAbstract* graphics, ux_int32 channel, const Place& where)
{
	char number[12];
	snprintf(number, sizeof(number), "%d", (int)channel + 1);
	// The larger font is used only in a single row, when each channel averages more than 39
	// pixels.
	const bool large = visibleWidth / channelsPerRow() > LARGE_NUMBER_WIDTH && !twoRows();
	graphics->setFont(large ? font : smallFont);
	graphics->setColor(BLACK);
	graphics->drawString(number, where.x + 4, where.top + 4);
	graphics->setColor(uiColor(UxUIConfig::ColorStaticText));
	graphics->drawString(number, where.x + 3, where.top + 3);
}

void ScopesControl::paintSeparators(UxGraphicsAbstract* graphics)
{
	const UxColor& b = *borderColorInUse;
	const UxColor light = b.scaled(UxControl::SHADE_LIGHT);
	const UxColor dark(b.r / 2, b.g / 2, b.b / 2);
	const ux_int32 bottom = location.y + 2 + visibleHeight;
	for (ux_int32 channel = 0; channel + 1 < numChannels; channel++)
	{
		// No separator follows the last channel of a row, so none lands at the right edge or where
		// the rows wrap.
		if (place(channel).lastOfRow)
			continue;
		const ux_int32 x = place(channel + 1).x;
		graphics->setColor(light);
		// Three vertical lines give a raised groove: light, then the border colour, then dark.
		graphics->drawVLine(location.y + 1, bottom, x - 1);
		graphics->setColor(b);
		graphics->drawVLine(location.y + 1, bottom, x);
		graphics->setColor(dark);
		graphics->drawVLine(location.y + 2, bottom, x + 1);
	}
	if (!twoRows())
		return;
	// In two rows, a three-line horizontal groove runs at mid-height under each top-row channel.
	const ux_int32 middle = location.y + visibleHeight / 2;
	for (ux_int32 channel = 0; channel < channelsPerRow(); channel++)
	{
		const Place where = place(channel);
		const ux_int32 end = where.x + where.widthEntry - 1;
		graphics->setColor(light);
		graphics->drawHLine(where.x + 1, end, middle + 1);
		graphics->setColor(b);
		graphics->drawHLine(where.x, end, middle + 2);
		graphics->setColor(dark);
		graphics->drawHLine(where.x + 1, end, middle + 3);
	}
}

// One small oscilloscope per song channel, in one row or, with more
// channels than fit, in two. Each scope draws what its channel plays (from
// the player controller, through a ScopePainter); a muted channel shows
// "MUTE", an armed one a record mark, every one its number. Clicks mute,
// solo or arm channels by the click mode; the changed flags go to the
// owner as event 33 (trailing word 0 mute flags, 1 record flags).
#ifndef TRACKER_SCOPESCONTROL_H
#define TRACKER_SCOPESCONTROL_H

#include "ui/UxControl.h"

class PlayerController;
class UxButton;
class UxFont;

class ScopesControl : public UxControl
{
public:
	static constexpr ux_int32 MAX_CHANNELS = 256;

	enum ClickModes
	{
		ClickModeMute = 0,
		ClickModeSolo = 1,
		ClickModeRecord = 2,
		ClickModeSingleRecord = 3
	};

	enum FlagKinds
	{
		FlagsMute = 0,
		FlagsRecord = 1
	};

	// Where one channel's scope lies.
	struct Place
	{
		ux_int32 x;
		ux_int32 top;
		ux_int32 centre;
		ux_int32 widthEntry;
		ux_int32 drawnWidth;
		ux_int32 hitWidth;
		bool lastOfRow;
	};

	ScopesControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	              const UxSize& size, bool border = true);
	~ScopesControl() override;

	int dispatchEvent(UxEvent* event) override;
	void paint(UxGraphicsAbstract* graphics) override;
	// Switches the data display only; clicks stay on.
	void enable(bool enabled) override { showData = enabled; }
	void setSize(const UxSize& newSize) override;
	void setLocation(const UxPoint& newLocation) override;

	void attachSource(PlayerController* controller);
	bool needsUpdate();

	// 0..MAX_CHANNELS: the flag tables hold no more.
	void setNumChannels(ux_int32 count);
	ux_int32 getNumChannels() const { return numChannels; }
	void setAppearance(ux_int32 style) { appearance = style; }
	ux_int32 getAppearance() const { return appearance; }
	void setClickMode(ux_int32 mode) { clickMode = mode; }
	ux_int32 getClickMode() const { return clickMode; }
	void setBorderColor(const UxColor& color) { borderColorInUse = &color; }
	ux_uint8* getMuteFlags() { return muteFlags; }
	ux_uint8* getRecordFlags() { return recordFlags; }

	void handleMute(ux_int32 channel);
	void handleSolo(ux_int32 channel);
	void handleRec(ux_int32 channel);
	void handleSingleRec(ux_int32 channel);
	void handleUnmuteAll();
	bool isSoloChannel(ux_int32 channel) const;
	bool isSingleRecChannel(ux_int32 channel) const;

	ux_int32 WRAPCHANNELS() const;
	ux_int32 pointToChannel(const UxPoint& point);
	// The place of a channel below the count (widths recomputed).
	Place placeOf(ux_int32 channel);

private:
	bool border;
	UxColor borderColor;
	const UxColor* borderColorInUse;
	UxButton* background;
	ux_int32 visibleWidth;
	ux_int32 visibleHeight;
	PlayerController* source;
	ux_int32 numChannels;
	ux_int32 channelWidths[MAX_CHANNELS];
	ux_uint8 hadData[MAX_CHANNELS];
	ux_uint8 muteFlags[MAX_CHANNELS];
	ux_uint8 muteFlagsSeen[MAX_CHANNELS];
	ux_uint8 recordFlags[MAX_CHANNELS];
	ux_uint8 recordFlagsSeen[MAX_CHANNELS];
	ux_int32 numChannelsSeen;
	UxFont* font;
	UxFont* smallFont;
	ux_int32 leftPressedChannel;
	ux_int32 rightPressedChannel;
	bool soloGestureDone;
	bool showData;
	ux_int32 appearance;
	ux_int32 clickMode;

	// Channels in the first row (the second holds the rest), row height.
	ux_int32 channelsPerRow() const;
	bool twoRows() const { return numChannels > WRAPCHANNELS(); }
	ux_int32 rowHeight() const { return twoRows() ? visibleHeight / 2 : visibleHeight; }
	void computeWidths();
	Place place(ux_int32 channel) const;

	void reportFlags(ux_uint8* flags, FlagKinds kind);
	void leftRelease(ux_int32 channel);
	void rightRelease(ux_int32 channel);
	void paintChannel(UxGraphicsAbstract* graphics, ux_int32 channel, const Place& where, const UxColor& centre,
	                  const UxColor& edge);
	void paintMute(UxGraphicsAbstract* graphics, const Place& where);
	void paintRecordMark(UxGraphicsAbstract* graphics, const Place& where);
	void paintNumber(UxGraphicsAbstract* graphics, ux_int32 channel, const Place& where);
	void paintSeparators(UxGraphicsAbstract* graphics);
};

#endif

// The moving picture of the about panel: stars flying towards the viewer,
// rendered in software into a private 24-bit buffer, the program's logo
// blended over them, the version in the top-left corner and a line of
// text scrolling from right to left along the bottom. It moves with the
// clock, repaints itself on every second timer event while it is shown,
// and reports a click (either button, on release) to its listener as
// EventAction. The buffer and the effect exist only while it is shown.
#ifndef TRACKER_ANIMATEDFXCONTROL_H
#define TRACKER_ANIMATEDFXCONTROL_H

#include "app/settings/TrackerConfig.h"
#include "ui/UxControl.h"

#include <memory>
#include <vector>

class FXAbstract;
class UxFont;

class AnimatedFXControl : public UxControl
{
public:
	// The frame time counted when there is no previous frame (the first
	// after a show), and the most a frame counts: a display left visible
	// while nothing painted it (a long operation, a suspended machine)
	// would otherwise leap, and past about 17 minutes the effect's time
	// would overflow.
	static constexpr ux_uint32 FIRST_FRAME_TIME = 40;
	static constexpr ux_uint32 LONGEST_FRAME_TIME = 1000;
	// Scroller units (1/256 pixel) a millisecond.
	static constexpr ux_int32 SCROLL_SPEED = 8;
	static constexpr ux_int32 VERSION_TEXT_SIZE = 9;

	// version: the program's, shown as "v" and its bits 16 to 19, 8 to 15
	// and 0 to 7 in hex ("v0.90.85").
	AnimatedFXControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	                  const UxSize& size, bool border = true, ux_int32 version = TrackerConfig::version);
	~AnimatedFXControl() override;

	int dispatchEvent(UxEvent* event) override;
	void paint(UxGraphicsAbstract* graphics) override;
	// Showing starts a fresh star field; hiding frees it with its buffer,
	// and the next frame after a show counts FIRST_FRAME_TIME.
	void show(bool visible) override;
	bool receiveTimerEvent() const override { return true; }

	void setBorderColor(const UxColor& color) { borderColorInUse = &color; }

	// What a look from outside needs: the texts as they are now, the
	// scroller's place in 1/256 pixel and how many characters have left
	// it, and whether the effect runs.
	const char* getVersionText() const { return versionText; }
	const char* getScrollerLine() const { return scrollerLine.data(); }
	ux_int32 getScrollX() const { return scrollX; }
	ux_int32 getTextIndex() const { return textIndex; }
	bool isAnimating() const { return effect != nullptr; }
	const FXAbstract* getEffect() const { return effect.get(); }

	// The built-in text the scroller reads, cyclically.
	static const char* getScrollText();
	static ux_int32 getScrollTextLength();

private:
	bool border;
	UxColor borderColor;
	const UxColor* borderColorInUse;
	ux_int32 bufferWidth;
	ux_int32 bufferHeight;
	std::unique_ptr<FXAbstract> effect;
	std::unique_ptr<ux_uint8[]> buffer;
	ux_uint32 timerCount;
	UxFont* font;
	ux_int32 scrollX;
	ux_int32 textIndex;
	ux_int32 scrollerLength;
	ux_uint32 lastTick;
	std::vector<char> scrollerLine;
	char versionText[VERSION_TEXT_SIZE];

	bool hasBuffer() const { return bufferWidth > 0 && bufferHeight > 0; }
	void createFX();
	void blendLogo();
	void paintTexts(UxGraphicsAbstract* graphics) const;
	// Steps 7 to 9 of a frame: the scroller and the effect move on by the
	// time since the last frame.
	void advance();
	void fillScroller(ux_int32 position);
	ux_int32 charWidth() const;
};

#endif

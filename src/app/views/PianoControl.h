// A horizontally scrolling piano of up to eight octaves drawn from the
// shared grey picture, tinted where keys are held, one label a key. In
// edit mode a click or drag assigns the current sample slot to the key in
// the note-to-sample table and reports the table (event 33, its address as
// a pointer payload); in play mode a press plays the key and a release or
// a move to another key releases it (event 32: the key, or key + 0x10000
// for a release).
#ifndef TRACKER_PIANOCONTROL_H
#define TRACKER_PIANOCONTROL_H

#include "ui/UxControl.h"

class PianoBitmapBase;
class UxScrollbar;

class PianoControl : public UxControl, public EventListenerInterface
{
public:
	enum Modes
	{
		ModeEdit = 0,
		ModePlay = 1
	};

	static constexpr ux_int32 KEYWIDTH = 8;
	static constexpr ux_int32 RELEASE_FLAG = 0x10000;
	static constexpr ux_uint8 NO_SAMPLE = 0xFF;

	PianoControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	             const UxSize& size, ux_uint8 noteCount, bool border = true);
	~PianoControl() override;

	int dispatchEvent(UxEvent* event) override;
	void paint(UxGraphicsAbstract* graphics) override;
	void setSize(const UxSize& newSize) override;
	void setLocation(const UxPoint& newLocation) override;
	int handleEvent(UxObject* sender, UxEvent* event) override;

	// Copies note-count bytes; null clears the table. No repaint.
	void setSampleTable(const ux_uint8* table);
	const ux_uint8* getSampleTable() const { return sampleTable; }
	// Ignored outside the keys. No repaint.
	void pressNote(ux_int32 note, bool pressed, bool muted = false);
	bool getNoteState(ux_int32 note) const;

	void setxScale(ux_int32 scale);
	void setyScale(ux_int32 scale) { yScale = scale < 1 ? 1 : scale; }
	ux_int32 getxScale() const { return xScale; }
	ux_int32 getyScale() const { return yScale; }
	void assureNoteVisible(ux_int32 note);

	void setMode(ux_int32 newMode) { mode = newMode; }
	ux_int32 getMode() const { return mode; }
	void setSampleIndex(ux_int32 sample) { currentSample = sample; }
	ux_int32 getSampleIndex() const { return currentSample; }
	void setBorderColor(const UxColor& color) { borderColorInUse = &color; }
	ux_int32 getScrollOffset() const { return scrollOffset; }
	UxScrollbar* getScrollbar() const { return scrollbar; }

	// The key under a screen point, -1 for none (outside the keys, a gap,
	// beyond the note count, past the picture, or a negative sample slot).
	ux_int32 positionToNote(const UxPoint& point) const;
	ux_int32 getMaxWidth() const;

private:
	struct KeyState
	{
		bool pressed;
		bool muted;
	};

	ux_uint8 noteCount;
	bool border;
	UxColor borderColor;
	const UxColor* borderColorInUse;
	UxScrollbar* scrollbar;
	UxControl* caughtControl;
	bool caughtByLeft;
	bool caughtByRight;
	ux_int32 xScale;
	ux_int32 yScale;
	ux_int32 scrollOffset;
	ux_int32 visibleWidth;
	ux_int32 visibleHeight;
	ux_int32 currentSample;
	ux_uint8* sampleTable;
	KeyState* keyStates;
	ux_int32 mode;
	ux_int32 lastNote;
	const PianoBitmapBase* bitmap;

	void createScrollbar();
	void adjustScrollbars();
	ux_int32 scrollSpan() const { return getMaxWidth() - visibleWidth; }
	void scrollToBar(ux_int32 position);
	void reportNote(ux_int32 value);
	void assign(ux_int32 note);
	void reportTable();
	void leftPress(UxEvent* event);
	void leftDrag(UxEvent* event);
	void leftRelease(UxEvent* event);
	void rightPress(UxEvent* event);
	void rightRelease(UxEvent* event);
	void paintKeys(UxGraphicsAbstract* graphics) const;
	void paintLabels(UxGraphicsAbstract* graphics) const;
	void paintEditLabel(UxGraphicsAbstract* graphics, ux_int32 note, ux_int32 base) const;
	void paintPlayLabel(UxGraphicsAbstract* graphics, ux_int32 note, ux_int32 base) const;
};

#endif

// A screen over a display device in memory with a recording application
// listener: the stage of toolkit and view tests.
#ifndef QUIBBTEST_UI_SCREENFIXTURE_H
#define QUIBBTEST_UI_SCREENFIXTURE_H

#include "ui/UxScreen.h"
#include "MemoryDisplayDevice.h"
#include "RecordingListener.h"

#include <vector>

class ScreenFixture
{
public:
	explicit ScreenFixture(ux_int32 bpp = 32, ux_int32 width = UxScreen::DEFAULT_WIDTH,
	                       ux_int32 height = UxScreen::DEFAULT_HEIGHT);

	// Raises each event in turn, as the event loop would.
	void raise(std::vector<UxEvent> events);
	void raise(UxEvent event);

	MemoryDisplayDevice device;
	RecordingListener listener;
	UxScreen screen;
};

#endif

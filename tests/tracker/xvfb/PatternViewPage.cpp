// The pattern view's default scene in a real X11 window for the toolkit's
// smoke harness (run-smoke.sh): a 320x240 screen at scale 1 with the view
// at (0, 0), 320 x 121, focused. Prints READY and DONE once shown and waits
// to be stopped.
#include "../PatternViewScenes.h"

#include "ui/UxScreen.h"
#include "ui/sdl/UxDisplayDeviceFB.h"

#include <SDL.h>

#include <cstdio>

namespace
{
bool initVideo()
{
	// xvfb-run can hand over before its server takes connections.
	for (int attempt = 0; attempt < 50; attempt++)
	{
		if (SDL_Init(SDL_INIT_VIDEO) == 0)
			return true;
		SDL_Delay(100);
	}
	return false;
}

int run()
{
	SDL_Surface* surface = nullptr;
	UxDisplayDeviceFB device(surface, 320, 240, 1, -1, false, UxDisplayDevice::ORIENTATION_NORMAL, false);
	device.setTitle("QuibbTracker smoke");
	UxScreen screen(&device, nullptr);
	SongBuilder song(8, 2);
	std::vector<qb_ubyte> orders;
	for (qb_uword rows : SCENE_ROWS)
		orders.push_back((qb_ubyte)song.addPattern(rows));
	song.setOrders(orders);
	PatternEditor editor;
	PatternEditorControl* view =
		new PatternEditorControl(10000, &screen, nullptr, UxPoint(0, 0), UxSize(320, 121));
	screen.addControl(view);
	UxEvent focus(EventFocusInQuiet);
	view->dispatchEvent(&focus);
	setUpDefaultScene(song, editor, *view);
	screen.paint();
	printf("READY %d bpp\nDONE\n", device.getBitsPerPixel());
	fflush(stdout);
	SDL_Event event;
	while (SDL_WaitEvent(&event))
	{
		if (event.type == SDL_QUIT)
			break;
	}
	view->attachPatternEditor(nullptr);
	return 0;
}
}

int main()
{
	if (!initVideo())
	{
		fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
		return 1;
	}
	const int result = run();
	SDL_Quit();
	return result;
}

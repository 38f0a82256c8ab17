// Runs the toolkit in a real X11 window for the Xvfb smoke test, one
// scenario a run:
//   ui_xvfb_smoke display <scale> <orientation>
// "display": a 160x120 logical screen (scale 1 or 2; orientation 0, 1 or 3)
// with coloured 4x4 corners and the text "QB" at (20, 20) in the system
// font. Prints READY and the depth it draws in once shown. A left click marks the logical point it
// maps to (through transform and the scale) with a yellow 3x3 block, a
// typed character is drawn in yellow at (80, 60); after both it prints
// "DONE <x> <y> <character>" and waits to be stopped.
#include "ui/UxFont.h"
#include "ui/sdl/UxDisplayDeviceFB.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
	const int WIDTH = 160;
	const int HEIGHT = 120;
	const UxColor YELLOW(255, 255, 0);

	void drawScreen(UxDisplayDeviceFB& device)
	{
		UxGraphicsAbstract* g = device.open();
		if (!g)
			return;
		g->setColor(UxColor(0, 0, 0));
		g->fill();
		const struct
		{
			int x, y;
			UxColor color;
		} corners[] = { { 0, 0, UxColor(255, 0, 0) }, { WIDTH - 4, 0, UxColor(0, 255, 0) },
		                { 0, HEIGHT - 4, UxColor(0, 0, 255) }, { WIDTH - 4, HEIGHT - 4, UxColor(255, 255, 255) } };
		for (const auto& corner : corners)
		{
			g->setColor(corner.color);
			g->fill(UxRect(corner.x, corner.y, corner.x + 4, corner.y + 4));
		}
		g->setColor(UxColor(255, 255, 255));
		g->setFont(UxFont::getFont(UxFont::FONT_SYSTEM));
		g->drawString("QB", 20, 20);
		device.close();
		device.update();
	}

	void markClick(UxDisplayDeviceFB& device, int x, int y)
	{
		UxGraphicsAbstract* g = device.open();
		if (!g)
			return;
		g->setColor(YELLOW);
		g->fill(UxRect(x - 1, y - 1, x + 2, y + 2));
		device.close();
		device.update(UxRect(x - 1, y - 1, x + 2, y + 2));
	}

	void drawTyped(UxDisplayDeviceFB& device, char character)
	{
		UxGraphicsAbstract* g = device.open();
		if (!g)
			return;
		g->setColor(YELLOW);
		g->setFont(UxFont::getFont(UxFont::FONT_SYSTEM));
		g->drawChar((unsigned char)character, 80, 60);
		device.close();
		device.update(UxRect(80, 60, 88, 68));
	}

	// xvfb-run can hand over before its server takes connections: a few
	// seconds of retries.
	bool initVideo()
	{
		for (int attempt = 0; attempt < 50; attempt++)
		{
			if (SDL_Init(SDL_INIT_VIDEO) == 0)
				return true;
			SDL_Delay(100);
		}
		return false;
	}

	int runDisplay(int scale, UxDisplayDevice::Orientations orientation)
	{
		SDL_Surface* surface = nullptr;
		UxDisplayDeviceFB device(surface, WIDTH, HEIGHT, scale, -1, false, orientation, false);
		device.setTitle("QuibbTracker smoke");
		SDL_EnableUNICODE(1);
		drawScreen(device);
		printf("READY %d bpp\n", device.getBitsPerPixel());
		fflush(stdout);

		int clickX = -1, clickY = -1;
		char typed = 0;
		SDL_Event event;
		while (SDL_WaitEvent(&event))
		{
			if (event.type == SDL_QUIT)
				break;
			if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT && clickX < 0)
			{
				ux_int32 x = event.button.x, y = event.button.y;
				device.transform(x, y);
				clickX = x / device.getScaleFactor();
				clickY = y / device.getScaleFactor();
				markClick(device, clickX, clickY);
			}
			else if (event.type == SDL_KEYDOWN && event.key.keysym.unicode > 32 && event.key.keysym.unicode < 127 && !typed)
			{
				typed = (char)event.key.keysym.unicode;
				drawTyped(device, typed);
			}
			if (clickX >= 0 && typed)
			{
				printf("DONE %d %d %c\n", clickX, clickY, typed);
				fflush(stdout);
				clickX = -2;
			}
		}
		return 0;
	}
}

int main(int argc, char** argv)
{
	if (argc != 4 || strcmp(argv[1], "display") != 0)
	{
		fprintf(stderr, "usage: %s display <scale> <orientation 0, 1 or 3>\n", argv[0]);
		return 1;
	}
	if (!initVideo())
	{
		fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
		return 1;
	}
	int result = runDisplay(atoi(argv[2]), (UxDisplayDevice::Orientations)atoi(argv[3]));
	SDL_Quit();
	return result;
}

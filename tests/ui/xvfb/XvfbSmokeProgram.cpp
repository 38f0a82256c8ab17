// Runs the toolkit in a real X11 window for the Xvfb smoke test, one
// scenario a run:
//   ui_xvfb_smoke display|controls|alert <scale> <orientation>
// "display": a 160x120 logical screen (scale 1 or 2; orientation 0, 1 or 3)
// with coloured 4x4 corners and the text "QB" at (20, 20) in the system
// font. Prints READY and the depth it draws in once shown. A left click marks the logical point it
// maps to (through transform and the scale) with a yellow 3x3 block, a
// typed character is drawn in yellow at (80, 60); after both it prints
// "DONE <x> <y> <character>" and waits to be stopped.
// "controls": a screen of the same size with a check box at (20, 40), a
// button "Press" at (60, 40) whose action opens a menu (Alpha 10, Beta 11)
// at (60, 60). SDL pointer events become toolkit events for the screen;
// every event a control reports is printed as "EVENT <id> FROM <control>",
// with " ENTRY <entry>" for the menu. Prints "DONE" once an entry is chosen.
// "alert": a 320x240 screen on which the quit question runs in the nested
// modal loop, with the platform events routed as the application routes
// them; prints READY once the question shows, then "RESULT <answer>" and
// "DONE" once it is answered.
#include "ui/UxButton.h"
#include "ui/UxCheckBox.h"
#include "ui/UxContextMenu.h"
#include "ui/UxFont.h"
#include "ui/UxScreen.h"
#include "base/UxMutex.h"
#include "base/UxPlatformHooks.h"
#include "ui/sdl/UxDisplayDeviceFB.h"
#include "ui/sdl/UxQuitSaveAlert.h"
#include "ui/support/SDLEventRouter.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
	const int WIDTH = 160;
	const int HEIGHT = 120;
	const int ALERT_WIDTH = 320;
	const int ALERT_HEIGHT = 240;
	// A user event of the smoke program's own, handled once the question shows.
	const int ANNOUNCE_CODE = 100;
	const UxColor YELLOW(255, 255, 0);
	// The menu keeps a reference to its selection colour: it must outlive the menu.
	const UxColor MENU_SELECTION(128, 128, 255);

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

	void announce(const UxDisplayDeviceFB& device)
	{
		printf("READY %d bpp\n", device.getBitsPerPixel());
		fflush(stdout);
	}

	int runDisplay(UxDisplayDeviceFB& device)
	{
		SDL_EnableUNICODE(1);
		drawScreen(device);
		announce(device);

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

	const ux_int32 BOX_ID = 1, BUTTON_ID = 2, MENU_ID = 3;

	// Prints what the controls report; the button's action opens the menu.
	class ControlsListener : public EventListenerInterface
	{
	public:
		UxScreen* screen = nullptr;
		UxContextMenu* menu = nullptr;
		bool chosen = false;

		int handleEvent(UxObject* sender, UxEvent* event) override
		{
			// The screen sends the raw events, the controls theirs.
			if (sender == screen)
				return 0;
			const UxControl* control = static_cast<UxControl*>(sender);
			printf("EVENT %d FROM %d", event->getID(), control->getID());
			if (control->getID() == MENU_ID && event->getID() == EventAction)
			{
				printf(" ENTRY %d", event->getInt());
				chosen = true;
			}
			printf("\n");
			fflush(stdout);
			if (control->getID() == BUTTON_ID && event->getID() == EventAction)
				screen->setContextMenuControl(menu);
			return 0;
		}
	};

	int runControls(UxDisplayDeviceFB& device)
	{
		ControlsListener listener;
		UxScreen screen(&device, &listener);
		UxContextMenu menu(MENU_ID, &screen, &listener, UxPoint(60, 60), MENU_SELECTION, false);
		menu.addEntry("Alpha", 10);
		menu.addEntry("Beta", 11);
		listener.screen = &screen;
		listener.menu = &menu;
		screen.addControl(new UxCheckBox(BOX_ID, &screen, &listener, UxPoint(20, 40), false));
		UxButton* button = new UxButton(BUTTON_ID, &screen, &listener, UxPoint(60, 40), UxSize(40, 14));
		button->setText("Press");
		screen.addControl(button);
		screen.paint();
		announce(device);

		SDL_Event event;
		while (SDL_WaitEvent(&event) && event.type != SDL_QUIT)
		{
			const bool wasChosen = listener.chosen;
			// Pointer positions in physical coordinates through the
			// transform; the screen divides by the scale.
			for (UxEvent translated : SDLEventRouter::translate(event, &device))
				screen.raiseEvent(&translated);
			if (listener.chosen && !wasChosen)
			{
				printf("DONE\n");
				fflush(stdout);
			}
		}
		return 0;
	}

	const UxDisplayDeviceFB* alertDevice = nullptr;

	// The first event the nested loop takes: the question is on the screen.
	void announceOrRoute(const SDL_UserEvent& event)
	{
		if (event.code == ANNOUNCE_CODE)
			announce(*alertDevice);
		else
			SDLEventRouter::processSDLUserEvents(event);
	}

	int runAlert(UxDisplayDeviceFB& device)
	{
		UxScreen screen(&device, nullptr);
		screen.paint();
		SDLEventRouter::install(&screen, &device);
		alertDevice = &device;
		uxPlatformHooks.processSDLUserEvents = announceOrRoute;
		SDL_Event announcement = {};
		announcement.type = SDL_USEREVENT;
		announcement.user.code = ANNOUNCE_CODE;
		SDL_PushEvent(&announcement);

		// The caller of the loop holds the UI lock, as the application does.
		UxMutex lock;
		globalMutex = &lock;
		lock.lock();
		const ux_int32 result = UxQuitSaveAlert(&screen).runModal();
		lock.unlock();
		globalMutex = nullptr;
		SDLEventRouter::uninstall();
		printf("RESULT %d\nDONE\n", result);
		fflush(stdout);

		SDL_Event event;
		while (SDL_WaitEvent(&event) && event.type != SDL_QUIT)
		{
		}
		return 0;
	}

	int run(const char* scenario, int scale, UxDisplayDevice::Orientations orientation)
	{
		const bool alert = strcmp(scenario, "alert") == 0;
		SDL_Surface* surface = nullptr;
		UxDisplayDeviceFB device(surface, alert ? ALERT_WIDTH : WIDTH, alert ? ALERT_HEIGHT : HEIGHT, scale, -1, false,
		                         orientation, false);
		device.setTitle("QuibbTracker smoke");
		if (alert)
			return runAlert(device);
		return strcmp(scenario, "controls") == 0 ? runControls(device) : runDisplay(device);
	}
}

int main(int argc, char** argv)
{
	if (argc != 4 ||
	    (strcmp(argv[1], "display") != 0 && strcmp(argv[1], "controls") != 0 && strcmp(argv[1], "alert") != 0))
	{
		fprintf(stderr, "usage: %s display|controls|alert <scale> <orientation 0, 1 or 3>\n", argv[0]);
		return 1;
	}
	if (!initVideo())
	{
		fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
		return 1;
	}
	int result = run(argv[1], atoi(argv[2]), (UxDisplayDevice::Orientations)atoi(argv[3]));
	SDL_Quit();
	return result;
}

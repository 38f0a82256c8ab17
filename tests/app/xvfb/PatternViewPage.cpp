// The pattern view in a real X11 window for the smoke harness: a 320x240
// screen at scale 1 with the view at (0, 0), 320 x 121, focused.
//   tracker_view_page page      the default scene (run-smoke.sh); prints
//                               READY and DONE once shown
//   tracker_view_page pointer   a generated song of 4 channels and 64 rows
//                               in scroll mode 0 (rows stay where they are
//                               drawn), SDL's pointer events routed through
//                               the screen (run-pointer.sh); prints READY
//                               once shown, then after each button release
//                               "RELEASE <n> CURSOR c,r,i SELECTION c,r,i
//                               c,r,i MUTED m0 m1 m2 m3"
//   tracker_view_page envelope  the envelope view's scenario (ViewPage.h)
//                               for run-pointer.sh
//   tracker_view_page sample    the sample view's scenario likewise
// All wait to be stopped.
#include "app/views/PatternViewScenes.h"
#include "app/xvfb/ViewPage.h"

#include "ui/UxScreen.h"
#include "ui/sdl/UxDisplayDeviceFB.h"
#include "ui/support/AnsweringListener.h"
#include "ui/support/SDLEventRouter.h"

#include <SDL.h>

#include <cstdio>
#include <string>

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

void waitForQuit()
{
	SDL_Event event;
	while (SDL_WaitEvent(&event) && event.type != SDL_QUIT)
	{
	}
}

void runDefaultScene(UxDisplayDeviceFB& device, UxScreen& screen, PatternEditorControl& view)
{
	SongBuilder song(8, 2);
	std::vector<qb_ubyte> orders;
	for (qb_uword rows : SCENE_ROWS)
		orders.push_back((qb_ubyte)song.addPattern(rows));
	song.setOrders(orders);
	PatternEditor editor;
	setUpDefaultScene(song, editor, view);
	screen.paint();
	announcePage(device, true);
	waitForQuit();
	view.attachPatternEditor(nullptr);
}

void printPosition(const PatternEditor::Position& position)
{
	printf(" %d,%d,%d", (int)position.channel, (int)position.row, (int)position.inner);
}

void printState(int releases, const PatternEditor& editor, const PatternEditorControl& view)
{
	printf("RELEASE %d CURSOR", releases);
	printPosition(editor.cursor);
	printf(" SELECTION");
	printPosition(editor.selection.start);
	printPosition(editor.selection.end);
	printf(" MUTED");
	for (int c = 0; c < 4; c++)
		printf(" %d", (int)view.muteChannels[c]);
	printf("\n");
	fflush(stdout);
}

void runPointer(UxDisplayDeviceFB& device, UxScreen& screen, PatternEditorControl& view, AnsweringListener& owner)
{
	SongBuilder song(4, 2);
	song.setOrders({(qb_ubyte)song.addPattern(64)});
	for (int c = 0; c < 4; c++)
	{
		for (int r = c; r < 64; r += 4)
			song.note(0, r, c, (qb_ubyte)(37 + r % 24), (qb_ubyte)(1 + c));
	}
	PatternEditor editor;
	editor.attachPattern(&song.module().patterns[0], &song.module());
	view.setListener(&owner);
	view.attachPatternEditor(&editor);
	view.prospective = true;
	screen.paint();
	announcePage(device, false);
	int releases = 0;
	SDL_Event event;
	while (SDL_WaitEvent(&event) && event.type != SDL_QUIT)
	{
		for (UxEvent translated : SDLEventRouter::translate(event, &device))
			screen.raiseEvent(&translated);
		if (event.type == SDL_MOUSEBUTTONUP)
			printState(++releases, editor, view);
	}
	view.attachPatternEditor(nullptr);
}

int run(const std::string& mode)
{
	SDL_Surface* surface = nullptr;
	UxDisplayDeviceFB device(surface, 320, 240, 1, -1, false, UxDisplayDevice::ORIENTATION_NORMAL, false);
	device.setTitle("QuibbTracker smoke");
	AnsweringListener owner;
	UxScreen screen(&device, nullptr);
	if (mode == "envelope")
	{
		runEnvelopePage(device, screen);
		return 0;
	}
	if (mode == "sample")
	{
		runSamplePage(device, screen);
		return 0;
	}
	PatternEditorControl* view =
		new PatternEditorControl(10000, &screen, nullptr, UxPoint(0, 0), UxSize(320, 121));
	screen.addControl(view);
	UxEvent focus(EventFocusInQuiet);
	view->dispatchEvent(&focus);
	if (mode == "pointer")
		runPointer(device, screen, *view, owner);
	else
		runDefaultScene(device, screen, *view);
	return 0;
}
}

void announcePage(const UxDisplayDeviceFB& device, bool done)
{
	printf("READY %d bpp\n%s", device.getBitsPerPixel(), done ? "DONE\n" : "");
	fflush(stdout);
}

int main(int argc, char** argv)
{
	const std::string mode = argc > 1 ? argv[1] : "page";
	if (!initVideo())
	{
		fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
		return 1;
	}
	const int result = run(mode);
	SDL_Quit();
	return result;
}

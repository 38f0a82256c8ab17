/*
 * Starts SDL with the dummy video driver unless one is already chosen and routes its events to the
 * in-memory screen. It also arms a watchdog that exits after twenty seconds. Teardown undoes these
 * steps in reverse order.
 */
#include "ModalLoopFixture.h"

#include "SDLEventRouter.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
// A loop that nothing answers would wait for ever.
Uint32 abandonStuckLoop(Uint32, void*)
{
	fprintf(stderr, "the modal loop was never answered\n");
	_exit(1);
}
}

void ModalLoopFixture::SetUp()
{
	setenv("SDL_VIDEODRIVER", "dummy", 0);
	ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER)) << SDL_GetError();
	watchdog = SDL_AddTimer(WATCHDOG_MS, abandonStuckLoop, nullptr);
	SDLEventRouter::install(&stage.screen);
}

void ModalLoopFixture::TearDown()
{
	SDLEventRouter::uninstall();
	SDL_RemoveTimer(watchdog);
	SDL_Quit();
}

// The program with a recording listener: every key-down the front end
// delivers is printed as "KEY virtual-key scan-code character", so that a
// test can type into the real window and read what the translation made.
#include "app/sdl/AppMain.h"
#include "app/sdl/SDLEventLoop.h"

#include <cstdio>

namespace
{
	void printKey(const UxEvent& event, void*)
	{
		if (event.getID() != EventKeyPress)
			return;
		printf("KEY %u %u %u\n", event.getWord(0), event.getWord(1), event.getWord(2));
		fflush(stdout);
	}
}

int main(int argc, char** argv)
{
	setDeliveryObserver(printKey, nullptr);
	return appMain(argc, argv);
}

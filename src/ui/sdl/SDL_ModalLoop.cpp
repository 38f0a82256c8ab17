#include "ui/sdl/SDL_ModalLoop.h"

#include "ui/DialogResponder.h"
#include "ui/UxDialogBase.h"
#include "ui/UxModalDialog.h"
#include "ui/UxScreen.h"
#include "base/UxMutex.h"
#include "base/UxPlatformHooks.h"
#include "ui/sdl/SDL_EventWait.h"

#include <SDL.h>

namespace
{
// Okay, Cancel and No end the loop with their code; the user actions keep
// the defaults, so they close a dialog without ending the loop.
class ModalLoopResponder : public DialogResponder
{
public:
	explicit ModalLoopResponder(bool& done) : done(done), result(UxModalDialog::ReturnCodeCANCEL) {}

	ux_int32 ActionOkay(UxObject*) override { return finish(UxModalDialog::ReturnCodeOK); }
	ux_int32 ActionCancel(UxObject*) override { return finish(UxModalDialog::ReturnCodeCANCEL); }
	ux_int32 ActionNo(UxObject*) override { return finish(UxModalDialog::ReturnCodeNO); }

	ux_int32 getResult() const { return result; }

private:
	bool& done;
	ux_int32 result;

	ux_int32 finish(ux_int32 code)
	{
		result = code;
		done = true;
		return 0;
	}
};

// Stands in for the application's listener during the loop: the timer
// still reaches it (scopes and song position keep moving); everything else
// is left to the modal dialog.
class CustomEventListener : public EventListenerInterface
{
public:
	explicit CustomEventListener(EventListenerInterface* previous) : previous(previous) {}

	int handleEvent(UxObject* sender, UxEvent* event) override
	{
		if (event->getID() == EventTimerTick && previous)
			return previous->handleEvent(sender, event);
		return 0;
	}

	EventListenerInterface* getPrevious() const { return previous; }

private:
	EventListenerInterface* previous;
};

// Only the newest of the queued motions counts.
void takeNewestMotion(SDL_Event& event)
{
	SDL_Event newer;
	while (SDL_PeepEvents(&newer, 1, SDL_GETEVENT, SDL_MOUSEMOTIONMASK) > 0)
		event = newer;
}

void deliver(SDL_Event& event)
{
	if (event.type == SDL_MOUSEMOTION)
		takeNewestMotion(event);
	if (event.type == SDL_USEREVENT)
		processSDLUserEvents(event.user);
	else
		processSDLEvents(event);
}
}

ux_int32 SDL_runModalLoop(UxScreen* screen, UxDialogBase* dialog)
{
	// The question must show even where the caller switched the display off.
	ux_int32 enabled = 0;
	for (; !screen->isDisplayEnabled(); enabled++)
		screen->enableDisplay(true);

	bool done = false;
	ModalLoopResponder responder(done);
	DialogResponder* callersResponder = dialog->getResponder();
	dialog->setResponder(&responder);
	CustomEventListener filter(screen->getEventListener());
	screen->setEventListener(&filter);
	dialog->show(true);

	// Event delivery takes the lock for every event, as in the main loop.
	if (globalMutex)
		globalMutex->unlock();
	// Closing the window ends the question unanswered and goes back to
	// the main loop, which closes the program.
	SDL_Event event;
	while (!done && SDL_waitForEvent(event))
	{
		if (event.type == SDL_QUIT)
		{
			SDL_PushEvent(&event);
			break;
		}
		deliver(event);
	}
	if (globalMutex)
		globalMutex->lock();

	// A loop that ended without an answer leaves no question on the screen.
	if (!done)
		dialog->show(false);
	dialog->setResponder(callersResponder);
	screen->setEventListener(filter.getPrevious());
	for (; enabled > 0; enabled--)
		screen->enableDisplay(false);
	return responder.getResult();
}

// Asks a window to close as a window manager does when its close box is
// clicked: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
//   close-window <window id>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		fprintf(stderr, "usage: %s <window id>\n", argv[0]);
		return 2;
	}
	Display* display = XOpenDisplay(nullptr);
	if (!display)
	{
		fprintf(stderr, "cannot open the display\n");
		return 1;
	}
	const Window window = (Window)strtoul(argv[1], nullptr, 0);
	XEvent event = {};
	event.xclient.type = ClientMessage;
	event.xclient.window = window;
	event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
	event.xclient.data.l[1] = CurrentTime;
	const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
	XFlush(display);
	XCloseDisplay(display);
	return sent ? 0 : 1;
}

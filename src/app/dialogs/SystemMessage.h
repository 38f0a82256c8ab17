// The fixed notices of the system, each shown in its own nested loop and
// answered with Okay before the caller goes on.
#ifndef TRACKER_SYSTEMMESSAGE_H
#define TRACKER_SYSTEMMESSAGE_H

class UxScreen;

class SystemMessage
{
public:
	enum Messages
	{
		MessageSoundDriverInitFailed = 0,
		MessageFullScreenFailed = 1,
		MessageLimitedInput = 3
	};

	SystemMessage(UxScreen& screen, int message) : screen(screen), message(message) {}

	// Nothing for a value without a text.
	void show();

	// Null for a value without a caption and text.
	static const char* captionOf(int message);
	static const char* textOf(int message);

private:
	UxScreen& screen;
	int message;
};

#endif

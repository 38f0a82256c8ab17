/*
 * Looks up each notice by its message value in a fixed table and shows its caption and text in a
 * modal UxMessageBox. The static lookups give the same strings without needing a screen.
 */
#include "app/dialogs/SystemMessage.h"

#include "ui/sdl/UxMessageBox.h"

namespace
{
	struct Notice
	{
		int message;
		const char* caption;
		const char* text;
	};

	const Notice NOTICES[] = {
		{ SystemMessage::MessageSoundDriverInitFailed, "Error",
		  "Sound driver initialization failed. Try different settings or driver." },
		{ SystemMessage::MessageFullScreenFailed, "Error",
		  "The video mode you've selected isn't available on your gfx card/monitor." },
		{ SystemMessage::MessageLimitedInput, "Note",
		  "Due to limited input this edit mode might not be fully usable on a low-res device." },
	};

	// A linear search in which the first entry with the value wins. A value absent from the table,
	// such as 2, gives null, and callers pass that on.
	const Notice* find(int message)
	{
		for (const Notice& notice : NOTICES)
		{
			if (notice.message == message)
				return &notice;
		}
		return nullptr;
	}
}

const char* SystemMessage::captionOf(int message)
{
	const Notice* notice = find(message);
	return notice ? notice->caption : nullptr;
}

const char* SystemMessage::textOf(int message)
{
	const Notice* notice = find(message);
	return notice ? notice->text : nullptr;
}

void SystemMessage::show()
{
	const Notice* notice = find(message);
	if (notice)
		UxMessageBox(&screen, notice->caption, notice->text).runModal();
}

/*
 * Collects file types, then builds a file selector, hands it the types and runs it in the nested
 * modal loop, keeping the full path only after Okay.
 */
#include "ui/sdl/UxOpenPanel.h"

#include "ui/DialogFileSelector.h"
#include "ui/sdl/SDL_ModalLoop.h"

UxOpenPanel::UxOpenPanel(UxScreen* screen, const UxString& caption) :
	UxModalDialog(screen),
	extensions(true),
	caption(caption)
{
}

void UxOpenPanel::addExtension(const UxString& extension, const UxString& description)
{
	extensions.add(new UxFileType{ extension, description });
}

void UxOpenPanel::addExtensions(const char* const* pairs)
{
	// Example: {"xm", "Song", "mod", nullptr} adds xm with Song, then mod with an empty
	// description, and stops there.
	for (ux_int32 i = 0; pairs[i]; i += 2)
	{
		// A list cut short after an extension ends there.
		addExtension(pairs[i], pairs[i + 1] ? pairs[i + 1] : "");
		if (!pairs[i + 1])
			return;
	}
}

ux_int32 UxOpenPanel::runSelector(DialogFileSelector& selector)
{
	for (ux_int32 i = 0; i < extensions.size(); i++)
		selector.addExtension(extensions.get(i)->extension, extensions.get(i)->description);
	const ux_int32 result = SDL_runModalLoop(screen, &selector);
	const UxString path = selector.getSelectedPathFull();
	// Any other answer clears the name, so an earlier choice does not survive a cancel.
	fileName = result == ReturnCodeOK ? path : UxString();
	return result;
}

ux_int32 UxOpenPanel::runModal()
{
	DialogFileSelector selector(screen, nullptr, UxDialogBase::SYSTEM_DIALOG_ID, caption, false, false, false);
	return runSelector(selector);
}

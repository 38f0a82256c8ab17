/*
 * Builds a save panel with no screen, caption or default name; it only keeps the path to hand
 * back.
 */
#include "ui/sdl/UxDummySavePanel.h"

UxDummySavePanel::UxDummySavePanel(const UxString& path) :
	UxSavePanel(nullptr, UxString(), UxString()),
	path(path)
{
}

// The system panel for choosing where to save: the open panel with a name
// that can be typed, proposed at the start, and a question before an
// existing file is overwritten.
#ifndef UI_SDL_UXSAVEPANEL_H
#define UI_SDL_UXSAVEPANEL_H

#include "ui/sdl/UxOpenPanel.h"

class UxSavePanel : public UxOpenPanel
{
public:
	UxSavePanel(UxScreen* screen, const UxString& caption, const UxString& defaultFileName);

	ux_int32 runModal() override;

private:
	UxString defaultFileName;
};

#endif

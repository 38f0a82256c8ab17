// The system panel for choosing where to save: the open panel with a name
// that can be typed, proposed at the start, and a question before an
// existing file is overwritten. It opens in the folder it is given, or in
// the current one when that is empty or cannot be entered.
#ifndef UI_SDL_UXSAVEPANEL_H
#define UI_SDL_UXSAVEPANEL_H

#include "ui/sdl/UxOpenPanel.h"

class UxSavePanel : public UxOpenPanel
{
public:
	UxSavePanel(UxScreen* screen, const UxString& caption, const UxString& defaultFileName,
	            const UxString& directory = UxString());

	ux_int32 runModal() override;

private:
	UxString defaultFileName;
	UxString directory;
};

#endif

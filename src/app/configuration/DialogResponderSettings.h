// The answer to the configuration screen's dialogs: Ok of the driver and
// resampler lists stores the chosen entry, Yes to the restore question
// restores the built-in palettes.
#ifndef TRACKER_DIALOGRESPONDERSETTINGS_H
#define TRACKER_DIALOGRESPONDERSETTINGS_H

#include "ui/DialogResponder.h"

class SectionSettings;

class DialogResponderSettings : public DialogResponder
{
public:
	explicit DialogResponderSettings(SectionSettings& screen) : screen(screen) {}

	ux_int32 ActionOkay(UxObject* dialog) override;

private:
	SectionSettings& screen;
};

#endif

/*
 * Dispatches the sample panel's message-box answers by the box's id to the section's sample
 * operations.
 */
#include "app/sections/DialogResponderSamples.h"

#include "app/sections/SectionSamples.h"
#include "ui/UxDialogBase.h"

ux_int32 DialogResponderSamples::ActionOkay(UxObject* sender)
{
	switch (static_cast<UxDialogBase*>(sender)->getID())
	{
		case SectionSamples::MESSAGEBOX_CONVERT:
			// Yes converts to the other resolution; the No handler below passes false, which
			// reinterprets the bytes instead.
			section.convertResolution(true);
			break;
		case SectionSamples::MESSAGEBOX_CLEAR:
			section.clearSample();
			break;
		case SectionSamples::MESSAGEBOX_MINIMIZE:
			section.minimizeSample();
			break;
		case SectionSamples::MESSAGEBOX_CROP:
			section.cropSample();
			break;
		default:
			break;
	}
	return 0;
}

ux_int32 DialogResponderSamples::ActionNo(UxObject* sender)
{
	if (static_cast<UxDialogBase*>(sender)->getID() == SectionSamples::MESSAGEBOX_CONVERT)
		section.convertResolution(false);
	return 0;
}

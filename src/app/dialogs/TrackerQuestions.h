// The questions the Tracker asks in nested loops (the system messages, the
// save-before-quit question and the save panel), behind one object that a
// test replaces with scripted answers.
#ifndef TRACKER_TRACKERQUESTIONS_H
#define TRACKER_TRACKERQUESTIONS_H

#include "base/UxString.h"
#include "base/UxTypes.h"

class UxSavePanel;
class UxScreen;

class TrackerQuestions
{
public:
	virtual ~TrackerQuestions() = default;

	// A SystemMessage value.
	virtual void showSystemMessage(UxScreen& screen, int message);
	// UxModalDialog's codes: Yes 0, Cancel 1, No 2.
	virtual ux_int32 askSaveChanges(UxScreen& screen);
	// The chosen path, empty when the panel was cancelled. The panel opens
	// in `directory`, or in the current one when that is empty.
	virtual UxString askSavePath(UxScreen& screen, const UxString& caption, const UxString& directory,
	                             const UxString& proposedName, const char* extension, const char* description);
	// The open panel of the load road: extension and description pairs up
	// to a null; the chosen path, empty when cancelled.
	virtual UxString askOpenPath(UxScreen& screen, const UxString& caption, const char* const* extensions);
	// The save road's held panel, run later; it opens as askSavePath's.
	virtual UxSavePanel* makeSavePanel(UxScreen& screen, const UxString& caption, const UxString& directory,
	                                   const UxString& proposedName);
	// "Overwrite existing file?": true for Yes.
	virtual bool askOverwrite(UxScreen& screen);
};

#endif

// The Tracker's nested-loop questions answered from a script: system
// messages are recorded, the save question and the open and save panels
// take the next prepared answer (Cancel and no path when none is left).
#ifndef QUIBBTEST_TRACKER_SCRIPTEDQUESTIONS_H
#define QUIBBTEST_TRACKER_SCRIPTEDQUESTIONS_H

#include "app/dialogs/TrackerQuestions.h"

#include <deque>
#include <string>
#include <vector>

class ScriptedQuestions : public TrackerQuestions
{
public:
	void showSystemMessage(UxScreen& screen, int message) override;
	ux_int32 askSaveChanges(UxScreen& screen) override;
	UxString askSavePath(UxScreen& screen, const UxString& caption, const UxString& directory,
	                     const UxString& proposedName, const char* extension, const char* description) override;
	UxString askOpenPath(UxScreen& screen, const UxString& caption, const char* const* extensions) override;

	std::vector<int> systemMessages;
	// UxModalDialog's codes.
	std::deque<ux_int32> saveAnswers;
	// Empty: the panel is cancelled.
	std::deque<std::string> savePaths;
	// What the save panel was shown with: caption, name, extension,
	// description.
	std::vector<std::string> savePanel;
	// The folder the save panel opened in; empty: the current one.
	std::string savePanelFolder;
	int saveQuestionsAsked = 0;
	// Empty: the open panel is cancelled.
	std::deque<std::string> openPaths;
	// What the open panel was shown with: the caption, then the extension
	// and description pairs.
	std::vector<std::string> openPanel;
};

#endif

/*
 * Each question takes the front entry of its own queue and removes it, so answers are used in the
 * order they were pushed. The panels' arguments are recorded for the test to inspect. An exhausted
 * queue gives Cancel or an empty path.
 */
#include "ScriptedQuestions.h"

#include "ui/UxModalDialog.h"

void ScriptedQuestions::showSystemMessage(UxScreen&, int message)
{
	systemMessages.push_back(message);
}

ux_int32 ScriptedQuestions::askSaveChanges(UxScreen&)
{
	saveQuestionsAsked++;
	// With no scripted answer left, the question still counts as asked and is treated as
	// cancelled.
	if (saveAnswers.empty())
		return UxModalDialog::ReturnCodeCANCEL;
	const ux_int32 answer = saveAnswers.front();
	saveAnswers.pop_front();
	return answer;
}

UxString ScriptedQuestions::askSavePath(UxScreen&, const UxString& caption, const UxString& directory,
                                        const UxString& proposedName, const char* extension, const char* description)
{
	savePanel = { caption.getStrBuffer(), proposedName.getStrBuffer(), extension, description };
	savePanelFolder = directory.getStrBuffer();
	if (savePaths.empty())
		return UxString("");
	const std::string path = savePaths.front();
	savePaths.pop_front();
	return UxString(path.c_str());
}

UxString ScriptedQuestions::askOpenPath(UxScreen&, const UxString& caption, const char* const* extensions)
{
	openPanel = { caption.getStrBuffer() };
	// The extension list ends at a null pointer, and each entry is appended after the caption.
	for (const char* const* text = extensions; *text; text++)
		openPanel.push_back(*text);
	if (openPaths.empty())
		return UxString("");
	const std::string path = openPaths.front();
	openPaths.pop_front();
	return UxString(path.c_str());
}

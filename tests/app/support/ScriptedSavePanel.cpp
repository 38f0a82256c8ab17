/*
 * Answers at once: the given path becomes the file name, and an empty one means Cancel.
 */
#include "ScriptedSavePanel.h"

ux_int32 ScriptedSavePanel::runModal()
{
	fileName = path.c_str();
	return path.empty() ? ReturnCodeCANCEL : ReturnCodeOK;
}

/*
 * The buffer is zeroed and holds one extra byte, so a full 20-character title stays terminated. A
 * zero first character selects the file name instead.
 */
#include "app/screen/TabTitleProvider.h"

#include "editing/ModuleEditor.h"

UxString TabTitleProvider::getTabTitle() const
{
	char title[TITLE_LENGTH + 1] = {};
	moduleEditor.getTitle(title, TITLE_LENGTH);
	if (title[0])
		return UxString(title);
	return moduleEditor.getModuleFileName();
}

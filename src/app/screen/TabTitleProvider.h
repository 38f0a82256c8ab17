// The name that shows a document: its song title, or its file name when
// the song has no title.
#ifndef TRACKER_TABTITLEPROVIDER_H
#define TRACKER_TABTITLEPROVIDER_H

#include "base/UxString.h"

class ModuleEditor;

class TabTitleProvider
{
public:
	static constexpr unsigned TITLE_LENGTH = 20;

	explicit TabTitleProvider(ModuleEditor& moduleEditor) : moduleEditor(moduleEditor) {}

	UxString getTabTitle() const;

private:
	ModuleEditor& moduleEditor;
};

#endif

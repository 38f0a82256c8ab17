// One type of file a file dialog offers: its extension (without the dot)
// and a description.
#ifndef UI_UXFILETYPE_H
#define UI_UXFILETYPE_H

#include "base/UxString.h"

struct UxFileType
{
	UxString extension;
	UxString description;
};

#endif

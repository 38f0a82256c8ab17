// The system panel for choosing a file to open: offers the file types
// added to it, runs the file selector in the nested modal loop and, after
// Okay, holds the chosen full path.
#ifndef UI_SDL_UXOPENPANEL_H
#define UI_SDL_UXOPENPANEL_H

#include "ui/UxFileType.h"
#include "ui/UxModalDialog.h"
#include "base/UxSimpleVector.h"
#include "base/UxString.h"

class DialogFileSelector;

class UxOpenPanel : public UxModalDialog
{
public:
	UxOpenPanel(UxScreen* screen, const UxString& caption);

	// 0 after Okay with the path in getFileName; 1 and an empty name
	// otherwise.
	ux_int32 runModal() override;
	// Extension, description, extension, ... up to the first null
	// extension; each pair through addExtension.
	virtual void addExtensions(const char* const* pairs);
	virtual void addExtension(const UxString& extension, const UxString& description);
	virtual const UxString& getFileName() const { return fileName; }

protected:
	// Runs a selector built by the derived panel with the panel's types.
	ux_int32 runSelector(DialogFileSelector& selector);

	UxSimpleVector<UxFileType> extensions;
	UxString fileName;
	UxString caption;
};

#endif

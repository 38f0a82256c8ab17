// The toolkit's own file dialog for opening and saving: a file browser, a
// row of navigation buttons, sort and type-filter controls, a one-line
// name field, Ok and Cancel. In save mode the name can be typed and an
// existing file is overwritten only after a question. Its answer is the
// browser's directory followed by the name in the field.
#ifndef UI_DIALOGFILESELECTOR_H
#define UI_DIALOGFILESELECTOR_H

#include "ui/DialogResponder.h"
#include "ui/UxDialogBase.h"
#include "ui/UxFileType.h"
#include "base/UxSimpleVector.h"
#include "base/UxSize.h"

class UxButton;
class UxControl;
class UxListBox;
class UxListBoxFileBrowser;
class UxPathEntry;

class DialogFileSelector : public UxDialogBase
{
public:
	enum
	{
		BUTTON_HOME = 31003,
		BUTTON_PARENT = 31004,
		BUTTON_ROOT = 31005,
		BUTTON_PREV = 31006,
		BUTTON_NEXT = 31007,
		STATICTEXT_TYPEFILTER = 31008,
		CHECKBOX_TYPEFILTER = 31009,
		STATICTEXT_SORTBY = 31010,
		BUTTON_SORTBY = 31011,
		BUTTON_SORTDIRECTION = 31012,
		LISTBOX_FILES = 400,
		LISTBOX_FILENAME = 401
	};

	// The directions as the direction button shows them.
	static constexpr unsigned char ASCENDING_GLYPH = 0xFD;
	static constexpr unsigned char DESCENDING_GLYPH = 0xFE;
	static constexpr ux_int32 MAX_NAME_LENGTH = 4096;

	// Confirms for its selector on the overwrite question's Yes and goes
	// back to the selector on No.
	class OverwritePromptResponder : public DialogResponder
	{
	public:
		explicit OverwritePromptResponder(DialogFileSelector& selector) : selector(selector) {}

		ux_int32 ActionOkay(UxObject* sender) override;
		ux_int32 ActionCancel(UxObject* sender) override;

	private:
		DialogFileSelector& selector;
	};

	DialogFileSelector(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& caption,
	                   bool editableFileName, bool askOverwrite, bool allowDirectorySelection);
	~DialogFileSelector() override;

	int handleEvent(UxObject* sender, UxEvent* event) override;
	// Showing first hands all extensions to the browser and re-reads.
	void show(bool visible) override;

	void addExtension(const UxString& extension, const UxString& description);
	void setCurrentEditFileName(const UxString& name);
	// Ends any editing of the name field; the browser's directory followed
	// by the name.
	UxString getSelectedPathFull();

	void refresh(bool repaint);
	void refreshExtensions();
	void updateFilter();
	void updateButtonStates(bool repaint);
	void refreshCurrentFileEditField(bool repaint);
	void updateSelection(ux_int32 index, bool repaint);

	void gotoHome();
	void gotoParent();
	void gotoRoot();
	void prev();
	void next();
	void gotoPath(const UxString& path);
	bool stepInto(const UxPathEntry& entry);

	// Ok and Return: the selected entry, or a typed name as a new entry.
	ux_int32 confirm();
	ux_int32 confirm(const UxPathEntry& entry);
	// Escape: as Cancel.
	ux_int32 discard();

	int baseClassHandleEvent(UxObject* sender, UxEvent* event);

	UxListBoxFileBrowser* getFileBrowser() const { return fileBrowser; }
	UxListBox* getFileNameField() const { return fileNameField; }
	UxDialogBase* getOverwritePrompt() const { return overwritePrompt; }

private:
	UxListBoxFileBrowser* fileBrowser;
	UxListBox* fileNameField;
	UxString selectedPath;
	OverwritePromptResponder overwritePromptResponder;
	UxDialogBase* overwritePrompt;
	bool askOverwrite;
	bool allowDirectorySelection;
	bool editableFileName;
	bool sortAscending;
	UxSimpleVector<UxFileType> extensions;

	void buildControls();
	UxButton* addButton(ux_int32 id, const UxPoint& at, const UxSize& size, const char* text, bool border);
	void moveBy(ux_int32 id, const UxPoint& to);
	UxButton* button(ux_int32 id) const;
	// Sets a button's text when it differs; whether it did.
	bool changeText(UxButton* button, const UxString& text);
	void repaintControl(UxControl* control);
	UxString nameFieldText() const;
	ux_int32 processKeys(UxObject* sender, UxEvent* event);
	// A command as from one of the dialog's own buttons, to the base.
	ux_int32 sendCommand(ux_int32 buttonID);
	void cycleSortType();
	void flipSortDirection();
	void nameEdited(const UxEvent* event);
	ux_int32 handleCommand(UxObject* sender, UxEvent* event);
};

#endif

// A list box showing the entries of one directory: filtered by extension,
// sorted by name, size or extension in either direction, each row a prefix,
// the name, a suffix and for files the size; typed letters select entries
// by their first letter, and the directories visited form a back/forward
// history. Entry i is shown in row i; ".." always comes first. The browser
// keeps the directory it lists: the working directory, which any other
// navigator may move, does not change where its names lead.
#ifndef UI_UXLISTBOXFILEBROWSER_H
#define UI_UXLISTBOXFILEBROWSER_H

#include "ui/UxListBox.h"

class UxPath;
class UxPathEntry;

class UxListBoxFileBrowser : public UxListBox
{
public:
	enum SortTypes
	{
		SortByName = 0,
		SortBySize = 1,
		SortByExtension = 2
	};

	// Directories the history holds.
	static constexpr ux_int32 HISTORY_SIZE = 1024;

	// At the working directory, which is not read until refreshFiles or
	// gotoPath.
	UxListBoxFileBrowser(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	                     const UxSize& size);
	~UxListBoxFileBrowser() override;

	// Characters select entries by their first letter (cycleFilenames).
	int dispatchEvent(UxEvent* event) override;
	bool receiveTimerEvent() const override { return false; }

	// Re-reads the directory; the selection goes to the first row.
	void refreshFiles();
	// The last re-read could not open the directory (nothing is listed).
	bool lastReadFailed() const { return readFailed; }
	// Does not touch the history.
	bool gotoPath(const UxString& path, bool reload);
	// Only a directory; false, without re-reading, when it cannot be entered.
	bool stepInto(const UxPathEntry& entry);
	bool stepIntoCurrentSelection();
	// Re-read also when the move fails; false when it failed.
	bool gotoHome();
	bool gotoParent();
	bool gotoRoot();
	// Re-read only when the move succeeds; false when there was nowhere to
	// go or the directory could not be entered.
	bool prev();
	bool next();
	bool canPrev() const { return backPosition != -1; }
	bool canNext() const { return lastIndex != backPosition + 1; }
	bool canGotoHome() const;
	bool canGotoRoot() const;
	bool canGotoParent() const;

	// The directory listed, as the system resolved it when the browser
	// entered it, with a trailing separator.
	UxString getCurrentPathAsString() const;
	UxString getCurrentPathAsASCIIString() const;
	// Null outside the list.
	const UxPathEntry* getPathEntry(ux_int32 index) const;
	bool currentSelectionIsFile() const;

	// Filters take effect at the next re-read; without any, all pass.
	void addExtension(const UxString& extension, const UxString& description);
	// Extension, description, extension, ... up to the first null extension.
	void addExtensions(const char* const* pairs);
	void clearExtensions();

	void setFilePrefix(const UxString& text) { filePrefix = text; }
	void setFileSuffix(const UxString& text) { fileSuffix = text; }
	void setDirectoryPrefix(const UxString& text) { directoryPrefix = text; }
	void setDirectorySuffix(const UxString& text) { directorySuffix = text; }
	void setDirectorySuffixPathSeperator();
	void setCycleFilenames(bool value) { cycleFilenames = value; }

	// Owners write these and then call refreshFiles.
	ux_int32 sortType;
	bool sortAscending;

private:
	struct ExtensionFilter
	{
		UxString extension;
		UxString description;
	};

	// One slot more than the directories held, so that the list can shift.
	static constexpr ux_int32 HISTORY_SLOTS = HISTORY_SIZE + 1;

	UxPath* path;
	UxString directory;
	bool readFailed;
	// Owned; reordered by the sort, so deleted by hand.
	UxSimpleVector<UxPathEntry> entries;
	UxString* history[HISTORY_SLOTS];
	ux_int32 backPosition;
	ux_int32 lastIndex;
	UxString filePrefix;
	UxString fileSuffix;
	UxString directoryPrefix;
	UxString directorySuffix;
	bool cycleFilenames;
	UxSimpleVector<ExtensionFilter> filters;

	void deleteEntries();
	bool passesFilter(const UxPathEntry& entry) const;
	void sortFileList();
	UxString rowText(const UxPathEntry& entry) const;
	void cycle(ux_uint16 character);
	// After a navigation: records a real move, re-reads.
	bool moved(const UxString& from, bool succeeded);
	bool entered(bool succeeded);
	void record(const UxString& from, const UxString& to);
	void putInHistory(const UxString& directory);
};

#endif

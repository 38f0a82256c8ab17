/*
 * Shows the entries of one directory as list rows and moves between directories. refreshFiles
 * reads entries through the path object, keeps clones that pass the hidden and extension tests,
 * sorts them and rebuilds the rows in the same order, so row i is entry i and getPathEntry maps a
 * row back to its entry. Navigation changes the path, copies its current directory into directory,
 * records the move in a bounded back/forward history and reloads the list. Typed characters jump
 * to the next entry with that first letter before the list box sees the key.
 */
#include "ui/UxListBoxFileBrowser.h"

#include "ui/UxPath.h"
#include "ui/UxPathEntry.h"
#include "ui/UxPathFactory.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <strings.h>
#include <initializer_list>
#include <vector>

namespace
{
constexpr ux_uint32 KILOBYTE = 1024;
constexpr ux_uint32 MEGABYTE = 1048576;
// The highest character the letter search takes.
constexpr ux_uint16 LAST_CYCLE_CHARACTER = 254;

// Only a to z are folded.
ux_uint16 upper(ux_uint16 character)
{
	return character >= 'a' && character <= 'z' ? (ux_uint16)(character - 'a' + 'A') : character;
}

// Truncates to whole units: 512 gives " (512b)", 1536 gives " (1kb)", 3000000 gives " (2mb)".
UxString sizeText(ux_uint64 size)
{
	char text[32];
	if (size < KILOBYTE)
		snprintf(text, sizeof(text), " (%ub)", (unsigned)size);
	else if (size < MEGABYTE)
		snprintf(text, sizeof(text), " (%ukb)", (unsigned)(size >> 10));
	else
		snprintf(text, sizeof(text), " (%llumb)", (unsigned long long)(size >> 20));
	return UxString(text);
}
}

// A bordered, read-only, scrollable list that keeps its selection, starting at the path's current
// directory with an empty history (position -1).
UxListBoxFileBrowser::UxListBoxFileBrowser(ux_int32 id, UxScreen* screen, EventListenerInterface* listener,
                                           const UxPoint& location, const UxSize& size) :
	UxListBox(id, screen, listener, location, size, true, false, true, true),
	sortType(SortByName),
	sortAscending(true),
	path(UxPathFactory::createPath()),
	directory(path->getCurrent()),
	readFailed(false),
	entries(false),
	history(),
	backPosition(-1),
	lastIndex(0),
	filePrefix("<FILE> "),
	directoryPrefix("<DIR>  "),
	cycleFilenames(true),
	filters(true)
{
	setRightButtonSelects(true);
}

UxListBoxFileBrowser::~UxListBoxFileBrowser()
{
	delete path;
	deleteEntries();
	for (UxString* directory : history)
		delete directory;
}

void UxListBoxFileBrowser::deleteEntries()
{
	for (ux_int32 i = 0; i < entries.size(); i++)
		delete entries.get(i);
	entries.clear();
}

// Listing

void UxListBoxFileBrowser::refreshFiles()
{
	// Entries are clones owned here, so the old ones are freed first.
	deleteEntries();
	const UxPathEntry* entry = path->getFirstEntry();
	// A readable directory lists at least "." and "..".
	readFailed = entry == nullptr;
	for (; entry; entry = path->getNextEntry())
	{
		// Cloning lets entries own each kept entry apart from the path's reading.
		if (!entry->isHidden() && passesFilter(*entry))
			entries.add(entry->clone());
	}
	sortFileList();
	// Rows are rebuilt after sorting so row i shows entry i.
	clear();
	for (ux_int32 i = 0; i < entries.size(); i++)
		addItem(rowText(*entries.get(i)));
}

bool UxListBoxFileBrowser::passesFilter(const UxPathEntry& entry) const
{
	// Directories always pass so the user can still navigate; once any filter exists, a file
	// without an extension fails, and the match ignores case, so "PNG" matches "png".
	if (filters.size() == 0 || entry.isDirectory())
		return true;
	const char* extension = entry.getExtension();
	if (!extension)
		return false;
	for (ux_int32 i = 0; i < filters.size(); i++)
	{
		if (strcasecmp(extension, filters.get(i)->extension) == 0)
			return true;
	}
	return false;
}

void UxListBoxFileBrowser::sortFileList()
{
	// Final order: parent entries, then ordinary entries by the chosen rule and direction, then
	// drives by name whatever sortType and sortAscending say.
	std::vector<UxPathEntry*> parents, drives, others;
	for (ux_int32 i = 0; i < entries.size(); i++)
	{
		UxPathEntry* entry = entries.get(i);
		(entry->isParent() ? parents : entry->isDrive() ? drives : others).push_back(entry);
	}
	const UxPathEntry::PathSortByFileRule byName;
	const UxPathEntry::PathSortBySizeRule bySize;
	const UxPathEntry::PathSortByExtRule byExtension;
	const UxPathEntry::PathSortRuleInterface& rule =
	    sortType == SortBySize ? (const UxPathEntry::PathSortRuleInterface&)bySize
	    : sortType == SortByExtension ? (const UxPathEntry::PathSortRuleInterface&)byExtension
	                                  : byName;
	// An empty group gives the range 0 to -1.
	UxPathEntry::sortInternal(others.data(), 0, (ux_int32)others.size() - 1, rule, !sortAscending);
	UxPathEntry::sortInternal(drives.data(), 0, (ux_int32)drives.size() - 1, byName, false);
	entries.clear();
	for (const std::vector<UxPathEntry*>* group : {&parents, &others, &drives})
	{
		for (UxPathEntry* entry : *group)
			entries.add(entry);
	}
}

UxString UxListBoxFileBrowser::rowText(const UxPathEntry& entry) const
{
	bool isDirectory = entry.isDirectory();
	UxString text(isDirectory ? directoryPrefix : filePrefix);
	// A line feed would take the text on to the next row: it shows as "?",
	// while the entry keeps the name's real bytes.
	std::string name(entry.getName().getStrBuffer());
	std::replace(name.begin(), name.end(), '\n', '?');
	text.append(name.c_str());
	text.append(isDirectory ? directorySuffix : fileSuffix);
	if (entry.isFile())
		text.append(sizeText(entry.getSize()));
	return text;
}

const UxPathEntry* UxListBoxFileBrowser::getPathEntry(ux_int32 index) const
{
	return entries.get(index);
}

bool UxListBoxFileBrowser::currentSelectionIsFile() const
{
	const UxPathEntry* entry = getPathEntry(getSelectedIndex());
	return entry && entry->isFile();
}

// Filters and row texts

void UxListBoxFileBrowser::addExtension(const UxString& extension, const UxString& description)
{
	filters.add(new ExtensionFilter{extension, description});
}

void UxListBoxFileBrowser::addExtensions(const char* const* pairs)
{
	// Pairs alternate extension and description and end with a null in an extension slot, e.g.
	// {"png", "Image", nullptr}.
	for (ux_int32 i = 0; pairs[i]; i += 2)
	{
		// A list cut short after an extension ends there.
		if (!pairs[i + 1])
		{
			addExtension(pairs[i], "");
			return;
		}
		addExtension(pairs[i], pairs[i + 1]);
	}
}

void UxListBoxFileBrowser::clearExtensions()
{
	filters.clear();
}

void UxListBoxFileBrowser::setDirectorySuffixPathSeperator()
{
	directorySuffix = path->getPathSeparator();
}

// Letter search

int UxListBoxFileBrowser::dispatchEvent(UxEvent* event)
{
	// Only characters up to 254 start a search; the list box still gets every event.
	if (event->getID() == EventCharacter && cycleFilenames && event->getWord(0) <= LAST_CYCLE_CHARACTER)
		cycle(event->getWord(0));
	return UxListBox::dispatchEvent(event);
}

void UxListBoxFileBrowser::cycle(ux_uint16 character)
{
	ux_uint16 wanted = upper(character);
	ux_int32 count = entries.size();
	// Starts after the selection and wraps, checking each row once: with 5 entries and row 3
	// selected it tries 4, 0, 1, 2, 3. With no entries the loop never runs, so there is no modulo
	// by zero.
	for (ux_int32 step = 1; step <= count; step++)
	{
		ux_int32 row = (getSelectedIndex() + step) % count;
		unsigned char first = (unsigned char)entries.get(row)->getName().getStrBuffer()[0];
		if (upper(first) != wanted)
			continue;
		setSelectedIndex(row, false, true);
		UxEvent event = UxEvent::withInt(EventSelectionMade, row);
		report(&event);
		repaint();
		return;
	}
}

// Navigation

bool UxListBoxFileBrowser::gotoPath(const UxString& newPath, bool reload)
{
	// No history is recorded here, which lets prev and next use it without adding entries.
	bool changed = entered(path->change(newPath));
	if (changed && reload)
		refreshFiles();
	return changed;
}

bool UxListBoxFileBrowser::stepInto(const UxPathEntry& entry)
{
	if (!entry.isDirectory())
		return false;
	// Taken before the step, since entered overwrites directory.
	UxString from = directory;
	if (!entered(path->stepInto(entry.getName())))
		return false;
	moved(from, true);
	return true;
}

bool UxListBoxFileBrowser::stepIntoCurrentSelection()
{
	const UxPathEntry* entry = getPathEntry(getSelectedIndex());
	return entry && stepInto(*entry);
}

bool UxListBoxFileBrowser::gotoHome()
{
	UxString from = directory;
	// moved runs even on failure: the list reloads, and history is untouched because directory did
	// not change.
	return moved(from, entered(path->gotoHome()));
}

bool UxListBoxFileBrowser::gotoParent()
{
	UxString from = directory;
	return moved(from, entered(path->gotoParent()));
}

bool UxListBoxFileBrowser::gotoRoot()
{
	UxString from = directory;
	return moved(from, entered(path->gotoRoot()));
}

// The directory as the system names it once the path holds it.
bool UxListBoxFileBrowser::entered(bool succeeded)
{
	if (succeeded)
		directory = path->getCurrent();
	return succeeded;
}

bool UxListBoxFileBrowser::moved(const UxString& from, bool succeeded)
{
	if (from != directory)
		record(from, directory);
	refreshFiles();
	return succeeded;
}

bool UxListBoxFileBrowser::canGotoHome() const
{
	return path->canGotoHome();
}

bool UxListBoxFileBrowser::canGotoRoot() const
{
	return path->canGotoRoot();
}

bool UxListBoxFileBrowser::canGotoParent() const
{
	return path->canGotoParent();
}

UxString UxListBoxFileBrowser::getCurrentPathAsString() const
{
	return directory;
}

UxString UxListBoxFileBrowser::getCurrentPathAsASCIIString() const
{
	return directory;
}

// History

void UxListBoxFileBrowser::record(const UxString& from, const UxString& to)
{
	// The current directory always sits at history[backPosition + 1]. From -1, record(A, B) stores
	// A at 0 and B at 1, then steps back to 0, so prev goes to A and next returns to B. A later
	// record from B rewrites slot 1 with B and puts the new directory after it, and lastIndex
	// marks that newest slot.
	putInHistory(from);
	putInHistory(to);
	backPosition--;
}

void UxListBoxFileBrowser::putInHistory(const UxString& directory)
{
	// At the last position the oldest entry is dropped and the rest shift down one slot, so the
	// position stays where it is.
	if (backPosition == HISTORY_SIZE - 1)
	{
		delete history[0];
		for (ux_int32 i = 0; i < HISTORY_SLOTS - 1; i++)
			history[i] = history[i + 1];
		history[HISTORY_SLOTS - 1] = nullptr;
	}
	else
		backPosition++;
	delete history[backPosition];
	history[backPosition] = new UxString(directory);
	lastIndex = backPosition;
}

bool UxListBoxFileBrowser::prev()
{
	if (!canPrev())
		return false;
	// Steps back by one so the target's slot becomes backPosition + 1, the current one.
	UxString target(*history[backPosition]);
	backPosition--;
	return gotoPath(target, true);
}

bool UxListBoxFileBrowser::next()
{
	if (!canNext())
		return false;
	backPosition++;
	// After the step, the target sits one above the new position, as the current directory must.
	UxString target(*history[backPosition + 1]);
	return gotoPath(target, true);
}

/*
 * Implements the base entry and its three sort rules. Each rule returns a negative value when a
 * comes first; sortInternal hands the array to the vector's quicksort with the chosen rule and
 * direction. The size and extension rules share directoriesFirst, which puts directories before
 * other entries and orders them by the file rule, so ".." leads them. Names compare without regard
 * to letter case.
 */
#include "ui/UxPathEntry.h"

#include <cstring>
#include <strings.h>

namespace
{
int compareNames(const UxPathEntry* a, const UxPathEntry* b)
{
	return a->getName().compareToNoCase(b->getName());
}

// Directories before everything else, among themselves by the name rule;
// false when neither is a directory and the caller decides.
bool directoriesFirst(const UxPathEntry* a, const UxPathEntry* b, int& result)
{
	if (!a->isDirectory() && !b->isDirectory())
		return false;
	if (a->isDirectory() && b->isDirectory())
		result = UxPathEntry::PathSortByFileRule().compare(a, b);
	else
		result = a->isDirectory() ? -1 : 1;
	return true;
}
}

UxPathEntry::UxPathEntry() :
	type(Nonexistent),
	size(0)
{
}

// The path is ignored; the type and size are reset so that a reused entry keeps nothing of its
// last fill.
void UxPathEntry::create(const UxString& /*path*/, const UxString& newName)
{
	name = newName;
	type = Nonexistent;
	size = 0;
}

bool UxPathEntry::compareTo(const UxPathEntry& other) const
{
	return name == other.name && type == other.type && size == other.size;
}

UxPathEntry* UxPathEntry::clone() const
{
	UxPathEntry* copy = new UxPathEntry();
	copy->name = name;
	copy->type = type;
	copy->size = size;
	return copy;
}

const char* UxPathEntry::getExtension() const
{
	// The last dot decides: "a.tar.gz" gives "gz"; "name." and a dot followed by a "/" give null.
	const char* dot = strrchr(name.getStrBuffer(), '.');
	if (!dot || dot[1] == '\0' || strchr(dot, '/'))
		return nullptr;
	return dot + 1;
}

void UxPathEntry::sortInternal(UxPathEntry** array, ux_int32 left, ux_int32 right, const PathSortRuleInterface& rule,
                               bool descending)
{
	UxSimpleVector<UxPathEntry>::sortInternal(array, left, right, rule, descending);
}

int UxPathEntry::PathSortByFileRule::compare(const UxPathEntry* a, const UxPathEntry* b) const
{
	if (a->isDrive() || b->isDrive())
	{
		if (a->isDrive() && b->isDrive())
			return compareNames(a, b);
		// A drive against a non-drive returns 1 when a is the drive, so drives sort last.
		return a->isDrive() ? 1 : -1;
	}
	if (a->isFile() && b->isFile())
		return compareNames(a, b);
	if (a->isDirectory() && b->isDirectory())
	{
		if (!a->isParent() && !b->isParent())
			return compareNames(a, b);
		// When one of the two is "..", it comes first.
		return !a->isParent() ? 1 : -1;
	}
	// A directory before a file gives -1; every other mixed pair returns 1.
	return a->isDirectory() && b->isFile() ? -1 : 1;
}

int UxPathEntry::PathSortBySizeRule::compare(const UxPathEntry* a, const UxPathEntry* b) const
{
	int result;
	if (directoriesFirst(a, b, result))
		return result;
	// Equal sizes fall back to the name order.
	if (a->getSize() == b->getSize())
		return compareNames(a, b);
	// Compared, not subtracted: the difference of two sizes overflows.
	return a->getSize() < b->getSize() ? -1 : 1;
}

int UxPathEntry::PathSortByExtRule::compare(const UxPathEntry* a, const UxPathEntry* b) const
{
	int result;
	if (directoriesFirst(a, b, result))
		return result;
	const char* extensionA = a->getExtension();
	const char* extensionB = b->getExtension();
	// Entries without an extension come first: "README" sorts before "a.txt"; when neither has
	// one, the names decide.
	if (!extensionB)
		return extensionA ? 1 : compareNames(a, b);
	if (!extensionA)
		return -1;
	// Extensions compare without regard to letter case; equal ones fall back to the name.
	result = strcasecmp(extensionA, extensionB);
	return result != 0 ? result : compareNames(a, b);
}

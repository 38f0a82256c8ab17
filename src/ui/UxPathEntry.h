// One entry of a directory listing: its name without a directory part, its
// kind and its size. The base answers every question from these three
// fields; a platform entry fills them from the file system in create.
#ifndef UI_UXPATHENTRY_H
#define UI_UXPATHENTRY_H

#include "base/UxSimpleVector.h"
#include "base/UxString.h"
#include "base/UxTypes.h"

class UxPathEntry
{
public:
	enum Types
	{
		Nonexistent = 0,
		Hidden = 1,  // a device, FIFO or socket
		File = 2,
		Directory = 3
	};

	// Orders entries for the file browser: negative when a comes first.
	using PathSortRuleInterface = UxSimpleVector<UxPathEntry>::SortRule;

	// Drives last; files among themselves and directories among themselves
	// by name without regard to letter case, ".." first; directories before
	// files.
	class PathSortByFileRule : public PathSortRuleInterface
	{
	public:
		int compare(const UxPathEntry* a, const UxPathEntry* b) const override;
	};

	// Directories first (by name), then files by size, equal sizes by name.
	class PathSortBySizeRule : public PathSortRuleInterface
	{
	public:
		int compare(const UxPathEntry* a, const UxPathEntry* b) const override;
	};

	// Directories first (by name), then files without an extension by name,
	// then the others by extension and equal extensions by name.
	class PathSortByExtRule : public PathSortRuleInterface
	{
	public:
		int compare(const UxPathEntry* a, const UxPathEntry* b) const override;
	};

	// An empty name, Nonexistent, size 0.
	UxPathEntry();
	virtual ~UxPathEntry() {}

	UxPathEntry(const UxPathEntry&) = delete;
	UxPathEntry& operator=(const UxPathEntry&) = delete;

	// The base takes the name only: Nonexistent, size 0; the path is not
	// looked at.
	virtual void create(const UxString& path, const UxString& name);
	virtual const UxString& getName() const { return name; }
	virtual bool isFile() const { return type == File; }
	virtual bool isDirectory() const { return type == Directory; }
	// The size in bytes as the file system gives it.
	virtual ux_uint64 getSize() const { return size; }
	virtual bool isHidden() const { return type == Hidden; }
	// No supported platform has drives.
	virtual bool isDrive() const { return false; }
	virtual bool isParent() const { return name == ".."; }
	// Equality, not an order: same name bytes, same type, same size.
	virtual bool compareTo(const UxPathEntry& other) const;
	// A plain entry (not a platform one) with the same fields; the caller
	// owns it.
	virtual UxPathEntry* clone() const;

	ux_int32 getType() const { return type; }
	// The text after the last "." of the name; null when there is no dot or
	// the dot is the last character.
	const char* getExtension() const;

	// The quicksort of the file browser over array[left..right].
	static void sortInternal(UxPathEntry** array, ux_int32 left, ux_int32 right, const PathSortRuleInterface& rule,
	                         bool descending);

protected:
	UxString name;
	ux_int32 type;
	ux_uint64 size;
};

#endif

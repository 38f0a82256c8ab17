// An (extension, description) pair of an archive format as file dialogs
// show it, and the rule that orders such pairs by description byte-wise.
#ifndef QUIBBCOMPRESSION_DESCRIPTOR_H
#define QUIBBCOMPRESSION_DESCRIPTOR_H

#include "base/UxSimpleVector.h"
#include "base/UxString.h"

struct Descriptor
{
	UxString extension;
	UxString description;

	Descriptor(const char* extension, const char* description) : extension(extension), description(description) {}
};

class DescriptorSortRule : public UxSimpleVector<Descriptor>::SortRule
{
public:
	int compare(const Descriptor* a, const Descriptor* b) const override
	{
		return a->description.compareTo(b->description);
	}
};

#endif

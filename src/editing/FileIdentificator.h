// Says what a file holds (instrument, pattern, track, module, archive or
// sample) by testing its content, and for patterns and tracks also its size
// and extension, in a fixed order.
#ifndef QUIBBEDIT_FILEIDENTIFICATOR_H
#define QUIBBEDIT_FILEIDENTIFICATOR_H

#include "quibbplay/core/BasicTypes.h"
#include "base/UxString.h"

#include <memory>

class XMFile;

class FileIdentificator
{
public:
	enum IdentifiedTypes
	{
		IdentifiedTypeUnknown = 0,
		IdentifiedTypeModule = 1,
		IdentifiedTypeInstrument = 2,
		IdentifiedTypeSample = 3,
		IdentifiedTypePattern = 4,
		IdentifiedTypeTrack = 5,
		IdentifiedTypeArchive = 6
	};

	static constexpr qb_uint32 INSTRUMENT_HEADER_SIZE = 21;
	static constexpr qb_uint32 MODULE_HEADER_SIZE = 2048;
	// Pattern and track files: a 4-byte header, then 160 bytes a row.
	static constexpr qb_uint32 PATTERN_HEADER_SIZE = 4;
	static constexpr qb_uint32 PATTERN_ROW_SIZE = 160;
	static constexpr qb_uint32 MAX_PATTERN_ROWS = 256;

	explicit FileIdentificator(const UxString& fileName);
	~FileIdentificator();

	FileIdentificator(const FileIdentificator&) = delete;
	FileIdentificator& operator=(const FileIdentificator&) = delete;

	// Unknown also when memory runs out on the way (telling a sample takes
	// a song's tables).
	IdentifiedTypes getFileType();

	bool isInstrument();
	bool isPattern();
	bool isTrack();
	bool isModule();
	bool isCompressed();
	bool isSample();

private:
	UxString fileName;
	std::unique_ptr<XMFile> file;

	IdentifiedTypes identify();
	// The pattern-file layout under the given upper-case extension.
	bool isPatternFile(const char* extension);
};

#endif

/*
 * Opens the named file once and classifies it by probing in a fixed order: instrument, pattern,
 * track, module, archive, sample. The first test that passes decides the type. If the file cannot
 * be opened, the constructor drops it, so every test returns false and the type is unknown. Each
 * probe seeks to the start itself, so the tests can be called individually and in any order.
 */
#include "editing/FileIdentificator.h"

#include "compression/Decompressor.h"
#include "quibbplay/core/OutOfMemory.h"
#include "quibbplay/core/XMFile.h"
#include "quibbplay/model/XModule.h"
#include "quibbplay/samples/SampleLoaderGeneric.h"
#include "base/UxTools.h"

#include <cstring>

FileIdentificator::FileIdentificator(const UxString& name) : fileName(name), file(new XMFile(fileName))
{
	// A null file marks an unopenable path. Every test checks for it first.
	if (!file->isOpen())
		file.reset();
}

FileIdentificator::~FileIdentificator() = default;

FileIdentificator::IdentifiedTypes FileIdentificator::getFileType()
{
	return OutOfMemory::failingWith(IdentifiedTypeUnknown, [this] { return identify(); });
}

FileIdentificator::IdentifiedTypes FileIdentificator::identify()
{
	if (!file)
		return IdentifiedTypeUnknown;
	// The first match wins, so a file that passes several tests is reported as the earliest one.
	if (isInstrument())
		return IdentifiedTypeInstrument;
	if (isPattern())
		return IdentifiedTypePattern;
	if (isTrack())
		return IdentifiedTypeTrack;
	if (isModule())
		return IdentifiedTypeModule;
	if (isCompressed())
		return IdentifiedTypeArchive;
	if (isSample())
		return IdentifiedTypeSample;
	return IdentifiedTypeUnknown;
}

bool FileIdentificator::isInstrument()
{
	// All or nothing: a file shorter than the header is no instrument.
	char header[INSTRUMENT_HEADER_SIZE];
	if (!file || file->size() < INSTRUMENT_HEADER_SIZE)
		return false;
	file->seek(0);
	if (file->read(header, 1, INSTRUMENT_HEADER_SIZE) != (qb_sint32)INSTRUMENT_HEADER_SIZE)
		return false;
	// A GUS patch is recognised by its first 8 bytes, and an FT2 instrument by all 21 header
	// bytes.
	return memcmp(header, "GF1PATCH", 8) == 0 || memcmp(header, "Extended Instrument: ", INSTRUMENT_HEADER_SIZE) == 0;
}

bool FileIdentificator::isPatternFile(const char* extension)
{
	if (!file)
		return false;
	// Example: a 64-row pattern is 4 + 64*160 = 10244 bytes, and (10244 − 4) % 160 == 0 passes.
	const qb_uint64 size = file->size();
	// Shorter than the header is neither (no wrap of size − 4).
	if (size < PATTERN_HEADER_SIZE || (size - PATTERN_HEADER_SIZE) % PATTERN_ROW_SIZE != 0)
		return false;
	file->seek(0);
	const qb_uword version = file->readWord();
	const qb_uword rows = file->readWord();
	// The version word must be 1 and the row word at most MAX_PATTERN_ROWS.
	if (version != 1 || rows > MAX_PATTERN_ROWS)
		return false;
	// Patterns and tracks share one layout, so only the upper-cased extension tells them apart;
	// the comparison includes the dot.
	UxString found(UxTools::getFileExtension(fileName));
	found.toUpper();
	return found == extension;
}

bool FileIdentificator::isPattern()
{
	return isPatternFile(".XP");
}

bool FileIdentificator::isTrack()
{
	return isPatternFile(".XT");
}

bool FileIdentificator::isModule()
{
	// Zero-filled, so a file shorter than the header is tested with zeros after its content.
	qb_ubyte header[MODULE_HEADER_SIZE] = {};
	if (!file)
		return false;
	file->seek(0);
	file->read(header, 1, MODULE_HEADER_SIZE);
	return XModule::identifyModule(header) != nullptr;
}

bool FileIdentificator::isCompressed()
{
	// A Decompressor for this name probes the already open file.
	return file && Decompressor(fileName).identify(*file);
}

bool FileIdentificator::isSample()
{
	if (!file)
		return false;
	// The sample loader needs a song to load into. Building this throwaway song is why this test
	// can run out of memory.
	XModule song;
	return SampleLoaderGeneric(fileName, song).identifySample();
}

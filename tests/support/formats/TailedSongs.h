// The fixture songs of every reader, for the test and the benchmark that
// follow each with a long tail: the song's bytes written to a file that is
// then lengthened without writing (a hole on disk, zeros when read), as a
// download padded to a block size or a damaged disk leaves them. A reader
// must load or refuse a song with the tail as it does without it, reading
// what the song describes and not the rest of the file.
#ifndef QUIBBTESTS_TAILEDSONGS_H
#define QUIBBTESTS_TAILEDSONGS_H

#include "ReaderFixtures.h"

#include "quibbplay/core/BasicTypes.h"

#include <string>
#include <vector>

// The short format names of the readers that are given tails, one a reader.
const std::vector<std::string>& tailedFormats();
// The fixtures of one of those formats (every variant its fixtures cover,
// but for a file that only its exact size tells apart), and songs whose
// last part runs to the end of the file.
std::vector<ReaderFixture> fixturesOf(const std::string& format);
// The fixture of that format with the most size, count and offset fields:
// the one whose fields are set to their extremes.
ReaderFixture sizeFieldFixture(const std::string& format);
// The values a field is set to: a 32-bit field's 0x7FFFFFFF and
// 0xFFFFFFFF, a narrower field's half and whole maximum.
std::vector<uint32_t> extremesOf(const FieldLocation& field);
// Writes the bytes to `path` and lengthens the file by `tail` bytes that
// are never written; false when the file cannot be made so.
bool writeWithTail(const std::string& path, const std::vector<uint8_t>& bytes, qb_uint64 tail);

#endif

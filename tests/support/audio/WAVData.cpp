#include "WAVData.h"

#include "support/files/TempDirectory.h"

std::vector<qb_sword> readWAVValues(const std::string& path)
{
	const size_t HEADER_SIZE = 44;
	const std::vector<qb_ubyte> bytes = readFileBytes(path);
	std::vector<qb_sword> values;
	for (size_t i = HEADER_SIZE; i + 1 < bytes.size(); i += 2)
		values.push_back((qb_sword)(bytes[i] | (bytes[i + 1] << 8)));
	return values;
}

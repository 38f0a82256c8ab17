/*
 * Helpers that move sample values in and out of the song model and run shell commands. valuesOf
 * reads values through getSampleValue. fillSample sizes, allocates and writes them through
 * setSampleValue. runQuietly and commandOutput go through the shell with unwanted output
 * discarded.
 */
#include "SampleTesting.h"

#include "quibbplay/model/XModule.h"

#include <cstdio>
#include <cstdlib>

Values valuesOf(const TXMSample& sample)
{
	Values values;
	// A sample with no data gives no values, even when its length is nonzero.
	for (qb_uint32 i = 0; sample.data && i < sample.length; i++)
		values.push_back(sample.getSampleValue(i));
	return values;
}

// Example: values {1,2,0,0} against whole {1,2,3} keeps 2, and the rest are zero, so the result is
// 2. Values {1,5,0} keeps 1, then meets 5, so the result is -1.
long wholeValuesThenSilence(const Values& values, const Values& whole)
{
	size_t kept = 0;
	while (kept < values.size() && kept < whole.size() && values[kept] == whole[kept])
		kept++;
	for (size_t i = kept; i < values.size(); i++)
	{
		if (values[i] != 0)
			return -1;
	}
	return (long)kept;
}

void fillSample(XModule& song, qb_sint32 index, const Values& values, bool sixteenBit)
{
	TXMSample& sample = song.samples[index];
	// Only the 16-bit bit is changed; the other type bits are kept.
	sample.type = (qb_ubyte)((sample.type & ~TXMSample::TYPE_16BIT) | (sixteenBit ? TXMSample::TYPE_16BIT : 0));
	sample.length = (qb_uint32)values.size();
	// The byte count is the value count times the width: 100 16-bit values take 200 bytes.
	sample.data = song.allocSampleMem((qb_uint32)values.size() * (sixteenBit ? 2 : 1));
	QB_ASSERT(sample.data != nullptr);
	for (size_t i = 0; i < values.size(); i++)
		sample.setSampleValue(sample.data, (qb_uint32)i, values[i]);
}

bool soxAvailable()
{
	return runQuietly("command -v sox && command -v soxi");
}

bool runQuietly(const std::string& command)
{
	// The braces group the command list so the redirections apply to all of it.
	return std::system(("{ " + command + "; } >/dev/null 2>&1").c_str()) == 0;
}

std::string commandOutput(const std::string& command)
{
	std::string output;
	FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
	if (!pipe)
		return output;
	char buffer[256];
	size_t got;
	while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
		output.append(buffer, got);
	// Output is discarded when the command exits with a nonzero status.
	return ::pclose(pipe) == 0 ? output : std::string();
}

// The fixture of the tests of one sample-file class: a song, a temporary
// directory, and loading bytes through the class or saving a sample with it.
#ifndef QUIBBTESTS_SAMPLEFILETEST_H
#define QUIBBTESTS_SAMPLEFILETEST_H

#include "SampleTesting.h"
#include "support/files/TempDirectory.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <string>

template <class Loader>
class SampleFileTest : public testing::Test
{
protected:
	TempDirectory dir;
	XModule song;

	// Writes the bytes to the file `name` and loads it into sample `index`
	// with `defaultName` as the preferred name.
	qb_sint32 loadFile(const Bytes& file, const std::string& name, const char* defaultName, qb_sint32 index, qb_sint32 channel)
	{
		const std::string path = writeFileIn(dir, name, file);
		Loader loader(path.c_str(), song);
		loader.setPreferredDefaultName(defaultName);
		return loader.loadSample(index, channel);
	}

	// Saves sample `index` as the file `name`; the bytes written.
	Bytes saveFile(const std::string& name, qb_sint32 index)
	{
		const std::string path = dir.file(name);
		Loader saver("unused", song);
		EXPECT_EQ(saver.saveSample(path.c_str(), index), 0);
		return readFileBytes(path);
	}
};

#endif

// Two documents of new songs (128 instruments each) for the tests of
// instrument and sample transfer and of the song clean-up, with samples
// given values and the songs' saved XM bytes to compare.
#ifndef QUIBBTEST_EDITING_DOCUMENTFIXTURE_H
#define QUIBBTEST_EDITING_DOCUMENTFIXTURE_H

#include "support/files/TempDirectory.h"

#include "editing/ModuleEditor.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <vector>

class DocumentFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		first.createNewSong();
		second.createNewSong();
	}

	static XModule& song(ModuleEditor& document) { return *document.getModule(); }

	// Slot `slot` of instrument `index` plays `length` values first,
	// first + 1, ...
	static TXMSample& giveSample(ModuleEditor& document, int index, int slot, qb_uint32 length, int first = 1)
	{
		XModule& module = song(document);
		TXMSample& sample = module.samples[index * ModuleEditor::SLOTS_PER_INSTRUMENT + slot];
		sample.data = module.allocSampleMem(length);
		sample.length = length;
		for (qb_uint32 i = 0; i < length; i++)
			sample.setSampleValue(i, first + (int)i);
		document.finishSamples();
		return sample;
	}

	static std::vector<int> values(const TXMSample& sample)
	{
		std::vector<int> result;
		for (qb_uint32 i = 0; i < sample.length; i++)
			result.push_back(sample.getSampleValue(i));
		return result;
	}

	std::vector<qb_ubyte> savedBytes(ModuleEditor& document)
	{
		const std::string path = directory.file("saved.xm");
		EXPECT_EQ(0, song(document).saveExtendedModule(path.c_str()));
		return readFileBytes(path);
	}

	TempDirectory directory;
	ModuleEditor first;
	ModuleEditor second;
};

#endif

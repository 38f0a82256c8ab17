// Our UNI reader against libmikmod, whose internal format UNI is: orders,
// rows, the notes and instruments of the tracks each pattern names (the
// same row entries), instruments with their note maps, samples and names.
#include "MikModPeer.h"
#include "QuibbPeer.h"
#include "support/formats/ReaderFixtures.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
	// Kept on purpose: UNI maps give notes 1..96, and our notes above them
	// play the song's first sample; libmikmod maps them otherwise. Compared
	// are the samples that notes 1..96 name, which come first in each
	// instrument's list.
	void keepSamplesOfMappedNotes(PeerView& song)
	{
		for (PeerView::Instrument& instrument : song.instruments)
		{
			const int highest = instrument.noteSamples.empty() ? -1 : *std::max_element(instrument.noteSamples.begin(), instrument.noteSamples.end());
			instrument.samples.resize(std::min(instrument.samples.size(), (size_t)(highest + 1)));
		}
	}
}

TEST(UniPeer, FixturesAgreeWithLibmikmod)
{
	bool seen = false;
	for (const ReaderFixture& fixture : readerFixtures())
	{
		if (std::strcmp(fixture.format, "UNI") != 0)
			continue;
		SCOPED_TRACE(fixture.name);
		seen = true;
		std::unique_ptr<XModule> module(new XModule());
		ASSERT_EQ(loadBytes(*module, fixture.bytes), MODULE_LOAD_OK);
		PeerView ours;
		ASSERT_TRUE(QuibbPeer::fromModule(*module, ours));
		PeerView theirs;
		std::vector<std::string> sampleNames;
		ASSERT_TRUE(MikModPeer::read(fixture.bytes, theirs, sampleNames));
		keepSamplesOfMappedNotes(ours);
		keepSamplesOfMappedNotes(theirs);
		const PeerIgnore notesAndInstruments = [](const PeerCellField& field) { return field.field != PeerCellField::Note; };
		EXPECT_EQ(peerDifferences(ours, theirs, notesAndInstruments), "");
		ASSERT_EQ(sampleNames.size(), module->header.sampleCount);
		for (size_t s = 0; s < sampleNames.size(); s++)
			EXPECT_EQ(peerText(module->samples[s].name, sizeof(module->samples[s].name)), sampleNames[s]) << "sample " << s;
	}
	EXPECT_TRUE(seen);
}

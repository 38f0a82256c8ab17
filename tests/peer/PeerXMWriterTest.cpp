// Files our XM writer makes, read by libopenmpt and libxmp: they must see
// the orders, rows, notes, instruments and effects our own reader sees in
// the same bytes (and the round-trip tests tie that to the song written).
#include "support/formats/PatternTesting.h"
#include "PeerLibraries.h"
#include "QuibbPeer.h"
#include "support/formats/ReaderFixtures.h"
#include "support/formats/ReaderTestSupport.h"
#include "support/formats/SampleTesting.h"
#include "support/files/TempDirectory.h"
#include "support/formats/XMFileLayout.h"
#include "support/formats/XMFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
	std::vector<qb_ubyte> written(XModule& module)
	{
		TempDirectory directory;
		const std::string path = directory.file("song.xm");
		EXPECT_EQ(module.saveExtendedModule(path.c_str()), 0);
		return readFileBytes(path);
	}

	const XMFileLayout::Event* eventAt(const XMFileLayout& layout, const PeerCellField& field)
	{
		if ((size_t)field.pattern >= layout.patterns.size())
			return nullptr;
		return &layout.patterns[field.pattern].at(field.row, field.channel, layout.channels);
	}

	// Both peers read a key off that carries an instrument number as a note
	// fade (FT2 starts the fadeout there); our reader keeps the key off.
	bool keyOffWithInstrument(const XMFileLayout::Event& event, const PeerCellField& field)
	{
		return field.field == PeerCellField::Note && event.note == 97 && event.instrument != 0;
	}

	PeerIgnore peerOwnWays(const XMFileLayout& layout)
	{
		return [layout](const PeerCellField& field) {
			const XMFileLayout::Event* event = eventAt(layout, field);
			return event && keyOffWithInstrument(*event, field);
		};
	}

	// libxmp merges tone portamentos besides. (The volume-column commands
	// that do nothing, which it keeps as effects, are never written.)
	PeerIgnore xmpOwnWays(const XMFileLayout& layout)
	{
		return [layout](const PeerCellField& field) {
			const XMFileLayout::Event* event = eventAt(layout, field);
			if (!event)
				return false;
			if (field.field == PeerCellField::Note)
				return keyOffWithInstrument(*event, field);
			return XMPPeer::mergesPortamentos(event->volume, event->effect);
		};
	}

	// Names as every reader shows them: without the blanks that pad names
	// of formats such as IT.
	void trimNames(PeerView& view)
	{
		for (PeerView::Instrument& instrument : view.instruments)
		{
			std::string& name = instrument.name;
			while (!name.empty() && (unsigned char)name.back() <= ' ')
				name.pop_back();
		}
	}

	void expectPeersReadAsWeDo(const std::vector<qb_ubyte>& bytes, bool junkTexts = false)
	{
		XMFileLayout layout;
		ASSERT_EQ(XMFileLayout::parse(bytes, layout), "");
		PeerView ours;
		ASSERT_TRUE(QuibbPeer::read(bytes, ours));
		trimNames(ours);
		for (const PeerLibrary& peer : PEER_LIBRARIES)
		{
			SCOPED_TRACE(peer.name);
			PeerView theirs;
			ASSERT_TRUE(peer.read(bytes, theirs));
			trimNames(theirs);
			const bool xmp = peer.isLibxmp;
			// libxmp reads no name from a short (29-byte) instrument header
			// that ends the file.
			const size_t last = layout.instruments.size() - 1;
			if (xmp && layout.instruments[last].headerSize == 29 && !layout.hasText && last < theirs.instruments.size() &&
				theirs.instruments[last].name.empty())
				theirs.instruments[last].name = ours.instruments[last].name;
			if (junkTexts)
				takeTexts(theirs, ours);
			PeerIgnore ignore = xmp ? xmpOwnWays(layout) : peerOwnWays(layout);
			EXPECT_EQ(peerDifferences(ours, theirs, ignore), "");
		}
	}
}

TEST(PeerXMWriter, XMFixturesWrittenAgain)
{
	const std::vector<XMBuilder::Song> fixtures = XMFixtures::all();
	for (size_t f = 0; f < fixtures.size(); f++)
	{
		SCOPED_TRACE("fixture " + std::to_string(f));
		XModule module;
		ASSERT_EQ(loadBytes(module, XMBuilder::bytes(fixtures[f])), 0);
		expectPeersReadAsWeDo(written(module));
	}
}

TEST(PeerXMWriter, ImportedSongsWrittenAsXM)
{
	for (const ReaderFixture& fixture : readerFixtures())
	{
		SCOPED_TRACE(fixture.name);
		XModule module;
		ASSERT_EQ(loadBytes(module, fixture.bytes), 0);
		expectPeersReadAsWeDo(written(module), fixture.junkTexts);
	}
}

TEST(PeerXMWriter, RewrittenEffectsAndShiftedNotes)
{
	XModule module;
	module.createEmptySong(true, true, 4);
	module.type = XModule::ModuleType_IT;
	ASSERT_TRUE(module.patterns[0].allocate(16, 4, 2));
	module.header.patternCount = 1;
	TModuleInstrument& instrument = module.instruments[0];
	instrument.sampleCount = 1;
	std::memcpy(instrument.name, "imported", 8);
	for (qb_uint32 note = 0; note < 120; note++)
		instrument.sampleMap[note] = 5;
	Values values;
	for (qb_sint32 i = 0; i < 32; i++)
		values.push_back(i * 8 - 128);
	fillSample(module, 5, values, false);
	module.header.sampleCount = 64;

	const std::vector<std::vector<qb_ubyte>> cells = {
		{100, 1, 0x0C, 200, 0x16, 0x12}, {30, 1, 0x49, 0x3F, 0x59, 0x20}, {0, 0, 0x43, 0xE4, 0x1C, 3},
		{121, 0, 0x45, 0x40, 0x52, 200}, {0, 0, 0x03, 0, 0x0A, 0x20}, {0, 0, 0x0F, 6, 0x0F, 0x90},
		{0, 0, 0x3E, 2, 0x0B, 0}, {0, 0, 0x4B, 0x20, 0x41, 3},
	};
	for (size_t i = 0; i < cells.size(); i++)
		setCell(module.patterns[0], (qb_uint32)(i / 4 * 3), (qb_uint32)(i % 4), cells[i]);
	expectPeersReadAsWeDo(written(module));
}

// Songs written by the save road, with one edited cell, read by libopenmpt
// and libxmp as this system reads them (title, channels, orders, patterns,
// instruments), the edited cell among them; samples written as WAV and IFF
// read by sox with their channels, width, rate and values.
#include "app/support/ScriptedSavePanel.h"
#include "app/support/TrackerFixture.h"

#include "peer/OpenMPTPeer.h"
#include "peer/PeerView.h"
#include "peer/QuibbPeer.h"
#include "peer/XMPPeer.h"
#include "support/archives/ArchiveFixtures.h"
#include "support/formats/SampleTesting.h"
#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "editing/ModuleEditor.h"
#include "ui/UxListBox.h"

#include "quibbplay/model/ModuleEffectCodes.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// libxmp merges a volume-column tone portamento with one in the effect
	// column into one command (XMPPeer::mergesPortamentos): neither column
	// of such a cell compares.
	PeerIgnore mergedPortamentos(const PeerView& ours)
	{
		return [&ours](const PeerCellField& field) {
			const PeerView::Cell& cell = ours.cell(field.pattern, field.row, field.channel);
			return field.field != PeerCellField::Note && cell.volumeEffect == EffectTonePortamento &&
			       cell.effect == EffectTonePortamento;
		};
	}
}

TEST(TrackerSavePeer, SavedSongsReadByLibopenmptAndLibxmpAsThisSystemReadsThem)
{
	constexpr qb_ubyte C5 = 61;
	const std::vector<uint8_t> tune = tuneModule();
	struct Case
	{
		const char* source;
		std::vector<qb_ubyte> bytes;
		FileTypes type;
		const char* saved;
	} cases[] = {
		{ "tune.mod", std::vector<qb_ubyte>(tune.begin(), tune.end()), FileTypeSongMOD, "saved.mod" },
		{ "base.xm", XMBuilder::bytes(XMFixtures::twoInstruments()), FileTypeSongXM, "saved.xm" },
	};
	TempDirectory directory;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.saved);
		TrackerFixture fixture(320, 240, writeFileIn(directory, c.source, c.bytes));
		Tracker& tracker = fixture.tracker();
		tracker.setUseInternalDiskBrowser(false);
		XModule& song = *tracker.getModuleEditor()->getModule();
		qb_ubyte* cell = song.patterns[0].cell(0, 0);
		cell[0] = C5;
		cell[1] = 1;
		const std::string path = directory.file(c.saved);
		tracker.setPendingSavePanel(new ScriptedSavePanel(path));
		ASSERT_TRUE(tracker.saveTypeWithDialog(c.type, nullptr));
		// The file as a whole agrees between our reader and each peer; the
		// edited cell is in it.
		PeerView ours;
		const std::vector<qb_ubyte> bytes = readFileBytes(path);
		ASSERT_TRUE(QuibbPeer::read(bytes, ours));
		EXPECT_EQ(song.header.channelCount, (qb_uword)ours.channels);
		const struct
		{
			const char* name;
			bool (*read)(const std::vector<unsigned char>&, PeerView&);
			PeerIgnore ignore;
		} peers[] = { { "libopenmpt", OpenMPTPeer::read, nullptr },
			          { "libxmp", XMPPeer::read, mergedPortamentos(ours) } };
		for (const auto& reader : peers)
		{
			SCOPED_TRACE(reader.name);
			PeerView peer;
			ASSERT_TRUE(reader.read(bytes, peer));
			EXPECT_EQ("", peerDifferences(ours, peer, reader.ignore));
			ASSERT_FALSE(peer.patterns.empty());
			EXPECT_EQ(C5, peer.cell(0, 0, 0).note);
			EXPECT_EQ(1, peer.cell(0, 0, 0).instrument);
		}
	}
}

// An 8-bit sample slot saved through the road as WAV and as IFF, a 16-bit
// one as WAV (sox reads no 16-bit IFF): sox finds one channel of the
// slot's width, its C-4 rate and length, and every value, 8-bit ones
// scaled to 16 bits by sox. An 8-bit WAV holds each value XOR 0x7F, the
// unsigned form this system's WAV reader reads back: sox, which reads
// the byte as 128 above the value, hears it inverted and one step lower.
TEST(TrackerSavePeer, SavedSamplesReadBySoxAsTheSlotHoldsThem)
{
	if (!soxAvailable())
		GTEST_SKIP() << "sox is not installed";
	TempDirectory directory;
	TrackerFixture fixture(320, 240, writeFileIn(directory, "base.xm", XMBuilder::bytes(XMFixtures::twoInstruments())));
	Tracker& tracker = fixture.tracker();
	tracker.setUseInternalDiskBrowser(false);
	const XModule& song = *tracker.getModuleEditor()->getModule();
	struct Case
	{
		ux_int32 instrument;
		FileTypes type;
		const char* file;
	} cases[] = {
		{ 0, FileTypeSampleWAV, "lead.wav" },
		{ 0, FileTypeSampleIFF, "lead.iff" },
		{ 1, FileTypeSampleWAV, "wide.wav" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.file);
		tracker.getInstrumentListBox()->setSelectedIndex(c.instrument);
		tracker.getSampleListBox()->setSelectedIndex(0);
		// Instrument i owns the sample slots from 16 i on.
		const TXMSample& slot = song.samples[16 * c.instrument];
		const std::string path = directory.file(c.file);
		tracker.setPendingSavePanel(new ScriptedSavePanel(path));
		ASSERT_TRUE(tracker.saveTypeWithDialog(c.type, nullptr));
		const bool wide = slot.is16Bit();
		EXPECT_EQ("1\n", commandOutput("soxi -c " + path));
		EXPECT_EQ(wide ? "16\n" : "8\n", commandOutput("soxi -b " + path));
		EXPECT_EQ(std::to_string(XModule::getc4spd(slot.relativeNote, slot.finetune)) + "\n",
		          commandOutput("soxi -r " + path));
		EXPECT_EQ(std::to_string(slot.length) + "\n", commandOutput("soxi -s " + path));
		const std::string raw = commandOutput("sox -D " + path + " -t raw -e signed-integer -b 16 -L -");
		Values read;
		for (size_t at = 0; at + 1 < raw.size(); at += 2)
			read.push_back((qb_sword)((qb_ubyte)raw[at] | (qb_ubyte)raw[at + 1] << 8));
		Values expected = valuesOf(slot);
		for (qb_sint32& value : expected)
		{
			if (wide)
				continue;
			if (c.type == FileTypeSampleWAV)
				value = ((value ^ 0x7F) & 0xFF) - 128;
			value *= 256;
		}
		EXPECT_EQ(expected, read);
	}
}

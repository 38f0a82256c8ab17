// Songs written by the save road, with one edited cell, read by libopenmpt
// as this system reads them (title, orders, patterns, instruments), the
// edited cell among them.
#include "tracker/support/ScriptedSavePanel.h"
#include "tracker/support/TrackerFixture.h"

#include "../../peer/OpenMPTPeer.h"
#include "../../peer/PeerView.h"
#include "../../peer/QuibbPeer.h"
#include "support/ArchiveFixtures.h"
#include "support/TempDirectory.h"
#include "support/XMBuilder.h"
#include "support/XMFixtures.h"
#include "tracker/editing/ModuleEditor.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TrackerSavePeer, SavedSongsReadByLibopenmptAsThisSystemReadsThem)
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
		// The file as a whole agrees between both readers; the edited cell is
		// in it.
		PeerView ours, peer;
		const std::vector<qb_ubyte> bytes = readFileBytes(path);
		ASSERT_TRUE(QuibbPeer::read(bytes, ours));
		ASSERT_TRUE(OpenMPTPeer::read(bytes, peer));
		EXPECT_EQ("", peerDifferences(ours, peer));
		ASSERT_FALSE(peer.patterns.empty());
		EXPECT_EQ(C5, peer.cell(0, 0, 0).note);
		EXPECT_EQ(1, peer.cell(0, 0, 0).instrument);
	}
}

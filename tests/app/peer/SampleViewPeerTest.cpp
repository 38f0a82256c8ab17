// An XM sample edited in the sample view: its loop end dragged, a range
// selected and reversed from the context menu; the song saved by the XM
// writer and read back by libxmp. The loop and the values are those of the
// samples that the pixels under the pointer stand for.
#include "app/views/SampleViewFixture.h"

#include "peer/PeerView.h"
#include "peer/XMPPeer.h"
#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(SampleViewPeer, DraggedLoopAndReversedRangeSavedAsXMReadBackInLibxmp)
{
	XMBuilder::Sample sample;
	for (qb_sint32 i = 0; i < 1248; i++)
		sample.values.push_back((i * 97) % 60000 - 30000);
	sample.is16Bit = true;
	sample.loopKind = 1;
	sample.loopStart = 208;
	sample.loopLength = 208;
	XMBuilder::Song xm;
	xm.orders = {0};
	xm.patterns.push_back(XMBuilder::Pattern(64));
	xm.instruments.push_back(XMBuilder::Instrument(sample));
	TempDirectory directory;
	const std::string source = writeFileIn(directory, "sample.xm", XMBuilder::bytes(xm));

	SampleViewFixture f;
	ASSERT_TRUE(f.document.openSong(source.c_str()));
	f.document.reloadSample(0, 0);
	ASSERT_EQ(1248u, f.sample().length);
	ASSERT_EQ(4.0f, f.view->getScale());

	// At 4 samples a pixel the screen x 3 + n stands for sample 4n. The
	// loop end's marker is picked around x 2 + 416 / 4 at the bottom; let
	// go at x 150 it ends the loop at sample 588.
	f.press(UxPoint(106, 128));
	f.drag(UxPoint(130, 128));
	f.drag(UxPoint(150, 128));
	f.release(UxPoint(150, 128));
	// The range from x 53 to x 103: samples 200 to 400.
	f.press(UxPoint(53, 80));
	f.drag(UxPoint(103, 80));
	f.release(UxPoint(103, 80));
	f.rightClick(UxPoint(200, 90));
	ASSERT_TRUE(f.menuOpen());
	f.choose(f.view->getAdvancedMenu(), SampleEditorControl::MenuCommandBackwards);

	const std::string saved = directory.file("saved.xm");
	ASSERT_TRUE(f.document.saveSong(saved.c_str()));
	PeerView peer;
	ASSERT_TRUE(XMPPeer::read(readFileBytes(saved), peer));
	ASSERT_EQ(1u, peer.instruments.size());
	ASSERT_EQ(1u, peer.instruments[0].samples.size());
	const PeerView::Sample& read = peer.instruments[0].samples[0];
	EXPECT_EQ(1248u, read.length);
	EXPECT_EQ(1, read.loopKind);
	EXPECT_EQ(208u, read.loopStart);
	EXPECT_EQ(380u, read.loopLength);
	std::vector<int> expected(sample.values.begin(), sample.values.end());
	std::reverse(expected.begin() + 200, expected.begin() + 400);
	// libxmp copies the loop's first values behind its end for its own
	// interpolation: those four are its, not the file's.
	ASSERT_EQ(expected.size(), read.values.size());
	for (size_t i = 0; i < expected.size(); i++)
	{
		if (i < 588 || i >= 588 + 4)
		{
			EXPECT_EQ(expected[i], read.values[i]) << i;
		}
	}
}

// A point of an XM instrument's volume envelope dragged in the envelope
// view, the song saved by the XM writer and read back by libxmp: the point
// lies at the tick and value (the file's 0..64, a quarter of ours) that the
// pixel under the pointer stands for, the other points where they were.
#include "app/views/EnvelopeViewFixture.h"

#include "peer/PeerView.h"
#include "peer/XMPPeer.h"
#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"

#include "editing/ModuleEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(EnvelopeViewPeer, DraggedPointSavedAsXMReadsBackInLibxmp)
{
	XMBuilder::Instrument instrument(XMBuilder::Sample{});
	instrument.samples[0].values = {0, 40, 80, 40, 0, -40, -80, -40};
	instrument.volumeEnvelope.points = {{0, 64}, {8, 48}, {20, 32}, {40, 0}};
	instrument.volumeEnvelope.type = TEnvelope::TYPE_ON | TEnvelope::TYPE_SUSTAIN;
	instrument.volumeEnvelope.sustain = 1;
	XMBuilder::Song xm;
	xm.orders = {0};
	xm.patterns.push_back(XMBuilder::Pattern(64));
	xm.instruments.push_back(instrument);
	TempDirectory directory;
	const std::string source = writeFileIn(directory, "envelope.xm", XMBuilder::bytes(xm));

	ModuleEditor document;
	ASSERT_TRUE(document.openSong(source.c_str()));
	EnvelopeViewFixture f;
	f.view->attachEnvelopeEditor(document.getEnvelopeEditor());
	document.reloadEnvelope(0, 0, 0);
	ASSERT_NE(nullptr, f.view->getEnvelope());
	ASSERT_EQ(4, f.view->getEnvelope()->pointCount);

	// Point 2 (tick 20, value 128) is drawn at graph pixel (45, 22); the
	// pointer ends at graph pixel (80, 10): tick int(80 / 2.28125) = 35,
	// value int((44 - 10) / (44 / 256)) = 197, 49 in the file.
	const UxPoint point = f.at(20, 128);
	ASSERT_EQ(EnvelopeViewFixture::local(45, 22), point);
	f.press(point);
	f.drag(EnvelopeViewFixture::local(60, 16));
	f.drag(EnvelopeViewFixture::local(80, 10));
	f.release(EnvelopeViewFixture::local(80, 10));

	const std::string saved = directory.file("saved.xm");
	ASSERT_TRUE(document.saveSong(saved.c_str()));
	PeerView peer;
	ASSERT_TRUE(XMPPeer::read(readFileBytes(saved), peer));
	ASSERT_EQ(1u, peer.instruments.size());
	const PeerView::Envelope& envelope = peer.instruments[0].volumeEnvelope;
	EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 64}, {8, 48}, {35, 49}, {40, 0}}), envelope.points);
	EXPECT_TRUE(envelope.on);
	EXPECT_TRUE(envelope.sustain);
	EXPECT_EQ(1, envelope.sustainPoint);
}

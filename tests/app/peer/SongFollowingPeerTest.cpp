// Song following against libopenmpt's clock: a 3-order XM whose F commands
// raise speed and tempo plays in the real Tracker, mixed buffer by buffer on
// the deterministic driver with a timer tick after each buffer. libopenmpt
// renders the same song in the same buffers; the order and row the pattern
// view shows after a tick must be one libopenmpt passed through in the
// buffer just mixed (from its first frame to its last).
#include "peer/OpenMPTPeer.h"

#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"
#include "editing/SteppingDriver.h"
#include "app/support/TrackerFixture.h"

#include "app/play/PlayerLogic.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"
#include "ui/UxListBox.h"

#include <libopenmpt/libopenmpt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace
{
constexpr int ROWS = 16;
constexpr int ORDERS = 3;
constexpr qb_ubyte FT2_SPEED_TEMPO = 0x0F;
// libopenmpt is asked where it is every this many frames: well under the
// shortest row (25 ms).
constexpr int PEER_STEP = 32;

// The tempo only rises: after a slower F command the replayer's tick clock
// keeps its phase where libopenmpt starts afresh (a replay quirk kept on
// purpose).
std::vector<qb_ubyte> tempoChangingSong()
{
	XMBuilder::Song song;
	song.channels = 4;
	song.speed = 3;
	song.tempo = 100;
	song.orders = { 0, 1, 2 };
	const qb_ubyte speeds[ORDERS] = { 3, 4, 2 };
	const qb_ubyte tempos[ORDERS] = { 100, 140, 200 };
	for (int p = 0; p < ORDERS; p++)
	{
		XMBuilder::Pattern pattern(ROWS);
		pattern.set(0, 0, { 49, 1, 0, 0, 0 });
		pattern.set(0, 1, { 0, 0, 0, FT2_SPEED_TEMPO, speeds[p] });
		pattern.set(0, 2, { 0, 0, 0, FT2_SPEED_TEMPO, tempos[p] });
		song.patterns.push_back(pattern);
	}
	XMBuilder::Sample sample;
	sample.values = std::vector<qb_sint32>(64, 40);
	sample.loopKind = 1;
	sample.loopLength = 64;
	song.instruments = { XMBuilder::Instrument(sample) };
	return XMBuilder::bytes(song);
}

typedef std::pair<int, int> Position;

TEST(SongFollowingPeerTest, TheRowsShownAreLibopenmptsRowsAtTheSameFrames)
{
	const std::vector<qb_ubyte> bytes = tempoChangingSong();
	TempDirectory directory;
	const std::string path = writeFileIn(directory, "tempo.xm", bytes);
	SteppingDriver driver;
	driver.keep = false;
	TrackerFixture app(UxScreen::DEFAULT_WIDTH, UxScreen::DEFAULT_HEIGHT, path, 32, &driver);
	Tracker& tracker = app.tracker();
	ASSERT_TRUE(tracker.getPlayerMaster()->start());

	openmpt_module* peer = OpenMPTPeer::open(bytes);
	ASSERT_NE(nullptr, peer);
	const int rate = (int)driver.getMixFrequency();
	std::vector<qb_sword> rendered((size_t)PEER_STEP * 2);

	tracker.getPlayerLogic().playSong();
	PlayerController& player = *tracker.getPlayerController();
	std::set<int> ordersSeen;
	int ticks = 0;
	for (; ticks < 20000 && ordersSeen.size() < (size_t)ORDERS; ticks++)
	{
		const int before = driver.getNumPlayedSamples();
		driver.advance();
		const int frames = driver.getNumPlayedSamples() - before;
		ASSERT_GT(frames, 0);
		std::set<Position> passed = { { openmpt_module_get_current_order(peer), openmpt_module_get_current_row(peer) } };
		for (int frame = 0; frame < frames; frame += PEER_STEP)
		{
			const int count = std::min(PEER_STEP, frames - frame);
			openmpt_module_read_interleaved_stereo(peer, rate, (size_t)count, rendered.data());
			passed.insert({ openmpt_module_get_current_order(peer), openmpt_module_get_current_row(peer) });
		}
		UxEvent timer(EventTimerTick);
		app.screen().raiseEvent(&timer);
		if (!player.isPlaying())
			break;
		const Position shown(tracker.getOrderListBox()->getSelectedIndex(), tracker.getPatternEditor()->cursor.row);
		ordersSeen.insert(shown.first);
		ASSERT_TRUE(passed.count(shown)) << "tick " << ticks << ": shown " << shown.first << "/" << shown.second
		                                 << ", libopenmpt from " << passed.begin()->first << "/"
		                                 << passed.begin()->second << " to " << passed.rbegin()->first << "/"
		                                 << passed.rbegin()->second << " in " << frames << " frames";
	}
	EXPECT_EQ((size_t)ORDERS, ordersSeen.size());
	openmpt_module_destroy(peer);
}
}

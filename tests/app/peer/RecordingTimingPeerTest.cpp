// Live recording against libopenmpt's clock: a 3-order song whose F
// commands change speed (1, 3, 6, 31) and tempo (32, 125, 255) plays with
// several buffer sizes and rates while keys go down and up after chosen
// buffers. libopenmpt renders the same song up to the audible frame (the
// start of the last mixed buffer) and tells order, row and tick there; each
// recorded note and key-off must sit on that row, its EDx or Kxx on that
// tick. The recorded song is then saved as XM and read back by libopenmpt.
#include "app/play/PlayLogicFixture.h"

#include "peer/OpenMPTPeer.h"
#include "peer/QuibbPeer.h"

#include "support/files/TempDirectory.h"

#include "editing/PatternTools.h"

#include "quibbplay/model/XModule.h"
#include "quibbplay/replayer/PlayerSTD.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// The song's commands sit on channels below the first recorded one; every
// key records on a channel of its own.
constexpr int FIRST_RECORDED_CHANNEL = 8;
constexpr int KEYS = 20;
constexpr int FIRST_NOTE = 25;
constexpr int SPEED_CHANNEL = 1;
constexpr int TEMPO_CHANNEL = 2;
constexpr int FT2_SPEED_TEMPO = 0x0F;
constexpr int PACKETS_PER_SECOND = 250;
// EDx holds a tick up to 15, Kxx any.
constexpr int MAX_NOTE_DELAY = 15;
constexpr int MAX_KEY_OFF_TICK = 255;

struct Tempo
{
	int order, row, speed, bpm;
};

struct TimingCase
{
	int rate;
	int bufferFrames;
	Tempo tempos[4];
};

// Every row lasts at most about 0.6 s, so a song plays in seconds. The
// tempo only rises: the replayer's tick clock keeps its phase over a tempo
// change, so after a slower F command the next tick comes up to a tick of
// the old tempo early, where libopenmpt starts it afresh (a quirk of the
// replay kept on purpose); after a faster one the difference stays under a
// beat packet.
const TimingCase timingCases[] = {
	{44100, 256, {{0, 0, 6, 32}, {1, 0, 31, 125}, {1, 5, 1, 255}, {2, 0, 3, 255}}},
	{48000, 4096, {{0, 0, 3, 32}, {1, 0, 31, 125}, {1, 5, 6, 255}, {2, 0, 1, 255}}},
	{44100, 1024, {{0, 0, 1, 32}, {1, 0, 6, 125}, {1, 5, 3, 125}, {2, 0, 31, 255}}},
	{48000, 512, {{0, 0, 31, 125}, {1, 0, 3, 125}, {1, 5, 6, 255}, {2, 0, 1, 255}}},
};

struct Key
{
	int note;
	int channel;
	long downFrame, upFrame;
};

// Where a recorded note or key-off sits: order * rows + row, tick -1 when
// the cell does not tell it.
struct Landing
{
	int line = -1;
	int tick = -1;
};

// libopenmpt playing the song forward, and a second copy for row times.
class Oracle
{
public:
	Oracle(const std::vector<qb_ubyte>& bytes, int rate, int rowsPerOrder)
		: player(OpenMPTPeer::open(bytes)), rows(OpenMPTPeer::open(bytes)), rate(rate), rowsPerOrder(rowsPerOrder)
	{
	}
	~Oracle()
	{
		openmpt_module_destroy(player);
		openmpt_module_destroy(rows);
	}
	Oracle(const Oracle&) = delete;
	Oracle& operator=(const Oracle&) = delete;

	bool valid() const { return player && rows; }
	double seconds() const { return openmpt_module_get_duration_seconds(player); }

	struct Heard
	{
		// Order * rows + row.
		int line;
		int tick;
		// Frames from the row's start and to the next row's.
		double sinceRow, toNextRow;
	};

	// Frames only move forward.
	Heard at(long frame)
	{
		std::vector<float> buffer(4096);
		while (rendered < frame)
		{
			const size_t count = (size_t)std::min<long>((long)buffer.size(), frame - rendered);
			const size_t read = openmpt_module_read_float_mono(player, rate, count, buffer.data());
			rendered += (long)read;
			if (read == 0)
				break;
		}
		const int order = openmpt_module_get_current_order(player);
		const int row = openmpt_module_get_current_row(player);
		const double tickFrames = rate * 2.5 / openmpt_module_get_current_tempo(player);
		const double rowStart = openmpt_module_set_position_order_row(rows, order, row) * rate;
		Heard heard;
		heard.line = order * rowsPerOrder + row;
		heard.sinceRow = (double)frame - rowStart;
		heard.tick = (int)std::floor(heard.sinceRow / tickFrames);
		heard.toNextRow = openmpt_module_get_current_speed(player) * tickFrames - heard.sinceRow;
		return heard;
	}

private:
	openmpt_module* player;
	openmpt_module* rows;
	int rate;
	int rowsPerOrder;
	long rendered = 0;
};

// The row must be the oracle's; within a beat packet of a row change the
// neighbour counts too. The tick may be one off.
void expectHeard(const Oracle::Heard& heard, const Landing& landing, int highestTick, double packet, const std::string& what)
{
	ASSERT_GE(landing.line, 0) << what << " not recorded";
	const bool nearStart = heard.sinceRow <= packet, nearEnd = heard.toNextRow <= packet;
	const bool rowMatches = landing.line == heard.line || (nearStart && landing.line == heard.line - 1) || (nearEnd && landing.line == heard.line + 1);
	EXPECT_TRUE(rowMatches) << what << ": recorded on line " << landing.line << ", heard " << heard.line << " (" << heard.sinceRow << " frames in, "
							<< heard.toNextRow << " to the next row)";
	if (landing.line == heard.line && landing.tick >= 0)
	{
		EXPECT_NEAR(std::min(heard.tick, highestTick), landing.tick, 1) << what << " on line " << landing.line;
	}
}

class RecordingTimingPeerTest : public PlayLogicFixture, public ::testing::WithParamInterface<TimingCase>
{
protected:
	void prepareSong(const TimingCase& timing)
	{
		XModule& song = *document.getModule();
		song.header.channelCount = ModuleEditor::PATTERN_CHANNELS;
		song.header.speed = (qb_uword)timing.tempos[0].speed;
		song.header.tempo = (qb_uword)timing.tempos[0].bpm;
		for (const Tempo& tempo : timing.tempos)
		{
			writeCommand(tempo.order, SPEED_CHANNEL, tempo.row, tempo.speed);
			writeCommand(tempo.order, TEMPO_CHANNEL, tempo.row, tempo.bpm);
		}
		for (int channel = FIRST_RECORDED_CHANNEL; channel < ModuleEditor::PATTERN_CHANNELS; channel++)
			controller->recordChannel(channel, true);
		view->switchEditMode(EditModeFastTracker2);
		view->setChannel(FIRST_RECORDED_CHANNEL, 0);
		recorder.recordMode = true;
		recorder.recordNoteDelay = true;
		driver.keep = false;
		TMixerSettings settings;
		settings.mixFreq = timing.rate;
		settings.bufferSize = timing.bufferFrames;
		master.applyNewMixerSettings(settings, false);
	}

	void writeCommand(int pattern, int channel, int row, int value)
	{
		int effect = FT2_SPEED_TEMPO, operand = value;
		PatternTools::convertEffectsFromFT2(effect, operand);
		PatternTools tools;
		tools.setPosition(&document.getModule()->patterns[pattern], (unsigned)channel, (unsigned)row);
		tools.setEffect(1, effect, operand);
	}

	std::vector<qb_ubyte> save(const TempDirectory& directory, const std::string& name)
	{
		const std::string path = directory.file(name);
		EXPECT_TRUE(document.saveSong(path.c_str(), ModuleEditor::ModSaveTypeXM));
		return readFileBytes(path);
	}

	void send(int note, bool down)
	{
		UxEvent event(down ? EventKeyPress : EventKeyRelease);
		if (down)
			recorder.sendNoteDownToPatternEditor(&event, note, view);
		else
			recorder.sendNoteUpToPatternEditor(&event, note, view);
	}

	// Keys go down spread over the song (at uneven buffers); they are held
	// for one buffer (mostly released on their own row), or over about a
	// row and a half or two and a half.
	std::vector<Key> playKeys(long songBuffers, long bufferFrames, long rowBuffers)
	{
		std::vector<Key> keys;
		std::vector<std::pair<long, int>> events;
		for (int k = 0; k < KEYS; k++)
		{
			const long down = 1 + (long)((k + 0.37 * (k % 5)) * (songBuffers * 0.9) / KEYS);
			const long up = down + (k % 3 == 1 ? 1 : std::max(2L, rowBuffers * (k % 3 == 0 ? 3 : 5) / 2));
			events.push_back({down, k + 1});
			events.push_back({up, -(k + 1)});
			keys.push_back({FIRST_NOTE + k, -1, (down - 1) * bufferFrames, (up - 1) * bufferFrames});
		}
		std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
		long mixed = 0;
		for (const auto& event : events)
		{
			for (; mixed < event.first; mixed++)
				driver.advance();
			Key& key = keys[(size_t)(std::abs(event.second) - 1)];
			recorder.keyVelocity = key.note % 2 ? 0x40 : -1;
			send(key.note, event.second > 0);
			if (event.second > 0)
				key.channel = view->getPatternEditor()->cursor.channel;
		}
		return keys;
	}

	Landing findNote(const Key& key)
	{
		Landing landing;
		forEachCell(key.channel, [&](int line, const qb_ubyte* cell) {
			if (cell[0] != key.note)
				return;
			landing.line = line;
			landing.tick = cell[4] == RecorderLogic::EFFECT_NOTE_DELAY ? cell[5] : cell[4] == 0 ? 0 : -1;
		});
		return landing;
	}

	// A key-off note, or Kxx (on the note's own row it replaced the EDx).
	Landing findKeyOff(const Key& key)
	{
		Landing landing;
		forEachCell(key.channel, [&](int line, const qb_ubyte* cell) {
			if (cell[0] == PatternTools::NOTE_OFF)
				landing = {line, 0};
			else if (cell[4] == RecorderLogic::EFFECT_KEY_OFF)
				landing = {line, cell[5]};
		});
		return landing;
	}

	template <class Visit>
	void forEachCell(int channel, Visit visit)
	{
		for (int order = 0; order < ORDERS; order++)
			for (int row = 0; row < ROWS; row++)
				visit(order * ROWS + row, cell(order, channel, row));
	}
};

TEST_P(RecordingTimingPeerTest, NotesLandOnTheRowLibopenmptHearsAndReadBack)
{
	const TimingCase& timing = GetParam();
	prepareSong(timing);
	TempDirectory directory;
	const std::vector<qb_ubyte> original = save(directory, "song.xm");
	ASSERT_TRUE(master.start());
	const long bufferFrames = master.getMasterMixer()->getBufferSize();
	ASSERT_EQ(timing.bufferFrames, bufferFrames);
	// The replayer's clock counts whole beat packets of rate / 250 frames as
	// 1/250 s each (at 44100 Hz its song runs 0.2 % fast): libopenmpt renders
	// at the rate that makes a frame of ours one of its own.
	const int packet = (int)controller->getPlayer()->getBeatPacketSize();
	const int songRate = packet * PACKETS_PER_SECOND;
	Oracle oracle(original, songRate, ROWS);
	ASSERT_TRUE(oracle.valid());
	selectOrder(0);
	logic.playSong();
	const long songBuffers = (long)(oracle.seconds() * songRate / bufferFrames);
	const long rowBuffers = songBuffers / (ORDERS * ROWS);
	std::vector<Key> keys = playKeys(songBuffers, bufferFrames, rowBuffers);
	logic.stopSong();

	// The oracle only plays forward.
	std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.downFrame < b.downFrame; });
	for (const Key& key : keys)
		expectHeard(oracle.at(key.downFrame), findNote(key), MAX_NOTE_DELAY, packet, "note " + std::to_string(key.note));
	std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.upFrame < b.upFrame; });
	Oracle releases(original, songRate, ROWS);
	for (const Key& key : keys)
		expectHeard(releases.at(key.upFrame), findKeyOff(key), MAX_KEY_OFF_TICK, packet, "key-off of " + std::to_string(key.note));

	// Orders and cells; the editor keeps all 128 instruments, the file the
	// one used.
	PeerView ours, peer;
	ASSERT_TRUE(QuibbPeer::fromModule(*document.getModule(), ours));
	ASSERT_TRUE(OpenMPTPeer::read(save(directory, "recorded.xm"), peer));
	ours.instruments.clear();
	peer.instruments.clear();
	EXPECT_EQ("", peerDifferences(ours, peer));
}

INSTANTIATE_TEST_SUITE_P(SpeedsTemposBuffersAndRates, RecordingTimingPeerTest, ::testing::ValuesIn(timingCases));
}

// The channel scopes against libopenmpt: in a song whose channels start,
// and whose one-shot samples end, at different rows, the scopes that show
// data in the middle of each row are exactly the channels libopenmpt hears
// there (a non-zero channel VU).
#include "editing/ControllerFixture.h"

#include "support/formats/SongBuilder.h"
#include "support/files/TempDirectory.h"
#include "app/views/ScopesControl.h"
#include "ui/support/RecordingListener.h"
#include "ui/support/ScreenFixture.h"

#include <libopenmpt/libopenmpt.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr int CHANNELS = 4;
constexpr int ROWS = 8;
// libopenmpt's channel VU falls to 0 over 32 ticks after a sample ends:
// rows of 93 ticks (speed 31, each row delayed twice over) let it reach 0
// before the middle of the row in which a one-shot ends. At 125 BPM a tick
// is 882 frames at 44100 Hz.
constexpr qb_ubyte SPEED = 31;
constexpr qb_uword TEMPO = 125;
constexpr qb_ubyte PATTERN_DELAY = 0x3E;
constexpr qb_ubyte DELAYS = 2;
constexpr int FRAMES_PER_ROW = (DELAYS + 1) * SPEED * 882;
constexpr qb_ubyte C4 = 49;
// A one-shot played at C-4 (8363 Hz) lasts this many rows per sample frame.
constexpr double ROWS_PER_SAMPLE_FRAME = 44100.0 / 8363.0 / FRAMES_PER_ROW;

SongBuilder::SampleSpec oneShot(double rows)
{
	SongBuilder::SampleSpec spec = SongBuilder::loopedSquare((qb_uint32)(rows / ROWS_PER_SAMPLE_FRAME));
	spec.loopKind = 0;
	spec.loopLength = 0;
	return spec;
}

// Looped notes from rows 0 and 5; one-shots of 1.05 and 2.05 rows from rows
// 1, 2 and 4, so that the rows' middles hear different sets.
std::vector<char> songFile()
{
	SongBuilder song(CHANNELS);
	song.header().speed = SPEED;
	song.header().tempo = TEMPO;
	const qb_sint32 pattern = song.addPattern(ROWS);
	song.setOrders({(qb_ubyte)pattern});
	const qb_ubyte looped = (qb_ubyte)song.addInstrument(SongBuilder::loopedSquare());
	const qb_ubyte shortShot = (qb_ubyte)song.addInstrument(oneShot(1.05));
	const qb_ubyte longShot = (qb_ubyte)song.addInstrument(oneShot(2.05));
	for (int row = 0; row < ROWS; row++)
		song.effect(pattern, row, 0, 1, PATTERN_DELAY, DELAYS);
	song.note(pattern, 0, 0, C4, looped);
	song.note(pattern, 1, 1, C4, shortShot);
	song.note(pattern, 2, 2, C4, longShot);
	song.note(pattern, 4, 1, C4, longShot);
	song.note(pattern, 5, 3, C4, looped);
	TempDirectory directory;
	const std::string path = directory.file("scopes.xm");
	EXPECT_EQ(0, song.module().saveExtendedModule(path.c_str()));
	std::ifstream file(path, std::ios::binary);
	return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

typedef std::vector<std::set<int>> HeardPerRow;

// The channels with a non-zero VU after rendering up to each row's middle,
// the last 1024 frames on their own.
HeardPerRow heardByLibopenmpt(const std::vector<char>& bytes)
{
	openmpt_module* mod = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr,
	                                                         nullptr, nullptr, nullptr, nullptr);
	EXPECT_NE(nullptr, mod);
	HeardPerRow heard;
	if (!mod)
		return heard;
	std::vector<float> buffer(FRAMES_PER_ROW);
	int rendered = 0;
	for (int row = 0; row < ROWS; row++)
	{
		const int middle = row * FRAMES_PER_ROW + FRAMES_PER_ROW / 2;
		for (const int until : {middle - 1024, middle})
		{
			rendered += (int)openmpt_module_read_float_mono(mod, 44100, (size_t)(until - rendered), buffer.data());
			EXPECT_EQ(rendered, until);
		}
		std::set<int> channels;
		for (int channel = 0; channel < CHANNELS; channel++)
			if (openmpt_module_get_current_channel_vu_mono(mod, channel) > 0.0f)
				channels.insert(channel);
		heard.push_back(channels);
	}
	openmpt_module_destroy(mod);
	return heard;
}

class ScopesPeerTest : public ControllerFixture
{
protected:
	ScopesPeerTest() :
		stage(32, 320, 240),
		scopes(new ScopesControl(10004, &stage.screen, &owner, UxPoint(0, 0), UxSize(294, 40), true))
	{
		stage.screen.addControl(scopes);
		scopes->setNumChannels(CHANNELS);
		scopes->attachSource(&controller);
	}

	RgbImage paint(bool data)
	{
		scopes->enable(data);
		stage.screen.paintControl(scopes, true);
		return stage.device.snapshot();
	}

	// The scopes whose picture differs from the one without data.
	std::set<int> showingData()
	{
		const RgbImage playing = paint(true), silent = paint(false);
		std::set<int> channels;
		for (int channel = 0; channel < CHANNELS; channel++)
		{
			const ScopesControl::Place where = scopes->placeOf(channel);
			for (ux_int32 y = where.top; y < where.top + 36; y++)
				for (ux_int32 x = where.x + 2; x < where.x + where.widthEntry - 2; x++)
					if (playing.at(x, y) != silent.at(x, y))
						channels.insert(channel);
		}
		return channels;
	}

	ScreenFixture stage;
	RecordingListener owner;
	ScopesControl* scopes;
};

TEST_F(ScopesPeerTest, ScopesShowDataExactlyForTheChannelsLibopenmptHears)
{
	const std::vector<char> bytes = songFile();
	TempDirectory directory;
	const std::string path = directory.file("scopes.xm");
	std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
	ASSERT_TRUE(document.openSong(path.c_str()));
	start();
	// As after every load in the program: the player takes the song's speed.
	controller.setSpeed(TEMPO, SPEED, true);
	controller.playSong(0, 0, nullptr);
	HeardPerRow shown;
	int mixed = 0;
	for (int row = 0; row < ROWS; row++)
	{
		const int middle = row * FRAMES_PER_ROW + FRAMES_PER_ROW / 2;
		for (; mixed + (int)BUFFER <= middle; mixed += (int)BUFFER)
			mix(1);
		shown.push_back(showingData());
	}
	const HeardPerRow heard = heardByLibopenmpt(bytes);
	// The song does what it is built for, so that the comparison means
	// something.
	const HeardPerRow planned = {{0}, {0, 1}, {0, 2}, {0, 2}, {0, 1}, {0, 1, 3}, {0, 3}, {0, 3}};
	EXPECT_EQ(heard, planned);
	EXPECT_EQ(shown, heard);
}
}

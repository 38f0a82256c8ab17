// The document and its rendering services against libopenmpt, openmpt123,
// libxmp and soxi: foreign songs opened and saved as XM read and sound as
// the originals do, and our WAV exports (whole, per channel) and length
// estimate match the peers' renders.
#include "OpenMPTPeer.h"
#include "PeerRender.h"
#include "RenderTiming.h"
#include "SignalAnalysis.h"

#include "support/peers/PeerSongs.h"
#include "support/formats/SongBuilder.h"
#include "support/files/TempDirectory.h"
#include "support/audio/WAVData.h"

#include "editing/ModuleEditor.h"
#include "editing/ModuleServices.h"
#include "editing/ResamplerHelper.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace
{
// The one rate for every render, export and timing check here; the openmpt123 command line below
// spells the same 48000 out, so the two must change together.
const qb_uint32 RATE = 48000;

// Asks the shell's command -v whether the program can be found; std::system returns zero only when
// it can, and both output streams are discarded so the check leaves nothing in the test log.
bool programExists(const std::string& name)
{
	return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Collects a command's whole standard output through popen, then strips trailing newlines and
// spaces so that a soxi answer such as "48000\n" compares equal to "48000". If popen fails, the
// result is an empty string.
std::string output(const std::string& command)
{
	std::string text;
	if (FILE* pipe = popen(command.c_str(), "r"))
	{
		char buffer[256];
		// fgets reads at most 255 characters per call, so a longer line arrives in pieces that are
		// simply appended in order.
		while (fgets(buffer, sizeof(buffer), pipe))
			text += buffer;
		pclose(pipe);
	}
	while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
		text.pop_back();
	return text;
}

// These helpers pass RATE to RenderTiming and attach the label, so a failure names the song or
// interpolation it came from.
void expectSameOnsets(const SignalAnalysis::Signal& expected, const SignalAnalysis::Signal& actual, const std::string& what)
{
	EXPECT_TRUE(RenderTiming::sameOnsets(expected, actual, RATE)) << what;
}

void expectSameDuration(const SignalAnalysis::Signal& expected, double expectedLength, const SignalAnalysis::Signal& actual,
	const std::string& what)
{
	EXPECT_TRUE(RenderTiming::sameDuration(expected, expectedLength, actual, RATE)) << what;
}

// Used below as a count of mono samples at RATE when the saved render is cut to length.
double openmptLength(const std::vector<qb_ubyte>& bytes)
{
	return RenderTiming::openmptLength(bytes, RATE);
}

// Owns a libopenmpt module opened from bytes and destroys it when it leaves scope, so an ASSERT
// that returns early still frees it; module is null when the bytes do not open, and the destructor
// then does nothing.
struct OpenMPTModule
{
	explicit OpenMPTModule(const std::vector<qb_ubyte>& bytes) : module(OpenMPTPeer::open(bytes)) {}
	~OpenMPTModule()
	{
		if (module)
			openmpt_module_destroy(module);
	}
	openmpt_module* module;
};

// Each song is written to disk, opened by the editor, saved as XM and compared with the original
// bytes twice: its pattern cells as libopenmpt reads them, then its sound.
TEST(DocumentPeers, ForeignSongsSavedAsXMReadAndSoundAsTheOriginals)
{
	for (const char* name : {"MOD tempo", "MOD slides", "S3M slides", "S3M pattern loop"})
	{
		const PeerSongs::Song original = PeerSongs::effect(name);
		ASSERT_FALSE(original.bytes.empty()) << name;
		TempDirectory directory;
		const std::string source = writeFileIn(directory, "song.bin", original.bytes);
		ModuleEditor document;
		ASSERT_TRUE(document.openSong(source.c_str())) << name;
		const std::string saved = directory.file("saved.xm");
		ASSERT_TRUE(document.saveSong(saved.c_str(), ModuleEditor::ModSaveTypeXM)) << name;
		const std::vector<qb_ubyte> bytes = readFileBytes(saved);

		OpenMPTModule before(original.bytes), after(bytes);
		ASSERT_TRUE(before.module && after.module) << name;
		// Channels our readers drop hold nothing.
		const int channels = openmpt_module_get_num_channels(after.module);
		ASSERT_LE(channels, openmpt_module_get_num_channels(before.module)) << name;
		ASSERT_EQ(openmpt_module_get_num_orders(before.module), openmpt_module_get_num_orders(after.module)) << name;
		// Every order must point to the same pattern with the same row count, and every note and
		// instrument cell must match; a channel past the saved count must be empty in the
		// original.
		for (int i = 0; i < openmpt_module_get_num_orders(before.module); i++)
		{
			const int pattern = openmpt_module_get_order_pattern(before.module, i);
			ASSERT_EQ(pattern, openmpt_module_get_order_pattern(after.module, i)) << name << " order " << i;
			const int rows = openmpt_module_get_pattern_num_rows(before.module, pattern);
			ASSERT_EQ(rows, openmpt_module_get_pattern_num_rows(after.module, pattern)) << name << " pattern " << pattern;
			for (int row = 0; row < rows; row++)
				for (int channel = 0; channel < openmpt_module_get_num_channels(before.module); channel++)
					for (int command : {OPENMPT_MODULE_COMMAND_NOTE, OPENMPT_MODULE_COMMAND_INSTRUMENT})
						ASSERT_EQ(openmpt_module_get_pattern_row_channel_command(before.module, pattern, row, channel, command),
							channel < channels ? openmpt_module_get_pattern_row_channel_command(after.module, pattern, row, channel, command) : 0)
							<< name << " pattern " << pattern << " row " << row << " channel " << channel;
		}

		// Both renders use nearest interpolation. The saved render is cut to its own libopenmpt
		// length before the duration check, and the min keeps the cut inside a render shorter than
		// that length.
		const SignalAnalysis::Signal heard = SignalAnalysis::mono(PeerRender::openmpt(original.bytes, RATE, PeerRender::Nearest));
		const SignalAnalysis::Signal heardSaved = SignalAnalysis::mono(PeerRender::openmpt(bytes, RATE, PeerRender::Nearest));
		expectSameDuration(heard, openmptLength(original.bytes), SignalAnalysis::Signal(heardSaved.begin(),
			heardSaved.begin() + (std::ptrdiff_t)std::min(heardSaved.size(), (size_t)openmptLength(bytes))), name);
		expectSameOnsets(heard, heardSaved, name);
	}
}

// Four channels, a short unlooped note on each in turn with silence
// between, so every note has its own onset.
std::unique_ptr<SongBuilder> staggeredSong()
{
	// Each note is a 1500-value square wave with a period of 40 and amplitude 60, at volume 48.
	// Channel c plays at row c*8, and channel (c+1)%4 plays at row c*8+4; for c = 3 that is
	// channel 3 with note 58 at row 24, then channel 0 with note 58 at row 28, so the 32 rows hold
	// one onset every four rows.
	std::unique_ptr<SongBuilder> song(new SongBuilder(4));
	SongBuilder::SampleSpec blip;
	for (int i = 0; i < 1500; i++)
		blip.values.push_back((i % 40) < 20 ? 60 : -60);
	blip.volume = 48;
	const qb_sint32 instrument = song->addInstrument(blip);
	const qb_sint32 pattern = song->addPattern(32);
	for (int channel = 0; channel < 4; channel++)
	{
		song->note(pattern, channel * 8, channel, (qb_ubyte)(49 + channel * 3), (qb_ubyte)instrument);
		song->note(pattern, channel * 8 + 4, (channel + 1) % 4, (qb_ubyte)(61 - channel), (qb_ubyte)instrument);
	}
	song->setOrders({(qb_ubyte)pattern});
	return song;
}

// The temporary directory lives only inside this call, so the file is read back before the
// directory goes away.
std::vector<qb_ubyte> xmBytes(XModule& song)
{
	TempDirectory directory;
	const std::string path = directory.file("song.xm");
	EXPECT_EQ(0, song.saveExtendedModule(path.c_str()));
	return readFileBytes(path);
}

// The song with every channel but one emptied.
std::vector<qb_ubyte> soloBytes(int channel)
{
	std::unique_ptr<SongBuilder> song = staggeredSong();
	TXMPattern& pattern = song->module().patterns[0];
	// Clears the other channels cell by cell, cellSize bytes each, leaving the row and channel
	// counts alone so that the solo song keeps the full song's timing.
	for (qb_uint32 row = 0; row < pattern.rows; row++)
		for (qb_uint32 ch = 0; ch < pattern.channels; ch++)
			if ((int)ch != channel)
				std::fill(pattern.cell(row, ch), pattern.cell(row, ch) + pattern.cellSize(), 0);
	return xmBytes(song->module());
}

TEST(DocumentPeers, WAVExportsMatchOpenMPT123)
{
	// Both tools run as outside programs; without them the test is skipped rather than failed.
	if (!programExists("openmpt123") || !programExists("soxi"))
		GTEST_SKIP() << "openmpt123 or soxi is not installed";
	std::unique_ptr<SongBuilder> song = staggeredSong();
	const std::vector<qb_ubyte> bytes = xmBytes(song->module());
	TempDirectory directory;
	const std::string songPath = writeFileIn(directory, "song.xm", bytes);
	for (PeerRender::Interpolation interpolation : PeerRender::INTERPOLATIONS)
	{
		const std::string what = PeerRender::name(interpolation);
		const std::string theirs = directory.file("theirs.wav");
		// Filter 2 is chosen for linear and 1 otherwise, matching the resampler choice of 1 or 0
		// below. Ramping is off and float output disabled, so that both files are plain 16-bit
		// renders of the same song.
		const std::string command = std::string("openmpt123 --batch --quiet --no-float --samplerate 48000 --filter ") +
			(interpolation == PeerRender::Linear ? "2" : "1") + " --ramping 0 --force -o " + theirs + " " + songPath + " >/dev/null 2>&1";
		ASSERT_EQ(0, std::system(command.c_str())) << what;

		ModuleServices services(&song->module());
		ModuleServices::WAVWriterParameters p;
		p.sampleRate = RATE;
		p.resamplerType = ResamplerHelper::getResamplerType(interpolation == PeerRender::Linear ? 1 : 0, false);
		p.playMode = PlayModeSettings::PlayModeFastTracker2;
		const std::string ours = directory.file("ours.wav");
		const int frames = services.exportToWAV(ours.c_str(), p);
		ASSERT_GT(frames, 0) << what;
		// soxi reads our WAV header back: rate, channel count, bit depth, and a sample count equal
		// to the frame count exportToWAV returned.
		EXPECT_EQ("48000", output("soxi -r " + ours));
		EXPECT_EQ("2", output("soxi -c " + ours));
		EXPECT_EQ("16", output("soxi -b " + ours));
		EXPECT_EQ(std::to_string(frames), output("soxi -s " + ours));

		const SignalAnalysis::Signal mine = SignalAnalysis::mono(readWAVValues(ours));
		const SignalAnalysis::Signal peer = SignalAnalysis::mono(readWAVValues(theirs));
		expectSameDuration(peer, openmptLength(bytes), mine, what);
		expectSameOnsets(peer, mine, what);

		// Per channel: each file's onsets are libopenmpt's of the song with
		// the other channels emptied.
		p.multiTrack = true;
		// The multi-track export must report the same frame count as the whole mix. The
		// per-channel files are then read as part_NN.wav with NN = channel + 1 (channel 0 gives
		// part_01.wav).
		ASSERT_EQ(frames, services.exportToWAV(directory.file("part.wav").c_str(), p)) << what;
		for (int channel = 0; channel < 4; channel++)
		{
			char name[32];
			std::snprintf(name, sizeof(name), "part_%02d.wav", channel + 1);
			const SignalAnalysis::Signal part = SignalAnalysis::mono(readWAVValues(directory.file(name)));
			const SignalAnalysis::Signal solo = SignalAnalysis::mono(PeerRender::openmpt(soloBytes(channel), RATE, interpolation));
			expectSameOnsets(solo, part, what + " " + name);
		}
	}
}

// Our estimate is in whole seconds. It may differ by at most one from the floor of libopenmpt's
// duration and from libxmp's total_time, which is in milliseconds and divided by 1000 as an
// integer. For example, 12.9 s floors to 12, so an estimate of 13 passes.
TEST(DocumentPeers, SongLengthAgreesWithTheirs)
{
	for (const PeerSongs::Song& peerSong : {PeerSongs::effect("XM tempo"), PeerSongs::effect("MOD tempo"), PeerSongs::effect("XM note timing")})
	{
		ASSERT_FALSE(peerSong.bytes.empty());
		TempDirectory directory;
		const std::string path = writeFileIn(directory, "song.bin", peerSong.bytes);
		ModuleEditor document;
		ASSERT_TRUE(document.openSong(path.c_str())) << peerSong.name;
		document.getModuleServices()->estimateSongLength();
		const int ours = document.getModuleServices()->getEstimatedSongLength();

		OpenMPTModule theirs(peerSong.bytes);
		ASSERT_NE(nullptr, theirs.module);
		const double openmptSeconds = openmpt_module_get_duration_seconds(theirs.module);
		EXPECT_LE(std::abs(ours - (int)std::floor(openmptSeconds)), 1) << peerSong.name << " " << openmptSeconds;

		xmp_context context = xmp_create_context();
		ASSERT_EQ(0, xmp_load_module_from_memory(context, peerSong.bytes.data(), (long)peerSong.bytes.size())) << peerSong.name;
		// The player is started before the frame info is read, and the player, module and context
		// are then released in the reverse order of their creation.
		xmp_start_player(context, RATE, 0);
		xmp_frame_info info;
		xmp_get_frame_info(context, &info);
		EXPECT_LE(std::abs(ours - info.total_time / 1000), 1) << peerSong.name << " " << info.total_time;
		xmp_end_player(context);
		xmp_release_module(context);
		xmp_free_context(context);
	}
}
}

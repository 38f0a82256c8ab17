// Our own output pinned: for every reader fixture, the peer songs and the
// benchmark song, in each play mode that applies and with each resampler
// kind 0 to 3, the hash of the mix and of the per-tick voice record must
// match the stored golden record in golden/. The first ticks of each distinct voice record
// are stored in full, so that a difference there names its tick and voice.
// The mixing songs are pinned the same way with every resampler kind over a
// table of mixing rates and buffer sizes.
//
// A change of output on purpose regenerates the records in the same commit:
//   QB_GOLDEN_UPDATE=1 build/tests/quibbplay_tests --gtest_filter='GoldenRecord*'
#include "support/audio/BenchmarkSong.h"
#include "support/golden/GoldenRecord.h"
#include "support/audio/MixingSongs.h"
#include "support/peers/PeerSongs.h"
#include "support/formats/ReaderFixtures.h"
#include "support/audio/VectorUnitsSetting.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	typedef PlayModeSettings::PlayModes Mode;
	typedef MixerSettings::ResamplerTypes Kind;

	const Kind KINDS[] = {MixerSettings::ResamplerNearest, MixerSettings::ResamplerNearestRamping, MixerSettings::ResamplerLinear,
		MixerSettings::ResamplerLinearRamping};
	// Rates and buffer sizes the mixing songs are rendered at: every kind
	// at the first two, kinds 0 to 3 at all. Buffers of one frame, of odd
	// sizes and of more than a second cut the beat packets at every place.
	struct RateAndBuffer
	{
		uint32_t rate;
		uint32_t bufferFrames;
	};
	const RateAndBuffer RATES_AND_BUFFERS[] = {{48000, 192}, {44100, 1}, {8000, 1}, {11025, 7}, {22050, 1000}, {32000, 16384},
		{48000, 4097}, {96000, 3}, {96000, 16384}};
	const size_t EVERY_KIND_ROWS = 2;

	// The full per-tick record kept of each distinct voice record: enough
	// ticks to name a difference in small songs and in the start of long
	// ones, while the records of all songs stay small.
	const size_t STORED_RECORD_BYTES = 6000;

	struct GoldenSong
	{
		std::string name;
		std::vector<uint8_t> bytes;
		std::vector<Mode> modes;
	};

	void PrintTo(const GoldenSong& song, std::ostream* out)
	{
		*out << song.name;
	}

	// Automatic for every song; the other modes a user may choose for the
	// song's format.
	std::vector<Mode> modesFor(const std::string& format)
	{
		if (format == "MOD" || format == "M15")
			return {PlayModeSettings::PlayModeAuto, PlayModeSettings::PlayModeProTracker2, PlayModeSettings::PlayModeProTracker3,
				PlayModeSettings::PlayModeFastTracker2};
		if (format == "S3M" || format == "IT")
			return {PlayModeSettings::PlayModeAuto, PlayModeSettings::PlayModeScreamTracker3, PlayModeSettings::PlayModeFastTracker2};
		return {PlayModeSettings::PlayModeAuto};
	}

	std::vector<GoldenSong> goldenSongs()
	{
		std::vector<GoldenSong> songs;
		for (ReaderFixture& fixture : readerFixtures())
			songs.push_back({fixture.name, fixture.bytes, modesFor(fixture.format)});
		// A peer song in the mode its peer test plays it in and in the
		// automatic one.
		for (PeerSongs::Song& song : PeerSongs::all())
		{
			std::vector<Mode> modes = {PlayModeSettings::PlayModeAuto};
			if (song.mode != PlayModeSettings::PlayModeAuto)
				modes.push_back(song.mode);
			songs.push_back({"peer " + song.name, song.bytes, modes});
		}
		songs.push_back({"benchmark", BenchmarkSong::bytes(), modesFor("XM")});
		return songs;
	}

	const char* modeName(Mode mode)
	{
		static const char* const NAMES[] = {"auto", "pt2", "pt3", "st3", "ft2"};
		return NAMES[mode];
	}

	std::string slug(const std::string& name)
	{
		std::string out;
		for (char c : name)
			out += std::isalnum((unsigned char)c) ? (char)std::tolower((unsigned char)c) : '-';
		return out;
	}

	std::string recordPath(const std::string& name)
	{
		return std::string(QB_GOLDEN_DIR) + "/" + slug(name) + ".txt";
	}

	std::string hex(uint64_t value)
	{
		char text[20];
		std::snprintf(text, sizeof(text), "%016" PRIx64, value);
		return text;
	}

	// What one render is stored as, and the key of a render in the file.
	std::string renderLine(const GoldenRecord::Render& r)
	{
		return std::to_string(r.frames) + " " + hex(r.audioHash) + " " + hex(r.voiceHash) + " " + std::to_string(r.ticks.size());
	}

	std::string key(Mode mode, Kind kind)
	{
		return std::string(modeName(mode)) + " " + std::to_string((int)kind);
	}

	// The golden file: per render its line, per voice record hash the
	// stored ticks.
	struct StoredRecord
	{
		std::map<std::string, std::string> renders;
		std::map<std::string, std::vector<std::string>> ticks;
	};

	StoredRecord readRecord(const std::string& path)
	{
		StoredRecord stored;
		std::ifstream in(path);
		std::string line, current;
		while (std::getline(in, line))
		{
			if (line.empty() || line[0] == '#')
				continue;
			std::istringstream words(line);
			std::string what;
			words >> what;
			if (what == "render")
			{
				std::string mode, kind, rest;
				words >> mode >> kind;
				std::getline(words >> std::ws, rest);
				stored.renders[mode + " " + kind] = rest;
			}
			else if (what == "ticks")
				words >> current;
			else
				stored.ticks[current].push_back(line);
		}
		return stored;
	}

	// The voice hash of a stored render line.
	std::string storedVoiceHash(const std::string& line)
	{
		std::istringstream words(line);
		std::string frames, audio, voices;
		words >> frames >> audio >> voices;
		return voices;
	}

	typedef std::map<std::string, GoldenRecord::Render> Renders;

	// setting names what the first word of a render's key is.
	void writeRecord(const std::string& name, const char* setting, const Renders& renders)
	{
		std::ofstream out(recordPath(name));
		out << "# The golden record of \"" << name << "\": per " << setting << " and resampler kind the frames rendered,\n"
			<< "# the hash of the mix, the hash of the voice record and its ticks; then the first ticks of\n"
			<< "# each distinct voice record under its hash (order row channel:step,volume,panning,position ...).\n"
			<< "# Regenerate: QB_GOLDEN_UPDATE=1 build/tests/quibbplay_tests --gtest_filter='GoldenRecord*'\n";
		std::map<std::string, const GoldenRecord::Render*> records;
		for (const auto& entry : renders)
		{
			out << "render " << entry.first << " " << renderLine(entry.second) << "\n";
			records.emplace(hex(entry.second.voiceHash), &entry.second);
		}
		for (const auto& record : records)
		{
			out << "ticks " << record.first << "\n";
			size_t bytes = 0;
			for (const GoldenRecord::Tick& tick : record.second->ticks)
			{
				const std::string line = GoldenRecord::format(tick);
				bytes += line.size() + 1;
				if (bytes > STORED_RECORD_BYTES)
					break;
				out << line << "\n";
			}
		}
	}

	// The first tick and voice where the render leaves the stored ticks.
	::testing::AssertionResult ticksAgree(const std::vector<std::string>& stored, const GoldenRecord::Render& render)
	{
		for (size_t t = 0; t < stored.size(); t++)
		{
			GoldenRecord::Tick expected;
			if (!GoldenRecord::parse(stored[t], expected))
				return ::testing::AssertionFailure() << "stored tick " << t << " unreadable: " << stored[t];
			if (t >= render.ticks.size())
				return ::testing::AssertionFailure() << "the render ends before stored tick " << t;
			const GoldenRecord::Tick& actual = render.ticks[t];
			if (actual == expected)
				continue;
			::testing::AssertionResult failure = ::testing::AssertionFailure();
			failure << "first difference at tick " << t << " (order " << actual.order << ", row " << actual.row << "; stored order "
					<< expected.order << ", row " << expected.row << ")";
			for (size_t v = 0; v < std::max(expected.voices.size(), actual.voices.size()); v++)
			{
				const bool inExpected = v < expected.voices.size(), inActual = v < actual.voices.size();
				if (inExpected && inActual && expected.voices[v] == actual.voices[v])
					continue;
				failure << ", voice " << (inActual ? actual.voices[v].channel : expected.voices[v].channel) << ": stored "
						<< (inExpected ? GoldenRecord::format(expected.voices[v]) : "none") << ", now "
						<< (inActual ? GoldenRecord::format(actual.voices[v]) : "none");
				break;
			}
			return failure;
		}
		return ::testing::AssertionSuccess();
	}

	// Compares the renders of a song with its golden record, or with
	// QB_GOLDEN_UPDATE writes them as its record.
	void expectStoredRenders(const std::string& name, const char* setting, const Renders& renders)
	{
		if (std::getenv("QB_GOLDEN_UPDATE"))
		{
			writeRecord(name, setting, renders);
			return;
		}

		const StoredRecord stored = readRecord(recordPath(name));
		ASSERT_FALSE(stored.renders.empty()) << "no golden record of " << name << " in " << recordPath(name);
		EXPECT_EQ(stored.renders.size(), renders.size()) << "renders stored for " << name;
		// The stored ticks are compared once per voice record.
		std::set<std::string> compared;
		for (const auto& entry : renders)
		{
			const auto found = stored.renders.find(entry.first);
			ASSERT_NE(found, stored.renders.end()) << name << ", " << entry.first << ": not stored";
			const auto ticks = stored.ticks.find(storedVoiceHash(found->second));
			if (ticks != stored.ticks.end() && compared.insert(ticks->first + hex(entry.second.voiceHash)).second)
			{
				EXPECT_TRUE(ticksAgree(ticks->second, entry.second)) << name << ", " << setting << " and kind " << entry.first;
			}
			EXPECT_EQ(renderLine(entry.second), found->second)
				<< name << ", " << setting << " and kind " << entry.first << " (frames, mix hash, voice hash, ticks)";
		}
	}

	Renders mixingRenders(const MixingSong& song)
	{
		Renders renders;
		for (size_t row = 0; row < std::size(RATES_AND_BUFFERS); row++)
		{
			const RateAndBuffer& setting = RATES_AND_BUFFERS[row];
			const int kinds = row < EVERY_KIND_ROWS ? MixerSettings::ResamplerTypeCount : (int)std::size(KINDS);
			for (int kind = 0; kind < kinds; kind++)
			{
				const std::string key = std::to_string(setting.rate) + "x" + std::to_string(setting.bufferFrames) + " " + std::to_string(kind);
				renders[key] = GoldenRecord::render(song.bytes, PlayModeSettings::PlayModeAuto, (Kind)kind, setting.rate, setting.bufferFrames);
				EXPECT_TRUE(renders[key].loaded) << song.name;
			}
		}
		return renders;
	}

	class GoldenRecordTest : public ::testing::TestWithParam<GoldenSong>
	{
	};

	class GoldenRecordMixingTest : public ::testing::TestWithParam<MixingSong>
	{
	};

	std::string testName(const std::string& songName)
	{
		std::string name;
		for (char c : songName)
			name += std::isalnum((unsigned char)c) ? c : '_';
		return name;
	}
}

TEST_P(GoldenRecordTest, RenderMatchesTheStoredRecord)
{
	const GoldenSong& song = GetParam();
	Renders renders;
	for (Mode mode : song.modes)
	{
		for (Kind kind : KINDS)
		{
			renders[key(mode, kind)] = GoldenRecord::render(song.bytes, mode, kind);
			ASSERT_TRUE(renders[key(mode, kind)].loaded) << song.name;
		}
	}
	expectStoredRenders(song.name, "play mode", renders);
}

TEST_P(GoldenRecordMixingTest, EveryKindRateAndBufferSizeMatchesTheStoredRecord)
{
	const MixingSong& song = GetParam();
	// Every level of the vector units and the portable loops must give the
	// same record.
	const bool update = std::getenv("QB_GOLDEN_UPDATE") != nullptr;
	for (SimdSwitch::Level level : {SimdSwitch::AVX2, SimdSwitch::SSE2, SimdSwitch::PORTABLE})
	{
		SCOPED_TRACE(level == SimdSwitch::AVX2 ? "up to AVX2" : level == SimdSwitch::SSE2 ? "up to SSE2" : "portable loops only");
		const VectorUnitsSetting setting(level);
		const Renders renders = mixingRenders(song);
		if (::testing::Test::HasFatalFailure())
			return;
		expectStoredRenders(song.name, "rate x buffer size", renders);
		if (update)
			break;
	}
}

INSTANTIATE_TEST_SUITE_P(GoldenRecord, GoldenRecordMixingTest, ::testing::ValuesIn(MixingSongs::all()),
	[](const ::testing::TestParamInfo<MixingSong>& info) { return testName(info.param.name); });

INSTANTIATE_TEST_SUITE_P(GoldenRecord, GoldenRecordTest, ::testing::ValuesIn(goldenSongs()),
	[](const ::testing::TestParamInfo<GoldenSong>& info) { return testName(info.param.name); });

// Chunked songs followed by a long run of zeros or of empty chunks: the
// readers load or refuse them as they do without the run, and a
// run of zeros ends their walk at once instead of being read as millions
// of empty chunks (counted in size() calls, not timed; the benchmark times
// the loads from disk). Songs, samples and instruments followed by the
// junk other programs leave behind them load as without it.
#include "support/files/MemoryFile.h"
#include "support/files/TempDirectory.h"
#include "support/formats/ChunkFileBuilder.h"
#include "support/formats/PaddedChunkFiles.h"
#include "support/formats/SampleTesting.h"
#include "support/formats/SongEquality.h"
#include "support/formats/TailedSongs.h"
#include "support/formats/XMFixtures.h"

#include "quibbplay/core/ChunkWalker.h"
#include "quibbplay/formats/xm/XIInstrument.h"
#include "quibbplay/samples/SampleLoaderAIFF.h"
#include "quibbplay/samples/SampleLoaderIFF.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>

namespace
{
	const size_t RUN_BYTES = 8 << 20;

	class MeasuredFile : public MemoryFile
	{
	public:
		using MemoryFile::MemoryFile;

		qb_uint64 size() override
		{
			sizeCalls++;
			return MemoryFile::size();
		}

		int sizeCalls = 0;
	};

	struct Loaded
	{
		qb_sint32 result;
		int sizeCalls;
	};

	Loaded load(XModule& song, const std::vector<uint8_t>& bytes)
	{
		MeasuredFile file(std::vector<qb_ubyte>(bytes.begin(), bytes.end()));
		const qb_sint32 result = song.loadModule(file);
		return {result, file.sizeCalls};
	}

	// `tailed` loads as `plain` does: the same result and, when it loads,
	// the same song.
	void expectLoadsAsWithout(const std::vector<uint8_t>& plain, const std::vector<uint8_t>& tailed)
	{
		XModule expected;
		XModule song;
		const qb_sint32 result = load(expected, plain).result;
		EXPECT_EQ(load(song, tailed).result, result);
		if (result == MODULE_LOAD_OK)
		{
			EXPECT_EQ(SongEquality::describe(expected, song), "");
		}
	}

	std::vector<uint8_t> followedBy(std::vector<uint8_t> bytes, const std::vector<uint8_t>& tail)
	{
		bytes.insert(bytes.end(), tail.begin(), tail.end());
		return bytes;
	}

	// Zeros of a download padded to a block and of a damaged disk, and the
	// junk tails.
	std::vector<PaddedChunkFile> paddingAndJunk()
	{
		std::vector<PaddedChunkFile> tails = {{"16 zeros", std::vector<uint8_t>(16, 0)}, {"1 MiB of zeros", std::vector<uint8_t>(1 << 20, 0)}};
		tails.insert(tails.end(), junkTails().begin(), junkTails().end());
		return tails;
	}

	std::string describeSample(const TXMSample& sample)
	{
		std::ostringstream text;
		text << sample.length << " values, loop " << sample.loopStart << " + " << sample.loopLength << ", type " << (int)sample.type
			 << ", volume " << (int)sample.volume << ", note " << (int)sample.relativeNote << " " << (int)sample.finetune << ", "
			 << std::string(sample.name, strnlen(sample.name, sizeof(sample.name))) << ":";
		for (qb_sint32 value : valuesOf(sample))
			text << ' ' << value;
		return text.str();
	}

	// What a reader of sample or instrument files made of the file at a path.
	typedef std::function<std::string(const std::string& path)> FileReading;

	template <class Loader>
	std::string readSampleFile(const std::string& path)
	{
		XModule song;
		Loader loader(path.c_str(), song);
		const qb_sint32 result = loader.loadSample(0, -1);
		return std::to_string(result) + ", " + describeSample(song.samples[0]);
	}

	std::string readInstrumentFile(const std::string& path)
	{
		XIInstrument instrument;
		std::string text = std::to_string(instrument.load(path.c_str())) + ", " + std::string(instrument.name, strnlen(instrument.name, sizeof(instrument.name)));
		for (qb_uint32 k = 0; k < instrument.numSamples; k++)
			text += "\n" + describeSample(instrument.samples[k]);
		return text;
	}

	Bytes svxFile(const Values& values)
	{
		ChunkFileBuilder voice(true);
		voice.u32((qb_uint32)values.size()).u32(2).u32(4).u16(8363).u8(1).u8(0).u32(0x10000);
		Bytes body;
		for (qb_sint32 value : values)
			body.push_back((qb_ubyte)value);
		ChunkFileBuilder chunks(true);
		chunks.chunk("NAME", {'s', 'v', 'x'}).chunk("VHDR", voice.bytes()).chunk("BODY", body);
		return chunks.container("FORM", "8SVX");
	}

	Bytes aiffFile(const Values& values)
	{
		ChunkFileBuilder common(true);
		// 22050 Hz as an 80-bit extended value.
		common.u16(1).u32((qb_uint32)values.size() / 2).u16(16).u16(0x400D).u32(0xAC440000).u32(0);
		ChunkFileBuilder sound(true);
		sound.u32(0).u32(0);
		for (qb_sint32 value : values)
			sound.u8((qb_ubyte)value);
		ChunkFileBuilder chunks(true);
		chunks.chunk("COMM", common.bytes()).chunk("SSND", sound.bytes());
		return chunks.container("FORM", "AIFF");
	}

	// An instrument of two samples, 8-bit looped and 16-bit, saved as XI.
	Bytes xiFile(const TempDirectory& directory, const Values& values)
	{
		XModule song;
		fillSample(song, 0, values, false);
		fillSample(song, 1, values, true);
		XIInstrument instrument;
		std::strcpy(instrument.name, "tailed");
		instrument.numSamples = 2;
		instrument.samples[0] = song.samples[0];
		instrument.samples[0].loopStart = 2;
		instrument.samples[0].loopLength = 4;
		instrument.samples[0].type |= TXMSample::TYPE_LOOP_FORWARD;
		instrument.samples[1] = song.samples[1];
		const std::string path = directory.file("saved.xi");
		EXPECT_EQ(instrument.save(path.c_str()), 0);
		return readFileBytes(path);
	}
}

// Runs shorter than a chunk head, of a few heads (a download padded to a
// block) and of megabytes.
TEST(ReaderPadding, ZeroRunsCostNothing)
{
	const std::vector<PaddedChunkFile> plain = paddedChunkFiles(Padding::Zeros, 0);
	for (size_t run : {(size_t)4, (size_t)16, RUN_BYTES})
	{
		const std::vector<PaddedChunkFile> padded = paddedChunkFiles(Padding::Zeros, run);
		ASSERT_EQ(plain.size(), padded.size());
		for (size_t i = 0; i < padded.size(); i++)
		{
			SCOPED_TRACE(padded[i].name + ", " + std::to_string(run) + " bytes");
			XModule expected;
			XModule song;
			const Loaded without = load(expected, plain[i].bytes);
			const Loaded with = load(song, padded[i].bytes);
			EXPECT_EQ(with.result, without.result);
			EXPECT_EQ(with.sizeCalls, without.sizeCalls);
			if (with.result == MODULE_LOAD_OK)
			{
				EXPECT_EQ(SongEquality::describe(expected, song), "");
			}
		}
	}
}

TEST(ReaderPadding, EmptyChunksAreWalked)
{
	const std::vector<PaddedChunkFile> plain = paddedChunkFiles(Padding::EmptyChunks, 0);
	const std::vector<PaddedChunkFile> padded = paddedChunkFiles(Padding::EmptyChunks, 1 << 16);
	for (size_t i = 0; i < padded.size(); i++)
	{
		SCOPED_TRACE(padded[i].name);
		expectLoadsAsWithout(plain[i].bytes, padded[i].bytes);
	}
}

// Junk behind a song is no part of it, though it may start as a chunk head
// (0xFF bytes as one of a size past the end of the file, a SAUCE record as
// an MDL sample data chunk): every reader loads or refuses the chunked
// songs and heads, and the songs of the readers that read up to the end of
// their data, as without it.
TEST(ReaderPadding, JunkBehindASongIsNotRead)
{
	const std::vector<PaddedChunkFile> plain = paddedChunkFiles(Padding::Zeros, 0);
	std::vector<ReaderFixture> songs;
	for (const std::string& format : tailedFormats())
	{
		const std::vector<ReaderFixture> fixtures = fixturesOf(format);
		songs.insert(songs.end(), fixtures.begin(), fixtures.end());
	}
	for (const PaddedChunkFile& tail : junkTails())
	{
		const std::vector<PaddedChunkFile> tailed = tailedChunkFiles(tail);
		ASSERT_EQ(tailed.size(), plain.size());
		for (size_t i = 0; i < tailed.size(); i++)
		{
			SCOPED_TRACE(tailed[i].name);
			expectLoadsAsWithout(plain[i].bytes, tailed[i].bytes);
		}
		for (const ReaderFixture& song : songs)
		{
			SCOPED_TRACE(song.name + " and " + tail.name);
			expectLoadsAsWithout(song.bytes, followedBy(song.bytes, tail.bytes));
		}
	}
}

// An XM song that claims more instruments than it holds, whole or with its
// last sample a few bytes short, then padding or junk: the padding's zeros
// complete the sample (deltas of 0 repeat its last value), and where the
// next instrument header would start they are no instrument. It loads as
// the whole song, as libopenmpt and libxmp load it.
TEST(ReaderPadding, XMInstrumentsEndAtPadding)
{
	const size_t CUT = 5;
	XMBuilder::Song song = XMFixtures::twoInstruments();
	song.text.reset();
	song.instrumentCountField = 4;
	std::vector<qb_sint32>& last = song.instruments.back().samples.back().values;
	const qb_sint32 lastValue = last.back();
	last.insert(last.end(), CUT, lastValue);
	const std::vector<qb_ubyte> whole = XMBuilder::bytes(song);
	const std::vector<qb_ubyte> cut(whole.begin(), whole.end() - CUT);
	for (const PaddedChunkFile& tail : paddingAndJunk())
	{
		SCOPED_TRACE(tail.name);
		expectLoadsAsWithout(whole, followedBy(whole, tail.bytes));
		if (tail.bytes[0] == 0)
		{
			SCOPED_TRACE("the last sample cut short");
			expectLoadsAsWithout(whole, followedBy(cut, tail.bytes));
		}
	}
}

// Sample and instrument files stop reading where their sample or
// instrument is whole: padding or junk behind it changes nothing.
TEST(ReaderPadding, SampleAndInstrumentFilesEndWithTheirData)
{
	TempDirectory directory;
	const Values values = {0, 10, 20, 30, 40, 50, 60, 70, -80, -90};
	const struct
	{
		const char* name;
		Bytes bytes;
		FileReading read;
	} files[] = {
		{"8SVX", svxFile(values), readSampleFile<SampleLoaderIFF>},
		{"AIFF", aiffFile(values), readSampleFile<SampleLoaderAIFF>},
		{"XI", xiFile(directory, values), readInstrumentFile},
	};
	const std::string path = directory.file("file");
	for (const auto& file : files)
	{
		TempDirectory::writeFile(path, file.bytes);
		const std::string plain = file.read(path);
		ASSERT_EQ(plain.substr(0, 2), "0,") << file.name;
		for (const PaddedChunkFile& tail : paddingAndJunk())
		{
			TempDirectory::writeFile(path, followedBy(file.bytes, tail.bytes));
			EXPECT_EQ(file.read(path), plain) << file.name << " and " << tail.name;
		}
	}
}

// A walk measures its file once, however many chunks it passes; a blank
// header ends it.
TEST(ChunkWalker, MeasuresOnceAndStopsAtABlankHeader)
{
	std::vector<qb_ubyte> bytes;
	for (int i = 0; i < 1000; i++)
	{
		bytes.insert(bytes.end(), {'J', 'U', 'N', 'K', 0, 0, 0, (qb_ubyte)(i % 2)});
		bytes.resize(bytes.size() + i % 2, 0x55);
	}
	bytes.insert(bytes.end(), 8, 0);
	bytes.insert(bytes.end(), {'D', 'A', 'T', 'A', 0, 0, 0, 0});
	MeasuredFile file(bytes);
	ChunkWalker walker(file, true, false);
	int chunks = 0;
	while (walker.readHeader() && walker.skip())
		chunks++;
	EXPECT_EQ(chunks, 1000);
	EXPECT_EQ(file.sizeCalls, 1);
}

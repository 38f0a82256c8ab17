// Our readers against libopenmpt and libxmp on the same fixture bytes. Each
// song is brought into one neutral form first: notes as 1..120 with the
// format's octave offset removed and 121/122/123 for key off, cut and fade;
// set-volume cells as 0..64; orders without skip markers; samples as
// length, loop start and loop end (start + length).
#include "ReaderFixtures.h"
#include "ReaderTestSupport.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	struct PeerCell
	{
		int note = 0;
		int instrument = 0;
		int volume = -1;

		bool operator==(const PeerCell& other) const
		{
			return note == other.note && instrument == other.instrument && volume == other.volume;
		}
	};

	struct PeerPattern
	{
		int rows = 0;
		std::vector<std::vector<PeerCell>> cells; // [row][channel]
	};

	struct PeerSample
	{
		unsigned length = 0;
		unsigned loopStart = 0;
		unsigned loopEnd = 0;
		bool looped = false;
	};

	struct PeerSong
	{
		std::string title;
		int channels = 0;
		std::vector<int> orders;
		std::vector<PeerPattern> patterns;
		std::vector<PeerSample> samples; // by instrument slot, for sample formats
	};

	std::string trimmed(std::string text)
	{
		text = text.substr(0, text.find('\0'));
		while (!text.empty() && (unsigned char)text.back() <= ' ')
			text.pop_back();
		return text;
	}

	// Notes of the neutral form: 1..120, 121 key off, 122 cut, 123 fade.
	int neutralNote(int note, int offOff, int cut, int fade, int octaveShift)
	{
		if (note == 0)
			return 0;
		if (note == offOff)
			return 121;
		if (note == cut)
			return 122;
		if (note == fade)
			return 123;
		return note + octaveShift;
	}

	PeerSong fromOurs(const XModule& module, int octaveShift)
	{
		PeerSong song;
		song.title = trimmed(std::string(module.header.title, 32));
		song.channels = module.header.channelCount;
		song.orders.assign(module.header.orders, module.header.orders + module.header.orderCount);
		for (int p = 0; p < module.header.patternCount; p++)
		{
			const TXMPattern& pattern = module.patterns[p];
			PeerPattern out;
			out.rows = pattern.rows;
			for (int row = 0; row < pattern.rows; row++)
			{
				std::vector<PeerCell> cells(song.channels);
				for (int c = 0; c < pattern.channels && c < song.channels; c++)
				{
					const qb_ubyte* cell = pattern.cell(row, c);
					cells[c].note = neutralNote(cell[0], 121, 122, 123, octaveShift);
					cells[c].instrument = cell[1];
					// The set-volume of a volume column, back on its 0..64 scale.
					if (pattern.effectColumns == 2 && cell[2] == 0x0C)
						cells[c].volume = (cell[3] * 64 + 127) / 255;
				}
				out.cells.push_back(cells);
			}
			song.patterns.push_back(out);
		}
		for (int i = 0; i < module.header.instrumentCount; i++)
		{
			const TModuleInstrument& instrument = module.instruments[i];
			PeerSample sample;
			if (instrument.sampleCount && instrument.sampleMap[60] >= 0)
			{
				const TXMSample& s = module.samples[instrument.sampleMap[60]];
				sample.length = s.length;
				sample.looped = s.hasLoop();
				sample.loopStart = sample.looped ? s.loopStart : 0;
				sample.loopEnd = sample.looped ? s.loopStart + s.loopLength : 0;
			}
			song.samples.push_back(sample);
		}
		return song;
	}

	PeerSong fromOpenMpt(const std::vector<uint8_t>& bytes, bool& loaded)
	{
		PeerSong song;
		openmpt_module* mod = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
		loaded = mod != nullptr;
		if (!mod)
			return song;
		const char* title = openmpt_module_get_metadata(mod, "title");
		song.title = trimmed(title);
		openmpt_free_string(title);
		song.channels = openmpt_module_get_num_channels(mod);
		const int patterns = openmpt_module_get_num_patterns(mod);
		for (int o = 0; o < openmpt_module_get_num_orders(mod); o++)
		{
			const int pattern = openmpt_module_get_order_pattern(mod, o);
			if (pattern < patterns)
				song.orders.push_back(pattern);
		}
		for (int p = 0; p < patterns; p++)
		{
			PeerPattern out;
			out.rows = openmpt_module_get_pattern_num_rows(mod, p);
			for (int row = 0; row < out.rows; row++)
			{
				std::vector<PeerCell> cells(song.channels);
				for (int c = 0; c < song.channels; c++)
				{
					cells[c].note = neutralNote(openmpt_module_get_pattern_row_channel_command(mod, p, row, c, OPENMPT_MODULE_COMMAND_NOTE), 255, 254, 253, 0);
					cells[c].instrument = openmpt_module_get_pattern_row_channel_command(mod, p, row, c, OPENMPT_MODULE_COMMAND_INSTRUMENT);
					if (openmpt_module_get_pattern_row_channel_command(mod, p, row, c, OPENMPT_MODULE_COMMAND_VOLUMEEFFECT) == 1)
						cells[c].volume = openmpt_module_get_pattern_row_channel_command(mod, p, row, c, OPENMPT_MODULE_COMMAND_VOLUME);
				}
				out.cells.push_back(cells);
			}
			song.patterns.push_back(out);
		}
		openmpt_module_destroy(mod);
		return song;
	}

	PeerSong fromXmp(const std::vector<uint8_t>& bytes, bool& loaded)
	{
		PeerSong song;
		xmp_context context = xmp_create_context();
		std::vector<uint8_t> copy = bytes;
		loaded = xmp_load_module_from_memory(context, copy.data(), (long)copy.size()) == 0;
		if (!loaded)
		{
			xmp_free_context(context);
			return song;
		}
		xmp_module_info info;
		xmp_get_module_info(context, &info);
		const xmp_module& mod = *info.mod;
		song.title = trimmed(mod.name);
		song.channels = mod.chn;
		for (int o = 0; o < mod.len; o++)
		{
			if (mod.xxo[o] < mod.pat)
				song.orders.push_back(mod.xxo[o]);
		}
		for (int p = 0; p < mod.pat; p++)
		{
			PeerPattern out;
			out.rows = mod.xxp[p]->rows;
			for (int row = 0; row < out.rows; row++)
			{
				std::vector<PeerCell> cells(song.channels);
				for (int c = 0; c < song.channels; c++)
				{
					const xmp_event& event = mod.xxt[mod.xxp[p]->index[c]]->event[row];
					cells[c].note = neutralNote(event.note, XMP_KEY_OFF, XMP_KEY_CUT, XMP_KEY_FADE, 0);
					cells[c].instrument = event.ins;
					if (event.vol)
						cells[c].volume = event.vol - 1;
				}
				out.cells.push_back(cells);
			}
			song.patterns.push_back(out);
		}
		for (int i = 0; i < mod.ins; i++)
		{
			PeerSample sample;
			const xmp_instrument& instrument = mod.xxi[i];
			if (instrument.nsm > 0 && instrument.sub[0].sid >= 0 && instrument.sub[0].sid < mod.smp)
			{
				const xmp_sample& s = mod.xxs[instrument.sub[0].sid];
				sample.length = (unsigned)s.len;
				sample.looped = (s.flg & XMP_SAMPLE_LOOP) != 0;
				sample.loopStart = sample.looped ? (unsigned)s.lps : 0;
				sample.loopEnd = sample.looped ? (unsigned)s.lpe : 0;
			}
			song.samples.push_back(sample);
		}
		xmp_release_module(context);
		xmp_free_context(context);
		return song;
	}

	std::string describe(const PeerCell& cell)
	{
		return std::to_string(cell.note) + "/" + std::to_string(cell.instrument) + "/" + std::to_string(cell.volume);
	}

	// Differences, counted; the first few are described.
	struct Differences
	{
		int count = 0;
		std::string text;

		void add(const std::string& what)
		{
			if (count++ < 8)
				text += what + "\n";
		}
	};

	void replaceNote(PeerSong& song, int from, int to)
	{
		for (PeerPattern& pattern : song.patterns)
		{
			for (std::vector<PeerCell>& row : pattern.cells)
			{
				for (PeerCell& cell : row)
				{
					if (cell.note == from)
						cell.note = to;
				}
			}
		}
	}

	Differences compareSongs(const PeerSong& ours, const PeerSong& peer, bool patterns, bool samples, bool patternCount)
	{
		Differences d;
		if (ours.title != peer.title)
			d.add("title '" + ours.title + "' vs '" + peer.title + "'");
		if (ours.channels != peer.channels)
			d.add("channels " + std::to_string(ours.channels) + " vs " + std::to_string(peer.channels));
		if (patterns && ours.orders != peer.orders)
			d.add("orders differ");
		if (patterns && patternCount && ours.patterns.size() != peer.patterns.size())
			d.add("pattern count " + std::to_string(ours.patterns.size()) + " vs " + std::to_string(peer.patterns.size()));
		for (size_t p = 0; patterns && p < ours.patterns.size() && p < peer.patterns.size(); p++)
		{
			const PeerPattern& a = ours.patterns[p];
			const PeerPattern& b = peer.patterns[p];
			if (a.rows != b.rows)
			{
				d.add("pattern " + std::to_string(p) + " rows " + std::to_string(a.rows) + " vs " + std::to_string(b.rows));
				continue;
			}
			for (int row = 0; row < a.rows; row++)
			{
				for (int c = 0; c < ours.channels && c < peer.channels; c++)
				{
					const PeerCell& x = a.cells[row][c];
					const PeerCell& y = b.cells[row][c];
					if (!(x == y))
						d.add("pattern " + std::to_string(p) + " row " + std::to_string(row) + " channel " + std::to_string(c) + ": " + describe(x) + " vs " + describe(y));
				}
			}
		}
		for (size_t i = 0; samples && i < ours.samples.size() && i < peer.samples.size(); i++)
		{
			const PeerSample& a = ours.samples[i];
			const PeerSample& b = peer.samples[i];
			if (a.length != b.length || a.looped != b.looped || a.loopStart != b.loopStart || a.loopEnd != b.loopEnd)
				d.add("sample of instrument " + std::to_string(i + 1) + ": " + std::to_string(a.length) + " " + std::to_string(a.loopStart) + ".." + std::to_string(a.loopEnd)
					+ " vs " + std::to_string(b.length) + " " + std::to_string(b.loopStart) + ".." + std::to_string(b.loopEnd));
		}
		return d;
	}

	// The peers number MOD and S3M notes one octave higher than we do.
	int octaveShift(const char* format)
	{
		return std::strcmp(format, "IT") == 0 ? 0 : 12;
	}
}

TEST(ReaderPeers, FixturesAgreeWithLibopenmptAndLibxmp)
{
	for (const ReaderFixture& fixture : readerFixtures())
	{
		XModule module;
		ASSERT_EQ(loadBytes(module, fixture.bytes), 0) << fixture.name;
		const PeerSong ours = fromOurs(module, octaveShift(fixture.format));

		// Kept on purpose: FLT8 patterns are read as plain 8-channel
		// patterns; both peers read them as two interleaved 4-channel halves
		// and number the patterns differently. Only the rest is compared.
		const bool patternsComparable = fixture.name != "MOD FLT8";

		bool loaded = false;
		const PeerSong openmpt = fromOpenMpt(fixture.bytes, loaded);
		EXPECT_TRUE(loaded) << fixture.name << ": libopenmpt";
		if (loaded)
		{
			const Differences d = compareSongs(ours, openmpt, patternsComparable, false, true);
			EXPECT_EQ(d.count, 0) << fixture.name << " against libopenmpt:\n" << d.text;
		}
		// libxmp recognises 15-instrument files by heuristics of its own,
		// stricter than the ones we keep; there libopenmpt is the peer.
		PeerSong xmp = fromXmp(fixture.bytes, loaded);
		const bool fifteen = std::strcmp(fixture.format, "M15") == 0;
		// libxmp also rejects 16-bit XM data that carries the ADPCM mark,
		// which we read as plain delta data.
		const bool markedWide = fixture.name == "XM sample kinds";
		EXPECT_TRUE(loaded || fifteen || markedWide) << fixture.name << ": libxmp";
		// An XM instrument holds several samples, not one: PeerXMTest
		// compares every one of them.
		const bool samplesComparable = std::strcmp(fixture.format, "XM") != 0;
		if (loaded)
		{
			// libxmp plays the S3M note-off cell (254) as a key off; Scream
			// Tracker cuts the note, as we and libopenmpt read it.
			if (std::strcmp(fixture.format, "S3M") == 0)
				replaceNote(xmp, 121, 122);
			// libxmp leaves out trailing patterns that no order plays.
			const Differences d = compareSongs(ours, xmp, patternsComparable, samplesComparable, false);
			EXPECT_EQ(d.count, 0) << fixture.name << " against libxmp:\n" << d.text;
		}
	}
}

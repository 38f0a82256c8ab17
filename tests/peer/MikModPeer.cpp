/*
 * Loads module bytes through libmikmod and turns its MODULE into a PeerView of title, channels,
 * orders, note and instrument cells, and instruments with their samples. read first sets libmikmod
 * up once per process, then loads from memory into a pointer that Player_Free releases on every
 * path. convert walks each pattern's rows and channels to a track, where findRow finds the entry
 * that covers the row and cell reads its leading opcodes. Instruments list their samples in the
 * order their notes first name them, and sample names are collected apart.
 */
#include "MikModPeer.h"

#include <mikmod.h>

#include <algorithm>
#include <memory>

namespace
{
	const int OPCODE_NOTE = 1;
	const int OPCODE_INSTRUMENT = 2;
	const int KEY_OFF = 97;

	// The no-sound driver, the UNI loader and software mixing, once.
	bool initialise()
	{
		// Runs once; if MikMod_Init fails, every later call returns false without trying again.
		static const bool ready = [] {
			MikMod_RegisterDriver(&drv_nos);
			MikMod_RegisterLoader(&load_uni);
			md_mode |= DMODE_SOFT_MUSIC;
			return MikMod_Init("") == 0;
		}();
		return ready;
	}

	// The entry of a track that holds `row`, as libmikmod finds it: each
	// entry byte gives its length (low 5 bits) and repeat count (high 3).
	const UBYTE* findRow(const UBYTE* track, int row)
	{
		while (track && *track)
		{
			// For example an entry byte 0x43 covers 3 rows and is 3 bytes long, so row 4 skips it
			// and looks for row 1 in the next entry; a zero byte ends the track.
			const int repeat = (*track >> 5) + 1;
			if (repeat > row)
				return track;
			row -= repeat;
			track += *track & 0x1F;
		}
		return nullptr;
	}

	// Note and instrument of an entry: the opcodes that lead it.
	PeerView::Cell cell(const UBYTE* entry)
	{
		PeerView::Cell cell;
		if (!entry)
			return cell;
		const UBYTE* end = entry + (*entry & 0x1F);
		// Opcode and operand pairs follow the length byte; the first other opcode ends the
		// reading, so only a leading note and instrument count.
		for (const UBYTE* at = entry + 1; at + 1 < end; at += 2)
		{
			if (at[0] == OPCODE_NOTE)
				cell.note = at[1] + 1 == KEY_OFF ? 121 : at[1] + 1;
			else if (at[0] == OPCODE_INSTRUMENT)
				cell.instrument = at[1] + 1;
			else
				break;
		}
		return cell;
	}

	PeerView::Sample sample(const SAMPLE& source)
	{
		PeerView::Sample out;
		out.length = source.length;
		out.is16Bit = (source.inflags & SF_16BITS) != 0;
		if (source.flags & SF_LOOP)
		{
			out.loopKind = (source.flags & SF_BIDI) ? 2 : 1;
			out.loopStart = source.loopstart;
			out.loopLength = source.loopend - source.loopstart;
		}
		return out;
	}

	// The instrument's samples in the order its notes first name them.
	PeerView::Instrument instrument(const MODULE& module, const INSTRUMENT& source)
	{
		PeerView::Instrument instrument;
		instrument.name = source.insname ? source.insname : "";
		std::vector<int> named;
		for (int note = 0; note < INSTNOTES; note++)
		{
			const int number = source.samplenumber[note];
			// A number at or past the sample count counts as no sample and maps to -1.
			const bool exists = number < module.numsmp;
			auto found = std::find(named.begin(), named.end(), number);
			if (exists && found == named.end())
				found = named.insert(named.end(), number);
			// Only notes below 96 get a slot, but any note may add a sample to the list.
			if (note < 96)
				instrument.noteSamples.push_back(exists ? (int)(found - named.begin()) : -1);
		}
		for (int number : named)
			instrument.samples.push_back(sample(module.samples[number]));
		return instrument;
	}

	void convert(const MODULE& module, PeerView& song)
	{
		// Starts from an empty view, so nothing from an earlier read is left.
		song = PeerView();
		song.title = module.songname ? module.songname : "";
		song.channels = module.numchn;
		song.orders.assign(module.positions, module.positions + module.numpos);
		for (int p = 0; p < module.numpat; p++)
		{
			PeerView::Pattern pattern;
			pattern.rows = module.pattrows[p];
			for (int row = 0; row < pattern.rows; row++)
			{
				for (int channel = 0; channel < module.numchn; channel++)
				{
					// Tracks are indexed pattern by pattern, channel within; a number past the
					// track count gives an empty cell.
					const int track = module.patterns[p * module.numchn + channel];
					pattern.cells.push_back(cell(track < module.numtrk ? findRow(module.tracks[track], row) : nullptr));
				}
			}
			song.patterns.push_back(pattern);
		}
		for (int i = 0; i < module.numins; i++)
			song.instruments.push_back(instrument(module, module.instruments[i]));
	}
}

bool MikModPeer::read(const std::vector<unsigned char>& bytes, PeerView& song, std::vector<std::string>& sampleNames)
{
	if (!initialise())
		return false;
	std::unique_ptr<MODULE, void (*)(MODULE*)> module(Player_LoadMem((const char*)bytes.data(), (int)bytes.size(), 64, 0), Player_Free);
	if (!module)
		return false;
	convert(*module, song);
	// On a failed load, neither the names nor the song are touched.
	sampleNames.clear();
	for (int s = 0; s < module->numsmp; s++)
		sampleNames.push_back(module->samples[s].samplename ? module->samples[s].samplename : "");
	return true;
}

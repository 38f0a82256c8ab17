// Our readers against libopenmpt and libxmp on the fixture bytes of every
// format, each song in the peers' form (PeerView): titles, orders, patterns
// with their notes, instruments and set-volumes, instrument names and, where
// libxmp shows them, samples and note maps. The XM peer tests compare the
// effects besides.
#include "PeerLibraries.h"
#include "QuibbPeer.h"
#include "support/formats/DBMBuilder.h"
#include "support/formats/DMFBuilder.h"
#include "support/formats/PSMBuilder.h"
#include "support/formats/ReaderFixtures.h"
#include "support/formats/ReaderTestSupport.h"

#include <libopenmpt/libopenmpt.h>
#include <libopenmpt/libopenmpt_ext.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	const int SET_VOLUME = 0x0C;

	// Effects are mapped for XM only; of the volume column a set-volume on
	// either side is compared.
	PeerIgnore notesAndVolumes(const PeerView& ours, const PeerView& peer)
	{
		return [&ours, &peer](const PeerCellField& field) {
			if (field.field == PeerCellField::EffectColumn)
				return true;
			if (field.field != PeerCellField::VolumeColumn)
				return false;
			return ours.cell(field.pattern, field.row, field.channel).volumeEffect != SET_VOLUME
				&& peer.cell(field.pattern, field.row, field.channel).volumeEffect != SET_VOLUME;
		};
	}

	void replaceNote(PeerView& song, int from, int to)
	{
		for (PeerView::Pattern& pattern : song.patterns)
		{
			for (PeerView::Cell& cell : pattern.cells)
			{
				if (cell.note == from)
					cell.note = to;
			}
		}
	}

	// Each instrument's samples that have data, the notes naming them by
	// their place among those, and a note naming an empty one naming none.
	void keepSamplesWithData(PeerView& song)
	{
		for (PeerView::Instrument& instrument : song.instruments)
		{
			std::vector<int> places;
			std::vector<PeerView::Sample> kept;
			for (const PeerView::Sample& sample : instrument.samples)
			{
				places.push_back(sample.length ? (int)kept.size() : -1);
				if (sample.length)
					kept.push_back(sample);
			}
			for (int& number : instrument.noteSamples)
				number = number >= 0 && (size_t)number < places.size() ? places[number] : -1;
			instrument.samples = kept;
		}
	}

	// Leaves one channel out of every pattern: our 669 songs carry each
	// pattern's tempo on a channel of their own in front of the file's
	// tracks (the peers keep the tempo elsewhere); libopenmpt gives PLM
	// songs a last channel of its own for their jumps.
	void dropChannel(PeerView& song, int channel)
	{
		for (PeerView::Pattern& pattern : song.patterns)
		{
			std::vector<PeerView::Cell> kept;
			for (size_t i = 0; i < pattern.cells.size(); i++)
			{
				if ((int)(i % song.channels) != channel)
					kept.push_back(pattern.cells[i]);
			}
			pattern.cells = kept;
		}
		song.channels--;
	}

	// Patterns that end at a break row: we give them the rows up to it,
	// the peers keep 64 rows and break there.
	void keepRowsUpToOurBreaks(PeerView& peer, const PeerView& ours)
	{
		for (size_t p = 0; p < peer.patterns.size() && p < ours.patterns.size(); p++)
		{
			PeerView::Pattern& pattern = peer.patterns[p];
			if (pattern.rows <= ours.patterns[p].rows)
				continue;
			pattern.rows = ours.patterns[p].rows;
			pattern.cells.resize((size_t)pattern.rows * peer.channels);
		}
	}

	// A FAR pattern without data that an order may name gets one empty row
	// from us, none from the peers.
	void emptyPatternsAsOneRow(PeerView& peer, const PeerView& ours)
	{
		for (size_t p = 0; p < peer.patterns.size() && p < ours.patterns.size(); p++)
		{
			if (peer.patterns[p].rows == 0 && ours.patterns[p].rows == 1)
				peer.patterns[p] = ours.patterns[p];
		}
	}

	bool endsPatternsAtBreakRows(const ReaderFixture& fixture)
	{
		return std::strcmp(fixture.format, "669") == 0 || std::strcmp(fixture.format, "FAR") == 0;
	}

	// The instruments (0-based) of an S3M file whose header gives an AdLib
	// type (2 and above).
	std::vector<size_t> s3mAdlibInstruments(const std::vector<uint8_t>& bytes)
	{
		std::vector<size_t> adlib;
		const size_t table = 96 + le16At(bytes, 32);
		for (size_t i = 0; i < le16At(bytes, 34); i++)
		{
			const size_t header = (size_t)le16At(bytes, table + 2 * i) * 16;
			if (header && header < bytes.size() && bytes[header] >= 2)
				adlib.push_back(i);
		}
		return adlib;
	}

	// The instruments (0-based) of an STM file whose sample is shorter than
	// 32 bytes but not empty.
	std::vector<size_t> stmShortSamples(const std::vector<uint8_t>& bytes)
	{
		std::vector<size_t> shortOnes;
		for (size_t i = 0; i < 31; i++)
		{
			const uint32_t length = le16At(bytes, 48 + 32 * i + 16);
			if (length > 0 && length < 32)
				shortOnes.push_back(i);
		}
		return shortOnes;
	}

	// The instruments (0-based) of a PTM file whose header is of kind 0
	// (no sample).
	std::vector<size_t> ptmHeadersWithoutSample(const std::vector<uint8_t>& bytes)
	{
		std::vector<size_t> headers;
		for (size_t i = 0; i < le16At(bytes, 34); i++)
		{
			const size_t at = 608 + 80 * i;
			if (at < bytes.size() && (bytes[at] & 3) == 0)
				headers.push_back(i);
		}
		return headers;
	}

	// PolyTracker's loop end is the loop's last byte: we play end - start - 1
	// bytes (one value less for 16-bit samples); libxmp one value more.
	void ptmLoopsAsWeReadThem(PeerView& peer)
	{
		for (PeerView::Instrument& instrument : peer.instruments)
		{
			for (PeerView::Sample& sample : instrument.samples)
			{
				if (sample.loopKind && sample.loopLength > 0)
					sample.loopLength--;
			}
		}
	}

	// ULT loops as libxmp reads them, in our reading: a sample with both
	// loop bits (3 and 4) loops back and forth for us, forward for libxmp;
	// we halve the loop start of a 16-bit sample, libxmp does not.
	void ultLoopsAsWeReadThem(PeerView& peer, const PeerView& ours)
	{
		for (size_t i = 0; i < peer.instruments.size() && i < ours.instruments.size(); i++)
		{
			std::vector<PeerView::Sample>& samples = peer.instruments[i].samples;
			for (size_t k = 0; k < samples.size() && k < ours.instruments[i].samples.size(); k++)
			{
				if (ours.instruments[i].samples[k].loopKind == 2 && samples[k].loopKind == 1)
					samples[k].loopKind = 2;
				if (samples[k].is16Bit)
					samples[k].loopStart /= 2;
			}
		}
	}

	// Every loop of a peer made `delta` values longer.
	void lengthenLoops(PeerView& peer, int delta)
	{
		for (PeerView::Instrument& instrument : peer.instruments)
		{
			for (PeerView::Sample& sample : instrument.samples)
			{
				if (sample.loopKind != 0)
					sample.loopLength += delta;
			}
		}
	}

	// OKT keeps set-volume in the effect column; libopenmpt shows it in the
	// volume column, where the comparison looks for it.
	void moveSetVolumes(PeerView& song)
	{
		for (PeerView::Pattern& pattern : song.patterns)
		{
			for (PeerView::Cell& cell : pattern.cells)
			{
				if (cell.effect == SET_VOLUME)
				{
					cell.volumeEffect = SET_VOLUME;
					cell.volumeOperand = cell.operand;
				}
			}
		}
	}

	// The ways of the peers with Oktalyzer files that we keep apart from.
	void alignOKT(bool libxmp, PeerView& ours, PeerView& theirs)
	{
		const int PLAY_DIRECTION = 0x4F;
		const int DOUBLED_SAMPLES = 100;
		if (libxmp)
		{
			// libxmp cuts a sample to the bytes of its body; we keep the
			// listed length and a zero rest.
			for (size_t i = 0; i < ours.instruments.size() && i < theirs.instruments.size(); i++)
			{
				for (size_t k = 0; k < ours.instruments[i].samples.size() && k < theirs.instruments[i].samples.size(); k++)
					theirs.instruments[i].samples[k].length = std::max(theirs.instruments[i].samples[k].length, ours.instruments[i].samples[k].length);
			}
			return;
		}
		moveSetVolumes(ours);
		for (size_t p = 0; p < ours.patterns.size() && p < theirs.patterns.size(); p++)
		{
			for (size_t c = 0; c < ours.patterns[p].cells.size() && c < theirs.patterns[p].cells.size(); c++)
			{
				const PeerView::Cell& mine = ours.patterns[p].cells[c];
				PeerView::Cell& cell = theirs.patterns[p].cells[c];
				// libopenmpt plays 7-bit samples on unsplit channels from
				// doubled copies numbered 100 above the sample; we play the
				// sample itself.
				if (cell.instrument > DOUBLED_SAMPLES)
					cell.instrument -= DOUBLED_SAMPLES;
				// It turns effect 27 into a key off; we keep the note and
				// store the effect.
				if (mine.effect == PLAY_DIRECTION && cell.note == 121)
				{
					cell.note = mine.note;
					cell.instrument = mine.instrument;
				}
				// It gives every note on a split channel full volume.
				if (mine.note && mine.volumeEffect != SET_VOLUME && cell.volumeEffect == SET_VOLUME && cell.volumeOperand == 255)
					cell.volumeEffect = cell.volumeOperand = 0;
			}
		}
	}

	// libxmp makes a sample of the tiny samples of SoundFX and Game Music
	// Creator files that we make none of (and an empty one of AMF sample
	// headers without sample), and gives GMC files 31 instruments.
	void alignTinySamples(PeerView& ours, PeerView& theirs)
	{
		const unsigned TINY = 4;
		for (size_t i = 0; i < ours.instruments.size() && i < theirs.instruments.size(); i++)
		{
			const std::vector<PeerView::Sample>& samples = theirs.instruments[i].samples;
			const bool tiny = std::all_of(samples.begin(), samples.end(), [&](const PeerView::Sample& s) { return s.length <= TINY; });
			if (ours.instruments[i].samples.empty() && tiny)
				theirs.instruments[i] = ours.instruments[i];
		}
		if (theirs.instruments.size() > ours.instruments.size())
			theirs.instruments.resize(ours.instruments.size());
	}

	// Kept on purpose: SoundFX's special cells 0xFFFE (silence) and 0xFFFD
	// (a note without instrument); libopenmpt leaves out the note of the
	// latter, libxmp reads both as plain periods.
	void alignSFXSpecialCells(const PeerView& ours, PeerView& theirs)
	{
		const int SPECIAL_NOTE = 10;
		for (size_t p = 0; p < ours.patterns.size() && p < theirs.patterns.size(); p++)
		{
			for (size_t c = 0; c < ours.patterns[p].cells.size() && c < theirs.patterns[p].cells.size(); c++)
			{
				const PeerView::Cell& mine = ours.patterns[p].cells[c];
				PeerView::Cell& cell = theirs.patterns[p].cells[c];
				const bool silence = mine.note == 0 && mine.instrument == 0 && mine.effect == SET_VOLUME && mine.operand == 0;
				if (mine.instrument == 0 && (mine.note == SPECIAL_NOTE || silence))
				{
					cell.note = mine.note;
					cell.instrument = mine.instrument;
				}
			}
		}
	}

	// Calls `align(mine, theirs)` for the cells both songs have.
	template <class Align>
	void forCellPairs(const PeerView& ours, PeerView& theirs, Align align)
	{
		for (size_t p = 0; p < ours.patterns.size() && p < theirs.patterns.size(); p++)
		{
			for (size_t c = 0; c < ours.patterns[p].cells.size() && c < theirs.patterns[p].cells.size(); c++)
				align(ours.patterns[p].cells[c], theirs.patterns[p].cells[c]);
		}
	}

	// Volumes on scales other than 0..64 (MDL 1..255, AMS and chunked PSM
	// 0..127): the
	// peers show them on scales of their own, so only where a set-volume
	// stands is compared.
	void compareVolumesWhereTheyStand(const PeerView& ours, PeerView& theirs)
	{
		forCellPairs(ours, theirs, [](const PeerView::Cell& mine, PeerView::Cell& cell) {
			if (mine.volumeEffect != 0 && cell.volumeEffect != 0)
			{
				cell.volumeEffect = mine.volumeEffect;
				cell.volumeOperand = mine.volumeOperand;
			}
		});
	}

	// MDL notes 121..255 are key offs, which take no volume; libxmp keeps
	// them as notes, libopenmpt keeps their volume.
	void alignMDLKeyOffs(const PeerView& ours, PeerView& theirs)
	{
		forCellPairs(ours, theirs, [](const PeerView::Cell& mine, PeerView::Cell& cell) {
			if (mine.note != 121)
				return;
			if (cell.note > 120)
				cell.note = 121;
			cell.volumeEffect = mine.volumeEffect;
			cell.volumeOperand = mine.volumeOperand;
		});
	}

	// libopenmpt shows Extreme Tracker notes 11 semitones and Velvet Studio
	// notes an octave below ours, and gives Velvet Studio songs 32 channels
	// whatever their patterns use.
	void alignAMS(bool velvet, const PeerView& ours, PeerView& theirs)
	{
		const int noteShift = velvet ? 12 : 11;
		if (theirs.channels > ours.channels)
		{
			for (PeerView::Pattern& pattern : theirs.patterns)
			{
				std::vector<PeerView::Cell> kept;
				for (size_t i = 0; i < pattern.cells.size(); i++)
				{
					if ((int)(i % theirs.channels) < ours.channels)
						kept.push_back(pattern.cells[i]);
				}
				pattern.cells = kept;
			}
			theirs.channels = ours.channels;
		}
		forCellPairs(ours, theirs, [&](const PeerView::Cell&, PeerView::Cell& cell) { cell.note = shiftPeerNote(cell.note, noteShift); });
		compareVolumesWhereTheyStand(ours, theirs);
	}

	// libxmp reads the DBM key off (0x1F) as a note of octave 1.
	void alignDBMKeyOffs(const PeerView& ours, PeerView& theirs)
	{
		forCellPairs(ours, theirs, [](const PeerView::Cell& mine, PeerView::Cell& cell) {
			if (mine.note == 121)
				cell.note = 121;
		});
	}

	void dropPatterns(PeerView& song)
	{
		song.orders.clear();
		song.patterns.clear();
	}

	// Digital Tracker: the peers take the title from 4 bytes further on (a
	// field of later versions) than the 10 header bytes we read. libxmp
	// counts "2.04" notes one semitone lower and reads period cells as
	// "2.04" cells; there the patterns are left out. libxmp also ends loops
	// one value early.
	void alignDTM2(const ReaderFixture& fixture, bool libxmp, PeerView& ours, PeerView& theirs)
	{
		theirs.title = ours.title;
		if (!libxmp)
			return;
		lengthenLoops(theirs, 1);
		if (fixture.name == "DTM_2 periods")
		{
			dropPatterns(ours);
			dropPatterns(theirs);
			return;
		}
		forCellPairs(ours, theirs, [&](const PeerView::Cell&, PeerView::Cell& cell) { cell.note = shiftPeerNote(cell.note, 1); });
	}

	// libxmp counts older PSM notes one semitone higher than we and
	// libopenmpt do. Of chunked PSM files it ends loops one value early
	// (the stored loop end is the loop's last value) and takes fewer
	// entries from the order data than the names it holds; libopenmpt
	// checks that order list.
	void alignPSM(const ReaderFixture& fixture, bool libxmp, PeerView& ours, PeerView& theirs)
	{
		const bool chunked = std::strcmp(fixture.format, "PSMv2") == 0;
		if (chunked)
			compareVolumesWhereTheyStand(ours, theirs);
		if (!libxmp)
			return;
		if (!chunked)
		{
			forCellPairs(ours, theirs, [&](const PeerView::Cell&, PeerView::Cell& cell) { cell.note = shiftPeerNote(cell.note, -1); });
			return;
		}
		lengthenLoops(theirs, 1);
		theirs.orders = ours.orders;
	}

	void alignFormatWays(const ReaderFixture& fixture, bool libxmp, PeerView& ours, PeerView& theirs)
	{
		if (std::strcmp(fixture.format, "OKT") == 0)
			alignOKT(libxmp, ours, theirs);
		if (std::strcmp(fixture.format, "MDL") == 0)
		{
			alignMDLKeyOffs(ours, theirs);
			compareVolumesWhereTheyStand(ours, theirs);
		}
		if (std::strncmp(fixture.format, "AMS", 3) == 0)
			alignAMS(std::strcmp(fixture.format, "AMSv2") == 0, ours, theirs);
		if (std::strcmp(fixture.format, "SFX") == 0)
			alignSFXSpecialCells(ours, theirs);
		if (std::strncmp(fixture.format, "PSM", 3) == 0)
			alignPSM(fixture, libxmp, ours, theirs);
		if (std::strcmp(fixture.format, "DTM_2") == 0)
			alignDTM2(fixture, libxmp, ours, theirs);
		// ASYLUM samples of 2 bytes or fewer play nothing for us, as for
		// libopenmpt.
		if (libxmp && (std::strcmp(fixture.format, "SFX") == 0 || std::strcmp(fixture.format, "GMC") == 0 ||
			std::strncmp(fixture.format, "AMF_", 4) == 0))
			alignTinySamples(ours, theirs);
		if (libxmp && std::strcmp(fixture.format, "DBM") == 0)
			alignDBMKeyOffs(ours, theirs);
		// libxmp reads plain DIGI patterns row by row; DIGI Booster stores
		// them channel by channel, as we and libopenmpt read them.
		const bool plainDIGI = std::strcmp(fixture.format, "DIGI") == 0 && fixture.bytes.size() > 26 && fixture.bytes[26] == 0;
		if (libxmp && plainDIGI)
		{
			dropPatterns(ours);
			dropPatterns(theirs);
		}
	}

	// The instruments (0-based) of a DBM file that name no sample.
	std::vector<size_t> dbmInstrumentsWithoutSample(const std::vector<uint8_t>& bytes)
	{
		const size_t RECORD_SIZE = 50;
		const size_t SAMPLE_NUMBER_AT = 30;
		std::vector<size_t> silent;
		const size_t records = DBMBuilder::chunkData(bytes, "INST");
		for (size_t i = 0; i < be16At(bytes, DBMBuilder::chunkData(bytes, "INFO")); i++)
		{
			if (be16At(bytes, records + RECORD_SIZE * i + SAMPLE_NUMBER_AT) == 0)
				silent.push_back(i);
		}
		return silent;
	}

	// Instruments a format's reader leaves out on purpose, with the reason.
	std::vector<size_t> instrumentsKeptOurWay(const ReaderFixture& fixture)
	{
		// AdLib instruments are not read and stay nameless and without a
		// sample; both peers keep their names and libxmp an empty sample.
		if (std::strcmp(fixture.format, "S3M") == 0)
			return s3mAdlibInstruments(fixture.bytes);
		// Scream Tracker 2 plays no sample shorter than 32 bytes; libxmp
		// keeps them.
		if (std::strcmp(fixture.format, "STM") == 0)
			return stmShortSamples(fixture.bytes);
		// A PTM header without sample still names its instrument; libxmp
		// drops the name.
		if (std::strcmp(fixture.format, "PTM") == 0)
			return ptmHeadersWithoutSample(fixture.bytes);
		// A DBM instrument naming no sample stays without one; libxmp gives
		// it an empty one.
		if (std::strcmp(fixture.format, "DBM") == 0)
			return dbmInstrumentsWithoutSample(fixture.bytes);
		return {};
	}
}

namespace
{
	// Patterns in the order the song plays them: readers that merge
	// identical patterns and readers that keep one per order compare alike.
	void patternsAsPlayed(PeerView& song)
	{
		std::vector<PeerView::Pattern> played;
		for (int& order : song.orders)
		{
			played.push_back(song.patterns[(size_t)order]);
			order = (int)played.size() - 1;
		}
		song.patterns = played;
	}

	// Our reading of the fixture against each peer's.
	void expectPeersAgree(const ReaderFixture& fixture)
	{
		const bool s3m = std::strcmp(fixture.format, "S3M") == 0;
		PeerView ours;
		ASSERT_TRUE(QuibbPeer::read(fixture.bytes, ours));
		// Of more than 16 sample headers we keep those with data (16 at
		// most); the peers keep every header. Compared are the samples with data.
		const bool manyHeaders = fixture.name == "XM 23 sample headers";
		if (std::strcmp(fixture.format, "669") == 0)
			dropChannel(ours, 0);
		// We merge the identical patterns of track-based AMF files, the peers
		// keep one for every order.
		const bool trackBasedAMF = std::strcmp(fixture.format, "AMF_2") == 0;
		if (trackBasedAMF)
			patternsAsPlayed(ours);

		for (const PeerLibrary& peer : PEER_LIBRARIES)
		{
			SCOPED_TRACE(peer.name);
			// libxmp 4.5 reads the panning of version 12 files as 16 bytes,
			// libopenmpt (and we) as 32.
			if (peer.isLibxmp && fixture.name == "AMF version 12")
				continue;
			PeerView theirs;
			const bool loaded = peer.read(fixture.bytes, theirs);
			// libxmp recognises 15-instrument files by heuristics of its own,
			// stricter than the ones we keep; there libopenmpt is the peer.
			const bool fifteen = std::strcmp(fixture.format, "M15") == 0;
			// libxmp also rejects 16-bit XM data that carries the ADPCM mark,
			// which we read as plain delta data.
			const bool markedWide = fixture.name == "XM sample kinds";
			// libopenmpt reads no Game Music Creator files, libxmp no AMS, PLM
			// or Digisound Interface Kit files.
			const bool gmc = std::strcmp(fixture.format, "GMC") == 0;
			const bool ams = std::strncmp(fixture.format, "AMS", 3) == 0;
			const bool plm = std::strcmp(fixture.format, "PLM") == 0;
			const bool dsm = std::strcmp(fixture.format, "DSMv2") == 0;
			EXPECT_TRUE(loaded || (peer.isLibxmp && (fifteen || markedWide || ams || plm || dsm)) || (!peer.isLibxmp && gmc));
			if (!loaded)
				continue;
			if (plm && theirs.channels == ours.channels + 1)
				dropChannel(theirs, theirs.channels - 1);
			if (manyHeaders)
				keepSamplesWithData(theirs);
			if (fixture.junkTexts)
				takeTexts(theirs, ours);
			if (endsPatternsAtBreakRows(fixture))
				keepRowsUpToOurBreaks(theirs, ours);
			if (std::strcmp(fixture.format, "FAR") == 0)
				emptyPatternsAsOneRow(theirs, ours);
			// libxmp leaves out trailing patterns that no order plays (extra
			// ones count where they hold something); libopenmpt keeps them all.
			if (!peer.isLibxmp)
			{
				EXPECT_EQ(ours.patterns.size(), theirs.patterns.size()) << "pattern count";
			}
			// libxmp plays the S3M and PTM note-off cell (254) as a key off;
			// Scream Tracker and PolyTracker cut the note, as we and
			// libopenmpt read it.
			const bool ptm = std::strcmp(fixture.format, "PTM") == 0;
			if (peer.isLibxmp && (s3m || ptm))
				replaceNote(theirs, 121, 122);
			if (peer.isLibxmp && ptm)
				ptmLoopsAsWeReadThem(theirs);
			if (peer.isLibxmp && std::strcmp(fixture.format, "ULT") == 0)
				ultLoopsAsWeReadThem(theirs, ours);
			// General Digimusic loops end one byte before the stored end, as
			// we and libopenmpt read them; libxmp loops up to the stored end.
			if (peer.isLibxmp && std::strcmp(fixture.format, "GDM") == 0)
				lengthenLoops(theirs, -1);
			// Kept on purpose: instruments our readers leave out as the
			// format's own tracker does.
			for (size_t i : instrumentsKeptOurWay(fixture))
			{
				if (i < ours.instruments.size() && i < theirs.instruments.size())
					theirs.instruments[i] = ours.instruments[i];
			}
			if (trackBasedAMF)
				patternsAsPlayed(theirs);
			PeerView mine = ours;
			alignFormatWays(fixture, peer.isLibxmp, mine, theirs);
			const PeerIgnore compared = notesAndVolumes(mine, theirs);
			// Kept on purpose: 669 volumes v become (v + 1) × 16 (255 for 15)
			// and FAR volumes min(4v, 64) on the 0..255 scale; both peers
			// scale them otherwise. ULT cells hold two effect columns and no
			// volume column, and effects are compared for XM only.
			// "2.04" volumes 1..63 scale by 269544 / 65536, the peers by 4.
			// IMF cells hold two effect columns, which the peers move into
			// a volume column each its own way.
			const bool ownVolumes = endsPatternsAtBreakRows(fixture) || std::strcmp(fixture.format, "ULT") == 0 ||
				std::strcmp(fixture.format, "DTM_2") == 0 || std::strcmp(fixture.format, "IMF") == 0;
			const PeerIgnore ignore = [&](const PeerCellField& field) {
				return compared(field) || (ownVolumes && field.field == PeerCellField::VolumeColumn);
			};
			EXPECT_EQ(peerDifferences(mine, theirs, ignore), "");
		}
	}
}

TEST(ReaderPeers, FixturesAgreeWithLibopenmptAndLibxmp)
{
	for (const ReaderFixture& fixture : readerFixtures())
	{
		// Neither peer reads CBA, Digitrekker, flat Digisound Interface Kit
		// or Dynamic Studio files; the XM export comparison covers them.
		if (std::strcmp(fixture.format, "CBA") == 0 || std::strcmp(fixture.format, "DTM_1") == 0
			|| std::strcmp(fixture.format, "DSMv1") == 0 || std::strcmp(fixture.format, "DSm") == 0)
			continue;
		SCOPED_TRACE(fixture.name);
		// No peer library reads MXM or "DMF" files; the XM-export peer test
		// checks them. libmikmod reads UNI files (UniPeerTest).
		if (std::strcmp(fixture.format, "MXM") == 0 || std::strcmp(fixture.format, "AMF_2") == 0 ||
			std::strcmp(fixture.format, "UNI") == 0)
			continue;
		expectPeersAgree(fixture);
	}
}

// The track-based AMF files that DSMI's programs wrote, one of each version.
TEST(ReaderPeers, TitledAMFAgreesWithLibopenmptAndLibxmp)
{
	for (const ReaderFixture& fixture : titledAMFFixtures())
	{
		SCOPED_TRACE(fixture.name);
		expectPeersAgree(fixture);
	}
}

namespace
{
	// libopenmpt's panning of each channel as the song starts, on our scale
	// (its -1 .. 1 spans 0 .. 256).
	std::vector<int> openmptChannelPanning(const std::vector<uint8_t>& bytes)
	{
		std::vector<int> panning;
		openmpt_module_ext* song =
			openmpt_module_ext_create_from_memory(bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
		if (!song)
			return panning;
		openmpt_module_ext_interface_interactive2 interactive = {};
		if (openmpt_module_ext_get_interface(song, LIBOPENMPT_EXT_C_INTERFACE_INTERACTIVE2, &interactive, sizeof(interactive)))
		{
			const int channels = openmpt_module_get_num_channels(openmpt_module_ext_get_module(song));
			for (int c = 0; c < channels; c++)
				panning.push_back(std::min(255, (int)std::lround((interactive.get_channel_panning(song, c) + 1) * 128)));
		}
		openmpt_module_ext_destroy(song);
		return panning;
	}

	// 20 channels, more than a version 10 or 11 panning block holds: every
	// kind of value in version 11, entries of both sides in version 10's
	// channel table.
	DMFBuilder wideAMF(uint8_t version)
	{
		using namespace DMFTrack;
		DMFBuilder amf;
		amf.titled = true;
		amf.version = version;
		amf.channels = 20;
		amf.panning = {-128, -65, -64, -63, -1, 0, 1, 32, 63, 64, 65, 99, 100, 101, 127, 7};
		amf.remap = {0, 1, 3, 2, 5, 4, 7, 6, 9, 8, 11, 13, 14, 15, 128, 255};
		amf.orders = {{64, {1}}};
		amf.trackMap = {1};
		amf.tracks = {{note(0, 60, 64), instrument(0, 0)}};
		DMFSampleSpec sample;
		sample.data.assign(100, 0x40);
		amf.samples = {sample};
		return amf;
	}
}

// Each channel pans as libopenmpt pans it: the titled fixtures, and files
// with channels beyond their panning block.
TEST(ReaderPeers, TitledAMFChannelPanningIsLibopenmpts)
{
	std::vector<ReaderFixture> files = titledAMFFixtures();
	for (uint8_t version : {10, 11})
		files.push_back({"20 channels, version " + std::to_string(version), "AMF_2", wideAMF(version).build(), {}});
	for (const ReaderFixture& file : files)
	{
		SCOPED_TRACE(file.name);
		XModule ours;
		ASSERT_EQ(loadBytes(ours, file.bytes), MODULE_LOAD_OK);
		const std::vector<int> panning(ours.header.panning, ours.header.panning + ours.header.channelCount);
		EXPECT_EQ(panning, openmptChannelPanning(file.bytes));
	}
}

// A chunked PSM file with two songs: our one order list with its marker
// pattern gives as many subsongs as libopenmpt's songs.
TEST(ReaderPeers, TwoSongPSMGivesLibopenmptsSubsongs)
{
	PSMBuilder psm;
	psm.title = "two songs";
	for (int p = 0; p < 4; p++)
	{
		PSMBodySpec body;
		body.name = "P" + std::to_string(p) + "  ";
		body.events.push_back({p * 5, 0, 0x40 + p, 0, -1, -1, {}});
		psm.bodies.push_back(body);
	}
	PSMSongSpec first;
	first.orders = {"P0  ", "P1  "};
	PSMSongSpec second;
	second.speed = 3;
	second.tempo = 150;
	second.orders = {"P2  ", "P3  "};
	psm.songs = {first, second};
	PSMSampleSpec sample;
	sample.name = "sample";
	sample.values.assign(32, 10);
	psm.samples.push_back(sample);
	const std::vector<uint8_t> bytes = psm.build();

	XModule ours;
	ASSERT_EQ(loadBytes(ours, bytes), MODULE_LOAD_OK);
	openmpt_module* theirs = OpenMPTPeer::open(bytes);
	ASSERT_NE(theirs, nullptr);
	EXPECT_EQ(ours.getNumSubSongs(), 2);
	EXPECT_EQ(ours.getNumSubSongs(), openmpt_module_get_num_subsongs(theirs));
	openmpt_module_destroy(theirs);
}

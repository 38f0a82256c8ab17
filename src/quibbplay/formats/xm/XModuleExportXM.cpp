// Writing a song as an XM file (version 0x104). Every song that came from
// another format reaches the editor through this writer and the XM reader,
// so the writer does more than copy fields: it rewrites effects XM lacks,
// shifts instruments whose notes climb above XM's range, cuts envelopes to
// XM's 12 points, picks the samples each instrument uses and folds a
// fractional sample rate into relative note and finetune.
#include "quibbplay/model/XModule.h"

#include "quibbplay/formats/PatternConversion.h"
#include "quibbplay/formats/xm/XMLayout.h"
#include "quibbplay/core/OutOfMemory.h"
#include "quibbplay/core/SafeSave.h"
#include "quibbplay/core/XMFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	// Written without its terminating null, so the 17 characters fill the signature field exactly.
	const char XM_SIGNATURE[] = "Extended Module: ";
	// Padded with spaces to the 20-byte tracker field and written without its null.
	const char XM_TRACKER[] = "QuibbTracker        ";
	const qb_uword XM_VERSION = XMLayout::VERSION_104;
	// Stored between the title and the tracker name, at offset 37.
	const qb_ubyte XM_TITLE_TERMINATOR = 0x1A;
	// A packed event never takes more bytes than an unpacked one.
	const qb_uint32 PACKED_EVENT_MAX = XMLayout::EVENT_SIZE;
	// The sample type bits an XM file keeps.
	const qb_ubyte XM_TYPE_BITS = TXMSample::TYPE_16BIT | TXMSample::TYPE_LOOP_MASK;
	// Written for every sample whose FLAG_SET_PANNING is clear.
	const qb_ubyte CENTRE_PANNING = 0x80;
	// Bounds for the relative note, which is stored in a signed byte of the sample header.
	const qb_sint32 MIN_RELATIVE_NOTE = -96;
	const qb_sint32 MAX_RELATIVE_NOTE = 95;
	// Written as the chunk's 4-byte id, without its null.
	const char TEXT_CHUNK_ID[] = "text";

	// A volume 0..255 on XM's 0..64 scale, truncated.
	qb_ubyte toXMVolume(qb_uint32 volume) { return (qb_ubyte)(volume * 64 / 255); }

	// Writes the file in one pass: the header, then the patterns, then each instrument followed by
	// its sample headers and data, then the message. The note shifts found from the patterns feed
	// both the pattern conversion (through workBuffers) and the sample headers, so they must be
	// known before either is written.
	class XMExport
	{
	public:
		XMExport(XModule& module, XMFile& file) :
			module(module),
			header(module.header),
			file(file)
		{
			workBuffers.reset();
			// Tempo and speed come from the song header before any pattern passes through
			// convertPattern.
			workBuffers.bpm = header.tempo;
			workBuffers.ticksPerRow = header.speed;
			// At least one pattern and one instrument are written even for an empty song, whose
			// counts come out as 0.
			patternCount = (qb_uint32)std::max(module.getNumUsedPatterns(), 1);
			instrumentCount = (qb_uint32)std::max(module.getNumUsedInstruments(), 1);
			// Rounded up to an even count: 5 channels become 6, and 4 stay 4. The extra channel's
			// events stay empty in the grid.
			channelCount = ((qb_uint32)header.channelCount + 1) & ~1u;
		}

		bool write()
		{
			writeHeader();
			// Must run before writePatterns and writeInstrument, because both read the shifts it
			// stores.
			findNoteShifts();
			// A pattern too large to store stops the write here, leaving the file unfinished. The
			// caller then never reaches the commit.
			if (!writePatterns())
				return false;
			for (qb_uint32 i = 0; i < instrumentCount; i++)
				writeInstrument(i);
			writeMessage();
			// Write errors are checked only here, once everything has been written.
			return !file.hasError();
		}

	private:
		XModule& module;
		TModuleHeader& header;
		XMFile& file;
		TWorkBuffers workBuffers;
		qb_uint32 patternCount;
		qb_uint32 instrumentCount;
		qb_uint32 channelCount;

		void writeBytes(const void* data, qb_uint32 size) { file.write(data, 1, (qb_sint32)size); }

		// At most the 12 points of an absent envelope.
		void writeZeros(qb_uint32 size)
		{
			// 48 bytes, enough for an absent envelope's points and for the 22 reserved instrument
			// bytes.
			static const qb_ubyte zeros[XMLayout::ENVELOPE_POINTS * XMLayout::ENVELOPE_POINT_SIZE] = {0};
			QB_ASSERT(size <= sizeof(zeros));
			writeBytes(zeros, size);
		}

		void writeTitle()
		{
			char converted[sizeof(header.title) + 1];
			XModule::convertStr(converted, header.title, sizeof(header.title), true);
			char title[XMLayout::TITLE_SIZE] = {0};
			// If the converted title fits, the stored title's first 20 bytes go out unchanged. A
			// longer title loses its leading bytes up to 0x20 and is then cut to 20.
			if (std::strlen(converted) <= XMLayout::TITLE_SIZE)
				std::memcpy(title, header.title, XMLayout::TITLE_SIZE);
			else
			{
				const char* start = converted;
				while (*start && (qb_ubyte)*start <= 0x20)
					start++;
				std::memcpy(title, start, std::min<size_t>(std::strlen(start), XMLayout::TITLE_SIZE));
			}
			writeBytes(title, XMLayout::TITLE_SIZE);
		}

		void writeHeader()
		{
			// The fields follow one another with no gaps, so the write order alone sets every
			// offset in XMLayout.
			writeBytes(XM_SIGNATURE, sizeof(XM_SIGNATURE) - 1);
			writeTitle();
			file.writeByte(XM_TITLE_TERMINATOR);
			writeBytes(XM_TRACKER, sizeof(XM_TRACKER) - 1);
			file.writeWord(XM_VERSION);
			// 276: the size field itself plus the 272-byte song header.
			file.writeDword(XMLayout::HEADER_SIZE);
			file.writeWord(header.orderCount);
			file.writeWord(header.restartPosition);
			file.writeWord((qb_uword)channelCount);
			file.writeWord((qb_uword)patternCount);
			file.writeWord((qb_uword)instrumentCount);
			file.writeWord(header.frequencyTable);
			file.writeWord(header.speed);
			file.writeWord(header.tempo);
			writeBytes(header.orders, sizeof(header.orders));
		}

		// An instrument played above XM's 96 notes is moved down as a whole
		// when its whole range fits; its samples are tuned up to match.
		void findNoteShifts()
		{
			// A note without an instrument plays the channel's last instrument. lastInstrument
			// therefore holds one entry per channel, carried across rows and across patterns in
			// pattern order.
			qb_sint32 highest[XModule::MAX_INSTRUMENTS];
			qb_sint32 lowest[XModule::MAX_INSTRUMENTS];
			std::fill_n(highest, XModule::MAX_INSTRUMENTS, 0);
			// With lowest starting at NOTE_LAST and highest at 0, an unplayed instrument gets an
			// excess of 0 and a shift of 0.
			std::fill_n(lowest, XModule::MAX_INSTRUMENTS, (qb_sint32)XModule::NOTE_LAST);
			std::vector<qb_ubyte> lastInstrument(header.channelCount, 0);

			for (qb_uint32 p = 0; p < patternCount; p++)
			{
				const TXMPattern& pattern = module.patterns[p];
				if (!pattern.data)
					continue;
				const qb_uint32 channels = std::min<qb_uint32>(pattern.channels, header.channelCount);
				for (qb_uint32 row = 0; row < pattern.rows; row++)
				{
					for (qb_uint32 channel = 0; channel < channels; channel++)
					{
						const TXMConstCell cell = pattern.cellAt(row, channel);
						if (cell.instrument())
							lastInstrument[channel] = cell.instrument();
						const qb_ubyte instrument = lastInstrument[channel];
						const qb_ubyte note = cell.note();
						// Skips empty cells (note 0), notes above NOTE_LAST, and channels that
						// have not yet named an instrument.
						if (!instrument || note == 0 || note > XModule::NOTE_LAST)
							continue;
						highest[instrument - 1] = std::max<qb_sint32>(highest[instrument - 1], note);
						lowest[instrument - 1] = std::min<qb_sint32>(lowest[instrument - 1], note);
					}
				}
			}

			for (qb_uint32 i = 0; i < instrumentCount; i++)
			{
				// Example: an instrument played from 40 to 110 has an excess of 14. Since 14 < 40,
				// it is shifted by -14 and plays 26..96. If its lowest note were 14, the test
				// would fail, because shifting would turn that note into 0, the empty note. Its
				// noteShift is then left as it was.
				const qb_sint32 excess = highest[i] > (qb_sint32)XMLayout::NOTE_TABLE_SIZE ? highest[i] - (qb_sint32)XMLayout::NOTE_TABLE_SIZE : 0;
				if (excess < lowest[i])
					workBuffers.noteShift[i] = -excess;
			}
		}

		bool writePatterns()
		{
			std::vector<TXMEvent> grid;
			std::vector<qb_ubyte> packed;
			for (qb_uint32 p = 0; p < patternCount; p++)
			{
				const TXMPattern& pattern = module.patterns[p];
				// A pattern with no rows is written as one empty row.
				const qb_uint32 rows = std::max<qb_uint32>(pattern.rows, 1);
				const size_t events = (size_t)rows * channelCount;
				grid.assign(events, TXMEvent{0, 0, 0, 0, 0});
				// Sized for the worst case of five bytes per event: 64 rows of 8 channels need
				// 2560 bytes.
				packed.resize(events * PACKED_EVENT_MAX);
				convertPattern(&module, &pattern, grid.data(), (qb_sint32)channelCount, workBuffers);
				const qb_uint32 size = packPattern(grid.data(), packed.data(), rows, channelCount);
				// The packed length has 16 bits in the file; a pattern that
				// needs more cannot be stored.
				if (size > XMLayout::MAX_PACKED_SIZE)
					return false;
				// The 9-byte pattern header of version 0x104: header size, packing type 0, row
				// count in a word, then packed size.
				file.writeDword(XMLayout::PATTERN_HEADER_SIZE);
				file.writeByte(0);
				file.writeWord((qb_uword)rows);
				file.writeWord((qb_uword)size);
				writeBytes(packed.data(), size);
			}
			return true;
		}

		// The notes of the file (0..95) read the instrument's sample map
		// where the notes came from before the note shift.
		qb_sint32 mappedSample(qb_uint32 instrument, qb_uint32 note) const
		{
			// noteShift is zero or negative. With a shift of -14, file note 81 reads map entry 95.
			// A result of -1 means no sample.
			const qb_sint32 source = (qb_sint32)note - workBuffers.noteShift[instrument];
			return source >= 0 && source < XModule::NOTE_LAST ? module.instruments[instrument].sampleMap[source] : -1;
		}

		// XM songs keep instrument i's samples in slots 16i..16i+15.
		bool isNativeLayout() const
		{
			// Only such songs keep their sample slots as they are; every other song gets samples
			// chosen by mappedSamples.
			return module.type == XModule::ModuleType_XM && header.sampleCount == 16 * (qb_uint32)header.instrumentCount;
		}

		std::vector<qb_sint32> nativeSamples(qb_uint32 instrument) const
		{
			// Only trailing unused slots are dropped. If slots 0 and 3 of an instrument are in
			// use, slots 0..3 are listed, gaps included, so note map positions stay equal to slot
			// offsets.
			const qb_sint32 first = (qb_sint32)(instrument * XModule::MAX_XM_INSTRUMENT_SAMPLES);
			qb_sint32 count = 0;
			for (qb_sint32 k = 0; k < (qb_sint32)XModule::MAX_XM_INSTRUMENT_SAMPLES; k++)
			{
				const TXMSample& sample = module.samples[first + k];
				if (XModule::hasName(sample.name, sizeof(sample.name), true) || sample.length)
					count = k + 1;
			}
			std::vector<qb_sint32> list(count);
			for (qb_sint32 k = 0; k < count; k++)
				list[k] = first + k;
			return list;
		}

		// Samples with data that the notes of the instrument play, at most
		// the 16 that XM holds: those that cover the most notes.
		std::vector<qb_sint32> mappedSamples(qb_uint32 instrument) const
		{
			std::vector<qb_sint32> list;
			std::vector<qb_uint32> notes;
			// notes[k] counts how many of the 96 file notes play list[k].
			for (qb_uint32 note = 0; note < XMLayout::NOTE_TABLE_SIZE; note++)
			{
				const qb_sint32 sample = mappedSample(instrument, note);
				if (sample < 0 || sample >= (qb_sint32)XModule::MAX_SAMPLES)
					continue;
				const TXMSample& data = module.samples[sample];
				if (!data.data || !data.length)
					continue;
				const size_t at = (size_t)(std::find(list.begin(), list.end(), sample) - list.begin());
				if (at == list.size())
				{
					list.push_back(sample);
					notes.push_back(0);
				}
				notes[at]++;
			}
			if (list.size() > XModule::MAX_XM_INSTRUMENT_SAMPLES)
			{
				std::vector<size_t> order(list.size());
				for (size_t k = 0; k < order.size(); k++)
					order[k] = k;
				// The sort is stable, so among samples covering equally many notes, the one met
				// first (at the lower note) is kept.
				std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return notes[a] > notes[b]; });
				std::vector<qb_sint32> kept;
				for (size_t k = 0; k < XModule::MAX_XM_INSTRUMENT_SAMPLES; k++)
					kept.push_back(list[order[k]]);
				list.swap(kept);
			}
			// Headers and data follow in sample number order, not in order of how many notes each
			// sample covers.
			std::sort(list.begin(), list.end());
			return list;
		}

		// Position in the list of the sample each file note plays, 0 where
		// none. A note whose sample did not make it into the list plays the
		// sample of the nearest note that did.
		void buildNoteMap(qb_uint32 instrument, const std::vector<qb_sint32>& list, qb_ubyte* noteMap) const
		{
			qb_sint32 position[XMLayout::NOTE_TABLE_SIZE];
			bool dropped[XMLayout::NOTE_TABLE_SIZE];
			for (qb_uint32 note = 0; note < XMLayout::NOTE_TABLE_SIZE; note++)
			{
				const qb_sint32 sample = mappedSample(instrument, note);
				const auto at = std::find(list.begin(), list.end(), sample);
				position[note] = at == list.end() ? -1 : (qb_sint32)(at - list.begin());
				// Only a sample with data that mappedSamples left out counts as dropped. Notes
				// with no sample or an empty one keep position 0, the first listed sample.
				dropped[note] = at == list.end() && !isNativeLayout() && sample >= 0 &&
					sample < (qb_sint32)XModule::MAX_SAMPLES && module.samples[sample].data && module.samples[sample].length;
			}
			for (qb_sint32 note = 0; note < (qb_sint32)XMLayout::NOTE_TABLE_SIZE; note++)
			{
				noteMap[note] = position[note] < 0 ? 0 : (qb_ubyte)position[note];
				if (!dropped[note])
					continue;
				// Searches outward one note each way per step, with the lower note winning a tie.
				// If note 50 is dropped and notes 48 and 52 are kept, note 48's sample is used. If
				// no note is kept at all, the entry stays 0.
				for (qb_sint32 distance = 1; distance < (qb_sint32)XMLayout::NOTE_TABLE_SIZE; distance++)
				{
					const qb_sint32 below = note - distance;
					const qb_sint32 above = note + distance;
					const qb_sint32 nearest = below >= 0 && position[below] >= 0 ? below :
						(above < (qb_sint32)XMLayout::NOTE_TABLE_SIZE && position[above] >= 0 ? above : -1);
					if (nearest >= 0)
					{
						noteMap[note] = (qb_ubyte)position[nearest];
						break;
					}
				}
			}
		}

		// The envelope the first listed sample with one names; none when its
		// number lies outside the list (by the header's count or the list's).
		const TEnvelope* instrumentEnvelope(XModule::EnvelopeKinds kind, const std::vector<qb_sint32>& list) const
		{
			// Envelope numbers are 1-based, and 0 means none.
			const qb_uint32 count = std::min<qb_uint32>(kind == XModule::EnvelopeVolume ? header.volumeEnvelopeCount :
				header.panningEnvelopeCount, module.envelopeCount[kind]);
			for (qb_sint32 sample : list)
			{
				const TXMSample& data = module.samples[sample];
				const qb_uint32 number = kind == XModule::EnvelopeVolume ? data.volumeEnvelope : data.panningEnvelope;
				// Only the first sample that names an envelope decides. An out-of-range number
				// gives no envelope, even when a later sample names a valid one.
				if (number)
					return number - 1 < count ? &module.envelopes[kind][number - 1] : nullptr;
			}
			return nullptr;
		}

		// Envelopes of more than 12 points keep every (N / 12)th point,
		// stepped in 8.8 fixed point.
		static qb_uint32 envelopeStep(const TEnvelope* envelope)
		{
			if (!envelope || envelope->pointCount <= XMLayout::ENVELOPE_POINTS)
				return 256;
			// Example: 30 points give a step of 640 (2.5 points), so points 0, 2, 5, 7, 10 ... 27
			// are written. The last index, 11 * 640 >> 8, always stays below the point count.
			return (qb_uint32)envelope->pointCount * 256 / XMLayout::ENVELOPE_POINTS;
		}

		void writeEnvelopePoints(const TEnvelope* envelope)
		{
			if (!envelope)
			{
				writeZeros(XMLayout::ENVELOPE_POINTS * XMLayout::ENVELOPE_POINT_SIZE);
				return;
			}
			const qb_uint32 step = envelopeStep(envelope);
			for (qb_uint32 k = 0, position = 0; k < XMLayout::ENVELOPE_POINTS; k++, position += step)
			{
				const TEnvelopePoint& point = envelope->points[position >> 8];
				file.writeWord(point.x);
				// y is divided by 4, so 256 becomes 64; x goes out unchanged.
				file.writeWord((qb_uword)(point.y / 4));
			}
		}

		// A sustain or loop point of a thinned-out envelope moves to the
		// written point nearest to it.
		static qb_ubyte envelopePoint(const TEnvelope* envelope, qb_ubyte point)
		{
			const qb_uint32 step = envelopeStep(envelope);
			if (step == 256)
				return point;
			// Rounds point / step to the nearest written point. With 30 points (step 640), sustain
			// point 20 gives (5120 + 320) / 640 = 8, and written point 8 is source point 20.
			return (qb_ubyte)std::min<qb_uint32>(((qb_uint32)point * 256 + step / 2) / step, XMLayout::ENVELOPE_POINTS - 1);
		}

		void writeEnvelopeSettings(const TEnvelope* volume, const TEnvelope* panning)
		{
			// Counts above 12 are written as 12, matching the points that writeEnvelopePoints
			// picked.
			const auto pointCount = [](const TEnvelope* e) { return e ? std::min<qb_uint32>(e->pointCount, XMLayout::ENVELOPE_POINTS) : 0; };
			file.writeByte((qb_ubyte)pointCount(volume));
			file.writeByte((qb_ubyte)pointCount(panning));
			// Three bytes per envelope, volume first. Together with the two counts and two types,
			// this makes the 10-byte settings block.
			for (const TEnvelope* envelope : {volume, panning})
			{
				file.writeByte(envelope ? envelopePoint(envelope, envelope->sustainStart) : 0);
				file.writeByte(envelope ? envelopePoint(envelope, envelope->loopStart) : 0);
				file.writeByte(envelope ? envelopePoint(envelope, envelope->loopEnd) : 0);
			}
			file.writeByte(volume ? volume->type : 0);
			file.writeByte(panning ? panning->type : 0);
		}

		void writeEmptyInstrument(const TModuleInstrument& instrument)
		{
			// 29 bytes: the size field, the name, the type and a sample count of 0. No sample
			// header size or settings follow.
			file.writeDword(XMLayout::INSTRUMENT_SHORT_HEADER_SIZE);
			writeBytes(instrument.name, XMLayout::NAME_SIZE);
			file.writeByte(0);
			file.writeWord(0);
		}

		void writeInstrument(qb_uint32 index)
		{
			const TModuleInstrument& instrument = module.instruments[index];
			const std::vector<qb_sint32> list = isNativeLayout() ? nativeSamples(index) : mappedSamples(index);
			// An instrument is written empty when it has no samples, or when none of its notes
			// plays a sample with data.
			if (instrument.sampleCount == 0 || list.empty())
			{
				writeEmptyInstrument(instrument);
				return;
			}

			// 263: the 33-byte header plus the 230-byte settings block.
			file.writeDword(XMLayout::INSTRUMENT_FULL_SIZE);
			writeBytes(instrument.name, XMLayout::NAME_SIZE);
			file.writeByte(0);
			file.writeWord((qb_uword)list.size());
			file.writeDword(XMLayout::SAMPLE_HEADER_SIZE);

			qb_ubyte noteMap[XMLayout::NOTE_TABLE_SIZE];
			buildNoteMap(index, list, noteMap);
			writeBytes(noteMap, XMLayout::NOTE_TABLE_SIZE);

			const TEnvelope* volume = instrumentEnvelope(XModule::EnvelopeVolume, list);
			const TEnvelope* panning = instrumentEnvelope(XModule::EnvelopePanning, list);
			writeEnvelopePoints(volume);
			writeEnvelopePoints(panning);
			writeEnvelopeSettings(volume, panning);

			// XM holds vibrato and fadeout per instrument, so they are taken from the
			// lowest-numbered listed sample.
			const TXMSample& first = module.samples[list[0]];
			file.writeByte(first.vibratoType);
			file.writeByte(first.vibratoSweep);
			// Vibrato depth and fadeout are both halved on the way out.
			file.writeByte(first.vibratoDepth / 2);
			file.writeByte(first.vibratoRate);
			const bool ownFadeout = (instrument.flags & TModuleInstrument::FLAG_OWN_FADEOUT) != 0;
			// The instrument's own fadeout takes precedence when FLAG_OWN_FADEOUT is set.
			file.writeWord((qb_uword)((ownFadeout ? instrument.fadeout : first.fadeout) / 2));
			writeZeros(XMLayout::INSTRUMENT_RESERVED_SIZE);

			// All sample headers come before all sample data, each in list order, which is the
			// order the note map's positions refer to.
			for (qb_sint32 sample : list)
				writeSampleHeader(index, module.samples[sample]);
			for (qb_sint32 sample : list)
				module.samples[sample].writeValues(file, true);
		}

		void writeSampleHeader(qb_uint32 instrument, const TXMSample& sample)
		{
			const qb_uint32 width = sample.is16Bit() ? 2 : 1;
			const qb_uint32 length = sample.writableLength();
			qb_uint32 loopStart, loopLength;
			sample.writableLoop(loopStart, loopLength);
			// Lengths and loops are written in bytes: a 1000-frame 16-bit sample has a length of
			// 2000.
			file.writeDword(length * width);
			file.writeDword(loopStart * width);
			file.writeDword(loopLength * width);

			// Subtracting the negative shift tunes the sample up. With a shift of -14 and relative
			// note 0, the result is 14, so the notes moved down by 14 keep their pitch.
			qb_sint32 relativeNote = header.relativeNoteOffset + sample.relativeNote - workBuffers.noteShift[instrument];
			relativeNote = std::clamp(relativeNote, MIN_RELATIVE_NOTE, MAX_RELATIVE_NOTE);
			qb_sbyte finetune = sample.finetune;
			qb_sbyte writtenNote = (qb_sbyte)relativeNote;
			// rateAdjust scales the rate by 1 + rateAdjust / 32768 (16384 makes it 1.5 times).
			// convertc4spd then splits the result back into note and finetune.
			if (sample.rateAdjust)
			{
				qb_sint64 rate = XModule::getc4spd(relativeNote, finetune);
				rate += rate * sample.rateAdjust / 32768;
				XModule::convertc4spd((qb_uint32)rate, &finetune, &writtenNote);
			}

			const bool bothLoopBits = (sample.type & TXMSample::TYPE_LOOP_MASK) == TXMSample::TYPE_LOOP_MASK;
			const bool ownPanning = (sample.flags & TXMSample::FLAG_SET_PANNING) != 0;
			// Truncation turns 255 into 64 and 128 into 32.
			file.writeByte(toXMVolume(sample.volume));
			file.writeByte((qb_ubyte)finetune);
			// Both loop bits (a file's loop kind 3) are written as ping-pong.
			file.writeByte(sample.type & (bothLoopBits ? XM_TYPE_BITS & ~TXMSample::TYPE_LOOP_FORWARD : XM_TYPE_BITS));
			file.writeByte(ownPanning ? sample.panning : CENTRE_PANNING);
			file.writeByte((qb_ubyte)writtenNote);
			file.writeByte(0);
			writeBytes(sample.name, XMLayout::NAME_SIZE);
		}

		// The song message as a "text" chunk after the last instrument, so
		// that it comes back as it is instead of as the sample names.
		void writeMessage()
		{
			// strnlen stops at messageSize, so the message need not end in a null, and none is
			// written.
			if (!module.message)
				return;
			const qb_uint32 length = (qb_uint32)strnlen(module.message, module.messageSize);
			if (!length)
				return;
			writeBytes(TEXT_CHUNK_ID, sizeof(TEXT_CHUNK_ID) - 1);
			file.writeDword(length);
			writeBytes(module.message, length);
		}
	};
}

qb_sint32 XModule::getNumUsedPatterns() const
{
	// Scans down from the last pattern. The first one that holds any nonzero byte, or is named in
	// the first orderCount orders, gives the count as its index + 1.
	const qb_uint32 orderCount = std::min<qb_uint32>(header.orderCount, MAX_ORDERS);
	// Pattern 0 is never tested, so a song that uses only pattern 0 returns 0; XMExport raises
	// that to 1.
	for (qb_uint32 i = MAX_PATTERNS - 1; i >= 1; i--)
	{
		const TXMPattern& pattern = patterns[i];
		if (!pattern.data)
			continue;
		const qb_ubyte* end = pattern.data + pattern.dataSize();
		const bool holdsData = std::any_of((const qb_ubyte*)pattern.data, end, [](qb_ubyte b) { return b != 0; });
		const bool ordered = std::find(header.orders, header.orders + orderCount, i) != header.orders + orderCount;
		if (holdsData || ordered)
			return (qb_sint32)i + 1;
	}
	return 0;
}

qb_sint32 XModule::getNumUsedInstruments() const
{
	// An instrument counts when it has a name, or when it has samples and maps any note to a
	// sample that isSampleUsed accepts. Instrument 0 is never tested.
	for (qb_uint32 i = MAX_INSTRUMENTS - 1; i >= 1; i--)
	{
		const TModuleInstrument& instrument = instruments[i];
		if (hasName(instrument.name, sizeof(instrument.name), false))
			return (qb_sint32)i + 1;
		if (instrument.sampleCount && std::any_of(instrument.sampleMap, instrument.sampleMap + NOTE_LAST,
			[this](qb_sword sample) { return isSampleUsed(sample); }))
			return (qb_sint32)i + 1;
	}
	return 0;
}

qb_sint32 XModule::saveExtendedModule(const SYSCHAR* fileName)
{
	// Runs the whole save inside OutOfMemory::failingWith, with MODULE_LOAD_OUT_OF_MEMORY as its
	// failure code.
	return OutOfMemory::failingWith(MODULE_LOAD_OUT_OF_MEMORY, [&]() -> qb_sint32 {
		SafeSave save(fileName);
		if (!save.tempPath())
			return -1;
		XMFile file(save.tempPath(), true);
		if (!file.isOpenForWriting())
			return -1;

		// These header fields are changed on the module itself before the write, and they stay
		// changed even when the write fails.
		header.titleTerminator = XM_TITLE_TERMINATOR;
		header.version = XM_VERSION;
		header.headerSize = XMLayout::HEADER_SIZE;

		XMExport writer(*this, file);
		if (!writer.write())
			return -1;
		// commit is reached only when the whole file was written without error; every earlier
		// failure returns -1.
		return save.commit(file) ? 0 : -1;
	});
}

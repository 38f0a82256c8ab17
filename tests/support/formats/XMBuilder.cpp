/*
 * Turns an XMBuilder::Song into file bytes plus the places where each count and size field landed.
 * Each part is written into a Part, which records a field's offset as it writes it. Appending a
 * Part moves its offsets along, so the final list holds whole-file offsets. Overrides replace
 * computed counts and sizes, and declared header sizes cut or zero-pad the bytes they cover, so
 * tests can write files whose claims disagree with their contents.
 */
#include "XMBuilder.h"

#include <algorithm>

namespace
{
	// Sizes above this are written as claims without the bytes they claim.
	const size_t MAX_PADDING = 0x10000;

	// Bytes with the places of their count and size fields.
	class Part
	{
	public:
		ByteWriter out;
		std::vector<FieldLocation> fields;

		void put8(qb_uint32 value) { out.u8((qb_ubyte)value); }
		void put16(qb_uint32 value) { out.le16((qb_uword)value); }
		void put32(qb_uint32 value) { out.le32(value); }
		void putText(const std::string& text, size_t width) { out.text(text, width); }
		void putField(const char* name, int width, qb_uint32 value)
		{
			// The offset is taken before writing, so it points at the value's first byte.
			fields.push_back({name, out.size(), width, false});
			if (width == 1)
				put8(value);
			else if (width == 2)
				put16(value);
			else
				put32(value);
		}
		// Appends `other`, moving its fields along.
		void append(const Part& other)
		{
			for (const FieldLocation& field : other.fields)
				fields.push_back({field.name, field.offset + out.size(), field.width, false});
			out.append(other.out.bytes);
		}
		// Cuts or pads to `size` bytes, dropping the fields cut off.
		void resize(size_t size)
		{
			out.bytes.resize(size, 0);
			// A field survives only if all its bytes do: cutting to 20 keeps a 2-byte field at 18
			// and drops one at 19.
			fields.erase(std::remove_if(fields.begin(), fields.end(),
				[size](const FieldLocation& field) { return field.offset + field.width > size; }), fields.end());
		}
	};

	qb_uint32 bytesPerValue(const XMBuilder::Sample& sample)
	{
		return sample.is16Bit ? 2 : 1;
	}

	// One channel's values: stereo data holds two of them.
	qb_uint32 channelFactor(const XMBuilder::Sample& sample)
	{
		return sample.stereo ? 2 : 1;
	}

	void writeSongHeader(Part& out, const XMBuilder::Song& song)
	{
		// Signature, title, 0x1A, tracker and version take 60 bytes, so the header size lands at
		// 60 and the rest starts at 64.
		out.putText("Extended Module: ", 17);
		out.putText(song.title, 20);
		out.put8(0x1A);
		out.putText(song.tracker, 20);
		out.put16(song.version);

		Part rest;
		rest.putField("orderCount", 2, song.orderCountField.value_or((qb_uword)song.orders.size()));
		rest.put16(song.restartPosition);
		rest.putField("channelCount", 2, song.channels);
		rest.putField("patternCount", 2, song.patternCountField.value_or((qb_uword)song.patterns.size()));
		rest.putField("instrumentCount", 2, song.instrumentCountField.value_or((qb_uword)song.instruments.size()));
		rest.put16(song.flags);
		rest.put16(song.speed);
		rest.put16(song.tempo);
		// Orders past 256 are dropped, though the order count still states them all; 16 bytes of
		// counts and 256 orders make the standard 272.
		for (size_t i = 0; i < 256; i++)
			rest.put8(i < song.orders.size() ? song.orders[i] : 0);

		qb_uint32 headerSize = song.headerSizeField.value_or(XMBuilder::STANDARD_HEADER_SIZE);
		out.putField("headerSize", 4, headerSize);
		// A header size far beyond any real header is written as a claim
		// only: the standard fields follow and nothing is padded.
		size_t restSize = headerSize >= 4 ? headerSize - 4 : 0;
		// The size counts its own 4 bytes, so 276 leaves 272; 300 adds 24 zero bytes after the
		// orders, 20 keeps only the first 16 bytes of counts, and under 4 leaves nothing.
		if (restSize > MAX_PADDING)
			restSize = rest.out.size();
		rest.resize(restSize);
		out.append(rest);
	}

	void writePattern(Part& out, const XMBuilder::Pattern& pattern, const XMBuilder::Song& song)
	{
		std::vector<qb_ubyte> packed;
		if (pattern.rawPackedData)
			packed = *pattern.rawPackedData;
		else
		{
			// A pattern with no cells, or only empty ones, gets packed size 0 and no packed bytes.
			bool empty = std::all_of(pattern.cells.begin(), pattern.cells.end(),
				[](const std::pair<const std::pair<qb_uint32, qb_uint32>, XMBuilder::Cell>& entry) { return entry.second.isEmpty(); });
			if (!empty)
				packed = XMBuilder::packPattern(pattern, song.channels);
		}

		// The header length counts its own 4 bytes: with the packing byte and size, one-byte rows
		// make 8 in version 0x102 and two-byte rows make 9 after it.
		bool old = song.version == 0x102;
		out.putField("patternHeaderLength", 4, old ? 8 : 9);
		out.put8(0);
		if (old)
			out.putField("patternRows", 1, pattern.rowsField.value_or(pattern.rows - 1));
		else
			out.putField("patternRows", 2, pattern.rowsField.value_or(pattern.rows));
		out.putField("packedSize", 2, (qb_uword)packed.size());
		out.out.append(packed);
	}

	void writeEnvelopePoints(Part& out, const XMBuilder::Envelope& envelope)
	{
		for (size_t i = 0; i < 12; i++)
		{
			std::pair<qb_uword, qb_uword> point = i < envelope.points.size() ? envelope.points[i] : std::pair<qb_uword, qb_uword>(0, 0);
			out.put16(point.first);
			out.put16(point.second);
		}
	}

	qb_ubyte envelopeCount(const XMBuilder::Envelope& envelope)
	{
		// More than 12 points count as 12, the number of slots written.
		return envelope.countField.value_or((qb_ubyte)std::min<size_t>(envelope.points.size(), 12));
	}

	void writeSampleHeader(Part& out, const XMBuilder::Sample& sample)
	{
		// Loop fields are in bytes: a 16-bit stereo loop start of 10 is written as 40. The length
		// is the byte count of the written data, raw or delta-coded.
		qb_uint32 scale = bytesPerValue(sample) * channelFactor(sample);
		qb_uint32 length = (qb_uint32)XMBuilder::sampleData(sample).size();
		out.putField("sampleLength", 4, sample.lengthField.value_or(length));
		out.putField("sampleLoopStart", 4, sample.loopStart * scale);
		out.putField("sampleLoopLength", 4, sample.loopLengthField.value_or(sample.loopLength * scale));
		out.put8(sample.volume);
		out.put8((qb_ubyte)sample.finetune);
		out.put8(sample.loopKind | (sample.is16Bit ? 0x10 : 0) | (sample.stereo ? 0x20 : 0));
		out.put8(sample.panning);
		out.put8((qb_ubyte)sample.relativeNote);
		out.put8(sample.reserved);
		// The header is always 40 bytes, whatever sampleHeaderSizeField claims.
		out.putText(sample.name, 22);
	}

	// The instrument header, cut or padded to its S bytes, then its sample
	// headers.
	void writeInstrumentHeaders(Part& out, const XMBuilder::Instrument& instrument)
	{
		Part header;
		qb_uint32 size = instrument.headerSizeField.value_or(XMBuilder::STANDARD_INSTRUMENT_HEADER_SIZE);
		header.putField("instrumentHeaderSize", 4, size);
		header.putText(instrument.name, 22);
		header.put8(instrument.type);
		header.putField("instrumentSampleCount", 2, instrument.sampleCountField.value_or((qb_uword)instrument.samples.size()));
		header.putField("sampleHeaderSize", 4, instrument.sampleHeaderSizeField);
		for (qb_ubyte sampleNumber : instrument.noteSamples)
			header.put8(sampleNumber);
		writeEnvelopePoints(header, instrument.volumeEnvelope);
		writeEnvelopePoints(header, instrument.panningEnvelope);
		header.putField("volumePointCount", 1, envelopeCount(instrument.volumeEnvelope));
		header.putField("panningPointCount", 1, envelopeCount(instrument.panningEnvelope));
		for (const XMBuilder::Envelope* envelope : {&instrument.volumeEnvelope, &instrument.panningEnvelope})
		{
			header.put8(envelope->sustain);
			header.put8(envelope->loopStart);
			header.put8(envelope->loopEnd);
		}
		header.put8(instrument.volumeEnvelope.type);
		header.put8(instrument.panningEnvelope.type);
		header.put8(instrument.vibratoType);
		header.put8(instrument.vibratoSweep);
		header.put8(instrument.vibratoDepth);
		header.put8(instrument.vibratoRate);
		// The fields end at byte 241 of the standard 263, and the resize zero-fills the 22 bytes
		// after them; a size of 29 keeps only size, name, type and sample count.
		header.put16(instrument.fadeout);
		// The size field itself is always written whole.
		header.resize(size < 4 ? 4 : (size > MAX_PADDING ? header.out.size() : size));
		out.append(header);

		// Sample headers follow even when the cut header lost the sample count, one for each
		// sample given.
		for (const XMBuilder::Sample& sample : instrument.samples)
			writeSampleHeader(out, sample);
	}

	void writeSampleData(Part& out, const XMBuilder::Instrument& instrument)
	{
		for (const XMBuilder::Sample& sample : instrument.samples)
			out.out.append(XMBuilder::sampleData(sample));
	}
}

std::vector<qb_ubyte> XMBuilder::sampleData(const Sample& sample)
{
	if (sample.rawData)
		return *sample.rawData;
	ByteWriter out;
	// Each value is stored as its difference from the one before, cut to 8 or 16 bits: 10 then 7
	// give 10 and 253. The running value carries from the left values into the right ones.
	qb_sint32 previous = 0;
	for (qb_sint32 value : sample.values)
	{
		if (sample.is16Bit)
			out.le16((qb_uword)(value - previous));
		else
			out.u8((qb_ubyte)(value - previous));
		previous = value;
	}
	return out.bytes;
}

std::vector<qb_ubyte> XMBuilder::encodeADPCM(const std::array<qb_sbyte, 16>& table, const std::vector<qb_ubyte>& indices)
{
	std::vector<qb_ubyte> out(table.begin(), table.end());
	for (size_t i = 0; i < indices.size(); i += 2)
	{
		// An odd count leaves the last high nibble 0: indices 1, 2, 3 give 0x21 and 0x03.
		qb_ubyte high = i + 1 < indices.size() ? indices[i + 1] : 0;
		out.push_back((qb_ubyte)((indices[i] & 15) | (high << 4)));
	}
	return out;
}

std::vector<qb_ubyte> XMBuilder::packPattern(const Pattern& pattern, qb_uword channels)
{
	std::vector<qb_ubyte> out;
	for (qb_uint32 row = 0; row < pattern.rows; row++)
	{
		for (qb_uint32 channel = 0; channel < channels; channel++)
		{
			auto found = pattern.cells.find({row, channel});
			// A cell missing from the map is empty, and cells past the rows or channels are never
			// written.
			Cell cell = found != pattern.cells.end() ? found->second : Cell();
			const qb_ubyte fields[5] = {cell.note, cell.instrument, cell.volume, cell.effect, cell.operand};
			qb_ubyte mask = 0;
			for (int i = 0; i < 5; i++)
				mask |= fields[i] ? (qb_ubyte)(1 << i) : 0;
			// With all five bytes set, the plain five are shorter than a mask byte and five.
			if (pattern.packing == PackingUnpacked || mask == 0x1F)
			{
				out.insert(out.end(), fields, fields + 5);
				continue;
			}
			// An empty cell packs to the lone byte 0x80; note 49 with instrument 1 gives 0x83, 49,
			// 1.
			out.push_back((qb_ubyte)(0x80 | mask));
			for (int i = 0; i < 5; i++)
			{
				if (fields[i])
					out.push_back(fields[i]);
			}
		}
	}
	return out;
}

XMBuilder::Image XMBuilder::build(const Song& song)
{
	Part out;
	writeSongHeader(out, song);

	// Version 0x104 keeps each instrument's data behind its headers; the older
	// versions put all instrument headers first and all sample data last.
	bool interleaved = song.version >= 0x104;
	if (interleaved)
	{
		for (const Pattern& pattern : song.patterns)
			writePattern(out, pattern, song);
		for (const Instrument& instrument : song.instruments)
		{
			writeInstrumentHeaders(out, instrument);
			writeSampleData(out, instrument);
		}
	}
	else
	{
		for (const Instrument& instrument : song.instruments)
			writeInstrumentHeaders(out, instrument);
		for (const Pattern& pattern : song.patterns)
			writePattern(out, pattern, song);
		for (const Instrument& instrument : song.instruments)
			writeSampleData(out, instrument);
	}

	// The text chunk goes last: its id, a 4-byte length, then the text without an end byte.
	if (song.text)
	{
		out.putText("text", 4);
		out.putField("textLength", 4, song.textLengthField.value_or((qb_uint32)song.text->size()));
		out.putText(*song.text, song.text->size());
	}
	return {out.out.bytes, out.fields};
}

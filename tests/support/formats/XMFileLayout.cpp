/*
 * Reads XM bytes back into an XMFileLayout field by field, so tests can check what a builder
 * wrote. A Cursor reads little-endian values and sets a failure flag instead of stopping, so
 * parse() reads a whole block and checks once. unpack() expands each pattern into rows times
 * channels events. parse() returns an empty string on success, or a message naming the first
 * problem with layout filled up to that point.
 */
#include "XMFileLayout.h"


namespace
{
	// Reads little-endian fields and remembers whether the bytes ran out.
	class Cursor
	{
	public:
		explicit Cursor(const std::vector<qb_ubyte>& bytes) : bytes(bytes) {}

		bool has(size_t count) const { return position + count <= bytes.size(); }
		size_t left() const { return bytes.size() - position; }
		bool failed() const { return shortRead; }

		qb_ubyte byte()
		{
			if (!has(1))
			{
				// The flag is never cleared, so one check after many reads catches any short read
				// among them.
				shortRead = true;
				return 0;
			}
			return bytes[position++];
		}

		qb_uword word()
		{
			// The low byte is read in its own statement, since the order of two byte() calls
			// within one expression is unspecified.
			qb_uword low = byte();
			return (qb_uword)(low | (byte() << 8));
		}

		qb_uint32 dword()
		{
			qb_uint32 low = word();
			return low | ((qb_uint32)word() << 16);
		}

		std::vector<qb_ubyte> take(size_t count)
		{
			if (!has(count))
			{
				shortRead = true;
				// A short take jumps to the end and returns nothing, so a huge count from a
				// damaged field fails without allocating.
				position = bytes.size();
				return {};
			}
			std::vector<qb_ubyte> out(bytes.begin() + position, bytes.begin() + position + count);
			position += count;
			return out;
		}

		std::string text(size_t count)
		{
			std::vector<qb_ubyte> raw = take(count);
			return std::string(raw.begin(), raw.end());
		}

	private:
		// Held by reference: the vector must outlive the Cursor.
		const std::vector<qb_ubyte>& bytes;
		size_t position = 0;
		bool shortRead = false;
	};

	std::string unpack(XMFileLayout::Pattern& pattern, qb_uword channels)
	{
		pattern.events.assign((size_t)pattern.rows * channels, XMFileLayout::Event{});
		size_t in = 0;
		for (XMFileLayout::Event& event : pattern.events)
		{
			qb_ubyte* fields[5] = {&event.note, &event.instrument, &event.volume, &event.effect, &event.operand};
			if (in >= pattern.packed.size())
				return "packed data ends inside the pattern";
			qb_ubyte first = pattern.packed[in];
			qb_ubyte mask = 0x1F;
			// A byte without bit 7 starts five plain bytes and is not skipped; with bit 7, its low
			// five bits choose the fields that follow.
			if (first & 0x80)
			{
				mask = first & 0x1F;
				in++;
			}
			for (int f = 0; f < 5; f++)
			{
				if (!(mask & (1 << f)))
					continue;
				if (in >= pattern.packed.size())
					return "packed data ends inside an event";
				*fields[f] = pattern.packed[in++];
			}
		}
		// The data must end exactly with the last event, so zero rows need empty packed data.
		return in == pattern.packed.size() ? "" : "packed data longer than the pattern";
	}

	void readEnvelopePoints(Cursor& cursor, XMFileLayout::Envelope& envelope)
	{
		for (qb_uword& value : envelope.points)
			value = cursor.word();
	}
}

std::vector<qb_sint32> XMFileLayout::Sample::values() const
{
	std::vector<qb_sint32> out;
	qb_sint32 value = 0;
	// Bit 0x10 marks 16-bit deltas, summed with wrap at 16 bits and a trailing odd byte ignored;
	// 8-bit deltas 10 and 253 give 10 and 7.
	if (type & 0x10)
	{
		for (size_t i = 0; i + 1 < data.size(); i += 2)
		{
			value = (qb_sword)(value + (data[i] | (data[i + 1] << 8)));
			out.push_back(value);
		}
	}
	else
	{
		for (qb_ubyte delta : data)
		{
			value = (qb_sbyte)(value + delta);
			out.push_back(value);
		}
	}
	return out;
}

std::string XMFileLayout::parse(const std::vector<qb_ubyte>& bytes, XMFileLayout& layout)
{
	Cursor cursor(bytes);
	layout.signature = cursor.text(17);
	std::vector<qb_ubyte> title = cursor.take(20);
	std::copy(title.begin(), title.end(), layout.title.begin());
	layout.titleEnd = cursor.byte();
	layout.tracker = cursor.text(20);
	// The header size is not used to skip ahead: the counts and orders are read at their standard
	// places.
	layout.version = cursor.word();
	layout.headerSize = cursor.dword();
	layout.orderCount = cursor.word();
	layout.restartPosition = cursor.word();
	layout.channels = cursor.word();
	layout.patternCount = cursor.word();
	layout.instrumentCount = cursor.word();
	layout.flags = cursor.word();
	layout.speed = cursor.word();
	layout.tempo = cursor.word();
	std::vector<qb_ubyte> orders = cursor.take(256);
	std::copy(orders.begin(), orders.end(), layout.orders.begin());
	if (cursor.failed())
		return "file header cut short";

	for (qb_uword p = 0; p < layout.patternCount; p++)
	{
		Pattern pattern;
		// Pattern headers are read in the 9-byte form with two-byte rows, whatever the header
		// length says.
		pattern.headerLength = cursor.dword();
		pattern.packing = cursor.byte();
		pattern.rows = cursor.word();
		pattern.packed = cursor.take(cursor.word());
		if (cursor.failed())
			return "pattern " + std::to_string(p) + " cut short";
		std::string problem = unpack(pattern, layout.channels);
		if (!problem.empty())
			return "pattern " + std::to_string(p) + ": " + problem;
		layout.patterns.push_back(pattern);
	}

	for (qb_uword i = 0; i < layout.instrumentCount; i++)
	{
		Instrument instrument;
		instrument.headerSize = cursor.dword();
		instrument.name = cursor.text(22);
		instrument.type = cursor.byte();
		instrument.sampleCount = cursor.word();
		const std::string where = "instrument " + std::to_string(i + 1);
		// A 29-byte header has no sample fields, so no samples are read whatever the count says;
		// any size but 29 or 263 is refused.
		if (instrument.headerSize == 29)
		{
			layout.instruments.push_back(instrument);
			continue;
		}
		if (instrument.headerSize != 263)
			return where + ": header size " + std::to_string(instrument.headerSize);
		instrument.sampleHeaderSize = cursor.dword();
		std::vector<qb_ubyte> map = cursor.take(96);
		std::copy(map.begin(), map.end(), instrument.noteMap.begin());
		readEnvelopePoints(cursor, instrument.volume);
		readEnvelopePoints(cursor, instrument.panning);
		instrument.volume.count = cursor.byte();
		instrument.panning.count = cursor.byte();
		for (Envelope* envelope : {&instrument.volume, &instrument.panning})
		{
			envelope->sustain = cursor.byte();
			envelope->loopStart = cursor.byte();
			envelope->loopEnd = cursor.byte();
		}
		instrument.volume.type = cursor.byte();
		instrument.panning.type = cursor.byte();
		instrument.vibratoType = cursor.byte();
		instrument.vibratoSweep = cursor.byte();
		instrument.vibratoDepth = cursor.byte();
		instrument.vibratoRate = cursor.byte();
		instrument.fadeout = cursor.word();
		cursor.take(22);
		for (qb_uword s = 0; s < instrument.sampleCount; s++)
		{
			Sample sample;
			sample.length = cursor.dword();
			sample.loopStart = cursor.dword();
			sample.loopLength = cursor.dword();
			sample.volume = cursor.byte();
			sample.finetune = (qb_sbyte)cursor.byte();
			sample.type = cursor.byte();
			sample.panning = cursor.byte();
			sample.relativeNote = (qb_sbyte)cursor.byte();
			sample.reserved = cursor.byte();
			sample.name = cursor.text(22);
			instrument.samples.push_back(sample);
		}
		// Each instrument's sample data is read right after its sample headers, with lengths in
		// bytes.
		for (Sample& sample : instrument.samples)
			sample.data = cursor.take(sample.length);
		if (cursor.failed())
			return where + " cut short";
		layout.instruments.push_back(instrument);
	}

	// A chunk is looked for only when its 8 bytes of id and length remain, and any id other than
	// text is refused.
	if (cursor.has(8))
	{
		std::string id = cursor.text(4);
		if (id == "text")
		{
			layout.hasText = true;
			layout.text = cursor.text(cursor.dword());
			if (cursor.failed())
				return "text chunk cut short";
		}
		else
			return "unknown chunk after the instruments";
	}
	// Bytes after the instruments or the text are counted rather than refused.
	layout.trailingBytes = cursor.left();
	return "";
}

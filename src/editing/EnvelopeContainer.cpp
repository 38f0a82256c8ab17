/*
 * Holds envelope presets in a fixed-size vector and turns envelopes into hexadecimal text and
 * back. encodeEnvelope writes two hex digits per byte: six header bytes, then the x and y of each
 * point, each as a high byte and a low byte. decodeEnvelope reads the same order through
 * ByteReader, which yields 0 once the text runs out. It then clamps the result with
 * EnvelopeEditor::limitEnvelope.
 */
#include "editing/EnvelopeContainer.h"

#include "editing/EnvelopeEditor.h"
#include "editing/PatternTools.h"

#include <cstring>

namespace
{
	const int BYTE_DIGITS = 2;
	const unsigned BYTE_MASK = 0xFF;

	// Masking keeps each value to exactly two digits: for x 300, the low byte 300 & 0xFF writes
	// 2C.
	void appendByte(UxString& text, unsigned value)
	{
		char buffer[BYTE_DIGITS + 1];
		text.append(PatternTools::convertToHex(buffer, value & BYTE_MASK, BYTE_DIGITS));
	}

	// Any character that is not a hex digit counts as 0, so damaged text still decodes instead of
	// failing.
	unsigned digitValue(char digit)
	{
		if (digit >= '0' && digit <= '9')
			return (unsigned)(digit - '0');
		if (digit >= 'A' && digit <= 'F')
			return (unsigned)(digit - 'A' + 10);
		if (digit >= 'a' && digit <= 'f')
			return (unsigned)(digit - 'a' + 10);
		return 0;
	}

	// Reads byte after byte, giving 0 once the text runs out.
	class ByteReader
	{
	public:
		explicit ByteReader(const char* text) : text(text), length(std::strlen(text)), position(0) {}

		qb_ubyte next()
		{
			const unsigned high = digit();
			// The high nibble comes first: the digits '3' then 'A' give 0x3A.
			return (qb_ubyte)(high << 4 | digit());
		}

		qb_uword nextWord()
		{
			const unsigned high = next();
			// Words are big-endian, as encodeEnvelope writes them: the bytes 01 then 2C give 300.
			return (qb_uword)(high << 8 | next());
		}

	private:
		const char* text;
		size_t length;
		size_t position;

		unsigned digit()
		{
			if (position >= length)
				return 0;
			return digitValue(text[position++]);
		}
	};
}

// A zero or negative count leaves no slots, so every store is then ignored and every restore
// returns null.
EnvelopeContainer::EnvelopeContainer(qb_sint32 count) : slots(count > 0 ? (size_t)count : 0, TEnvelope()) {}

void EnvelopeContainer::store(qb_sint32 index, const TEnvelope& envelope)
{
	if (holds(index))
		slots[(size_t)index] = envelope;
}

const TEnvelope* EnvelopeContainer::restore(qb_sint32 index) const
{
	return holds(index) ? &slots[(size_t)index] : nullptr;
}

UxString EnvelopeContainer::encodeEnvelope(const TEnvelope& envelope)
{
	UxString text;
	for (unsigned value : {(unsigned)envelope.pointCount, (unsigned)envelope.sustainStart,
		(unsigned)envelope.loopStart, (unsigned)envelope.loopEnd, (unsigned)envelope.type, (unsigned)envelope.speed})
		appendByte(text, value);
	for (qb_sint32 i = 0; i < envelope.pointCount; i++)
	{
		const TEnvelopePoint& point = envelope.points[i];
		for (unsigned value : {(unsigned)point.x >> 8, (unsigned)point.x, (unsigned)point.y >> 8, (unsigned)point.y})
			appendByte(text, value);
	}
	return text;
}

TEnvelope EnvelopeContainer::decodeEnvelope(const UxString& text)
{
	TEnvelope envelope = TEnvelope();
	// A null buffer is read as text with no characters, so every field decodes as 0.
	ByteReader reader(text.getStrBuffer() ? text.getStrBuffer() : "");
	envelope.pointCount = reader.next();
	envelope.sustainStart = reader.next();
	envelope.loopStart = reader.next();
	envelope.loopEnd = reader.next();
	envelope.type = reader.next();
	envelope.speed = reader.next();
	// At most MAX_POINTS points are read even when the count byte claims more; limitEnvelope then
	// cuts pointCount down to match.
	for (qb_sint32 i = 0; i < envelope.pointCount && i < EnvelopeEditor::MAX_POINTS; i++)
	{
		envelope.points[i].x = reader.nextWord();
		envelope.points[i].y = reader.nextWord();
	}
	EnvelopeEditor::limitEnvelope(envelope);
	// The text holds no sustain end, so it is set to 0 whatever limitEnvelope left there.
	envelope.sustainEnd = 0;
	return envelope;
}

// One sample of a song: its settings and a pointer into the song's sample
// memory. Values are read and written only through the accessors, which hide
// the loop preparation the mixer needs (see SampleBlock).
#ifndef QUIBBPLAY_TXMSAMPLE_H
#define QUIBBPLAY_TXMSAMPLE_H

#include "quibbplay/core/BasicTypes.h"

class XMFileBase;

struct TXMSample
{
	// Type bits.
	static constexpr qb_ubyte TYPE_LOOP_MASK = 0x03;
	static constexpr qb_ubyte TYPE_LOOP_FORWARD = 0x01;
	static constexpr qb_ubyte TYPE_LOOP_PINGPONG = 0x02;
	static constexpr qb_ubyte TYPE_16BIT = 0x10;
	// Play once through, then repeat the loop (MOD); while the XM reader
	// loads, the same bit marks stereo data.
	static constexpr qb_ubyte TYPE_ONCE_THEN_LOOP = 0x20;
	static constexpr qb_ubyte TYPE_STEREO = 0x20;
	static constexpr qb_ubyte TYPE_BACKWARD = 0x80;
	// The type bits a prepared block remembers.
	static constexpr qb_ubyte TYPE_PREPARED_MASK = 0x13;

	// Flag bits.
	static constexpr qb_ubyte FLAG_SET_VOLUME = 0x01;
	static constexpr qb_ubyte FLAG_SET_PANNING = 0x02;
	static constexpr qb_ubyte FLAG_SET_INSTRUMENT_VOLUME = 0x04;
	// Set by the IT reader; nothing reads them.
	static constexpr qb_ubyte FLAG_IT_MARKS = 0x18;
	// A note sets the channel's volume and panning (XM samples, new songs).
	static constexpr qb_ubyte FLAGS_DEFAULT = FLAG_SET_VOLUME | FLAG_SET_PANNING;

	qb_uint32 length;
	qb_uint32 loopStart;
	qb_uint32 loopLength;
	qb_ubyte flags;
	qb_ubyte volume;
	qb_sbyte finetune;
	qb_ubyte type;
	qb_ubyte panning;
	qb_sbyte relativeNote;
	qb_uword volumeEnvelope;
	qb_uword panningEnvelope;
	qb_uword frequencyEnvelope;
	qb_uword vibratoEnvelope;
	qb_uword pitchEnvelope;
	qb_ubyte vibratoType;
	qb_ubyte vibratoSweep;
	qb_ubyte vibratoDepth;
	qb_ubyte vibratoRate;
	qb_uword fadeout;
	qb_ubyte reserved;
	qb_ubyte reserved2;
	qb_sword rateAdjust;
	char name[32];
	qb_ubyte* data;

	// The reserved byte carries one of two things, by the reader that
	// filled it: the ADPCM mark while the XM or S3M reader loads the data,
	// or the IT sample's global volume (0..255).
	static constexpr qb_ubyte ADPCM_MARK = 0xAD;
	bool hasADPCMMark() const { return reserved == ADPCM_MARK; }
	void setADPCMMark(bool marked) { reserved = marked ? ADPCM_MARK : 0; }
	qb_ubyte globalVolume() const { return reserved; }
	void setGlobalVolume(qb_ubyte volume) { reserved = volume; }

	bool is16Bit() const { return (type & TYPE_16BIT) != 0; }
	qb_ubyte loopKind() const { return type & TYPE_LOOP_MASK; }
	bool hasLoop() const { return loopKind() != 0; }
	qb_uint32 loopEnd() const { return loopStart + loopLength; }
	// The values a writer can take from the sample: none without data, never
	// more than its block holds (a header announcing data that does not
	// follow would shift everything behind it).
	qb_uint32 writableLength() const;
	// The loop as a writer stores it: inside the written length.
	void writableLoop(qb_uint32& start, qb_uint32& length) const;
	// Writes those values as the user stored them (the loop preparation
	// hidden): 16-bit ones as little-endian words, 8-bit ones as bytes
	// XORed with `byteXor`; with `delta`, each value minus the one before
	// (the first minus 0), wrapping at the value width.
	void writeValues(XMFileBase& file, bool delta, qb_ubyte byteXor = 0) const;

	// Clamps the loop into the sample and prepares the block for the mixer.
	void postProcessSamples();
	void restoreLoopArea();
	void restoreOriginalState();

	qb_sint32 getSampleValue(qb_uint32 index) const;
	void setSampleValue(qb_uint32 index, qb_sint32 value);
	// Stores into any buffer laid out like this sample's data; no loop handling.
	void setSampleValue(qb_ubyte* buffer, qb_uint32 index, qb_sint32 value) const;

	void smoothLooping();

private:
	void clampLoop();
	qb_sint32 dataValue(qb_sint32 index) const;
	void setDataValue(qb_sint32 index, qb_sint32 value);
	qb_sint32 savedValue(qb_uint32 k) const;
	void setSavedValue(qb_uint32 k, qb_sint32 value);
	void mirrorLeadIn();
	void mirrorEnds();
};

#endif

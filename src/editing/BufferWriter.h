// An audio driver that catches rendered 16-bit audio in a caller's buffer:
// interleaved stereo, or mono as (left + right) >> 1. What does not fit is
// dropped; the position counts on regardless.
#ifndef TRACKER_EDITING_BUFFERWRITER_H
#define TRACKER_EDITING_BUFFERWRITER_H

#include "quibbplay/audio/AudioDriver_NULL.h"

class BufferWriter : public AudioDriver_NULL
{
public:
	// length counts 16-bit values; the buffer stays the caller's.
	BufferWriter(qb_sword* target, qb_uint32 length, bool mono);

	qb_sint32 initDevice(qb_sint32 bufferSize, qb_uint32 mixFrequency, MasterMixer* mixer) override;
	qb_sint32 start() override;
	const char* getDriverID() override { return "BufferWriter"; }
	void advance() override;

private:
	qb_sword* target;
	qb_uint32 length;
	bool mono;
	qb_uint32 position;

	void store(qb_sint32 value);
};

#endif

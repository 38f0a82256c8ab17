// A device-less driver that appends every buffer it renders to a RIFF/WAVE
// file: 16-bit signed little-endian PCM, two channels, at the mixer's rate.
// The file is written beside the target and replaces it only when the
// render was closed and every write succeeded, so a failed render never
// destroys an existing file.
#ifndef QUIBBPLAY_WAVWRITER_H
#define QUIBBPLAY_WAVWRITER_H

#include "quibbplay/audio/AudioDriver_NULL.h"

#include <memory>

class SafeSave;
class XMFile;

struct TWAVHeader
{
	char riffTag[4];
	qb_uint32 riffSize;
	char waveTag[4];
	char fmtTag[4];
	qb_uint32 fmtSize;
	qb_uword formatTag;
	qb_uword numChannels;
	qb_uint32 sampleRate;
	qb_uint32 byteRate;
	qb_uword blockAlign;
	qb_uword bitsPerSample;
	char dataTag[4];
	qb_uint32 dataSize;

	// The header of a 16-bit stereo PCM file with dataSize bytes of frames.
	static TWAVHeader stereo16(qb_uint32 sampleRate, qb_uint32 dataSize);
};

// Writes the 44 header bytes at the file's current position.
void writeWAVHeader(XMFile* file, const TWAVHeader& header);

class WAVWriter : public AudioDriver_NULL
{
public:
	static constexpr qb_uint32 HEADER_SIZE = 44;
	// The most sample bytes whose sizes still fit the RIFF header's 32 bits.
	static constexpr qb_uint32 MAX_DATA_BYTES = (0xFFFFFFFFu - (HEADER_SIZE - 8)) & ~3u;

	// maxDataBytes (a multiple of 4) bounds the sample data; the render
	// stops growing the file there.
	explicit WAVWriter(const SYSCHAR* fileName, qb_uint32 maxDataBytes = MAX_DATA_BYTES);
	~WAVWriter() override;

	// False when the file could not be created; the driver is then unusable.
	bool hasFile() const { return file != nullptr; }

	qb_sint32 initDevice(qb_sint32 bufferSize, qb_uint32 mixFrequency, MasterMixer* mixer) override;
	void advance() override;
	// Writes the final header and puts the file in place: 0 when the whole
	// file reached the disk, -1 otherwise (or without a file).
	qb_sint32 closeDevice() override;
	const char* getDriverID() override { return "WAVWriter"; }

private:
	std::unique_ptr<SafeSave> save;
	std::unique_ptr<XMFile> file;
	qb_uint32 sampleRate;
	qb_uint32 dataBytes;
	qb_uint32 maxDataBytes;
	std::unique_ptr<qb_ubyte[]> byteBuffer;
	bool finished;
	qb_sint32 finishResult;
};

#endif

/*
 * Writes a 16-bit stereo WAVE file through a temporary path. The constructor writes a header with
 * zero data, each advance appends the rendered buffer as little-endian bytes, and closeDevice
 * rewrites the header with the final size and commits the file.
 */
#include "quibbplay/audio/WAVWriter.h"

#include "quibbplay/core/SafeSave.h"
#include "quibbplay/core/XMFile.h"

#include <cstring>

TWAVHeader TWAVHeader::stereo16(qb_uint32 sampleRate, qb_uint32 dataSize)
{
	TWAVHeader header;
	std::memcpy(header.riffTag, "RIFF", 4);
	// The RIFF size counts everything after its own field: 36 header bytes plus the data.
	header.riffSize = dataSize + 36;
	std::memcpy(header.waveTag, "WAVE", 4);
	std::memcpy(header.fmtTag, "fmt ", 4);
	header.fmtSize = 16;
	header.formatTag = 1;
	header.numChannels = 2;
	header.sampleRate = sampleRate;
	// Four bytes per frame, so 44100 Hz gives 176400 bytes a second.
	header.byteRate = sampleRate * 4;
	header.blockAlign = 4;
	header.bitsPerSample = 16;
	std::memcpy(header.dataTag, "data", 4);
	header.dataSize = dataSize;
	return header;
}

void writeWAVHeader(XMFile* file, const TWAVHeader& header)
{
	file->write(header.riffTag, 1, 4);
	file->writeDword(header.riffSize);
	file->write(header.waveTag, 1, 4);
	file->write(header.fmtTag, 1, 4);
	file->writeDword(header.fmtSize);
	file->writeWord(header.formatTag);
	file->writeWord(header.numChannels);
	file->writeDword(header.sampleRate);
	file->writeDword(header.byteRate);
	file->writeWord(header.blockAlign);
	file->writeWord(header.bitsPerSample);
	file->write(header.dataTag, 1, 4);
	file->writeDword(header.dataSize);
}

WAVWriter::WAVWriter(const SYSCHAR* fileName, qb_uint32 maxDataBytes) :
	save(new SafeSave(fileName)),
	sampleRate(44100),
	dataBytes(0),
	maxDataBytes(maxDataBytes & ~3u),
	finished(false),
	finishResult(-1)
{
	// Without a temporary path or an open file, file stays null and hasFile reports false.
	if (!save->tempPath())
		return;
	file.reset(new XMFile(save->tempPath(), true));
	if (!file->isOpenForWriting())
	{
		file.reset();
		return;
	}
	writeWAVHeader(file.get(), TWAVHeader::stereo16(sampleRate, 0));
}

WAVWriter::~WAVWriter()
{
	// A render that was never closed is incomplete: the file is dropped and
	// the target stays as it was.
	file.reset();
	save.reset();
}

qb_sint32 WAVWriter::initDevice(qb_sint32 bufferSize, qb_uint32 mixFrequency, MasterMixer* mixer)
{
	AudioDriver_NULL::initDevice(bufferSize, mixFrequency, mixer);
	sampleRate = mixFrequency;
	// Two bytes for each 16-bit value the driver holds.
	byteBuffer.reset(new qb_ubyte[bufferSize > 0 ? (size_t)bufferSize * 2 : 0]);
	return 0;
}

void WAVWriter::advance()
{
	AudioDriver_NULL::advance();
	if (!file || finished)
		return;
	qb_uint32 bytes = (qb_uint32)bufferSize * 2;
	// Caps the write at the limit: with 40 bytes left and 4096 rendered, only 40 are written, and
	// nothing after that.
	if (bytes > maxDataBytes - dataBytes)
		bytes = maxDataBytes - dataBytes;
	const qb_sword* values = outputBuffer.get();
	for (qb_uint32 i = 0; i < bytes / 2; i++)
	{
		qb_uword value = (qb_uword)values[i];
		byteBuffer[i * 2] = (qb_ubyte)value;
		byteBuffer[i * 2 + 1] = (qb_ubyte)(value >> 8);
	}
	if (bytes)
		file->write(byteBuffer.get(), 1, (qb_sint32)bytes);
	dataBytes += bytes;
}

qb_sint32 WAVWriter::closeDevice()
{
	if (!file)
		return -1;
	// A second close returns the first close's result.
	if (finished)
		return finishResult;
	finished = true;
	// If the seek back to the header fails, the file is closed without a commit and -1 stays.
	if (file->seek(0) != 0)
	{
		file->close();
		return finishResult;
	}
	writeWAVHeader(file.get(), TWAVHeader::stereo16(sampleRate, dataBytes));
	if (save->commit(*file))
		finishResult = 0;
	return finishResult;
}

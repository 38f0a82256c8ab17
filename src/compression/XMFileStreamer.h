// Reads an LHA archive from a file on disk, seeking only when a read does
// not continue where the last one ended.
#ifndef QUIBBCOMPRESSION_XMFILESTREAMER_H
#define QUIBBCOMPRESSION_XMFILESTREAMER_H

#include "compression/LhaArchive.h"

class XMFile;

class XMFileStreamer : public CLhaArchive::StreamerBase
{
public:
	explicit XMFileStreamer(XMFile& file);

	qb_ubyte get(qb_uint32 position) override;
	void read(qb_ubyte* buffer, qb_uint32 position, qb_uint32 count) override;

private:
	XMFile& file;
	qb_uint64 cached;

	void seekTo(qb_uint32 position);
};

#endif

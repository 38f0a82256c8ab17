#include "QuibbPeer.h"

#include "ReaderTestSupport.h"
#include "XModule.h"

#include <cstring>
#include <memory>

namespace
{
	PeerView::Pattern pattern(const TXMPattern& source)
	{
		PeerView::Pattern pattern;
		pattern.rows = source.rows;
		for (int row = 0; row < source.rows; row++)
		{
			for (int channel = 0; channel < source.channels; channel++)
			{
				const qb_ubyte* cell = source.cell(row, channel);
				PeerView::Cell out;
				out.note = cell[0];
				out.instrument = cell[1];
				out.volumeEffect = cell[2];
				out.volumeOperand = cell[3];
				out.effect = cell[4];
				out.operand = cell[5];
				pattern.cells.push_back(out);
			}
		}
		return pattern;
	}

	PeerView::Instrument instrument(const XModule& module, int index)
	{
		const TModuleInstrument& source = module.instruments[index];
		PeerView::Instrument instrument;
		instrument.name = std::string(source.name, strnlen(source.name, sizeof(source.name)));
		int base = (int)XModule::MAX_XM_INSTRUMENT_SAMPLES * index;
		for (int note = 0; note < 96; note++)
			instrument.noteSamples.push_back(source.sampleMap[note] < 0 ? -1 : source.sampleMap[note] - base);
		for (int k = 0; k < source.sampleCount && source.headerSize > 29; k++)
		{
			const TXMSample& sample = module.samples[base + k];
			PeerView::Sample out;
			out.length = sample.length;
			out.loopStart = sample.loopStart;
			out.loopLength = sample.loopLength;
			out.loopKind = sample.loopKind();
			out.is16Bit = sample.is16Bit();
			instrument.samples.push_back(out);
		}
		return instrument;
	}
}

PeerView QuibbPeer::fromModule(const XModule& module)
{
	PeerView song;
	song.channels = module.header.channelCount;
	for (int i = 0; i < module.header.orderCount; i++)
		song.orders.push_back(module.header.orders[i]);
	for (int i = 0; i < module.header.patternCount; i++)
		song.patterns.push_back(pattern(module.patterns[i]));
	for (int i = 0; i < module.header.instrumentCount; i++)
		song.instruments.push_back(instrument(module, i));
	return song;
}

bool QuibbPeer::read(const std::vector<unsigned char>& bytes, PeerView& song)
{
	std::unique_ptr<XModule> module(new XModule());
	if (loadBytes(*module, bytes) != MODULE_LOAD_OK)
		return false;
	song = fromModule(*module);
	return true;
}

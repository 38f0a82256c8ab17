/*
 * Turns our own loaded song into a PeerView: read loads the bytes into an XModule and hands it to
 * fromModule, which maps the module type to a PeerFormat and copies the title, channel count,
 * orders, patterns and instruments. XM instruments find their samples in a fixed run of slots.
 * Instruments of other formats are rebuilt from the shared sample table in the order their keys
 * name them.
 */
#include "QuibbPeer.h"

#include "support/formats/ReaderTestSupport.h"
#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <memory>

namespace
{
	// Only the types listed here map; any other type returns false, so fromModule fails before it
	// touches the view.
	bool formatOf(const XModule& module, PeerFormat& format)
	{
		switch (module.type)
		{
		case XModule::ModuleType_XM:
			format = PeerFormat::XM;
			return true;
		case XModule::ModuleType_MOD:
			format = PeerFormat::MOD;
			return true;
		case XModule::ModuleType_S3M:
			format = PeerFormat::S3M;
			return true;
		case XModule::ModuleType_IT:
			format = PeerFormat::IT;
			return true;
		case XModule::ModuleType_MTM:
			format = PeerFormat::MTM;
			return true;
		case XModule::ModuleType_PTM:
			format = PeerFormat::PTM;
			return true;
		case XModule::ModuleType_STM:
			format = PeerFormat::STM;
			return true;
		case XModule::ModuleType_ULT:
			format = PeerFormat::ULT;
			return true;
		case XModule::ModuleType_FAR:
			format = PeerFormat::FAR;
			return true;
		case XModule::ModuleType_669:
			format = PeerFormat::F669;
			return true;
		case XModule::ModuleType_OKT:
			format = PeerFormat::OKT;
			return true;
		case XModule::ModuleType_DIGI:
			format = PeerFormat::DIGI;
			return true;
		case XModule::ModuleType_SFX:
			format = PeerFormat::SFX;
			return true;
		case XModule::ModuleType_GMC:
			format = PeerFormat::GMC;
			return true;
		case XModule::ModuleType_DTM_2:
			format = PeerFormat::DTM2;
			return true;
		case XModule::ModuleType_GDM:
			format = PeerFormat::GDM;
			return true;
		case XModule::ModuleType_DSM:
			format = PeerFormat::DSM;
			return true;
		case XModule::ModuleType_PSM:
			format = PeerFormat::PSM;
			return true;
		case XModule::ModuleType_MDL:
			format = PeerFormat::MDL;
			return true;
		case XModule::ModuleType_AMS:
			format = PeerFormat::AMS;
			return true;
		case XModule::ModuleType_IMF:
			format = PeerFormat::IMF;
			return true;
		case XModule::ModuleType_PLM:
			format = PeerFormat::PLM;
			return true;
		case XModule::ModuleType_UNI:
			format = PeerFormat::UNI;
			return true;
		// The module type named AMF is compared as PeerFormat::ASYLUM.
		case XModule::ModuleType_AMF:
			format = PeerFormat::ASYLUM;
			return true;
		case XModule::ModuleType_DBM:
			format = PeerFormat::DBM;
			return true;
		default:
			return false;
		}
	}

	// Cells of one or two effect columns; channels the pattern lacks are empty.
	PeerView::Pattern pattern(const TXMPattern& source, int channels)
	{
		PeerView::Pattern pattern;
		pattern.rows = source.rows;
		for (int row = 0; row < source.rows; row++)
		{
			// The loop runs over the song's channel count, not the pattern's, so each pattern
			// holds rows × channels cells, and a channel beyond source.channels stays a zero cell.
			for (int channel = 0; channel < channels; channel++)
			{
				PeerView::Cell out;
				if (channel < source.channels)
				{
					const TXMConstCell cell = source.cellAt(row, channel);
					out.note = cell.note();
					out.instrument = cell.instrument();
					// With two or more effect columns, the first stands for the volume column and
					// the last for the effect column. With only one, only the effect column is
					// filled.
					if (source.effectColumns > 1)
					{
						out.volumeEffect = cell.effect(0);
						out.volumeOperand = cell.operand(0);
					}
					if (source.effectColumns > 0)
					{
						out.effect = cell.effect(source.effectColumns - 1u);
						out.operand = cell.operand(source.effectColumns - 1u);
					}
				}
				pattern.cells.push_back(out);
			}
		}
		return pattern;
	}

	PeerView::Sample sample(const TXMSample& source)
	{
		PeerView::Sample out;
		out.length = source.length;
		out.loopStart = source.loopStart;
		out.loopLength = source.loopLength;
		out.loopKind = source.loopKind();
		out.is16Bit = source.is16Bit();
		return out;
	}

	PeerView::Instrument xmInstrument(const XModule& module, int index)
	{
		const TModuleInstrument& source = module.instruments[index];
		PeerView::Instrument instrument;
		instrument.name = peerName(PeerFormat::XM, source.name, sizeof(source.name));
		// sampleMap holds absolute slot numbers, and subtracting the instrument's first slot gives
		// its own sample number. With 16 slots each, instrument 2 mapping slot 35 gives 3.
		int base = (int)XModule::MAX_XM_INSTRUMENT_SAMPLES * index;
		for (int note = 0; note < 96; note++)
			instrument.noteSamples.push_back(source.sampleMap[note] < 0 ? -1 : source.sampleMap[note] - base);
		// A 29-byte header lists no samples, whatever sampleCount says.
		for (int k = 0; k < source.sampleCount && source.headerSize > 29; k++)
			instrument.samples.push_back(sample(module.samples[base + k]));
		return instrument;
	}

	// The instrument's samples in the order its keys first name them, and
	// each key's place in that list.
	PeerView::Instrument tableInstrument(const XModule& module, PeerFormat format, int index)
	{
		const TModuleInstrument& source = module.instruments[index];
		PeerView::Instrument instrument;
		instrument.name = peerName(format, source.name, sizeof(source.name));
		std::vector<int> named;
		std::vector<int> places;
		for (qb_sword entry : source.sampleMap)
		{
			// named keeps each sample number once, in first-seen order, and places holds each
			// key's index into it. Keys 7, 7, 3, 7 give named 7, 3 and places 0, 0, 1, 0. A
			// sampleCount of 0 or a negative entry gives -1.
			auto found = std::find(named.begin(), named.end(), entry);
			if (source.sampleCount && entry >= 0 && found == named.end())
				found = named.insert(named.end(), entry);
			places.push_back(source.sampleCount && entry >= 0 ? (int)(found - named.begin()) : -1);
		}
		// Only the first 96 keys become noteSamples, yet samples named only by later keys still
		// join samples.
		instrument.noteSamples.assign(places.begin(), places.begin() + 96);
		for (int number : named)
			instrument.samples.push_back(sample(module.samples[number]));
		return instrument;
	}
}

bool QuibbPeer::fromModule(const XModule& module, PeerView& song)
{
	PeerFormat format;
	if (!formatOf(module, format))
		return false;
	// The view is reset only after the format check, so a false return leaves the caller's view as
	// it was.
	song = PeerView();
	song.title = peerText(module.header.title, sizeof(module.header.title));
	song.channels = module.header.channelCount;
	for (int i = 0; i < module.header.orderCount; i++)
		song.orders.push_back(module.header.orders[i]);
	for (int i = 0; i < module.header.patternCount; i++)
		song.patterns.push_back(pattern(module.patterns[i], song.channels));
	for (int i = 0; i < module.header.instrumentCount; i++)
		song.instruments.push_back(format == PeerFormat::XM ? xmInstrument(module, i) : tableInstrument(module, format, i));
	return true;
}

bool QuibbPeer::read(const std::vector<unsigned char>& bytes, PeerView& song)
{
	std::unique_ptr<XModule> module(new XModule());
	// A failed load returns false before fromModule is called, leaving song untouched.
	if (loadBytes(*module, bytes) != MODULE_LOAD_OK)
		return false;
	return fromModule(*module, song);
}

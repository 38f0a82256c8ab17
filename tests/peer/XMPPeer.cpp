#include "XMPPeer.h"

#include "PeerXMMapping.h"

#include <xmp.h>

#include <cstring>
#include <string>

namespace
{
	// libxmp's note numbers: XM note n is n + 12; key off, cut and fade
	// have codes of their own.
	const int XMP_NOTE_OFFSET = 12;

	int note(int value)
	{
		switch (value)
		{
		case 0:
			return 0;
		case XMP_KEY_OFF:
			return 121;
		case XMP_KEY_CUT:
			return 122;
		case XMP_KEY_FADE:
			return 123;
		default:
			return value - XMP_NOTE_OFFSET;
		}
	}

	// libxmp keeps XM's own effect numbers in the effect column and turns
	// the volume column into a volume or a second effect of its own.
	void volumeColumn(const xmp_event& event, PeerView::Cell& cell)
	{
		int effect = 0;
		int operand = 0;
		if (event.vol)
		{
			effect = 0x0C;
			operand = PeerXMMapping::volume(event.vol - 1);
		}
		else
		{
			switch (event.f2t)
			{
			case 0x00:
				break;
			case 0xA4: // volume slide
				effect = event.f2p ? 0x0A : 0;
				operand = event.f2p;
				break;
			case 0x0E: // fine volume slides as E-commands
				effect = 0x30 + (event.f2p >> 4);
				operand = event.f2p & 15;
				break;
			case 0x08: // panning, CF shown as F0
				effect = 0x08;
				operand = event.f2p == 0xF0 ? 255 : event.f2p;
				break;
			case 0xB5: // panning slide with its nibbles the other way round
				effect = event.f2p ? 0x19 : 0;
				operand = ((event.f2p & 15) << 4) | (event.f2p >> 4);
				break;
			case 0x03:
			case 0x04:
				effect = event.f2t;
				operand = event.f2p;
				break;
			default:
				effect = -1;
				operand = event.f2t;
				break;
			}
		}
		cell.volumeEffect = effect;
		cell.volumeOperand = effect ? operand : 0;
	}

	PeerView::Cell cell(const xmp_event& event)
	{
		PeerView::Cell cell;
		cell.note = note(event.note);
		cell.instrument = event.ins;
		volumeColumn(event, cell);
		PeerXMMapping::effect(event.fxt, event.fxp, cell.effect, cell.operand);
		return cell;
	}

	PeerView::Instrument instrument(const xmp_module& module, int index)
	{
		const xmp_instrument& source = module.xxi[index];
		PeerView::Instrument instrument;
		instrument.name = std::string(source.name, strnlen(source.name, sizeof(source.name)));
		for (int n = 0; n < 96; n++)
		{
			int sub = source.map[n + XMP_NOTE_OFFSET].ins;
			instrument.noteSamples.push_back(source.nsm > 0 && sub < source.nsm ? sub : -1);
		}
		for (int k = 0; k < source.nsm; k++)
		{
			const xmp_sample& sample = module.xxs[source.sub[k].sid];
			PeerView::Sample out;
			out.length = (unsigned)sample.len;
			out.is16Bit = (sample.flg & XMP_SAMPLE_16BIT) != 0;
			if (sample.flg & XMP_SAMPLE_LOOP)
			{
				out.loopKind = (sample.flg & XMP_SAMPLE_LOOP_BIDIR) ? 2 : 1;
				out.loopStart = (unsigned)sample.lps;
				out.loopLength = (unsigned)(sample.lpe - sample.lps);
			}
			instrument.samples.push_back(out);
		}
		return instrument;
	}

	void convert(const xmp_module& module, PeerView& song)
	{
		song = PeerView();
		song.channels = module.chn;
		for (int i = 0; i < module.len; i++)
			song.orders.push_back(module.xxo[i]);
		for (int p = 0; p < module.pat; p++)
		{
			PeerView::Pattern pattern;
			pattern.rows = module.xxp[p]->rows;
			for (int row = 0; row < pattern.rows; row++)
			{
				for (int channel = 0; channel < module.chn; channel++)
				{
					const xmp_track* track = module.xxt[module.xxp[p]->index[channel]];
					pattern.cells.push_back(row < track->rows ? cell(track->event[row]) : PeerView::Cell());
				}
			}
			song.patterns.push_back(pattern);
		}
		for (int i = 0; i < module.ins; i++)
			song.instruments.push_back(instrument(module, i));
	}
}

bool XMPPeer::read(const std::vector<unsigned char>& bytes, PeerView& song)
{
	xmp_context context = xmp_create_context();
	bool loaded = xmp_load_module_from_memory(context, bytes.data(), (long)bytes.size()) == 0;
	if (loaded)
	{
		xmp_module_info info;
		xmp_get_module_info(context, &info);
		loaded = std::strstr(info.mod->type, "XM") != nullptr || std::strstr(info.mod->type, "Extended") != nullptr;
		if (loaded)
			convert(*info.mod, song);
		xmp_release_module(context);
	}
	xmp_free_context(context);
	return loaded;
}

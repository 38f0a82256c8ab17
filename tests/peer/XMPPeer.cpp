/*
 * Reads a module through libxmp into a PeerView so tests can compare it with other readers. read
 * first asks libxmp's tester which loader takes the file and maps that loader's name to a
 * PeerFormat, refusing unmapped ones before loading. convert then walks orders, patterns assembled
 * from per-channel tracks, and instruments with their subinstruments and shared samples. Effect
 * and volume-column commands are translated for XM only; other formats keep raw numbers marked -1.
 * The libxmp context is created and freed within read.
 */
#include "XMPPeer.h"

#include "PeerXMMapping.h"

#include <xmp.h>

#include <string>

namespace
{
	// The format of libxmp's loader that takes the file.
	bool formatOf(const std::vector<unsigned char>& bytes, PeerFormat& format)
	{
		xmp_test_info info;
		// The test call only identifies the loader; the module is loaded later in read.
		if (xmp_test_module_from_memory(bytes.data(), (long)bytes.size(), &info) != 0)
			return false;
		return peerFormatNamed(info.type, {{"Fast Tracker II", PeerFormat::XM}, {"Amiga Protracker/Compatible", PeerFormat::MOD},
			{"Startrekker", PeerFormat::MOD}, {"Soundtracker", PeerFormat::MOD}, {"Scream Tracker 3", PeerFormat::S3M},
			{"Impulse Tracker", PeerFormat::IT}, {"Multitracker", PeerFormat::MTM}, {"Poly Tracker", PeerFormat::PTM},
			{"Scream Tracker 2", PeerFormat::STM}, {"Ultra Tracker", PeerFormat::ULT}, {"Farandole Composer", PeerFormat::FAR},
			{"Composer 669", PeerFormat::F669}, {"Oktalyzer", PeerFormat::OKT}, {"DIGI Booster", PeerFormat::DIGI},
			{"SoundFX v1.3/2.0", PeerFormat::SFX}, {"Game Music Creator", PeerFormat::GMC}, {"Digitrakker", PeerFormat::MDL},
			{"General Digital Music", PeerFormat::GDM},
			{"Digital Tracker", PeerFormat::DTM2}, {"Imago Orpheus v1.0", PeerFormat::IMF}, {"Protracker Studio", PeerFormat::PSM},
			{"Epic MegaGames MASI", PeerFormat::PSM}, {"Asylum Music Format v1.0", PeerFormat::ASYLUM},
			// The track-based AMF files share the module type (and so the
			// peer format) of the ASYLUM ones, as in libopenmpt's "amf".
			{"DSMI Advanced Module Format", PeerFormat::ASYLUM},
			{"DigiBooster Pro", PeerFormat::DBM}}, format);
	}

	// libxmp's note maps count keys as its notes do: XM note 1 is key 12, an
	// IT key keeps its number.
	int noteMapOffset(PeerFormat format)
	{
		return format == PeerFormat::IT ? 0 : 12;
	}

	// A command without mapping: -1 and its number.
	void unmapped(int number, int parameter, int& effect, int& operand)
	{
		// An empty command stays 0 so empty cells compare equal. Anything else becomes -1 with its
		// number as operand, which drops the parameter: effect 5 with parameter 9 gives -1 and 5.
		effect = number || parameter ? -1 : 0;
		operand = number;
	}

	// libxmp keeps XM's own effect numbers in the effect column and turns
	// the volume column into a volume or a second effect of its own; of
	// other formats the set-volumes are mapped only.
	void volumeColumn(PeerFormat format, const xmp_event& event, PeerView::Cell& cell)
	{
		// A plain volume takes precedence over a second effect. vol holds the volume plus one,
		// with 0 meaning none, so vol 1 gives volume 0.
		if (event.vol)
		{
			setPeerVolume(event.vol - 1, cell);
			return;
		}
		int effect = 0;
		int operand = 0;
		// For formats other than XM, switching on -1 reaches the default, so the second effect
		// passes raw through unmapped.
		switch (format == PeerFormat::XM ? event.f2t : -1)
		{
		case 0x00:
			break;
		case 0xA4: // volume slide
			// A slide with parameter 0 becomes an empty column rather than 0x0A with 0.
			effect = event.f2p ? 0x0A : 0;
			operand = event.f2p;
			break;
		case 0x0E: // fine volume slides as E-commands
			// The high nibble picks the E sub-command: f2p 0xA3 gives effect 0x3A with operand 3.
			effect = 0x30 + (event.f2p >> 4);
			operand = event.f2p & 15;
			break;
		case 0x08: // panning, CF shown as F0
			effect = 0x08;
			operand = event.f2p == 0xF0 ? 255 : event.f2p;
			break;
		case 0xB5: // panning slide with its nibbles the other way round
			effect = event.f2p ? 0x19 : 0;
			// Swaps the nibbles back: 0x12 becomes 0x21.
			operand = ((event.f2p & 15) << 4) | (event.f2p >> 4);
			break;
		case 0x03:
		case 0x04:
			effect = event.f2t;
			operand = event.f2p;
			break;
		default:
			unmapped(event.f2t, event.f2p, effect, operand);
			break;
		}
		cell.volumeEffect = effect;
		// The operand is cleared whenever no effect is set, so an ignored command leaves both
		// fields at 0.
		cell.volumeOperand = effect ? operand : 0;
	}

	// Effects are mapped for XM only.
	PeerView::Cell cell(PeerFormat format, const xmp_event& event)
	{
		PeerView::Cell cell;
		cell.note = peerNote(format, event.note, XMP_KEY_OFF, XMP_KEY_CUT, XMP_KEY_FADE);
		cell.instrument = event.ins;
		volumeColumn(format, event, cell);
		if (format == PeerFormat::XM)
			PeerXMMapping::effect(event.fxt, event.fxp, cell.effect, cell.operand);
		else
			unmapped(event.fxt, event.fxp, cell.effect, cell.operand);
		return cell;
	}

	PeerView::Envelope envelope(const xmp_envelope& source)
	{
		PeerView::Envelope result;
		result.on = (source.flg & XMP_ENVELOPE_ON) != 0;
		result.sustain = (source.flg & XMP_ENVELOPE_SUS) != 0;
		result.loop = (source.flg & XMP_ENVELOPE_LOOP) != 0;
		result.sustainPoint = source.sus;
		result.loopStart = source.lps;
		result.loopEnd = source.lpe;
		// data interleaves x and y values, so point i sits at 2i and 2i+1. The point count is
		// capped at the array's size.
		for (int i = 0; i < source.npt && i < XMP_MAX_ENV_POINTS; i++)
			result.points.push_back({source.data[i * 2], source.data[i * 2 + 1]});
		return result;
	}

	PeerView::Instrument instrument(const xmp_module& module, PeerFormat format, int index)
	{
		const xmp_instrument& source = module.xxi[index];
		PeerView::Instrument instrument;
		instrument.name = peerName(format, source.name, sizeof(source.name));
		for (int n = 0; n < 96; n++)
		{
			// For XM, peer note index 0 reads map[12]; for IT it reads map[0].
			int sub = source.map[n + noteMapOffset(format)].ins;
			// An entry that names a subinstrument beyond nsm, or any entry of an instrument
			// without subinstruments, becomes -1.
			instrument.noteSamples.push_back(source.nsm > 0 && sub < source.nsm ? sub : -1);
		}
		for (int k = 0; k < source.nsm; k++)
		{
			// sid indexes the module's shared sample table, so several instruments can point at
			// one sample.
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
			// When a sample has no data, values stay empty while length still reports len.
			for (int i = 0; sample.data && i < sample.len; i++)
				out.values.push_back(out.is16Bit ? ((const short*)sample.data)[i] : ((const signed char*)sample.data)[i]);
			const xmp_subinstrument& defaults = source.sub[k];
			out.volume = defaults.vol;
			out.panning = defaults.pan;
			out.relativeNote = defaults.xpo;
			out.finetune = defaults.fin;
			instrument.samples.push_back(out);
		}
		instrument.volumeEnvelope = envelope(source.aei);
		instrument.panningEnvelope = envelope(source.pei);
		instrument.fadeout = source.rls;
		// Auto-vibrato comes from the first subinstrument only. An instrument without
		// subinstruments keeps the view's defaults.
		if (source.nsm > 0)
		{
			instrument.vibratoType = source.sub[0].vwf;
			instrument.vibratoSweep = source.sub[0].vsw;
			instrument.vibratoDepth = source.sub[0].vde;
			instrument.vibratoRate = source.sub[0].vra;
		}
		return instrument;
	}

	void convert(const xmp_module& module, PeerFormat format, PeerView& song)
	{
		// Resetting first means nothing from an earlier read of song remains.
		song = PeerView();
		song.title = peerText(module.name, sizeof(module.name));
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
					// A pattern names one track per channel; rows past a shorter track's end
					// become empty cells.
					const xmp_track* track = module.xxt[module.xxp[p]->index[channel]];
					pattern.cells.push_back(row < track->rows ? cell(format, track->event[row]) : PeerView::Cell());
				}
			}
			song.patterns.push_back(pattern);
		}
		if (format != PeerFormat::XM)
			song.dropMarkerOrders();
		for (int i = 0; i < module.ins; i++)
			song.instruments.push_back(instrument(module, format, i));
	}
}

bool XMPPeer::read(const std::vector<unsigned char>& bytes, PeerView& song)
{
	PeerFormat format;
	if (!formatOf(bytes, format))
		return false;
	xmp_context context = xmp_create_context();
	// formatOf only tested the bytes, so here they are loaded in full.
	const bool loaded = xmp_load_module_from_memory(context, bytes.data(), (long)bytes.size()) == 0;
	if (loaded)
	{
		xmp_module_info info;
		xmp_get_module_info(context, &info);
		convert(*info.mod, format, song);
		// Released only after convert has copied everything out of info.mod, which the context
		// owns.
		xmp_release_module(context);
	}
	xmp_free_context(context);
	return loaded;
}

/*
 * Renders module bytes with this system's player, with libopenmpt or with libxmp, giving
 * interleaved 16-bit stereo. libopenmpt can also give a floating-point sum of left and right. Each
 * render owns its player or context for the call and frees it before returning, and a load or
 * start failure gives an empty result. The libopenmpt renders share openUnramped, which sets the
 * interpolation filter length and turns volume ramping off. They also share readAll, which pulls
 * blocks of frames until libopenmpt returns none and then destroys the module.
 */
#include "PeerRender.h"

#include "support/audio/CaptureDriver.h"
#include "OpenMPTPeer.h"
#include "quibbplay/PlayerGeneric.h"
#include "support/formats/ReaderTestSupport.h"

#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <cstring>

PeerRender::Audio PeerRender::quibb(const std::vector<qb_ubyte>& bytes, qb_uint32 rate, Interpolation interpolation, qb_uint32 bufferFrames,
	PlayModeSettings::PlayModes mode)
{
	// Nearest maps to the nearest resampler, Linear to the linear one.
	return quibb(bytes, rate, interpolation == Linear ? MixerSettings::ResamplerLinear : MixerSettings::ResamplerNearest, bufferFrames,
		mode);
}

PeerRender::Audio PeerRender::quibb(const std::vector<qb_ubyte>& bytes, qb_uint32 rate, MixerSettings::ResamplerTypes kind,
	qb_uint32 bufferFrames, PlayModeSettings::PlayModes mode)
{
	XModule module;
	// A load failure returns empty audio before any player is built.
	if (loadBytes(module, bytes) != MODULE_LOAD_OK)
		return Audio();
	PlayerGeneric facade((qb_sint32)rate);
	// Buffer size, resampler and play mode are all set before the export, so the whole render uses
	// them.
	facade.setBufferSize(bufferFrames);
	facade.setResamplerType(kind);
	facade.setPlayMode(mode);
	CaptureDriver driver;
	// The driver collects the rendered values; a negative export result is treated as failure and
	// gives empty audio.
	if (facade.exportToWAV(nullptr, &module, 0, -1, nullptr, 0, nullptr, &driver) < 0)
		return Audio();
	return driver.values;
}

namespace
{
	// The module's whole render, `frames` at a time, through `read`.
	template <typename Value, typename Read>
	std::vector<Value> readAll(openmpt_module* mod, Read read)
	{
		std::vector<Value> out;
		// The chunk holds 1024 stereo frames, so read must render at most that many per call.
		std::vector<Value> chunk(2 * 1024);
		for (;;)
		{
			// read returns the number of frames rendered; 0 marks the song's end.
			const size_t frames = read(mod, chunk.data());
			if (frames == 0)
				break;
			// Two values per frame: 3 frames copy 6 values.
			out.insert(out.end(), chunk.begin(), chunk.begin() + (std::ptrdiff_t)frames * 2);
		}
		// readAll owns the module and destroys it once rendering ends.
		openmpt_module_destroy(mod);
		return out;
	}

	openmpt_module* openUnramped(const std::vector<qb_ubyte>& bytes, int filterLength)
	{
		openmpt_module* mod = OpenMPTPeer::open(bytes);
		if (mod)
		{
			openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH, filterLength);
			// A ramping strength of 0 turns volume ramping off.
			openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH, 0);
		}
		return mod;
	}
}

PeerRender::Audio PeerRender::openmpt(const std::vector<qb_ubyte>& bytes, qb_uint32 rate, Interpolation interpolation)
{
	openmpt_module* mod = openUnramped(bytes, interpolation == Linear ? 2 : 1);
	if (!mod)
		return Audio();
	return readAll<qb_sword>(mod, [rate](openmpt_module* m, qb_sword* buffer) {
		return openmpt_module_read_interleaved_stereo(m, (int32_t)rate, 1024, buffer);
	});
}

std::vector<double> PeerRender::openmptMono(const std::vector<qb_ubyte>& bytes, qb_uint32 rate, int filterLength, const char* amigaType)
{
	openmpt_module* mod = openUnramped(bytes, filterLength);
	if (!mod)
		return {};
	// The Amiga model is set explicitly: off when amigaType is null, on otherwise.
	openmpt_module_ctl_set_boolean(mod, "render.resampler.emulate_amiga", amigaType != nullptr);
	if (amigaType)
		openmpt_module_ctl_set_text(mod, "render.resampler.emulate_amiga_type", amigaType);
	const std::vector<float> stereo = readAll<float>(mod, [rate](openmpt_module* m, float* buffer) {
		return openmpt_module_read_interleaved_float_stereo(m, (int32_t)rate, 1024, buffer);
	});
	std::vector<double> out(stereo.size() / 2);
	for (size_t i = 0; i < out.size(); i++)
		out[i] = 32768.0 * ((double)stereo[2 * i] + stereo[2 * i + 1]);
	return out;
}

namespace
{
	int xmpMode(PlayModeSettings::PlayModes mode)
	{
		// ProTracker 2 and 3 share libxmp's ProTracker mode; any mode not listed falls back to
		// FastTracker 2.
		switch (mode)
		{
		case PlayModeSettings::PlayModeProTracker2:
		case PlayModeSettings::PlayModeProTracker3:
			return XMP_MODE_PROTRACKER;
		case PlayModeSettings::PlayModeScreamTracker3:
			return XMP_MODE_ST3;
		case PlayModeSettings::PlayModeAuto:
			return XMP_MODE_AUTO;
		default:
			return XMP_MODE_FT2;
		}
	}
}

PeerRender::Audio PeerRender::xmp(const std::vector<qb_ubyte>& bytes, qb_uint32 rate, Interpolation interpolation, PlayModeSettings::PlayModes mode)
{
	xmp_context context = xmp_create_context();
	Audio out;
	if (xmp_load_module_from_memory(context, const_cast<qb_ubyte*>(bytes.data()), (long)bytes.size()) == 0)
	{
		if (xmp_start_player(context, (int)rate, 0) == 0)
		{
			xmp_set_player(context, XMP_PLAYER_INTERP, interpolation == Linear ? XMP_INTERP_LINEAR : XMP_INTERP_NEAREST);
			// No DSP effects, a mix value of 100, and the play mode matched to ours.
			xmp_set_player(context, XMP_PLAYER_DSP, 0);
			xmp_set_player(context, XMP_PLAYER_MIX, 100);
			xmp_set_player(context, XMP_PLAYER_MODE, xmpMode(mode));
			xmp_frame_info info;
			while (xmp_play_frame(context) == 0)
			{
				xmp_get_frame_info(context, &info);
				// The first frame of the first loop ends the render and is not kept.
				if (info.loop_count > 0)
					break;
				const qb_sword* frame = static_cast<const qb_sword*>(info.buffer);
				// buffer_size counts bytes, so half of it is the number of 16-bit values.
				out.insert(out.end(), frame, frame + info.buffer_size / 2);
			}
			// Each teardown runs only if its setup succeeded, while the context is freed in every
			// case.
			xmp_end_player(context);
		}
		xmp_release_module(context);
	}
	xmp_free_context(context);
	return out;
}

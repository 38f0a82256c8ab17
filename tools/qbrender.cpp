// Renders a module to a WAV file, or times the render, through the
// playback facade:
//
//   qbrender [-r rate] [-k kind] [-m mode] [-b frames] module [out.wav]
//   qbrender -t [-n] [-i times] [-r rate] [-k kind] [-m mode] module
//
// -r mixing rate 8000..96000 (48000), -k resampler kind 0..20 (2, linear), -m play mode
// auto, pt2, pt3, st3 or ft2, -b buffer frames (1024). -t renders into
// nothing and prints how many times faster than real time the render ran;
// -n with it leaves the mixing out (the replayer alone, as the song-length
// estimate runs); -i repeats the render and reports the fastest run.
#include "quibbplay/audio/AudioDriver_NULL.h"
#include "quibbplay/mixer/ChannelMixer.h"
#include "quibbplay/PlayerGeneric.h"
#include "quibbplay/model/XModule.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
	struct Options
	{
		qb_uint32 rate = 48000;
		int kind = 2;
		PlayModeSettings::PlayModes mode = PlayModeSettings::PlayModeAuto;
		qb_uint32 bufferFrames = 1024;
		bool timing = false;
		bool replayerOnly = false;
		int times = 1;
		const char* module = nullptr;
		const char* output = nullptr;
	};

	int usage()
	{
		std::fprintf(stderr,
			"usage: qbrender [-r rate] [-k kind] [-m auto|pt2|pt3|st3|ft2] [-b frames] module out.wav\n"
			"       qbrender -t [-n] [-i times] [-r rate] [-k kind] [-m mode] [-b frames] module\n");
		return 2;
	}

	bool parseMode(const char* text, PlayModeSettings::PlayModes& mode)
	{
		const char* names[] = {"auto", "pt2", "pt3", "st3", "ft2"};
		for (int i = 0; i < 5; i++)
		{
			if (std::strcmp(text, names[i]) == 0)
			{
				mode = (PlayModeSettings::PlayModes)i;
				return true;
			}
		}
		return false;
	}

	// A whole number from min to max and nothing else.
	template <typename T>
	bool parseNumber(const char* text, long min, long max, T& value)
	{
		char* end = nullptr;
		errno = 0;
		const long number = std::strtol(text, &end, 10);
		if (end == text || *end != 0 || errno != 0 || number < min || number > max)
			return false;
		value = (T)number;
		return true;
	}

	bool parse(int argc, char** argv, Options& o)
	{
		for (int i = 1; i < argc; i++)
		{
			const std::string arg = argv[i];
			const bool hasValue = i + 1 < argc;
			bool valid = true;
			if (arg == "-t")
				o.timing = true;
			else if (arg == "-n")
				o.replayerOnly = true;
			else if (arg == "-r" && hasValue)
				valid = parseNumber(argv[++i], ChannelMixer::MIN_FREQUENCY, ChannelMixer::MAX_FREQUENCY, o.rate);
			else if (arg == "-k" && hasValue)
				valid = parseNumber(argv[++i], 0, MixerSettings::ResamplerTypeCount - 1, o.kind);
			else if (arg == "-b" && hasValue)
				valid = parseNumber(argv[++i], 1, INT_MAX, o.bufferFrames);
			else if (arg == "-i" && hasValue)
				valid = parseNumber(argv[++i], 1, INT_MAX, o.times);
			else if (arg == "-m" && hasValue)
			{
				if (!parseMode(argv[++i], o.mode))
					return false;
			}
			else if (arg[0] == '-')
				return false;
			else if (!o.module)
				o.module = argv[i];
			else if (!o.output)
				o.output = argv[i];
			else
				return false;
			if (!valid)
				return false;
		}
		return o.module && (o.timing || o.output);
	}

	void configure(PlayerGeneric& facade, const Options& o)
	{
		facade.setBufferSize(o.bufferFrames);
		facade.setResamplerType((MixerSettings::ResamplerTypes)o.kind);
		facade.setPlayMode(o.mode);
		facade.setDisableMixing(o.replayerOnly);
	}
}

int main(int argc, char** argv)
{
	Options o;
	if (!parse(argc, argv, o))
		return usage();
	XModule module;
	if (module.loadModule(o.module) != MODULE_LOAD_OK)
	{
		std::fprintf(stderr, "qbrender: cannot load %s\n", o.module);
		return 1;
	}
	PlayerGeneric facade((qb_sint32)o.rate);
	configure(facade, o);

	if (!o.timing)
	{
		const qb_sint32 frames = facade.exportToWAV(o.output, &module);
		if (frames < 0)
		{
			std::fprintf(stderr, "qbrender: cannot write %s\n", o.output);
			return 1;
		}
		std::printf("%d frames%s\n", frames, facade.wasRenderTruncated() ? " (stopped at the render limit)" : "");
		return 0;
	}

	double fastest = 0;
	qb_sint32 frames = 0;
	for (int run = 0; run < o.times; run++)
	{
		AudioDriver_NULL driver;
		const auto start = std::chrono::steady_clock::now();
		frames = facade.exportToWAV(nullptr, &module, 0, -1, nullptr, 0, nullptr, &driver);
		const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		if (run == 0 || seconds < fastest)
			fastest = seconds;
	}
	const double audio = (double)frames / facade.getMixFrequency();
	std::printf("%.2f s of audio in %.4f s: %.1fx realtime (kind %d, %u Hz%s)\n", audio, fastest, audio / fastest, o.kind, o.rate,
		o.replayerOnly ? ", mixing disabled" : "");
	return 0;
}

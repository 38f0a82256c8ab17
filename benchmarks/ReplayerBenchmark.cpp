// Speed of whole-song renders through the playback facade, as times real
// time: a generated 32-channel XM at 48 kHz for the resampler kinds 0 to 3,
// and the replayer alone with mixing disabled (how the song-length estimate
// runs). `--write-song=path` writes the song's XM file for renders by other
// players (see compare-renderers.py) and exits.
#include "quibbplay/audio/AudioDriver_NULL.h"
#include "support/audio/BenchmarkSong.h"
#include "support/files/MemoryFile.h"
#include "quibbplay/PlayerGeneric.h"
#include "quibbplay/model/XModule.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
	const qb_uint32 RATE = 48000;

	XModule& song()
	{
		static std::unique_ptr<XModule> module;
		if (!module)
		{
			module.reset(new XModule());
			MemoryFile file(BenchmarkSong::bytes());
			module->loadModule(file);
		}
		return *module;
	}

	void render(benchmark::State& state, MixerSettings::ResamplerTypes kind, bool mixing)
	{
		PlayerGeneric facade((qb_sint32)RATE);
		facade.setBufferSize(1024);
		facade.setResamplerType(kind);
		facade.setDisableMixing(!mixing);
		qb_sint64 frames = 0;
		for (auto _ : state)
		{
			AudioDriver_NULL driver;
			frames += facade.exportToWAV(nullptr, &song(), 0, -1, nullptr, 0, nullptr, &driver);
		}
		state.counters["x_realtime"] = benchmark::Counter((double)frames / RATE, benchmark::Counter::kIsRate);
		state.counters["song_seconds"] = (double)frames / RATE / (double)state.iterations();
	}

	void songRender(benchmark::State& state)
	{
		render(state, (MixerSettings::ResamplerTypes)state.range(0), true);
	}

	void replayerAlone(benchmark::State& state)
	{
		render(state, MixerSettings::ResamplerNearest, false);
	}
}

BENCHMARK(songRender)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(replayerAlone)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
	const char* flag = "--write-song=";
	for (int i = 1; i < argc; i++)
	{
		if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
		{
			const std::vector<qb_ubyte> bytes = BenchmarkSong::bytes();
			FILE* out = std::fopen(argv[i] + std::strlen(flag), "wb");
			bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
			if (out)
				written &= std::fclose(out) == 0;
			return written ? 0 : 1;
		}
	}
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}

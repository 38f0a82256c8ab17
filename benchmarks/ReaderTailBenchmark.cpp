// Loading the first fixture song of each reader followed by a tail of
// 5 GiB that the file holds as a hole: the load must cost what the song
// alone does, as the reader reads what the song describes and no more.
#include "support/files/TempDirectory.h"
#include "support/formats/TailedSongs.h"

#include "quibbplay/model/XModule.h"

#include <benchmark/benchmark.h>

namespace
{
	const qb_uint64 TAIL_BYTES = (qb_uint64)5 << 30;

	void tail(benchmark::State& state)
	{
		const std::string& format = tailedFormats()[(size_t)state.range(0)];
		const ReaderFixture song = fixturesOf(format).front();
		TempDirectory directory;
		const std::string path = directory.file("song");
		if (!writeWithTail(path, song.bytes, TAIL_BYTES))
		{
			state.SkipWithError("the file cannot be lengthened");
			return;
		}
		state.SetLabel(format);
		for (auto _ : state)
		{
			XModule module;
			benchmark::DoNotOptimize(module.loadModule(path.c_str()));
		}
	}
}

BENCHMARK(tail)->DenseRange(0, (int)tailedFormats().size() - 1)->Unit(benchmark::kMillisecond);

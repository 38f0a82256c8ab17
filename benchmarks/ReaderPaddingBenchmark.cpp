// Loading a song of a chunked format (MDL, DBM, DTM, DSMv2, OKT, PSMv2)
// followed by 8 MiB of zero bytes or of empty chunks from disk, and the
// bare MDL, DBM and DSMv2 heads followed by them: the readers must walk or
// refuse the run in time linear in its size.
#include "support/files/TempDirectory.h"
#include "support/formats/PaddedChunkFiles.h"

#include "quibbplay/model/XModule.h"

#include <benchmark/benchmark.h>

namespace
{
	const size_t RUN_BYTES = 8 << 20;

	void loadFromDisk(benchmark::State& state, Padding padding)
	{
		const PaddedChunkFile file = paddedChunkFiles(padding, RUN_BYTES)[(size_t)state.range(0)];
		TempDirectory directory;
		const std::string path = writeFileIn(directory, "song", std::vector<qb_ubyte>(file.bytes.begin(), file.bytes.end()));
		state.SetLabel(file.name);
		for (auto _ : state)
		{
			XModule song;
			benchmark::DoNotOptimize(song.loadModule(path.c_str()));
		}
		state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)file.bytes.size());
	}

	void zeros(benchmark::State& state)
	{
		loadFromDisk(state, Padding::Zeros);
	}

	void emptyChunks(benchmark::State& state)
	{
		loadFromDisk(state, Padding::EmptyChunks);
	}

	const int FILES = (int)paddedChunkFileCount();
}

BENCHMARK(zeros)->DenseRange(0, FILES - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(emptyChunks)->DenseRange(0, FILES - 1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

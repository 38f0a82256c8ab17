// Loading the first fixture song of each reader followed by a tail of
// 5 GiB that the file holds as a hole: the load must cost what the song
// alone does, as the reader reads what the song describes and no more.
// The same with each size, count and offset field of a fixture at its
// extremes (tailSizeField/<format>/<field>/<value>): each load gives its
// outcome in well under a second, however long the file claims a part is.
#include "support/files/TempDirectory.h"
#include "support/formats/TailedSongs.h"

#include "quibbplay/model/XModule.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
	const qb_uint64 TAIL_BYTES = (qb_uint64)5 << 30;

	void loadWithTail(benchmark::State& state, const std::vector<uint8_t>& bytes)
	{
		TempDirectory directory;
		const std::string path = directory.file("song");
		if (!writeWithTail(path, bytes, TAIL_BYTES))
		{
			state.SkipWithError("the file cannot be lengthened");
			return;
		}
		for (auto _ : state)
		{
			XModule module;
			benchmark::DoNotOptimize(module.loadModule(path.c_str()));
		}
	}

	void tail(benchmark::State& state)
	{
		const std::string& format = tailedFormats()[(size_t)state.range(0)];
		state.SetLabel(format);
		loadWithTail(state, fixturesOf(format).front().bytes);
	}

	// One benchmark for each field and value, named after them.
	bool registerSizeFields()
	{
		for (const std::string& format : tailedFormats())
		{
			const ReaderFixture fixture = sizeFieldFixture(format);
			for (const FieldLocation& field : fixture.sizeFields)
			{
				for (uint32_t value : extremesOf(field))
				{
					std::vector<uint8_t> bytes = fixture.bytes;
					putField(bytes, field.offset, value, field.width, field.bigEndian);
					const std::string name = "tailSizeField/" + format + "/" + field.name + "/" + std::to_string(value);
					benchmark::RegisterBenchmark(name.c_str(), [bytes](benchmark::State& state) { loadWithTail(state, bytes); })
						->Unit(benchmark::kMillisecond)
						->Iterations(2);
				}
			}
		}
		return true;
	}

	const bool sizeFieldsRegistered = registerSizeFields();
}

BENCHMARK(tail)->DenseRange(0, (int)tailedFormats().size() - 1)->Unit(benchmark::kMillisecond);

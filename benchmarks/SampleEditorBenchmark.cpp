// Cost of the sample editor's undo frame around a 16-bit sample of 2^22
// values that a tool leaves unchanged (two snapshots, checksums and their
// comparison; aim: at most three times two memcpy of the block), a plain
// memcpy of the block for reference, undo and redo of a step on it, and a
// drawn segment of 1,000 values.
#include "support/SongBuilder.h"

#include "tracker/editing/SampleEditor.h"

#include "quibbplay/model/SampleBlock.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
	const qb_uint32 VALUES = 1u << 22;
	const qb_sint32 SEGMENT = 1000;

	struct LargeSample
	{
		LargeSample()
		{
			SongBuilder::SampleSpec spec;
			spec.values.assign(VALUES, 0);
			for (qb_uint32 i = 0; i < VALUES; i++)
				spec.values[i] = (qb_sint32)(i * 7919 % 65536) - 32768;
			spec.sixteenBit = true;
			song.addInstrument(spec);
			editor.attachSample(&song.module().samples[0], &song.module());
		}

		SongBuilder song;
		SampleEditor editor;
	};

	void unchangedToolFrame(benchmark::State& state)
	{
		LargeSample large;
		for (auto _ : state)
		{
			large.editor.preFilter(nullptr, nullptr);
			large.editor.prepareUndo();
			large.editor.finishUndo();
			large.editor.postFilter();
		}
	}

	void blockMemcpy(benchmark::State& state)
	{
		LargeSample large;
		const size_t size = (size_t)VALUES * 2 + SampleBlock::OVERHEAD;
		std::vector<qb_ubyte> copy(size);
		for (auto _ : state)
		{
			std::memcpy(copy.data(), large.song.module().samples[0].data - SampleBlock::HEADER_SIZE, size);
			benchmark::DoNotOptimize(copy.data());
		}
	}

	void undoRedo(benchmark::State& state)
	{
		LargeSample large;
		large.editor.preFilter(nullptr, nullptr);
		large.editor.prepareUndo();
		large.editor.setFloatSampleInWaveform(0, 1.0f);
		large.editor.finishUndo();
		large.editor.postFilter();
		for (auto _ : state)
		{
			large.editor.undo();
			large.editor.redo();
		}
	}

	void drawnSegment(benchmark::State& state)
	{
		LargeSample large;
		for (auto _ : state)
		{
			large.editor.startDrawing();
			large.editor.drawSample(0, -0.5f);
			large.editor.drawSample(SEGMENT - 1, 0.5f);
			large.editor.endDrawing();
		}
	}
}

BENCHMARK(unchangedToolFrame)->Unit(benchmark::kMillisecond);
// One memcpy of the block; the frame's aim is six of these.
BENCHMARK(blockMemcpy)->Unit(benchmark::kMillisecond);
// An undo and a redo per iteration.
BENCHMARK(undoRedo)->Unit(benchmark::kMillisecond);
// Includes the stroke's two snapshots of the whole sample.
BENCHMARK(drawnSegment)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// Cost of the sample editor's undo frame around a 16-bit sample of 2^22
// values that a tool leaves unchanged (two snapshots, checksums and their
// comparison; aim: at most three times two memcpy of the block), a plain
// memcpy of the block for reference, undo and redo of a step on it, and a
// drawn segment of 1,000 values; the 10-band equaliser, linear resampling
// and the loop cross-fade over a 16-bit sample of 2^20 values, each with
// its undo step.
#include "support/formats/SongBuilder.h"

#include "editing/FilterParameters.h"
#include "editing/SampleEditor.h"

#include "quibbplay/model/SampleBlock.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
	const qb_uint32 VALUES = 1u << 22;
	const qb_sint32 SEGMENT = 1000;
	const qb_uint32 TOOL_VALUES = 1u << 20;
	const qb_sint32 EQ_BANDS = 10;

	struct LargeSample
	{
		// The tools' samples loop forward over their third quarter.
		explicit LargeSample(qb_uint32 count = VALUES, bool looped = false)
		{
			SongBuilder::SampleSpec spec;
			spec.values.assign(count, 0);
			spec.loopKind = looped ? 1 : 0;
			spec.loopStart = count / 2;
			spec.loopLength = count / 4;
			for (qb_uint32 i = 0; i < count; i++)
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

	void tenBandEqualizer(benchmark::State& state)
	{
		LargeSample large(TOOL_VALUES, true);
		FilterParameters gains(EQ_BANDS);
		for (qb_sint32 i = 0; i < EQ_BANDS; i++)
			gains.setParameter(i, i % 2 ? 0.3f : 0.7f);
		for (auto _ : state)
			large.editor.tool_eqSample(&gains);
	}

	// Back and forth between two rates, so the sample keeps its size.
	void linearResampling(benchmark::State& state)
	{
		LargeSample large(TOOL_VALUES, true);
		FilterParameters up(3);
		up.setParameter(0, 8363.0f * 1.25f);
		up.setParameter(1, (qb_sint32)1);
		up.setParameter(2, (qb_sint32)1);
		FilterParameters down = up;
		down.setParameter(0, 8363.0f);
		for (auto _ : state)
		{
			large.editor.tool_resampleSample(&up);
			large.editor.tool_resampleSample(&down);
		}
	}

	void loopCrossFade(benchmark::State& state)
	{
		LargeSample large(TOOL_VALUES, true);
		large.editor.selectionStart = (qb_sint32)(TOOL_VALUES / 2 - TOOL_VALUES / 16);
		large.editor.selectionEnd = (qb_sint32)(TOOL_VALUES / 2 + TOOL_VALUES / 16);
		for (auto _ : state)
			large.editor.tool_xFadeSample(nullptr);
	}
}

BENCHMARK(unchangedToolFrame)->Unit(benchmark::kMillisecond);
// One memcpy of the block; the frame's aim is six of these.
BENCHMARK(blockMemcpy)->Unit(benchmark::kMillisecond);
// An undo and a redo per iteration.
BENCHMARK(undoRedo)->Unit(benchmark::kMillisecond);
// Includes the stroke's two snapshots of the whole sample.
BENCHMARK(drawnSegment)->Unit(benchmark::kMillisecond);

BENCHMARK(tenBandEqualizer)->Unit(benchmark::kMillisecond);
// Two resamplings per iteration (up by a quarter, then back).
BENCHMARK(linearResampling)->Unit(benchmark::kMillisecond);
BENCHMARK(loopCrossFade)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

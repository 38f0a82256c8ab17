// Cost of editing a full pattern (256 rows x 32 channels of busy cells):
// one typed digit recorded as an undo step (aim: 0.5 ms or less), and a
// whole-pattern paste with its undo and redo.
#include "support/formats/PatternTesting.h"

#include "editing/PatternEditor.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
	const qb_uword ROWS = 256;
	const qb_ubyte CHANNELS = 32;

	// Every cell holds a note, an instrument and both effect columns.
	void fillBusy(TXMPattern& pattern)
	{
		pattern.allocate(ROWS, CHANNELS, 2);
		std::mt19937 random(7);
		for (qb_uint32 i = 0; i < pattern.dataSize(); i += 6)
		{
			pattern.data[i] = (qb_ubyte)(1 + random() % 96);
			pattern.data[i + 1] = (qb_ubyte)(1 + random() % 32);
			pattern.data[i + 2] = 12;
			pattern.data[i + 3] = (qb_ubyte)(random() % 256);
			pattern.data[i + 4] = (qb_ubyte)(1 + random() % 15);
			pattern.data[i + 5] = (qb_ubyte)(random() % 256);
		}
	}

	void typedDigitWithUndo(benchmark::State& state)
	{
		OwnedPattern pattern;
		fillBusy(pattern);
		PatternEditor editor;
		editor.attachPattern(&pattern, nullptr);
		editor.cursor = {16, 128, 6};
		qb_sint32 digit = 0;
		for (auto _ : state)
		{
			// A different digit each time, so that every write is a step.
			digit = (digit + 1) & 0xF;
			benchmark::DoNotOptimize(editor.writeEffectOperand(PatternEditor::NibbleTypeHigh, digit));
		}
	}

	// A full pattern copied whole, the cursor one channel to the right.
	struct CopiedPattern
	{
		OwnedPattern pattern;
		PatternEditor editor;
		PatternEditor::ClipBoard clipBoard;

		CopiedPattern()
		{
			fillBusy(pattern);
			editor.attachPattern(&pattern, nullptr);
			editor.selectAll();
			editor.copy(clipBoard);
			editor.cursor = {1, 0, 0};
		}
	};

	void wholePatternPaste(benchmark::State& state)
	{
		CopiedPattern copied;
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(copied.editor.paste(copied.clipBoard));
			benchmark::DoNotOptimize(copied.editor.undo());
		}
	}

	void wholePatternPasteUndoRedo(benchmark::State& state)
	{
		CopiedPattern copied;
		copied.editor.paste(copied.clipBoard);
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(copied.editor.undo());
			benchmark::DoNotOptimize(copied.editor.redo());
		}
	}
}

BENCHMARK(typedDigitWithUndo)->Unit(benchmark::kMicrosecond);
// A paste and its undo per iteration.
BENCHMARK(wholePatternPaste)->Unit(benchmark::kMicrosecond);
// An undo and a redo per iteration.
BENCHMARK(wholePatternPasteUndoRedo)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

// The filters and generators of the sample editor. Each works on the tool
// range inside the tool frame (one undo step, the player suspended) and is
// remembered for re-application.
#include "editing/SampleEditor.h"

#include "editing/C4Speed.h"
#include "editing/EQConstants.h"
#include "editing/Equalizer.h"
#include "editing/SampleEditorResampler.h"
#include "editing/ToolRandom.h"

#include "quibbplay/core/AllocationFaults.h"
#include "quibbplay/model/SampleBlock.h"
#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
	// Fraction of the difference to the previous value added by the boost.
	const float BOOST = 0.25f;
	// Weight of each of the three taps of the rectangular smooth.
	const float ONE_THIRD = 0.33333334f;
	// One over the sum of the triangular weights 1, 2, 3, 2, 1.
	const float ONE_NINTH = 0.11111111f;
	// Equaliser band frequencies are scaled by the sample's C-4 rate divided by this rate.
	const float EQ_REFERENCE_RATE = 44100.0f;
	// Parameters from 0 to 1 map linearly onto -12 dB to +12 dB, with 0.5 at 0 dB.
	const float EQ_RANGE_DB = 12.0f;
	const float HALF = 0.5f;
	const double TWO_PI = 6.28318530717958647692;

	const qb_sint32 NOISE_WHITE = 0;
	const qb_sint32 NOISE_PINK = 1;
	const qb_sint32 NOISE_BROWN = 2;
	// Brown noise's running sum stays within plus or minus this value and is divided by it for
	// output.
	const float BROWN_LIMIT = 8.0f;
	const float PINK_LIMIT = 4.0f;
	const qb_sint32 PINK_ROWS = 5;
	const float PINK_SCALE = 0.125f;

	typedef std::unique_ptr<qb_ubyte[]> Scratch;

	// Always in [0, 1), also for negative input: frac(-0.25) is 0.75.
	float frac(float x) { return x - std::floor(x); }

	// t runs over [0, 1) across the range, so `periods` full cycles fit into it.
	float sine(float t, float periods) { return std::sin(t * (float)((double)periods * TWO_PI)); }

	float square(float t, float periods) { return frac(t * periods) < HALF ? 1.0f : -1.0f; }

	// h from 0 to 0.5 rises from 0 to 1, then from 0.5 to 1 rises from -1 to 0: h = 0.25 gives
	// 0.5, h = 0.75 gives -0.5.
	float sawtooth(float t, float periods)
	{
		const float h = frac(t * periods);
		return h < HALF ? 2.0f * h : 2.0f * (h - HALF) - 1.0f;
	}

	// 0 at h = 0, 1 at 0.25, -1 at 0.75, back towards 0 at 1.
	float triangle(float t, float periods)
	{
		const float h = frac(t * periods);
		if (h < 0.25f)
			return 4.0f * h;
		if (h < 0.75f)
			return 1.0f - 4.0f * (h - 0.25f);
		return 4.0f * (h - 0.75f) - 1.0f;
	}

	// The row of the pink generator a value renews: 0 for odd counters,
	// else the counter's trailing zero bits, at most 4.
	qb_sint32 pinkRow(qb_uint32 counter)
	{
		qb_sint32 row = 0;
		// Example: counter 12 (binary 1100) gives row 2; 64 gives 4, as the loop stops at row 4.
		while (row < PINK_ROWS - 1 && (counter & 1) == 0 && counter != 0)
		{
			counter >>= 1;
			row++;
		}
		return row;
	}

	// Draws until the sum plus the draw minus `taken` stays within limit.
	float boundedDraw(ToolRandom& random, float sum, float taken, float limit)
	{
		// Rejected draws are thrown away, so a sum that starts inside [-limit, limit] never leaves
		// it.
		for (;;)
		{
			const float draw = random.draw();
			const float next = sum + draw - taken;
			if (next >= -limit && next <= limit)
				return draw;
		}
	}
}

// --- frame helpers ---------------------------------------------------------------

void SampleEditor::startTool(ToolHandler tool, const FilterParameters* parameters)
{
	// Every tool opens with preFilter, given its own handler and parameters, then prepareUndo;
	// endTool closes them in the reverse order.
	preFilter(tool, parameters);
	prepareUndo();
}

void SampleEditor::endTool()
{
	finishUndo();
	postFilter();
}

// The tool range inside the values the block holds, for tools that touch
// stored bytes.
void SampleEditor::storedRange(qb_sint32& from, qb_sint32& to) const
{
	// Clamps the range to writableLength so loops over raw bytes stay inside the block: a tool
	// range [0, 120) over 100 stored values becomes [0, 100).
	getToolRange(from, to);
	const qb_sint64 stored = sample ? sample->writableLength() : 0;
	from = (qb_sint32)std::min<qb_sint64>(from, stored);
	to = (qb_sint32)std::min<qb_sint64>(to, stored);
}

// --- level -------------------------------------------------------------------------

void SampleEditor::tool_normalizeSample(const FilterParameters* parameters)
{
	if (isEmptySample())
		return;
	startTool(&SampleEditor::tool_normalizeSample, parameters);
	// Without parameters the peak is brought to 1.0.
	const float target = parameters ? parameters->getParameterFloat(0) : 1.0f;
	qb_sint32 from = 0;
	qb_sint32 to = 0;
	getToolRange(from, to);
	float peak = 0.0f;
	for (qb_sint32 i = from; i < to; i++)
		peak = std::max(peak, std::fabs(getFloatSampleFromWaveform(i)));
	// A silent range has peak 0 and is left as it is, which also keeps the division away from
	// zero. Example: peak 0.5 with target 1 doubles every value.
	if (peak > 0.0f)
	{
		for (qb_sint32 i = from; i < to; i++)
			setFloatSampleInWaveform(i, getFloatSampleFromWaveform(i) * target / peak);
	}
	endTool();
}

void SampleEditor::scaleRange(float startFactor, float endFactor)
{
	qb_sint32 from = 0;
	qb_sint32 to = 0;
	getToolRange(from, to);
	if (to <= from)
		return;
	// The factor ramps linearly and never reaches endFactor: from 1 to 0 over four values gives 1,
	// 0.75, 0.5, 0.25.
	const float step = (endFactor - startFactor) / (float)(to - from);
	float factor = startFactor;
	for (qb_sint32 i = from; i < to; i++, factor += step)
		setFloatSampleInWaveform(i, getFloatSampleFromWaveform(i) * factor);
}

void SampleEditor::tool_scaleSample(const FilterParameters* parameters)
{
	if (isEmptySample())
		return;
	startTool(&SampleEditor::tool_scaleSample, parameters);
	if (parameters)
		scaleRange(parameters->getParameterFloat(0), parameters->getParameterFloat(1));
	endTool();
}

void SampleEditor::tool_reverseSample(const FilterParameters* parameters)
{
	if (isEmptySample())
		return;
	startTool(&SampleEditor::tool_reverseSample, parameters);
	qb_sint32 from = 0;
	qb_sint32 to = 0;
	getToolRange(from, to);
	const qb_sint32 n = to - from;
	// Swaps values from both ends inwards; with an odd count the middle value stays.
	for (qb_sint32 i = 0; i < n / 2; i++)
	{
		const float a = getFloatSampleFromWaveform(from + i);
		setFloatSampleInWaveform(from + i, getFloatSampleFromWaveform(to - 1 - i));
		setFloatSampleInWaveform(to - 1 - i, a);
	}
	endTool();
}

void SampleEditor::tool_PTboostSample(const FilterParameters* parameters)
{
	if (isEmptySample())
		return;
	startTool(&SampleEditor::tool_PTboostSample, parameters);
	qb_sint32 from = 0;
	qb_sint32 to = 0;
	getToolRange(from, to);
	// The first value is boosted against 0, giving 1.25 times itself; each later difference uses
	// the unboosted previous value.
	float previous = 0.0f;
	for (qb_sint32 i = from; i < to; i++)
	{
		const float x = getFloatSampleFromWaveform(i);
		setFloatSampleInWaveform(i, x + BOOST * (x - previous));
		previous = x;
	}
	endTool();
}

void SampleEditor::tool_DCNormalizeSample(const FilterParameters* parameters)
{
	if (isEmptySample())
		return;
	startTool(&SampleEditor::tool_DCNormalizeSample, parameters);
	qb_sint32 from = 0;
	qb_sint32 to = 0;
	getToolRange(from, to);
	// The sum is kept in double so long ranges lose less precision; an empty range gives a mean of
	// 0.
	double sum = 0.0;
	for (qb_sint32 i = from; i < to; i++)
		sum += getFloatSampleFromWaveform(i);
	const float mean = to > from ? (float)(sum / (to - from)) : 0.0f;
	for (qb_sint32 i = from; i < to; i++)
		setFloatSampleInWaveform(i, getFloatSampleFromWaveform(i) - mean);
	endTool();
}

void SampleEditor::tool_DCOffsetSample(const FilterParameters* parameters)
{
	if (isEmptySample())
		return;
	startTool(&SampleEditor::tool_DCOffsetSample, parameters);
	const float offset = parameters ? parameters->getParameterFloat(0) : 0.0f;
	qb_sint32 from = 0;
	qb_sint32 to = 0;
	getToolRange(from, to);
	for (qb_sint32 i = from; i < to; i++)
		setFloatSampleInWaveform(i, getFloatSampleFromWaveform(i) + offset);
	endTool();
}

// --- loop cross-fade -------------------------------------------------------------

bool SampleEditor::isValidxFadeSelection() const
{
	qb_sint32 from = 0;
	qb_sint32 to = 0;
	if (isEmptySample() || !selectedValues(from, to) || !sample->hasLoop())
		return false;
	const qb_sint64 s = from;
	const qb_sint64 e = to;
	const qb_sint64 ls = sample->loopStart;
	const qb_sint64 le = ls + sample->loopLength;
	// The selection must take in exactly one loop boundary. Loop [100, 200): [90, 110) is valid,
	// [90, 210) covers the loop and [120, 150) lies inside it.
	const bool coversLoop = s <= ls && e >= le;
	const bool insideLoop = s > ls && e < le;
	return !coversLoop && !insideLoop && e >= ls && s <= le;
}

void SampleEditor::tool_xFadeSample(const FilterParameters* parameters)
{
	if (!isValidxFadeSelection())
		return;
	startTool(&SampleEditor::tool_xFadeSample, parameters);
	const qb_sint32 stored = (qb_sint32)sample->writableLength();
	const size_t width = sample->is16Bit() ? 2 : 1;
	// The blends read from this copy of the stored values, so values already written never feed
	// later ones. Without memory the frame still opens and closes but the sample stays unchanged.
	Scratch copy(AllocationFaults::allocateBytes((size_t)stored * width));
	if (copy)
	{
		std::memcpy(copy.get(), sample->data, (size_t)stored * width);
		const qb_sint64 loopLength = sample->loopLength;
		const qb_sint64 ls = sample->loopStart;
		const qb_sint64 le = ls + loopLength;
		qb_sint32 from = 0;
		qb_sint32 to = 0;
		selectedValues(from, to);
		qb_sint64 s = from;
		qb_sint64 e = to;
		// A selection around the loop end is moved back by loopLength to lie around loopStart:
		// loop [100, 200) with selection [190, 210) becomes [90, 110).
		if (s >= ls && e >= le)
		{
			s -= loopLength;
			e -= loopLength;
		}
		// Blends value j with its partner; w rises from 0 (rising) or
		// falls from 0.5 over [from, to).
		const auto blend = [&](qb_sint64 from, qb_sint64 to, bool rising, qb_sint64 (*partner)(qb_sint64, qb_sint64, qb_sint64),
			qb_sint64 a, qb_sint64 b)
		{
			// A region reaching before the sample start has no values there.
			for (qb_sint64 j = std::max<qb_sint64>(from, 0); j < to; j++)
			{
				// x runs from 0 towards 0.5 over the region, so the weight of the partner reaches
				// 0.5 at the loop boundary from both sides.
				const float x = (float)(j - from) / (float)(to - from) * HALF;
				const float w = rising ? x : HALF - x;
				const float v = getFloatSampleFromWaveform((qb_sint32)j, copy.get(), stored);
				const float p = getFloatSampleFromWaveform((qb_sint32)partner(j, a, b), copy.get(), stored);
				setFloatSampleInWaveform((qb_sint32)j, v * (1.0f - w) + p * w);
			}
		};
		const auto plus = [](qb_sint64 j, qb_sint64 offset, qb_sint64) { return j + offset; };
		const auto shifted = [](qb_sint64 j, qb_sint64 from, qb_sint64 to) { return j - from + to; };
		const auto mirror = [](qb_sint64 j, qb_sint64 centre, qb_sint64) { return 2 * centre - j; };
		// Ping-pong loops blend the values before loopStart with those after it, mapped by shifted
		// onto [ls, 2 * ls - s), and the values after loopStart with their mirror image around it.
		if (sample->loopKind() == TXMSample::TYPE_LOOP_PINGPONG)
		{
			blend(s, ls, true, shifted, s, ls);
			blend(ls, e, false, mirror, ls, 0);
		}
		else
		{
			// Forward loops blend both sides of loopStart with the values loopLength later, and
			// both sides of loopEnd with the values loopLength earlier.
			blend(s, ls, true, plus, loopLength, 0);
			blend(ls, e, false, plus, loopLength, 0);
			blend(s + loopLength, le, true, plus, -loopLength, 0);
			blend(le, e + loopLength, false, plus, -loopLength, 0);
		}
	}
	endTool();
}

// --- stored bytes ------------------------------------------------------------------

void SampleEditor::tool_changeSignSample(const FilterParameters* parameters)
{
	if (isEmptySample())
		return;
	startTool(&SampleEditor::tool_changeSignSample, parameters);
	qb_sint32 from = 0;
	qb_sint32 to = 0;
	// Works on stored bytes, hence storedRange rather than getToolRange.
	storedRange(from, to);
	if (sample->is16Bit())
	{
		for (qb_sint32 i = from; i < to; i++)
		{
			qb_uword value;
			std::memcpy(&value, sample->data + (size_t)i * 2, sizeof(value));
			value ^= 0x7FFF;
			std::memcpy(sample->data + (size_t)i * 2, &value, sizeof(value));
		}
	}
	else
	{
		for (qb_sint32 i = from; i < to; i++)
			sample->data[i] ^= 0x7F;
	}
	endTool();
}

void SampleEditor::tool_swapByteOrderSample(const FilterParameters* parameters)
{
	// An 8-bit sample has no byte order to swap; the tool returns before opening its frame.
	if (isEmptySample() || !sample->is16Bit())
		return;
	startTool(&SampleEditor::tool_swapByteOrderSample, parameters);
	qb_sint32 from = 0;
	qb_sint32 to = 0;
	storedRange(from, to);
	for (qb_sint32 i = from; i < to; i++)
		std::swap(sample->data[(size_t)i * 2], sample->data[(size_t)i * 2 + 1]);
	endTool();
}

void SampleEditor::smoothRange(bool triangular)
{
	qb_sint32 from = 0;
	qb_sint32 to = 0;
	storedRange(from, to);
	const qb_sint32 n = to - from;
	if (n <= 0)
		return;
	const size_t width = sample->is16Bit() ? 2 : 1;
	// Each output is computed from this copy of the unsmoothed range, so values already smoothed
	// never feed their neighbours.
	Scratch copy(AllocationFaults::allocateBytes((size_t)n * width));
	if (!copy)
		return;
	std::memcpy(copy.get(), sample->data + (size_t)from * width, (size_t)n * width);
	const auto c = [&](qb_sint32 i) { return getFloatSampleFromWaveform(i, copy.get(), n); };
	for (qb_sint32 i = 0; i < n; i++)
	{
		// The triangular kernel weighs five neighbours 1, 2, 3, 2, 1; the rectangular one weighs
		// three equally.
		const float value = triangular ?
			(c(i - 2) + 2.0f * c(i - 1) + 3.0f * c(i) + 2.0f * c(i + 1) + c(i + 2)) * ONE_NINTH :
			(c(i - 1) + c(i) + c(i + 1)) * ONE_THIRD;
		setFloatSampleInWaveform(from + i, value);
	}
}

void SampleEditor::tool_rectangularSmoothSample(const FilterParameters* parameters)
{
	if (isEmptySample())
		return;
	startTool(&SampleEditor::tool_rectangularSmoothSample, parameters);
	smoothRange(false);
	endTool();
}

void SampleEditor::tool_triangularSmoothSample(const FilterParameters* parameters)
{
	if (isEmptySample())
		return;
	startTool(&SampleEditor::tool_triangularSmoothSample, parameters);
	smoothRange(true);
	endTool();
}

// --- equaliser and resampling -----------------------------------------------------

void SampleEditor::tool_eqSample(const FilterParameters* parameters)
{
	if (isEmptySample())
		return;
	startTool(&SampleEditor::tool_eqSample, parameters);
	const qb_sint32 count = parameters ? parameters->getNumParameters() : 0;
	// Only 3 or 10 parameters run the equaliser; any other count opens and closes the frame with
	// the sample unchanged.
	if (count == (qb_sint32)EQConstants::EQ3_BANDS || count == (qb_sint32)EQConstants::EQ10_BANDS)
	{
		const bool three = count == (qb_sint32)EQConstants::EQ3_BANDS;
		const float* bands = three ? EQConstants::EQ3bands : EQConstants::EQ10bands;
		const float* bandwidths = three ? EQConstants::EQ3bandwidths : EQConstants::EQ10bandwidths;
		const float rate = getc4spd(sample->relativeNote, sample->finetune);
		// At a C-4 rate of 22050 the factor is 0.5, halving every band frequency and bandwidth.
		const float m = rate / EQ_REFERENCE_RATE;
		std::vector<Equalizer> equalizers((size_t)count);
		for (qb_sint32 i = 0; i < count; i++)
		{
			const float p = parameters->getParameterFloat(i);
			// p = 0 gives 10^(-12/20), about 0.25; p = 0.5 gives 1; p = 1 gives about 3.98.
			const float gain = std::pow(10.0f, ((2.0f * p - 1.0f) * EQ_RANGE_DB) / 20.0f);
			equalizers[(size_t)i].CalcCoeffs(bands[i] * m, bandwidths[i] * m, rate, gain);
		}
		qb_sint32 from = 0;
		qb_sint32 to = 0;
		getToolRange(from, to);
		for (qb_sint32 i = from; i < to; i++)
		{
			double left = getFloatSampleFromWaveform(i);
			double right = left;
			// The bands run in series; the mono value goes in as both left and right, and only
			// left is kept.
			for (Equalizer& band : equalizers)
				band.Filter(left, right, left, right);
			setFloatSampleInWaveform(i, (float)left);
		}
	}
	endTool();
}

void SampleEditor::tool_resampleSample(const FilterParameters* parameters)
{
	if (isEmptySample() || !parameters)
		return;
	startTool(&SampleEditor::tool_resampleSample, parameters);
	const float oldRate = getc4spd(sample->relativeNote, sample->finetune);
	const float newRate = parameters->getParameterFloat(0);
	// Parameter 1 picks the resampler, parameter 0 is the new rate and parameter 2 asks for the
	// sample's tuning to be changed to it.
	SampleEditorResampler resampler(*module, *sample, (unsigned)parameters->getParameterInt(1));
	if (resampler.resample(oldRate, newRate))
	{
		// The loop is scaled by the same ratio as the values: old rate 8363 and new rate 16726
		// give factor 0.5, so loopStart 100 becomes 200.
		const double factor = (double)(oldRate / newRate);
		sample->loopStart = (qb_uint32)(sample->loopStart / factor);
		sample->loopLength = (qb_uint32)(sample->loopLength / factor);
		validate();
		// A nonzero parameter 2 sets finetune and relativeNote from the new rate.
		if (parameters->getParameterInt(2) != 0)
			XModule::convertc4spd((qb_uint32)newRate, &sample->finetune, &sample->relativeNote);
	}
	lastOperation = LastOperationLengthChanged;
	endTool();
}

// --- generators --------------------------------------------------------------------

bool SampleEditor::insertSilence(qb_sint64 count)
{
	const qb_sint64 stored = sample->writableLength();
	qb_sint64 at = 0;
	qb_sint64 replaced = 0;
	// With both selection ends set, the silence replaces the selection at its lower end; otherwise
	// it goes in at 0.
	if (selectionStart >= 0 && selectionEnd >= 0)
	{
		at = std::min<qb_sint64>(std::min(selectionStart, selectionEnd), stored);
		replaced = std::min<qb_sint64>(std::max(selectionStart, selectionEnd), stored) - at;
	}
	// Example: 100 stored values, selection [40, 60), count 10 gives 90; values 0 to 39 stay, 40
	// to 49 become silence and 60 to 99 move to 50 to 89.
	const qb_sint64 newLength = stored + count - replaced;
	qb_uint32 bytes = 0;
	if (count < 0 || !fitsBlock((qb_uint64)newLength, sample->is16Bit(), bytes))
		return false;
	qb_ubyte* fresh = SampleBlock::allocate(bytes);
	if (!fresh)
		return false;
	// Zeroing the whole block is what makes the gap silent; the copies below fill only the kept
	// values.
	std::memset(fresh, 0, bytes);
	for (qb_sint64 i = 0; i < at; i++)
		sample->setSampleValue(fresh, (qb_uint32)i, sample->getSampleValue((qb_uint32)i));
	for (qb_sint64 i = at + replaced; i < stored; i++)
		sample->setSampleValue(fresh, (qb_uint32)(i - replaced + count), sample->getSampleValue((qb_uint32)i));
	if (!installBlock(*sample, *module, fresh))
		return false;
	sample->length = (qb_uint32)newLength;
	return true;
}

void SampleEditor::tool_generateSilence(const FilterParameters* parameters)
{
	if (isEmptySample())
		return;
	startTool(&SampleEditor::tool_generateSilence, parameters);
	insertSilence(parameters ? parameters->getParameterInt(0) : 0);
	lastOperation = LastOperationLengthChanged;
	endTool();
}

void SampleEditor::tool_generateNoise(const FilterParameters* parameters)
{
	if (isEmptySample())
		return;
	startTool(&SampleEditor::tool_generateNoise, parameters);
	const qb_sint32 kind = parameters ? parameters->getParameterInt(0) : NOISE_WHITE;
	ToolRandom random(ToolRandom::runSeed());
	qb_sint32 from = 0;
	qb_sint32 to = 0;
	getToolRange(from, to);
	float sum = 0.0f;
	float rows[PINK_ROWS] = {};
	// The counter starts at 1, so the first value renews row 0.
	qb_uint32 counter = 1;
	for (qb_sint32 i = from; i < to; i++, counter++)
	{
		// Kinds other than white, pink and brown leave the range untouched inside the frame.
		if (kind == NOISE_WHITE)
			setFloatSampleInWaveform(i, 2.0f * random.draw());
		else if (kind == NOISE_BROWN)
		{
			// Brown noise is a bounded random walk within plus or minus 8, divided by 8 for
			// output.
			sum += boundedDraw(random, sum, 0.0f, BROWN_LIMIT);
			setFloatSampleInWaveform(i, sum / BROWN_LIMIT);
		}
		else if (kind == NOISE_PINK)
		{
			// Pink noise replaces one row per value and outputs the sum of all rows plus a fresh
			// draw, scaled.
			const qb_sint32 row = counter & 1 ? 0 : pinkRow(counter);
			const float w = boundedDraw(random, sum, rows[row], PINK_LIMIT);
			sum += w - rows[row];
			rows[row] = w;
			setFloatSampleInWaveform(i, 2.0f * (sum + random.draw()) * PINK_SCALE);
		}
	}
	endTool();
}

void SampleEditor::generateWaveform(ToolHandler tool, const FilterParameters* parameters, float (*shape)(float, float))
{
	if (isEmptySample())
		return;
	startTool(tool, parameters);
	const float amplitude = parameters ? parameters->getParameterFloat(0) : 0.0f;
	const float periods = parameters ? parameters->getParameterFloat(1) : 0.0f;
	qb_sint32 from = 0;
	qb_sint32 to = 0;
	getToolRange(from, to);
	const qb_sint32 n = to - from;
	// t = i / n runs from 0 to (n - 1) / n, so the end of the last cycle is not repeated. Example:
	// a sine over 4 values with one period gives 0, 1, 0, -1 times amplitude.
	for (qb_sint32 i = 0; i < n; i++)
		setFloatSampleInWaveform(from + i, amplitude * shape((float)i / (float)n, periods));
	endTool();
}

void SampleEditor::tool_generateSine(const FilterParameters* parameters)
{
	// Each waveform tool passes its own handler, so re-applying a tool runs the same generator.
	generateWaveform(&SampleEditor::tool_generateSine, parameters, sine);
}

void SampleEditor::tool_generateSquare(const FilterParameters* parameters)
{
	generateWaveform(&SampleEditor::tool_generateSquare, parameters, square);
}

void SampleEditor::tool_generateTriangle(const FilterParameters* parameters)
{
	generateWaveform(&SampleEditor::tool_generateTriangle, parameters, triangle);
}

void SampleEditor::tool_generateSawtooth(const FilterParameters* parameters)
{
	generateWaveform(&SampleEditor::tool_generateSawtooth, parameters, sawtooth);
}

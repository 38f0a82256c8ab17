// The sample tools on small samples whose results are known: values,
// length, loop and selection after each, undo and redo of the step, and
// the cases in which a tool does nothing and is not remembered.
#include "SampleToolsFixture.h"

#include "editing/C4Speed.h"
#include "editing/EQConstants.h"
#include "editing/Equalizer.h"
#include "editing/ToolRandom.h"
#include "quibbplay/model/XModule.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace
{
	typedef std::vector<float> Floats;

	// Each float as a stored value, 16-bit by default.
	Values stored(const Floats& floats, bool wide = true)
	{
		Values values;
		for (float value : floats)
			values.push_back(SampleEditor::floatToValue(value, wide));
		return values;
	}

	// Seeds every noise run with 0 while it lives.
	struct FixedSeed
	{
		// Seeds every noise run with 0 while the object lives and lifts the fixed seed when it is
		// destroyed.
		FixedSeed() { ToolRandom::fixSeed(true, 0); }
		~FixedSeed() { ToolRandom::fixSeed(false); }
	};
}

class SampleToolsTest : public SampleToolsFixture
{
protected:
	typedef void (SampleEditor::*Tool)(const FilterParameters*);

	void run(Tool tool, const FilterParameters* parameters) { (editor.*tool)(parameters); }
};

TEST_F(SampleToolsTest, ToolsOnKnownValues)
{
	struct Case
	{
		const char* name;
		Floats values;
		qb_sint32 selectionStart, selectionEnd;
		Tool tool;
		FilterParameters parameters;
		Floats want;
	};
	const FilterParameters none(0);
	// A selection of -1, -1 is the whole sample: reverse of five turns all five around, while [0,
	// 4) leaves the fifth value in place. Normalise to 0.5 over [0, 2) scales by 0.5 / 0.2 = 2.5
	// and leaves 0.9 outside. The fade from 1 to 0 multiplies by 1, 0.75, 0.5 and 0.25. The DC
	// offset over [1, 3) turns -0.5 into -0.25, and 0.9 + 0.25 is held at 1.0. Two sine periods
	// over [1, 5) hit 0 at each of the four values.
	const Case cases[] = {
		{"reverse of four", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 0, 4, &SampleEditor::tool_reverseSample, none, {0.4f, 0.3f, 0.2f, 0.1f, 0.5f}},
		{"reverse of five", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, -1, -1, &SampleEditor::tool_reverseSample, none, {0.5f, 0.4f, 0.3f, 0.2f, 0.1f}},
		{"normalise", {0.25f, -0.5f, 0.1f}, -1, -1, &SampleEditor::tool_normalizeSample, floats({1.0f}), {0.5f, -1.0f, 0.2f}},
		{"normalise silence", {0.0f, 0.0f}, -1, -1, &SampleEditor::tool_normalizeSample, floats({1.0f}), {0.0f, 0.0f}},
		{"normalise to 0.5", {0.1f, -0.2f, 0.9f}, 0, 2, &SampleEditor::tool_normalizeSample, floats({0.5f}), {0.25f, -0.5f, 0.9f}},
		{"fade", {0.8f, 0.8f, 0.8f, 0.8f}, -1, -1, &SampleEditor::tool_scaleSample, floats({1.0f, 0.0f}), {0.8f, 0.6f, 0.4f, 0.2f}},
		{"fade to silence", {0.8f, 0.8f, 0.8f, 0.8f}, -1, -1, &SampleEditor::tool_scaleSample, floats({0.5f}), {0.4f, 0.3f, 0.2f, 0.1f}},
		{"boost", {0.0f, 0.4f, 0.4f, -1.0f}, -1, -1, &SampleEditor::tool_PTboostSample, none, {0.0f, 0.5f, 0.4f, -1.0f}},
		{"DC normalise", {0.5f, 0.5f}, -1, -1, &SampleEditor::tool_DCNormalizeSample, none, {0.0f, 0.0f}},
		{"DC offset", {0.5f, -0.5f, 0.9f}, 1, 3, &SampleEditor::tool_DCOffsetSample, floats({0.25f}), {0.5f, -0.25f, 1.0f}},
		{"rectangular smoothing", {0.9f, 0.0f, 0.9f, 0.0f, 0.9f}, 1, 4, &SampleEditor::tool_rectangularSmoothSample, none,
			{0.9f, 0.3f, 0.3f, 0.3f, 0.9f}},
		{"triangular smoothing", {0.0f, 0.0f, 0.9f, 0.0f, 0.0f}, -1, -1, &SampleEditor::tool_triangularSmoothSample, none,
			{0.1f, 0.2f, 0.3f, 0.2f, 0.1f}},
		{"square", {0, 0, 0, 0}, -1, -1, &SampleEditor::tool_generateSquare, floats({0.5f, 1.0f}), {0.5f, 0.5f, -0.5f, -0.5f}},
		{"sawtooth", {0, 0, 0, 0}, -1, -1, &SampleEditor::tool_generateSawtooth, floats({1.0f, 1.0f}), {0.0f, 0.5f, -1.0f, -0.5f}},
		{"triangle", {0, 0, 0, 0, 0, 0, 0, 0}, -1, -1, &SampleEditor::tool_generateTriangle, floats({1.0f, 1.0f}),
			{0.0f, 0.5f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, -0.5f}},
		{"sine", {0, 0, 0, 0, 0}, 1, 5, &SampleEditor::tool_generateSine, floats({0.5f, 2.0f}), {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
		{"sine of one period", {0, 0, 0, 0}, -1, -1, &SampleEditor::tool_generateSine, floats({1.0f, 1.0f}), {0.0f, 1.0f, 0.0f, -1.0f}},
		{"three bands at 0 dB", {0.3f, -0.7f, 0.2f, 0.9f}, -1, -1, &SampleEditor::tool_eqSample, floats({0.5f, 0.5f, 0.5f}),
			{0.3f, -0.7f, 0.2f, 0.9f}},
	};
	for (const Case& c : cases)
	{
		load(stored(c.values), true);
		select(c.selectionStart, c.selectionEnd);
		const SampleState before = state();
		run(c.tool, &c.parameters);
		const Values want = stored(c.want);
		const Values got = valuesOf(sample(0));
		ASSERT_EQ(want.size(), got.size()) << c.name;
		for (size_t i = 0; i < want.size(); i++)
			EXPECT_NEAR(want[i], got[i], 1) << c.name << ", value " << i;
		EXPECT_EQ(c.selectionStart, editor.selectionStart) << c.name;
		EXPECT_EQ(c.selectionEnd, editor.selectionEnd) << c.name;
		EXPECT_TRUE(editor.tool_canApplyLastFilter()) << c.name;
		// Undo and redo are checked only when the tool changed a value; normalising silence and
		// the flat equaliser must leave no step.
		if (before.values != got)
			checkUndoRedo(before, state(), c.name);
		else
			EXPECT_FALSE(editor.canUndo()) << c.name << " changed nothing and left no step";
	}
}

TEST_F(SampleToolsTest, StoredBytesAndSilence)
{
	struct Case
	{
		const char* name;
		Values values;
		bool wide;
		qb_sint32 selectionStart, selectionEnd;
		Tool tool;
		FilterParameters parameters;
		Values want;
	};
	const FilterParameters none(0);
	Values zeros100(100, 0);
	Values inserted = ramp(20);
	inserted.insert(inserted.begin(), zeros100.begin(), zeros100.end());
	Values replaced = ramp(30);
	replaced.erase(replaced.begin() + 10, replaced.begin() + 20);
	replaced.insert(replaced.begin() + 10, zeros100.begin(), zeros100.end());
	Values atPosition = ramp(30);
	atPosition.insert(atPosition.begin() + 5, 3, 0);
	// Changing sign of 8-bit values on [0, 4) maps 0 to 127 and -1 to -128, and leaves the fifth.
	// Byte order on [0, 2) turns 0x0102 into 0x0201 and -2, stored as 0xFFFE, into 0xFEFF, which
	// is -257. Silence over the reversed selection 20, 10 replaces [10, 20) with 100 zeros, giving
	// 120 values.
	const Case cases[] = {
		{"sign of 8-bit values", {0, -1, 127, -128, 5}, false, 0, 4, &SampleEditor::tool_changeSignSample, none, {127, -128, 0, -1, 5}},
		{"sign of 16-bit values", {0, -1, 32767, -32768}, true, -1, -1, &SampleEditor::tool_changeSignSample, none, {32767, -32768, 0, -1}},
		{"byte order", {0x0102, -2, 0x0304}, true, 0, 2, &SampleEditor::tool_swapByteOrderSample, none, {0x0201, -257, 0x0304}},
		{"silence at the start", ramp(20), false, -1, -1, &SampleEditor::tool_generateSilence, ints({100}), inserted},
		{"silence over [10, 20)", ramp(30), false, 20, 10, &SampleEditor::tool_generateSilence, ints({100}), replaced},
		{"silence at 5", ramp(30), true, 5, 5, &SampleEditor::tool_generateSilence, ints({3}), atPosition},
	};
	for (const Case& c : cases)
	{
		load(c.values, c.wide);
		select(c.selectionStart, c.selectionEnd);
		const SampleState before = state();
		run(c.tool, &c.parameters);
		EXPECT_EQ(c.want, valuesOf(sample(0))) << c.name;
		EXPECT_EQ(c.want.size(), sample(0).length) << c.name;
		EXPECT_EQ(c.selectionStart, editor.selectionStart) << c.name;
		checkUndoRedo(before, state(), c.name);
	}
}

TEST_F(SampleToolsTest, ToolsThatCannotRunDoNothingAndAreNotRemembered)
{
	struct Case
	{
		const char* name;
		bool wide;
		qb_ubyte loopKind;
		qb_sint32 selectionStart, selectionEnd;
		Tool tool;
	};
	// The loop is [2, 6) in every case. A cross-fade is refused with no loop, with [3, 5) inside
	// the loop, with [1, 8) covering it all, with [0, 1) before it and with no selection.
	const Case cases[] = {
		{"byte order of 8-bit values", false, 0, -1, -1, &SampleEditor::tool_swapByteOrderSample},
		{"cross-fade without a loop", true, 0, 1, 3, &SampleEditor::tool_xFadeSample},
		{"cross-fade inside the loop", true, 1, 3, 5, &SampleEditor::tool_xFadeSample},
		{"cross-fade over the whole loop", true, 1, 1, 8, &SampleEditor::tool_xFadeSample},
		{"cross-fade before the loop", true, 1, 0, 1, &SampleEditor::tool_xFadeSample},
		{"cross-fade without a selection", true, 1, -1, -1, &SampleEditor::tool_xFadeSample},
	};
	for (const Case& c : cases)
	{
		load(ramp(10, 100), c.wide, c.loopKind, 2, 4);
		select(c.selectionStart, c.selectionEnd);
		listener->received.clear();
		const SampleState before = state();
		run(c.tool, nullptr);
		EXPECT_EQ(before, state()) << c.name;
		EXPECT_TRUE(listener->received.empty()) << c.name << " announced something";
		EXPECT_FALSE(editor.tool_canApplyLastFilter()) << c.name;
	}
	// An empty sample: each tool in the list, given one parameter of 1.0, must leave nothing
	// announced and nothing to repeat.
	load({}, false);
	listener->received.clear();
	const FilterParameters one = floats({1.0f});
	for (Tool tool : {&SampleEditor::tool_normalizeSample, &SampleEditor::tool_reverseSample, &SampleEditor::tool_eqSample,
			 &SampleEditor::tool_resampleSample, &SampleEditor::tool_generateSilence, &SampleEditor::tool_generateNoise,
			 &SampleEditor::tool_generateSine, &SampleEditor::tool_changeSignSample, &SampleEditor::tool_cropSample,
			 &SampleEditor::tool_minimizeSample, &SampleEditor::tool_mixPasteSample})
		run(tool, &one);
	EXPECT_TRUE(listener->received.empty()) << "an empty sample";
	EXPECT_FALSE(editor.tool_canApplyLastFilter());
}

TEST_F(SampleToolsTest, CrossFadeBlendsAroundTheLoopStart)
{
	// Forward loop [4, 8) of 12 values; the selection [2, 6) lies around
	// the loop start, [6, 10) around its end and is moved back by 4.
	Values values;
	for (qb_sint32 i = 0; i < 12; i++)
		values.push_back(i * 1000);
	const auto v = [&](qb_sint32 i) { return SampleEditor::valueToFloat(values[(size_t)std::min(std::max(i, 0), 11)], true); };
	const auto blend = [&](qb_sint32 j, qb_sint32 partner, float w) { return v(j) * (1.0f - w) + v(partner) * w; };
	Floats forward;
	for (qb_sint32 i = 0; i < 12; i++)
		forward.push_back(v(i));
	// Forward loop: each value in [2, 6) blends with the value four later and each in [6, 10) with
	// the value four earlier, with weights 0, 0.25, 0.5 and 0.25, so both selections give the same
	// table.
	forward[2] = blend(2, 6, 0.0f);
	forward[3] = blend(3, 7, 0.25f);
	forward[4] = blend(4, 8, 0.5f);
	forward[5] = blend(5, 9, 0.25f);
	forward[6] = blend(6, 2, 0.0f);
	forward[7] = blend(7, 3, 0.25f);
	forward[8] = blend(8, 4, 0.5f);
	forward[9] = blend(9, 5, 0.25f);
	Floats pingPong;
	for (qb_sint32 i = 0; i < 12; i++)
		pingPong.push_back(v(i));
	// Ping-pong loop: only [2, 6) changes, and each value's partner and weight are the ones listed
	// here.
	pingPong[2] = blend(2, 4, 0.0f);
	pingPong[3] = blend(3, 5, 0.25f);
	pingPong[4] = blend(4, 4, 0.5f);
	pingPong[5] = blend(5, 3, 0.25f);
	struct Case
	{
		qb_ubyte loopKind;
		qb_sint32 start, end;
		const Floats& want;
	};
	for (const Case& c : {Case{1, 2, 6, forward}, Case{1, 6, 10, forward}, Case{2, 2, 6, pingPong}})
	{
		load(values, true, c.loopKind, 4, 4);
		select(c.start, c.end);
		ASSERT_TRUE(editor.isValidxFadeSelection());
		const SampleState before = state();
		editor.tool_xFadeSample(nullptr);
		const Values got = valuesOf(sample(0));
		for (size_t i = 0; i < got.size(); i++)
			EXPECT_NEAR(SampleEditor::floatToValue(c.want[i], true), got[i], 1) << "kind " << (int)c.loopKind << " at " << c.start << ", value " << i;
		checkUndoRedo(before, state(), "cross-fade");
		EXPECT_TRUE(editor.tool_canApplyLastFilter());
	}
}

TEST_F(SampleToolsTest, NoiseStaysInRangeAndFollowsTheSeed)
{
	FixedSeed seed;
	for (qb_sint32 kind : {0, 1, 2})
	{
		// 4000 zeros replaced with noise of each kind, which must reach below -3000 and above
		// 3000; repeating the last filter with the seed still fixed at 0 must give the same
		// values.
		load(Values(4000, 0), true);
		const FilterParameters parameters = ints({kind});
		editor.tool_generateNoise(&parameters);
		const Values first = valuesOf(sample(0));
		qb_sint32 low = 0;
		qb_sint32 high = 0;
		for (qb_sint32 value : first)
		{
			low = std::min(low, value);
			high = std::max(high, value);
		}
		EXPECT_LT(low, -3000) << kind;
		EXPECT_GT(high, 3000) << kind;
		editor.tool_applyLastFilter();
		EXPECT_EQ(first, valuesOf(sample(0))) << kind << ": the same seed gives the same noise";
	}
	// White noise is twice the draws.
	load(Values(3, 0), true);
	const FilterParameters white = ints({0});
	editor.tool_generateNoise(&white);
	// A fresh generator seeded with 0 gives the draws the tool used; each stored value is twice a
	// draw.
	ToolRandom random(0);
	for (qb_sint32 i = 0; i < 3; i++)
		EXPECT_EQ(SampleEditor::floatToValue(2.0f * random.draw(), true), sample(0).getSampleValue((qb_uint32)i));
}

TEST(ToolRandomTest, DrawsFromSeedZero)
{
	// s1 = 907633515 = 0x3619636B; s1 >> 9 = 0x1B0CB1 is the mantissa of
	// a float of exponent 1: 2 + 0x1B0CB1 / 2^22; minus 3, halved. The
	// second draw likewise from s2 = s1 * 196314165 + 907633515 (mod 2^32).
	ToolRandom random(0);
	const float first = (2.0f + (float)0x1B0CB1 / 4194304.0f - 3.0f) * 0.5f;
	EXPECT_EQ(first, random.draw());
	qb_uint32 s = 907633515u * 196314165u + 907633515u;
	const float second = (2.0f + (float)(s >> 9) / 4194304.0f - 3.0f) * 0.5f;
	EXPECT_EQ(second, random.draw());
}

TEST(EqualizerTest, CoefficientsAndFilter)
{
	Equalizer quarter;
	// A centre of a quarter of the rate makes b1 and a1 0. With B = 2 tan(π · 1000 / 44100) and a
	// gain of 2, the expected values are b0 = 1 + B, b2 = 1 - 3B and a2 = 1 - 2B, with a0 = 1.
	quarter.CalcCoeffs(11025.0f, 1000.0f, 44100.0f, 2.0f);
	EXPECT_NEAR(0.0, quarter.getB1(), 1e-12) << "the centre at a quarter of the rate makes C 0";
	EXPECT_NEAR(0.0, quarter.getA1(), 1e-12);
	EXPECT_EQ(1.0, quarter.getA0());
	const double B = 2.0 * std::tan(3.14159265358979323846 * 1000.0 / 44100.0);
	EXPECT_DOUBLE_EQ(1.0 + B, quarter.getB0());
	EXPECT_DOUBLE_EQ(1.0 - 3.0 * B, quarter.getB2());
	EXPECT_DOUBLE_EQ(1.0 - 2.0 * B, quarter.getA2());

	// An impulse through the difference equation.
	double left = 0.0;
	double right = 0.0;
	quarter.Filter(1.0, 0.0, left, right);
	// The first output of an impulse is b0, plus a 1e-24 float the filter's output includes.
	EXPECT_DOUBLE_EQ(quarter.getB0() + 1e-24f, left);
	quarter.Filter(0.0, 0.0, left, right);
	// Second output: b1 · 1 - a1 · y0 with y0 = b0. The third adds b2 and the a2 term of y0.
	EXPECT_NEAR(quarter.getB1() - quarter.getA1() * quarter.getB0(), left, 1e-12);
	quarter.Filter(0.0, 0.0, left, right);
	const double y1 = quarter.getB1() - quarter.getA1() * quarter.getB0();
	EXPECT_NEAR(quarter.getB2() - quarter.getA1() * y1 - quarter.getA2() * quarter.getB0(), left, 1e-12);
}

TEST_F(SampleToolsTest, TenBandsAtZeroDecibelsLeaveTheValues)
{
	Values values = ramp(300, 500);
	load(values, true);
	// Relative note 12 makes the rate 16726 before the equaliser runs; ten bands at 0.5 are 0 dB
	// each, so every value may move by at most one 16-bit step plus 1e-6.
	sample(0).relativeNote = 12;
	FilterParameters flat(10);
	for (qb_sint32 i = 0; i < 10; i++)
		flat.setParameter(i, 0.5f);
	editor.tool_eqSample(&flat);
	const Values got = valuesOf(sample(0));
	for (size_t i = 0; i < got.size(); i++)
		EXPECT_NEAR(SampleEditor::valueToFloat(values[i], true), SampleEditor::valueToFloat(got[i], true), 1e-6 + 1.0 / 32768);
	// Any other band count changes nothing but still closes the frame.
	const FilterParameters four = floats({0.0f, 0.0f, 0.0f, 0.0f});
	editor.tool_eqSample(&four);
	EXPECT_EQ(got, valuesOf(sample(0)));
}

// 8363 shifted by the octave as an integer (an octave down is 4181, not
// 4181.5), times floor(65536 · 2^(k/12)) / 65536 for the semitone, then
// times floor(65536 · 2^(j/1536)) / 65536 for the finetune step, each
// product in single precision; a negative finetune is the semitone below
// with finetune + 128. The values were worked out from that rule apart
// from the code and are exact floats.
TEST(C4SpeedTest, TheTableRuleExactly)
{
	struct Case
	{
		qb_sint32 relativeNote, finetune;
		float want;
	};
	const Case cases[] = {
		{0, 0, 8363.0f},
		{1, 0, 8860.16602f},
		{12, 0, 16726.0f},
		{-12, 0, 4181.0f},
		{-48, 0, 522.0f},
		{0, -1, 8358.11621f},
		{48, 127, 141699.359f},
		{-48, -128, 492.700439f},
		{0, -128, 7892.64551f},
		{-1, 0, 7892.64551f},
		{1, 35, 9001.1748f},
	};
	// Each product is compared bit for bit, so an expected value is exact only when written as the
	// float it rounds to.
	for (const Case& c : cases)
		EXPECT_EQ(c.want, getc4spd(c.relativeNote, c.finetune)) << c.relativeNote << " " << c.finetune;

	// The song's integer rate truncates each product: never more than two
	// hertz below, never above.
	for (qb_sint32 note = -48; note <= 48; note++)
	{
		for (qb_sint32 finetune = -128; finetune <= 127; finetune++)
		{
			// Every note from -48 to 48 with every finetune from -128 to 127, stopping at the
			// first failure.
			const float difference = getc4spd(note, finetune) - (float)XModule::getc4spd(note, finetune);
			ASSERT_TRUE(difference >= 0.0f && difference <= 2.02f) << note << " " << finetune << ": " << difference;
		}
	}
}

TEST_F(SampleToolsTest, ResamplingToTwiceTheRate)
{
	Values values = ramp(1000, 100);
	load(values, true, 1, 100, 300);
	const SampleState before = state();
	const FilterParameters parameters = [] {
		FilterParameters p(3);
		p.setParameter(0, 16726.0f);
		p.setParameter(1, (qb_sint32)0);
		p.setParameter(2, (qb_sint32)1);
		return p;
	}();
	editor.tool_resampleSample(&parameters);
	// Parameter 1 of 0 repeats the nearest value, so 1000 values at twice the rate become 2000
	// with value i / 2 at i. The loop doubles from 100 for 300 to 200 for 600, and the new rate of
	// 16726 is stored as relative note 12.
	ASSERT_EQ(2000u, sample(0).length);
	const Values got = valuesOf(sample(0));
	for (size_t i = 0; i < got.size(); i++)
		ASSERT_EQ(values[i / 2], got[i]) << "nearest repeats every value, at " << i;
	EXPECT_EQ(200u, sample(0).loopStart);
	EXPECT_EQ(600u, sample(0).loopLength);
	EXPECT_EQ(12, sample(0).relativeNote);
	EXPECT_EQ(0, sample(0).finetune);
	EXPECT_EQ(SampleEditor::LastOperationLengthChanged, editor.getLastOperation());
	checkUndoRedo(before, state(), "resample");

	// An index the list does not hold leaves the sample and records nothing.
	const Values bytes = ramp(1000);
	load(bytes, false);
	FilterParameters unknown = parameters;
	// Index 10 is not one of the interpolation choices.
	unknown.setParameter(1, (qb_sint32)10);
	editor.tool_resampleSample(&unknown);
	EXPECT_EQ(bytes, valuesOf(sample(0)));
	EXPECT_FALSE(editor.canUndo());
}

TEST_F(SampleToolsTest, MixPasteBlendsTheClipboardIntoTheRange)
{
	// Two values and the one after them, read at half speed over 4.
	load({0, 16384, -16384, 8192, 0, 0}, true);
	select(0, 2);
	ASSERT_TRUE(editor.copy());
	load({1000, 1000, 1000, 1000, 1000}, true);
	select(1, 5);
	const SampleState before = state();
	editor.mixPasteSample();
	// The copied words are 0, 16384 and -16384, the last being the value after [0, 2). Over the
	// four values of [1, 5) the clipboard advances 2 / 4 = 0.5 per value, reading positions 0,
	// 0.5, 1 and 1.5, each added to 1000.
	const float w0 = 0.0f;
	const float w1 = SampleEditor::valueToFloat(16384, true);
	const float w2 = SampleEditor::valueToFloat(-16384, true);
	const float base = SampleEditor::valueToFloat(1000, true);
	const Floats want = {base, base + w0, base + 0.5f * w0 + 0.5f * w1, base + w1, base + 0.5f * w1 + 0.5f * w2};
	EXPECT_EQ(stored(want), valuesOf(sample(0)));
	checkUndoRedo(before, state(), "mix-paste");
	EXPECT_FALSE(editor.tool_canApplyLastFilter()) << "mix-paste is not remembered";
}

TEST_F(SampleToolsTest, RefusedParametersChangeNothingAndRecordNothing)
{
	const auto resample = [](float rate)
	{
		FilterParameters parameters(3);
		parameters.setParameter(0, rate);
		parameters.setParameter(1, (qb_sint32)1);
		return parameters;
	};
	const struct
	{
		const char* name;
		Tool tool;
		FilterParameters parameters;
	} cases[] = {
		{"rate 0", &SampleEditor::tool_resampleSample, resample(0.0f)},
		{"negative rate", &SampleEditor::tool_resampleSample, resample(-8363.0f)},
		{"infinite rate", &SampleEditor::tool_resampleSample, resample(INFINITY)},
		{"rate not a number", &SampleEditor::tool_resampleSample, resample(NAN)},
		{"a step below the mixer's resolution", &SampleEditor::tool_resampleSample, resample(8363.0f * 3e7f)},
		{"negative silence", &SampleEditor::tool_generateSilence, ints({-3})},
	};
	for (const auto& c : cases)
	{
		load(ramp(100), false, 1, 10, 20);
		const SampleState before = state();
		run(c.tool, &c.parameters);
		EXPECT_EQ(before, state()) << c.name;
		EXPECT_FALSE(editor.canUndo()) << c.name;
	}
}

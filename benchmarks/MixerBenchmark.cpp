// Cost of the mixing loops: ns per voice-frame of each resampler on a long
// forward loop, and of the whole channel mixer with many voices.
#include "support/audio/MixerTestSupport.h"
#include "quibbplay/mixer/ResamplerFactory.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
	// Measures the time per voice-frame of mixing: mixVoice drives one zeroed voice through a
	// resampler taken straight from the factory, while channelMixer runs a ChannelMixer subclass
	// whose timer does nothing, so only the benchmark loop calls mix. The samples are static and
	// shared by every run. The counters are inverted rates, so they read as time per frame rather
	// than frames per second.
	typedef ChannelMixer::TMixerChannel Voice;

	const qb_uint32 SAMPLE_LENGTH = 1 << 16;

	const PreparedSample& loopSample(bool sixteenBit)
	{
		// Built on the first call and reused afterwards, so building the sample stays out of every
		// timed loop.
		static PreparedSample bytes(rampValues(SAMPLE_LENGTH, false, 7), false, 0, SAMPLE_LENGTH, 1);
		static PreparedSample words(rampValues(SAMPLE_LENGTH, true, 7), true, 0, SAMPLE_LENGTH, 1);
		return sixteenBit ? words : bytes;
	}

	const PreparedSample& noiseSample()
	{
		static PreparedSample noise(rampValues(SAMPLE_LENGTH, true, 40503), true, 0, SAMPLE_LENGTH, 1);
		return noise;
	}

	// Ns per voice-frame of kind at step (16.16) and rate; the resampler is
	// configured as the mixer does.
	void mixVoice(benchmark::State& state, int kind, const PreparedSample& sample, qb_sint32 step, qb_sint32 rate)
	{
		std::unique_ptr<ChannelMixer::ResamplerBase> resampler(ResamplerFactory::createResampler((MixerSettings::ResamplerTypes)kind));
		resampler->setFrequency(rate);
		resampler->setNumChannels(1);
		Voice voice;
		// Zeroing first leaves every field not set below at 0.
		std::memset(&voice, 0, sizeof(voice));
		voice.flags = Voice::FLAG_PLAYING | (qb_uint32)sample.mixerFlags();
		voice.sampleData = sample.data();
		voice.sampleLength = sample.length();
		voice.loopEnd = sample.loopEnd();
		voice.step = step;
		// The step must be non-zero. At step 65536 (1.0), this gives 0xFFFFFFFF / 65536 = 65535.
		voice.reciprocalStep = 0xFFFFFFFFu / (qb_uint32)step;
		voice.gainLeft = 100 << 21;
		voice.gainRight = 90 << 21;
		voice.filterCutoff = voice.filterResonance = Voice::FILTER_OFF;
		const qb_sint32 frames = 1024;
		std::vector<qb_sint32> buffer(frames * 2);
		for (auto _ : state)
		{
			// Each call mixes 1024 frames into the buffer, which holds two values per frame.
			resampler->addChannel(&voice, buffer.data(), frames, frames);
			benchmark::DoNotOptimize(buffer.data());
		}
		// This is the iterations times 1024 frames as an inverted rate. For example, 1 ms per
		// iteration reports about 977 ns per voice-frame.
		state.counters["per-voice-frame"] = benchmark::Counter((double)state.iterations() * frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	}

	// Arguments: kind, 8 or 16 bits, step in 1/10.
	void resamplerFrames(benchmark::State& state)
	{
		// range(2) is the step in tenths. For example, 27 gives 27 * 65536 / 10 = 176947 in 16.16.
		mixVoice(state, (int)state.range(0), loopSample(state.range(1) == 16), (qb_sint32)(state.range(2) * 65536 / 10), 48000);
	}

	// The Amiga kinds on noise, where every frame starts a step. Arguments:
	// kind, rate.
	void amigaNoise(benchmark::State& state)
	{
		mixVoice(state, (int)state.range(0), noiseSample(), 65536, (qb_sint32)state.range(1));
	}

	// Its timer handler is empty. play calls initDevice and sets mixerPlaying itself, so mix can
	// run without a player.
	class SilentPlayer : public ChannelMixer
	{
	public:
		SilentPlayer(qb_uint32 voices, qb_uint32 rate) : ChannelMixer(voices, rate) {}
		void timerHandler(qb_sint32) override {}
		void play()
		{
			initDevice();
			mixerPlaying = true;
		}
	};

	// Arguments: voices, kind. 48 kHz, 1024-frame buffers, 16-bit voices
	// at steps spread around 1.0.
	void channelMixer(benchmark::State& state)
	{
		const qb_uint32 voices = (qb_uint32)state.range(0);
		const qb_uint32 frames = 1024;
		SilentPlayer mixer(voices, 48000);
		mixer.setResamplerType((MixerSettings::ResamplerTypes)state.range(1));
		mixer.setBufferSize(frames);
		mixer.play();
		const PreparedSample& sample = loopSample(true);
		for (qb_uint32 ch = 0; ch < voices; ch++)
		{
			// Each voice starts 997 values further into the sample than the one before.
			mixer.playSample((qb_sint32)ch, sample.data(), sample.length(), (qb_sint32)(ch * 997), 0, false, 0, sample.loopEnd(), sample.mixerFlags(), false);
			// Frequencies rise from 22050 Hz by 1500 per voice, so the 64th voice plays at 116550
			// Hz.
			mixer.setChannelFrequency((qb_sint32)ch, 22050 + (qb_sint32)ch * 1500);
			mixer.getChannels()[ch].volume = 128;
			mixer.getChannels()[ch].panning = (qb_sint32)(ch * 37 % 256);
		}
		std::vector<qb_sint32> buffer(frames * 2);
		for (auto _ : state)
		{
			mixer.mix(buffer.data(), frames);
			benchmark::DoNotOptimize(buffer.data());
		}
		// This also divides by the voice count, while per-frame below counts each output frame
		// once.
		state.counters["per-voice-frame"] = benchmark::Counter((double)state.iterations() * frames * voices, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
		state.counters["per-frame"] = benchmark::Counter((double)state.iterations() * frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	}
}

// This runs 21 kinds by two widths by three steps, 126 runs in all.
BENCHMARK(resamplerFrames)->ArgNames({"kind", "bits", "step10"})->ArgsProduct({benchmark::CreateDenseRange(0, 20, 1), {8, 16}, {7, 10, 27}});
BENCHMARK(amigaNoise)->ArgNames({"kind", "rate"})->ArgsProduct({{2, 12, 18}, {48000, 96000}});
// This runs four voice counts by nine kinds, 36 runs in all.
BENCHMARK(channelMixer)->ArgNames({"voices", "kind"})->ArgsProduct({{1, 8, 32, 64}, {0, 1, 2, 3, 4, 6, 8, 10, 12}});

BENCHMARK_MAIN();

// Cost of the mixing loops: ns per voice-frame of each resampler on a long
// forward loop, and of the whole channel mixer with many voices.
#include "support/MixerTestSupport.h"
#include "quibbplay/mixer/ResamplerFactory.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
	typedef ChannelMixer::TMixerChannel Voice;

	const qb_uint32 SAMPLE_LENGTH = 1 << 16;

	const PreparedSample& loopSample(bool sixteenBit)
	{
		static PreparedSample bytes(rampValues(SAMPLE_LENGTH, false, 7), false, 0, SAMPLE_LENGTH, 1);
		static PreparedSample words(rampValues(SAMPLE_LENGTH, true, 7), true, 0, SAMPLE_LENGTH, 1);
		return sixteenBit ? words : bytes;
	}

	// Arguments: kind, 8 or 16 bits, step in 1/10.
	void resamplerFrames(benchmark::State& state)
	{
		const int kind = (int)state.range(0);
		const PreparedSample& sample = loopSample(state.range(1) == 16);
		const qb_sint32 step = (qb_sint32)(state.range(2) * 65536 / 10);
		std::unique_ptr<ChannelMixer::ResamplerBase> resampler(ResamplerFactory::createResampler((MixerSettings::ResamplerTypes)kind));
		Voice voice;
		std::memset(&voice, 0, sizeof(voice));
		voice.flags = Voice::FLAG_PLAYING | (qb_uint32)sample.mixerFlags();
		voice.sampleData = sample.data();
		voice.sampleLength = sample.length();
		voice.loopEnd = sample.loopEnd();
		voice.step = step;
		voice.reciprocalStep = 0xFFFFFFFFu / (qb_uint32)step;
		voice.gainLeft = 100 << 21;
		voice.gainRight = 90 << 21;
		voice.filterCutoff = voice.filterResonance = Voice::FILTER_OFF;
		const qb_sint32 frames = 1024;
		std::vector<qb_sint32> buffer(frames * 2);
		for (auto _ : state)
		{
			resampler->addChannel(&voice, buffer.data(), frames, frames);
			benchmark::DoNotOptimize(buffer.data());
		}
		state.counters["per-voice-frame"] = benchmark::Counter((double)state.iterations() * frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	}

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
			mixer.playSample((qb_sint32)ch, sample.data(), sample.length(), (qb_sint32)(ch * 997), 0, false, 0, sample.loopEnd(), sample.mixerFlags(), false);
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
		state.counters["per-voice-frame"] = benchmark::Counter((double)state.iterations() * frames * voices, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
		state.counters["per-frame"] = benchmark::Counter((double)state.iterations() * frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	}
}

BENCHMARK(resamplerFrames)->ArgNames({"kind", "bits", "step10"})->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20}, {8, 16}, {7, 10, 27}});
BENCHMARK(channelMixer)->ArgNames({"voices", "kind"})->ArgsProduct({{1, 8, 32, 64}, {0, 2, 3, 4, 8, 10}});

BENCHMARK_MAIN();

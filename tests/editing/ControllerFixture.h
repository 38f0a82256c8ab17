// A document with its player controller on a master mixer whose driver
// mixes a buffer whenever the mixer waits, so every handshake completes on
// the test thread.
#ifndef QUIBBTEST_EDITING_CONTROLLERFIXTURE_H
#define QUIBBTEST_EDITING_CONTROLLERFIXTURE_H

#include "SteppingDriver.h"

#include "support/formats/SongBuilder.h"

#include "editing/ModuleEditor.h"
#include "editing/PlayerController.h"

#include "quibbplay/audio/MasterMixer.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

class ControllerFixture : public ::testing::Test
{
protected:
	static constexpr qb_uint32 RATE = 44100;
	static constexpr qb_uint32 BUFFER = 1024;

	SteppingDriver driver;
	MasterMixer mixer{RATE, BUFFER, 1, &driver};
	ModuleEditor document;
	PlayerController controller{&mixer, false};
	XModule& song = *document.getModule();

	ControllerFixture()
	{
		controller.attachModuleEditor(&document);
		document.setPlayerCriticalSection(controller.getCriticalSection());
	}

	~ControllerFixture() override { mixer.stop(); }

	void start() { ASSERT_EQ(0, mixer.start()); }
	void mix(int buffers)
	{
		for (int i = 0; i < buffers; i++)
			driver.advance();
	}
	// Sample `slot` of instrument 1: a square wave of `length` values,
	// looped forward or not.
	TXMSample& giveSample(qb_uint32 length = 4096, bool loop = true, int slot = 0)
	{
		TXMSample& sample = song.samples[slot];
		sample.data = song.allocSampleMem(length);
		for (qb_uint32 i = 0; i < length; i++)
			sample.data[i] = (qb_ubyte)((i % 64) < 32 ? 90 : -90);
		sample.length = length;
		sample.loopStart = 0;
		sample.loopLength = loop ? length : 0;
		sample.type = loop ? TXMSample::TYPE_LOOP_FORWARD : 0;
		sample.volume = 64;
		document.finishSamples();
		return sample;
	}

	// Orders 0..count-1, each its own 8-row pattern with a note at row 0.
	void songOf(int orders, qb_uword rows = 8)
	{
		std::vector<qb_ubyte> list;
		for (int p = 0; p < orders; p++)
		{
			TXMPattern* pattern = document.getPattern(p, false);
			pattern->allocate(rows, 32, 2);
			pattern->cell(0, 0)[0] = 49;
			pattern->cell(0, 0)[1] = 1;
			list.push_back((qb_ubyte)p);
		}
		std::copy(list.begin(), list.end(), song.header.orders);
		song.header.orderCount = (qb_uword)orders;
		song.header.patternCount = (qb_uword)orders;
		song.header.speed = 1;
	}
};

#endif

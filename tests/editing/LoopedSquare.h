// The song sample the thread tests play: a looped 8-bit square wave of the
// given length, period and level in sample 0 of the document's song,
// prepared for the mixer.
#ifndef QUIBBTESTS_LOOPEDSQUARE_H
#define QUIBBTESTS_LOOPEDSQUARE_H

#include "editing/ModuleEditor.h"

#include "quibbplay/model/XModule.h"

inline void putLoopedSquare(ModuleEditor& document, qb_uint32 length, qb_uint32 period, int level)
{
	XModule& song = *document.getModule();
	TXMSample& sample = song.samples[0];
	sample.data = song.allocSampleMem(length);
	for (qb_uint32 i = 0; i < length; i++)
		sample.data[i] = (qb_ubyte)((i % period) < period / 2 ? level : -level);
	sample.length = length;
	sample.loopLength = length;
	sample.type = TXMSample::TYPE_LOOP_FORWARD;
	sample.volume = 64;
	document.finishSamples();
}

#endif

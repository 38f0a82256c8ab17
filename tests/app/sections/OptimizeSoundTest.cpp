// "Optimize" keeps the sound: the recorder's WAV of a song before and
// after it is the same frame for frame. An XM with unused patterns,
// instruments and samples, looped samples with tails, a 16-bit sample of
// 8-bit values and an instrument reached only behind a jump; a MOD with an
// unused instrument, a sample swap and a sample played whole once before
// it loops.
#include "app/support/TrackerFixture.h"

#include "support/files/TempDirectory.h"
#include "support/formats/ModBuilder.h"
#include "support/formats/XMBuilder.h"

#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionHDRecorder.h"
#include "app/sections/SectionOptimize.h"
#include "editing/ModuleEditor.h"
#include "ui/UxContainer.h"
#include "ui/UxDialogBase.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxStaticText.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	constexpr qb_ubyte C4 = 49;
	constexpr qb_ubyte E4 = 53;
	constexpr qb_ubyte JUMP = 0x0B;
	constexpr qb_ubyte BREAK = 0x0D;

	// A square of the period over length values, looped over the first loop
	// values (none when 0); 16-bit values keep their low byte 0.
	XMBuilder::Sample square(int length, int loop, int period, bool is16Bit = false)
	{
		XMBuilder::Sample sample;
		for (int i = 0; i < length; i++)
			sample.values.push_back(((i % period) < period / 2 ? 90 : -90) * (is16Bit ? 256 : 1));
		sample.is16Bit = is16Bit;
		sample.loopKind = loop ? 1 : 0;
		sample.loopLength = (qb_uint32)loop;
		return sample;
	}

	// Orders 0 and 3; patterns 1 and 2 in no order. Instrument 1 with a
	// second sample no note reaches, 2 only in pattern 1, 3 a 16-bit
	// sample, 4 only behind the jump of pattern 0.
	std::vector<qb_ubyte> xmSong()
	{
		XMBuilder::Song song;
		song.speed = 2;
		song.orders = {0, 3};
		for (int p = 0; p < 4; p++)
			song.patterns.push_back(XMBuilder::Pattern(32));
		song.patterns[0].set(0, 0, {C4, 1, 0, 0, 0});
		song.patterns[0].set(4, 1, {E4, 3, 0, 0, 0});
		song.patterns[0].set(8, 0, {0, 0, 0, JUMP, 1});
		song.patterns[0].set(10, 2, {C4, 1, 0, 0, 0});
		song.patterns[1].set(0, 0, {C4, 2, 0, 0, 0});
		song.patterns[3].set(0, 2, {C4, 4, 0, 0, 0});
		song.patterns[3].set(4, 2, {E4, 0, 0, 0, 0});
		song.patterns[3].set(12, 0, {0, 0, 0, BREAK, 0});
		XMBuilder::Instrument first(square(96, 64, 16));
		first.samples.push_back(square(64, 0, 8));
		song.instruments = {first, XMBuilder::Instrument(square(64, 0, 32)),
		                    XMBuilder::Instrument(square(400, 0, 20, true)),
		                    XMBuilder::Instrument(square(300, 150, 12))};
		return XMBuilder::bytes(song);
	}

	std::vector<uint8_t> squareBytes(int length, int period)
	{
		std::vector<uint8_t> bytes;
		for (int i = 0; i < length; i++)
			bytes.push_back((uint8_t)((i % period) < period / 2 ? 90 : -90));
		return bytes;
	}

	// Sample 1 loops over its first 32 bytes after playing whole once;
	// sample 2 is in no cell; sample 3 comes in by a swap (its number alone)
	// and by a note. Pattern 1 is in no order.
	std::vector<qb_ubyte> modSong()
	{
		ModBuilder mod;
		mod.samples[0] = modSample("once", 64, 0, 64, 0, 16, squareBytes(128, 16));
		mod.samples[1] = modSample("unused", 32, 0, 64, 0, 0, squareBytes(64, 8));
		mod.samples[2] = modSample("swapped", 128, 0, 48, 0, 0, squareBytes(256, 24));
		mod.songLength = 1;
		mod.orders[1] = 1;
		mod.addPattern();
		mod.cell(0, 0, 428, 1, 0, 0).cell(6, 0, 0, 3, 0, 0).cell(16, 1, 339, 3, 0, 0).cell(32, 0, 0, 0, 0xD, 0);
		mod.addPattern();
		mod.cell(0, 0, 428, 2, 0, 0);
		const std::vector<uint8_t> bytes = mod.build();
		return std::vector<qb_ubyte>(bytes.begin(), bytes.end());
	}

	class OptimizeSoundTest : public ::testing::TestWithParam<const char*>
	{
	protected:
		// Loaded as a user loads it: the recorder's range and the play mode
		// follow the song.
		OptimizeSoundTest()
		{
			EXPECT_TRUE(app.tracker().loadTypeFromFile(FileTypeSongAllModules, writeSong(directory, GetParam()).c_str(),
			                                           true, false, false));
		}

		static std::string writeSong(TempDirectory& directory, const std::string& name)
		{
			const std::string path = directory.file(name);
			TempDirectory::writeFile(path, name == "song.mod" ? modSong() : xmSong());
			return path;
		}

		UxControl& child(SectionAbstract& section, ux_int32 id)
		{
			UxControl* found =
				static_cast<UxContainer*>(static_cast<SectionUpperLeft&>(section).getSectionContainer())->getControlByID(id);
			EXPECT_NE(nullptr, found) << id;
			return *found;
		}
		// The text of the shown box or log, answered with its first button.
		std::vector<std::string> answer()
		{
			UxControl* modal = app.screen().getModalControl();
			if (!modal)
				return {};
			UxMessageBoxContainer& box = *static_cast<UxMessageBoxContainer*>(modal);
			const UxControl* list = box.getControlByID(400);
			std::vector<std::string> lines =
				list ? listItems(*static_cast<const UxListBox*>(list))
				     : std::vector<std::string>{static_cast<UxStaticText*>(box.getControlByID(1))->getText().getStrBuffer()};
			app.press(box.getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_YES));
			return lines;
		}
		std::vector<qb_ubyte> record(const std::string& name)
		{
			SectionHDRecorder& recorder = *app.tracker().getSectionHDRecorder();
			app.tracker().eventKeyDownBinding_InvokeSectionHDRecorder();
			recorder.setCurrentFileName(directory.file(name).c_str());
			app.press(&child(recorder, SectionHDRecorder::BUTTON_RECORD));
			const std::vector<std::string> message = answer();
			EXPECT_EQ(1u, message.size());
			EXPECT_NE(std::string::npos, message.empty() ? 0 : message[0].find("successfully recorded"));
			return readFileBytes(directory.file(name));
		}

		TempDirectory directory;
		TrackerFixture app;
	};
}

TEST_P(OptimizeSoundTest, TheRecordingBeforeAndAfterIsTheSame)
{
	const std::vector<qb_ubyte> before = record("before.wav");
	const XModule& song = *app.tracker().getModuleEditor()->getModule();
	const int patterns = song.header.patternCount, instruments = song.header.instrumentCount;

	app.tracker().eventKeyDownBinding_InvokeSectionOptimize();
	app.press(&child(*app.tracker().getSectionOptimize(), SectionOptimize::BUTTON_OPTIMIZE));
	const std::vector<std::string> log = answer();
	ASSERT_EQ(5u, log.size());
	// Every step had something to do, but what would change the sound.
	const std::vector<std::string> expected =
		std::string(GetParam()) == "song.xm"
			? std::vector<std::string>{"Unused patterns: 2", "Unused instruments: 1", "Unused samples: 1",
		                               "Minimized samples: 2", "Converted samples: 1"}
			: std::vector<std::string>{"Unused patterns: 1", "Unused instruments: 1", "Unused samples: 0",
		                               "Minimized samples: 0", "Converted samples: 0"};
	EXPECT_EQ(expected, log);
	EXPECT_LT(song.header.patternCount, patterns);
	EXPECT_LT(song.header.instrumentCount, instruments);

	const std::vector<qb_ubyte> after = record("after.wav");
	ASSERT_GT(before.size(), 44u + 4 * 4410);
	ASSERT_EQ(before.size(), after.size());
	size_t differing = 0, first = before.size();
	for (size_t i = 0; i < before.size(); i++)
	{
		if (before[i] != after[i])
		{
			differing++;
			first = std::min(first, i);
		}
	}
	EXPECT_EQ(0u, differing) << "from byte " << first;
}

INSTANTIATE_TEST_SUITE_P(Songs, OptimizeSoundTest, ::testing::Values("song.xm", "song.mod"));

// The render program the benchmarks compare with the other players writes
// exactly what the facade renders in process.
#include "support/formats/ByteWriter.h"
#include "PeerRender.h"
#include "support/files/TempDirectory.h"
#include "support/formats/XMFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(QBRenderTool, WritesTheRender)
{
	TempDirectory directory;
	const std::string song = directory.file("song.xm");
	const std::string out = directory.file("out.wav");
	const std::vector<qb_ubyte> bytes = XMBuilder::bytes(XMFixtures::twoInstruments());
	TempDirectory::writeFile(song, bytes);
	const std::string command = std::string(QBRENDER_PATH) + " -r 44100 -k 2 -b 192 " + song + " " + out + " > /dev/null";
	ASSERT_EQ(std::system(command.c_str()), 0);
	const std::vector<qb_ubyte> wav = readFileBytes(out);
	const PeerRender::Audio expected = PeerRender::quibb(bytes, 44100, PeerRender::Linear, 192);
	ASSERT_EQ(wav.size(), 44 + expected.size() * 2);
	bool same = true;
	for (size_t i = 0; i < expected.size() && same; i++)
		same = (qb_sword)le16At(wav, 44 + 2 * i) == expected[i];
	EXPECT_TRUE(same);
	EXPECT_NE(std::system((std::string(QBRENDER_PATH) + " -k 99 " + song + " " + out + " 2> /dev/null").c_str()), 0);
	// Settings that are no numbers or out of range are refused.
	for (const char* bad : {"-k 2x", "-r 0", "-r 200000", "-b 0", "-i -1"})
	{
		EXPECT_NE(std::system((std::string(QBRENDER_PATH) + " -t " + bad + " " + song + " 2> /dev/null").c_str()), 0) << bad;
	}
}

// The committed logos are what the generator draws from the committed font
// faces: the splash's opaque picture and the about display's, transparent
// around the letters and half transparent in their shadow.
#include "support/archives/ArchiveFixtures.h"
#include "support/files/TempDirectory.h"

#include "app/generated/LogoSmall.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

TEST(GeneratedLogos, TheCommittedFilesAreWhatTheGeneratorWrites)
{
	TempDirectory directory;
	const std::string splash = directory.file("SplashLogo.cpp"), logo = directory.file("LogoSmall.cpp");
	const std::string command = "python3 " QB_SOURCE_DIR "/tools/splash/generate-splash.py --splash " + splash +
	                            " --logo " + logo;
	ASSERT_EQ(0, std::system(command.c_str()));
	EXPECT_TRUE(readFileBytes(splash) == readFileBytes(QB_SOURCE_DIR "/src/app/generated/SplashLogo.cpp"));
	EXPECT_TRUE(readFileBytes(logo) == readFileBytes(QB_SOURCE_DIR "/src/app/generated/LogoSmall.cpp"));
}

TEST(GeneratedLogos, TheAboutLogoHasAllThreeKindsOfAlpha)
{
	std::set<int> alphas;
	for (ux_uint32 i = 0; i < LogoSmall::width * LogoSmall::height; i++)
		alphas.insert(LogoSmall::rawData[i * LogoSmall::bpp + 3]);
	EXPECT_EQ(std::set<int>({0, 128, 255}), alphas);
	// The corner is background.
	EXPECT_EQ(0, LogoSmall::rawData[3]);
}

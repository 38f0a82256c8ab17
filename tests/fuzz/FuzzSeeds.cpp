// Writes the test fixtures into a directory as the fuzzer's seed inputs.
#include "XMBuilder.h"
#include "XMFixtures.h"

#include <cstdio>
#include <string>

// Takes exactly one argument, the output directory; any other count prints usage and exits with
// status 2.
int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
		return 2;
	}
	int index = 0;
	for (const XMBuilder::Song& song : XMFixtures::all())
	{
		std::vector<qb_ubyte> bytes = XMBuilder::bytes(song);
		// Names follow the order XMFixtures::all() yields, fixture0.xm, fixture1.xm and on, so a
		// rerun overwrites the same files.
		std::string path = std::string(argv[1]) + "/fixture" + std::to_string(index++) + ".xm";
		FILE* file = std::fopen(path.c_str(), "wb");
		// A failed open, short write or failed close stops with status 1.
		if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0)
		{
			std::fprintf(stderr, "cannot write %s\n", path.c_str());
			return 1;
		}
	}
	return 0;
}

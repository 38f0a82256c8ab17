/*
 * Compares a drawn picture with its stored PPM, or rewrites the PPM when QB_GOLDEN_UPDATE is
 * exactly "1". A mismatch message gives the size difference or the first pixel that differs.
 */
#include "Golden.h"

#include <cstdlib>

#ifndef QB_GOLDEN_DIR
#error "QB_GOLDEN_DIR names the directory of the golden pictures"
#endif

::testing::AssertionResult matchesGolden(const std::string& name, const RgbImage& image)
{
	const std::string path = std::string(QB_GOLDEN_DIR) + "/" + name + ".ppm";
	const char* update = getenv("QB_GOLDEN_UPDATE");
	// Any other value, such as "0" or "yes", compares as usual.
	if (update && std::string(update) == "1")
	{
		if (!writePPM(path, image))
			return ::testing::AssertionFailure() << "cannot write " << path;
		return ::testing::AssertionSuccess();
	}
	RgbImage golden;
	if (!readPPM(path, golden))
		return ::testing::AssertionFailure() << "no golden picture " << path << " (QB_GOLDEN_UPDATE=1 writes it)";
	if (golden == image)
		return ::testing::AssertionSuccess();
	// The name is relative, so the PNG lands in the working directory, and a failed write is
	// ignored.
	const std::string dump = name + "-actual.png";
	writePNG(dump, image);
	::testing::AssertionResult failure = ::testing::AssertionFailure();
	failure << name << " differs from " << path << "; the picture drawn is in " << dump;
	if (golden.width != image.width || golden.height != image.height)
		return failure << " (size " << image.width << "x" << image.height << ", golden " << golden.width << "x"
		               << golden.height << ")";
	// The sizes match here, so this row-major scan reports the topmost differing pixel, and the
	// leftmost one within that row.
	for (int y = 0; y < image.height; y++)
	{
		for (int x = 0; x < image.width; x++)
		{
			if (golden.at(x, y) != image.at(x, y))
				return failure << " (first at " << x << ", " << y << ")";
		}
	}
	return failure;
}

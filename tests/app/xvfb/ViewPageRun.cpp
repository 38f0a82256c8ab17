/*
 * Runs a view page program under its own X server through xvfb-run and crops its window out of a
 * screenshot. The script named by before and after takes a screenshot file and a geometry file;
 * runPage reads the window corner from the geometry's X= and Y= values and copies the requested
 * size from the xwd image into PageRun::view. The script's output becomes PageRun::log, and all
 * three files are removed before any result is returned.
 */
#include "app/xvfb/ViewPageRun.h"

#include "ui/support/XwdReader.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
bool haveTool(const char* name)
{
	// The shell's command -v exits with 0 only when it finds the name; its output is discarded.
	return system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string fileText(const std::string& path)
{
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

int geometryValue(const std::string& geometry, const std::string& key)
{
	const size_t at = geometry.find(key + "=");
	// Gives -1 when the key is missing, which runPage treats as a failure; with "X=12" and key "X"
	// the number after the equals sign, 12, is read.
	return at == std::string::npos ? -1 : atoi(geometry.c_str() + at + key.size() + 1);
}
}

const char* missingPageTool()
{
	for (const char* tool : {"xvfb-run", "xdotool", "xwd"})
	{
		if (!haveTool(tool))
			return tool;
	}
	return nullptr;
}

::testing::AssertionResult runPage(const std::string& name, int depth, const std::string& before,
                                   const std::string& after, const UxSize& size, PageRun& run)
{
	// The process's own files: another run of the same test may be under way.
	const std::string base = ::testing::TempDir() + name + "-" + std::to_string(depth) + "-" + std::to_string(getpid());
	const std::string shot = base + ".xwd", geometry = base + ".geometry", output = base + ".out";
	std::ostringstream command;
	// A server number of its own: another test's server may be going away.
	command << "SDL_VIDEODRIVER=x11 xvfb-run -a -n " << 1000 + getpid() % 20000 << " -s \"-screen 0 1024x768x"
	        << depth << " -noreset\" " << before << " " << shot << " " << geometry << " " << after << " >" << output
	        << " 2>&1";
	const int status = system(command.str().c_str());
	run.log = fileText(output);
	const std::string where = fileText(geometry);
	RgbImage screen;
	std::string error;
	// A failed script skips the screenshot read, so error stays empty and the status explains the
	// failure.
	const bool read = status == 0 && readXWD(shot, screen, error);
	// The files are removed before either failure return, so the log kept in run.log is all that
	// remains of them.
	remove(shot.c_str());
	remove(geometry.c_str());
	remove(output.c_str());
	if (!read)
		return ::testing::AssertionFailure() << "status " << status << " " << error << "; the script said: " << run.log;
	const int x0 = geometryValue(where, "X"), y0 = geometryValue(where, "Y");
	// The whole view must lie on the screen: at x0 100 a width of 640 ends at 740, inside a 1024
	// wide screen.
	if (x0 < 0 || y0 < 0 || x0 + size.width > screen.width || y0 + size.height > screen.height)
		return ::testing::AssertionFailure() << "the window is at " << where;
	run.view = RgbImage(size.width, size.height);
	for (int y = 0; y < size.height; y++)
	{
		for (int x = 0; x < size.width; x++)
			run.view.set(x, y, screen.at(x0 + x, y0 + y));
	}
	return ::testing::AssertionSuccess();
}

std::string gesturePoint(const UxPoint& at)
{
	return std::to_string(at.x) + "," + std::to_string(at.y);
}

// The differences between two readings of the same thing, one line each,
// for test messages: "what: <first> x, <second> y", the two sides named
// ("expected" and "got", "ours" and "peer"). The first MAX_LINES are kept.
#ifndef QUIBBTEST_DIFFERENCES_H
#define QUIBBTEST_DIFFERENCES_H

#include <sstream>
#include <string>
#include <vector>

class Differences
{
public:
	static constexpr size_t MAX_LINES = 40;

	Differences(const char* firstSide, const char* secondSide) : firstSide(firstSide), secondSide(secondSide) {}

	template <typename T>
	void check(const std::string& what, const T& first, const T& second)
	{
		if (first == second)
			return;
		std::ostringstream line;
		line << what << ": " << firstSide << " " << shown(first) << ", " << secondSide << " " << shown(second);
		add(line.str());
	}

	void add(const std::string& line)
	{
		if (lines.size() < MAX_LINES)
			lines.push_back(line);
	}

	// The lines, each ended by a newline; empty when nothing differs.
	std::string text() const
	{
		std::string joined;
		for (const std::string& line : lines)
			joined += line + "\n";
		return joined;
	}

private:
	// Numbers as numbers (also those of character types), text quoted.
	template <typename T>
	static auto shown(const T& value)
	{
		return +value;
	}
	static std::string shown(const std::string& value) { return "\"" + value + "\""; }

	const char* firstSide;
	const char* secondSide;
	std::vector<std::string> lines;
};

#endif

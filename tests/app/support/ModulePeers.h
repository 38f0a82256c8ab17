// Whether libxmp, a reader we did not write, loads a module file.
#ifndef QUIBBTEST_TRACKER_MODULEPEERS_H
#define QUIBBTEST_TRACKER_MODULEPEERS_H

#include <string>

bool xmpLoadsModule(const std::string& path);

#endif

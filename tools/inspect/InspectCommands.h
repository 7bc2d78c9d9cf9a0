#pragma once

#include <ostream>
#include <string>
#include <vector>

// The commands of sandolin-inspect, which look into the program's data files with the program's
// own readers. args are the words after the program name. Results go to out; a failure is one
// line on err and the result 1.
int runInspect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

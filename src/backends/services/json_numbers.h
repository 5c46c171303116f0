// JSON numbers beyond the range of a double. The JSON reader refuses a whole document for one such
// number (1e400); the settings file and the remote document should refuse just the field that
// holds it, as they do a field of the wrong type. So before parsing, each such number is written
// as the largest double of its sign: still a number, and outside every range a field accepts.
#pragma once

#include <string>

namespace bs::services {

// `json` with every number outside the double range replaced by the largest double of its sign;
// the very text when there is none (numbers too small to tell from zero are left as they are, the
// reader takes them as zero). Text inside strings is never touched.
std::string saturateHugeNumbers(const std::string& json);

}  // namespace bs::services

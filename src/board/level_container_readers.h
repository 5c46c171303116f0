// The two readers behind parseLevelContainer(), for the loader and for the tests and benchmarks
// that hold them side by side.
//
// The quick reader makes one pass over the text and reads one record at a time straight into the
// records, with the same checks (level_record_checker.h), so a container costs little more than
// its records. It reads the files as the level generator writes them; whatever it was not made for
// (damaged JSON, escapes or non-ASCII bytes in a text, a key given twice, members beside
// levelItems, a number beyond double precision, a record count other than 150) it leaves to the
// full reader, which builds the whole JSON document and gives the file's result and error line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "board/level_loader.h"

namespace bs {

// Nothing when the file needs the full reader; otherwise the very result that reader would give.
std::optional<LevelFileResult> readLevelContainerQuickly(std::string_view text, const std::string& fileName,
                                                         const SlotLayout& layout);

// The whole JSON document at once, for any bytes.
LevelFileResult readLevelContainerFully(std::string_view text, const std::string& fileName, const SlotLayout& layout);

}  // namespace bs

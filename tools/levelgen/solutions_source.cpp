/*
 * Turns generated levels into the text of a C++ table and writes it to disk. Each proven level
 * becomes one row, keyed by the fingerprint of its start layout converted to a HintBoard, with its
 * moves encoded as a string. The text is built in memory from the levels alone, in their given
 * order, so equal input gives equal text.
 */
#include "solutions_source.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "assist/shipped_solutions.h"

namespace bs::levelgen {

HintBoard hintBoardOf(const solver::Layout& layout) {
    HintBoard board;
    for (const solver::BallStack& stack : layout) board.emplace_back(stack.begin(), stack.end());
    return board;
}

std::string solutionsSource(const std::vector<GeneratedLevel>& levels) {
    std::ostringstream out;
    out << "// Written by ballsort-levelgen with the level containers of assets/levels; a run of it rewrites\n"
           "// this file, so edit the generator, never this. Per level (numbered as in report.csv): its start\n"
           "// board's fingerprint, the length of its proven shortest solution, and that solution's moves.\n"
           "#include \"assist/shipped_solutions.h\"\n"
           "\n"
           "namespace bs {\n"
           "\n"
           "namespace {\n"
           "\n"
           "constexpr ShippedSolution kSolutions[] = {\n";
    for (const GeneratedLevel& g : levels) {
        if (!g.solution.solved || !g.solution.proven_optimal) continue;
        std::vector<HintMove> moves;
        for (const solver::Move& m : g.solution.moves) moves.push_back({m.from, m.to});
        // Holds "0x", 16 hex digits and the terminating null, 19 characters in all; the zero
        // padding keeps the rows aligned.
        char fingerprint[24];
        std::snprintf(fingerprint, sizeof fingerprint, "0x%016llx",
                      static_cast<unsigned long long>(boardFingerprint(hintBoardOf(g.layout))));
        out << "    {" << fingerprint << "ull, " << moves.size() << ", \"" << encodeHintMoves(moves) << "\"},  // "
            << g.level << '\n';
    }
    out << "};\n"
           "\n"
           "}  // namespace\n"
           "\n"
           "std::span<const ShippedSolution> shippedSolutions() { return kSolutions; }\n"
           "\n"
           "}  // namespace bs\n";
    return out.str();
}

// Replaces an existing file; binary mode keeps line ends the same on each platform.
std::string writeSolutionsSource(const std::filesystem::path& file, const std::vector<GeneratedLevel>& levels) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << solutionsSource(levels);
    // Closing flushes the buffer, so the test below also catches a write that fails only then, as
    // well as a failed open.
    out.close();
    if (!out) return "cannot write " + file.string();
    return {};
}

}  // namespace bs::levelgen

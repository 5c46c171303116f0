// The desktop game's command line.
#pragma once

#include <optional>
#include <string>

namespace bs::desktop {

struct GameOptions {
    bool help = false;
    std::optional<std::string> dataDir;  // --data-dir DIR
    std::optional<std::string> levelsDir;  // --levels DIR
    std::optional<std::string> servicesFile;  // --services FILE
    int scene = 0;                         // --scene NAME: game (0), ad-test (1) or debug
    int width = 540, height = 960;         // --windowed W H (window points)
    std::optional<uint64_t> seed;          // --seed N
    std::string screenshot;                // --screenshot FILE.png
    float after = 0;                       // --after SECONDS
    std::string script;                    // --script FILE
    bool fullFrames = false;               // --full-frames: no kept picture of the resting board
    int msaa = -1;                         // --msaa N: samples per pixel, 0 for none; -1 = choose
    int benchFrames = 0;                   // --bench-frames N: time N frames after the script
    std::string benchFrom, benchTo;        // --bench-move A B: keep a ball moving during them
    bool stillBackdrop = false;            // --still-backdrop: an idle board draws no frames
    double quitAfter = 0;                  // --quit-after SECONDS: play that long, count the frames, quit
};

// Fills `out`; false with `error` naming the bad argument. Every option's value may follow it or be
// attached with "=" (--data-dir=DIR).
bool parseGameOptions(int argc, const char* const argv[], GameOptions& out, std::string& error);

// The files and folders the options name, looked at before anything opens: the error for the first
// that cannot serve (no such folder, a folder where a file belongs), or an empty string.
std::string checkGameOptionPaths(const GameOptions& options);

const char* gameUsage();

// Multisampling to ask for: the chosen --msaa, or 4 where a GPU is present and 0 where drawing
// falls back to a software rasteriser, for which 4x costs about twice the frame time.
int chooseMultisamples(const GameOptions& options);

}  // namespace bs::desktop

// Timing drawn frames part by part, for the desktop benchmarks. The game and the bare window that
// measures the machine's floor print the same kind of JSON line, so one script reads both.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bs::desktop {

// Where one frame's time went, in milliseconds.
struct FrameParts {
    double logic = 0;    // the game's step: input, updates, tweens, invocations
    double build = 0;    // flattening the scene into the draw list
    double issue = 0;    // the renderer's GL calls; a software GL transforms the vertices in them
    double raster = 0;   // waiting for GL to finish the frame: the fill work
    double present = 0;  // the swap that shows it
    double total() const { return logic + build + issue + raster + present; }
};

class FrameRecord {
public:
    // Starts the processor-time count: on a shared machine the wall clock of a frame drawn by
    // every core says as much about the neighbours as about the frame.
    FrameRecord();
    void add(const FrameParts& parts) { frames_.push_back(parts); }
    bool empty() const { return frames_.empty(); }

    // "frames":N,"frame_ms_median":..,"logic_us_median":..,"build_ms_median":..,"issue_ms_median":..,
    // "raster_ms_median":..,"present_ms_median":..,"cpu_ms_per_frame":.. (no braces, to join other
    // fields); the processor time is that of all the process's threads since construction.
    std::string jsonFields() const;

private:
    std::vector<FrameParts> frames_;
    double cpuStartMs_;
};

// Milliseconds on the steady clock, for differences.
double nowMs();

// Wall-clock time in nanoseconds since 1970, comparable with `date +%s%N` in the benchmark script,
// which notes the time just before it starts the process.
int64_t wallClockNs();

// The process's peak resident memory so far (VmHWM), in KiB; -1 where it cannot be read.
long peakResidentKiB();

}  // namespace bs::desktop

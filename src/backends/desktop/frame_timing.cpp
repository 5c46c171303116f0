/*
 * Gathers the numbers behind the benchmark's JSON line. Frames pile up in a FrameRecord, which
 * notes the process's processor time when it is made; jsonFields() reads that clock again and
 * reduces the frames to medians and a processor cost per frame. The record should therefore be
 * made just before the first measured frame, since work done in between is charged to the frames.
 * The free functions read the clocks and the peak memory and share no state with the record.
 */
#include "backends/desktop/frame_timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <sys/resource.h>

namespace bs::desktop {

namespace {

// `part` picks the number to compare from a frame. An even count gives the upper of the two middle
// values: with 4 frames index 2 is taken, the third smallest. No frames give 0.
template <class F>
double median(const std::vector<FrameParts>& frames, F part) {
    if (frames.empty()) return 0;
    std::vector<double> v;
    v.reserve(frames.size());
    for (const FrameParts& f : frames) v.push_back(part(f));
    // A partial sort is enough: it puts the right value at the middle index and leaves the rest
    // unordered, which is why it works on a copy.
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds and microseconds become milliseconds: 2 s and 500000 us give 2500.
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace

FrameRecord::FrameRecord() : cpuStartMs_(processCpuMs()) {}

std::string FrameRecord::jsonFields() const {
    // Threads add up, so this can exceed the frame's wall time: 3000 ms of processor time over 120
    // frames is 25 ms each.
    const double cpuPerFrame = frames_.empty() ? 0 : (processCpuMs() - cpuStartMs_) / double(frames_.size());
    // snprintf cuts off what does not fit, which would break the JSON, so a new field means
    // checking this size.
    char text[360];
    std::snprintf(text, sizeof text,
                  "\"frames\":%zu,\"frame_ms_median\":%.3f,\"logic_us_median\":%.2f,\"build_ms_median\":%.3f,"
                  "\"issue_ms_median\":%.3f,\"raster_ms_median\":%.3f,\"present_ms_median\":%.3f,"
                  "\"cpu_ms_per_frame\":%.3f",
                  frames_.size(), median(frames_, [](const FrameParts& f) { return f.total(); }),
                  median(frames_, [](const FrameParts& f) { return f.logic * 1000; }),
                  median(frames_, [](const FrameParts& f) { return f.build; }),
                  median(frames_, [](const FrameParts& f) { return f.issue; }),
                  median(frames_, [](const FrameParts& f) { return f.raster; }),
                  median(frames_, [](const FrameParts& f) { return f.present; }), cpuPerFrame);
    return text;
}

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int64_t wallClockNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

}  // namespace bs::desktop

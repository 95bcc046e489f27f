// Batch conversion: many files into one format, each converted by a child process that runs the
// single-file conversion, as many at once as the machine has cores.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace frontend {

struct BatchRequest {
    std::string extension;  // the output format's extension, as the user typed it
    std::string outDir;     // empty: each output beside its input
    bool force = false;     // replace existing outputs instead of skipping them
    std::vector<std::string> inputs;
};

// The single-file conversion, run in the child; returns its exit code and explains a failure on
// standard error.
using ConvertOne = int (*)(const std::string& input, const std::string& output);

// The progress display's rate: files per second over the last few seconds, from the counts of
// files done noted as they finish (seconds since the batch started).
struct RecentRate {
    struct Sample {
        double seconds;
        size_t done;
    };
    std::deque<Sample> samples{{0, 0}};
    void Note(double seconds, size_t done);
    // Negative (no rate to show) until a second has passed.
    double PerSecond(double seconds, size_t done) const;
};

// The output name of one input: its extension replaced, and in outDir when one is given.
std::string BatchOutputName(const std::string& input, const std::string& extension,
                            const std::string& outDir);

// True when klim writes files with this extension.
bool BatchFormatWritable(const std::string& extension);

// Converts every input, showing progress on standard error (a bar on a terminal, plain lines
// otherwise) and naming each failure at the end. Touches nothing but standard error and the
// outputs. Returns 0 only when every file was converted.
int RunBatch(const BatchRequest& request, ConvertOne convert);

}  // namespace frontend

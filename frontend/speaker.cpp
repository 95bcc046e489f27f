/*
 * Turns the shared tone and bell counts into square-wave samples, rereading both atomics before
 * each one.
 */
#include "frontend/speaker.h"

#include <cmath>

namespace frontend {

void FillSamples(Speaker& speaker, int16_t* samples, int count) {
    for (int i = 0; i < count; ++i) {
        int hz = speaker.toneHz.load(std::memory_order_relaxed);
        if (speaker.bellSamples.load(std::memory_order_relaxed) > 0) {
            hz = kBellHz;
            speaker.bellSamples.fetch_sub(1, std::memory_order_relaxed);
        }
        if (hz == 0) {
            samples[i] = 0;
            continue;
        }
        // The phase carries over between samples and calls, so neither a new pitch nor a new
        // buffer restarts the wave.
        speaker.phase += static_cast<double>(hz) / speaker.sampleRate;
        speaker.phase -= std::floor(speaker.phase);
        samples[i] = speaker.phase < 0.5 ? kSpeakerAmplitude : -kSpeakerAmplitude;
    }
}

}  // namespace frontend

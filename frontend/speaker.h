// The PC speaker and the console bell as square waves, made in the audio thread from what the
// program last asked for.
#pragma once

#include <atomic>
#include <cstdint>

namespace frontend {

struct Speaker {
    int sampleRate = 44100;
    std::atomic<int> toneHz{0};       // 0: the speaker is off
    std::atomic<int> bellSamples{0};  // samples of the bell still to sound
    double phase = 0;                 // of the wave, 0..1
};

constexpr int kBellHz = 896;  // the BIOS beep: 1193180 / 1331
constexpr double kBellSeconds = 0.25;
constexpr int16_t kSpeakerAmplitude = 3000;

// Fills count mono samples: the bell while it lasts, else the tone, else silence.
void FillSamples(Speaker& speaker, int16_t* samples, int count);

}  // namespace frontend

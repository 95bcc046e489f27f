// The window's speaker: square waves at the tone asked for, the bell over it, silence when off.
#include "frontend/speaker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sign changes in the samples: two per period of a square wave.
int Flips(const std::vector<int16_t>& samples) {
    int flips = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if ((samples[i] > 0) != (samples[i - 1] > 0)) ++flips;
    return flips;
}

std::vector<int16_t> Fill(frontend::Speaker& speaker, int count) {
    std::vector<int16_t> samples(count);
    frontend::FillSamples(speaker, samples.data(), count);
    return samples;
}

TEST(Speaker, ToneIsASquareWaveAtItsFrequency) {
    frontend::Speaker speaker;
    speaker.toneHz = 500;
    std::vector<int16_t> second = Fill(speaker, speaker.sampleRate);
    EXPECT_NEAR(Flips(second), 1000, 2);
    for (int16_t s : second) EXPECT_EQ(std::abs(s), frontend::kSpeakerAmplitude);
}

TEST(Speaker, OffIsSilent) {
    frontend::Speaker speaker;
    for (int16_t s : Fill(speaker, 1000)) EXPECT_EQ(s, 0);
}

TEST(Speaker, BellSoundsForItsLengthThenTheToneAgain) {
    frontend::Speaker speaker;
    speaker.toneHz = 100;
    speaker.bellSamples = speaker.sampleRate / 10;
    std::vector<int16_t> bell = Fill(speaker, speaker.sampleRate / 10);
    EXPECT_NEAR(Flips(bell), 2 * frontend::kBellHz / 10, 2);
    EXPECT_EQ(speaker.bellSamples, 0);
    EXPECT_NEAR(Flips(Fill(speaker, speaker.sampleRate)), 200, 2);
}

}  // namespace

// A process that ends while it writes a file leaves no temporary file and the old file whole:
// stopped by each ending signal, or killed outright and cleaned up after by the batch that ran
// it. (An exit in the middle of a save is in save_stops.sh: a script that ends in the dialog.)
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "tests/harness.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using testing_support::FreshTempDir;
using testing_support::ReadFile;
using testing_support::WriteFile;

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs stop in a child that is writing a new PIC.ANS over the old one; returns its wait status.
template <typename Stop>
int WriteAndStop(const std::string& dir, Stop stop) {
    pid_t pid = fork();
    if (pid == 0) {
        RemoveTemporaryFilesOnEndingSignals();
        File file;
        if (!Create(dir + "/PIC.ANS", file) || !Write(file, std::string("new bytes"))) _exit(99);
        stop();
        _exit(98);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(SaveStops, AnEndingSignalWhileWritingLeavesTheOldFileAlone) {
    for (int sig : kEndingSignals) {
        std::string dir = FreshTempDir();
        WriteFile(dir + "/PIC.ANS", "old");
        int status = WriteAndStop(dir, [sig] { raise(sig); });
        ASSERT_TRUE(WIFSIGNALED(status)) << sig;
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(Entries(dir), std::vector<std::string>{"PIC.ANS"}) << sig;
        EXPECT_EQ(ReadFile(dir + "/PIC.ANS"), "old");
    }
}

// SIGKILL leaves the temporary file; the batch knows the output's name and removes it, and only
// it.
TEST(SaveStops, WhatAKilledWriterLeftIsRemovedByName) {
    std::string dir = FreshTempDir();
    WriteFile(dir + "/PIC.ANS", "old");
    WriteFile(dir + "/.PIC.ANS.klim-short", "someone else's");
    WriteFile(dir + "/.PICS.ANS.klim-abcdef", "another output's");
    int status = WriteAndStop(dir, [] { raise(SIGKILL); });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Entries(dir).size(), 4u);  // the killed writer's is there
    RemoveTemporaryFilesOf(dir + "/PIC.ANS");
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{".PIC.ANS.klim-short",
                                                      ".PICS.ANS.klim-abcdef", "PIC.ANS"}));
    EXPECT_EQ(ReadFile(dir + "/PIC.ANS"), "old");
}

}  // namespace
}  // namespace dos

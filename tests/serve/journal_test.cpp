// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal on a real pipe: every line in order while its reader keeps up, and,
// with a reader that stops, a writer that never waits, lines dropped and counted, the
// loss said once the reader is back, and a stop that does not hang.

#include "serve/journal.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "base/file_io.h"

namespace quindle::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Pipe {
    Pipe() {
        int fds[2];
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        read = std::make_unique<FileDescriptor>(fds[0]);
        write = std::make_unique<FileDescriptor>(fds[1]);
    }
    // What has come within the timeout (and while more keeps coming).
    std::string Drain(std::chrono::milliseconds timeout) const {
        std::string text;
        pollfd wait{read->Get(), POLLIN, 0};
        char buffer[65536];
        while (::poll(&wait, 1, static_cast<int>(timeout.count())) == 1) {
            const ssize_t n = ::read(read->Get(), buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }
    std::unique_ptr<FileDescriptor> read;
    std::unique_ptr<FileDescriptor> write;
};

TEST(Journal, WritesEveryLineInOrder) {
    Pipe pipe;
    Journal journal(pipe.write->Get());
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        const std::string line = "line " + std::to_string(i) + "\n";
        journal.Write(line);
        expected += line;
    }
    journal.Stop();
    EXPECT_EQ(pipe.Drain(100ms), expected);
    EXPECT_EQ(journal.Dropped(), 0u);
}

TEST(Journal, AReaderThatStopsCostsLinesNeverTheWriter) {
    Pipe pipe;
    Journal journal(pipe.write->Get(), 100);
    const std::string line(200, 'x');
    // Far more than the pipe and the queue hold together, none of it read.
    const auto started = Clock::now();
    for (int i = 0; i < 20000; ++i) {
        journal.Write(line + "\n");
    }
    EXPECT_LT(Clock::now() - started, 5s);  // a bound, not a speed: it never waited
    EXPECT_GT(journal.Dropped(), 10000u);

    // The reader comes back: what was kept comes, then the loss is said.
    const std::string read = pipe.Drain(300ms);
    journal.Write("after\n");
    const std::string after = pipe.Drain(300ms);
    EXPECT_THAT(read + after, ::testing::HasSubstr(" journal lines dropped"));
    EXPECT_THAT(after, ::testing::EndsWith("after\n"));
}

TEST(Journal, StopsWithinItsWaitWhileTheReaderHoldsIt) {
    Pipe pipe;
    Journal journal(pipe.write->Get(), 100);
    for (int i = 0; i < 2000; ++i) {
        journal.Write(std::string(200, 'x') + "\n");
    }
    const auto started = Clock::now();
    journal.Stop(200ms);
    EXPECT_LT(Clock::now() - started, 2s);
    pipe.Drain(500ms);  // lets the writer left behind finish before the pipe goes
}

}  // namespace
}  // namespace quindle::test

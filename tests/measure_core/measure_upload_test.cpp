// MeasureUpload against a scripted client and a hand-moved clock.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/globals.h"
#include "core/measure.h"
#include "tests/support/fake_internet.h"
#include "tests/support/fakes.h"
#include "tests/support/files.h"

namespace quindle {
namespace {

using test::FakeClock;
using test::FakeInternet;
using test::RecordingNotifier;
using test::RecordingView;

const std::string kIncomplete =
    "box:warning:Unable to upload entire file. Results may be inaccurate.";

class MeasureUploadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CancelTest = false;
        TestSettings = {};
        TestSettings.FTPHost = "127.0.0.1";
        TestSettings.FTPPort = 21;
        TestSettings.FTPUser = "tester";
        TestSettings.FTPPass = "secret";
        TestSettings.MaxKbps = 1000;
        TestSettings.MaxTestTime = 10;
        net.onTransfer = [this] { clock.Advance(10); };
        SetFileSize(600000);
    }
    void TearDown() override { CancelTest = false; }

    void SetFileSize(size_t size) {
        std::ofstream(Path(), std::ios::binary) << std::string(size, 'q');
    }
    std::string Path() const { return dir.File("quindle"); }
    TransferResult Measure() { return MeasureUpload({net, clock, notifier}, view, Path()); }
    std::vector<std::string> Writes() const {
        std::vector<std::string> writes;
        for (const auto& entry : net.log) {
            if (entry.starts_with("write:")) {
                writes.push_back(entry);
            }
        }
        return writes;
    }

    test::TempDir dir;
    FakeInternet net;
    FakeClock clock{70000};
    RecordingView view;
    RecordingNotifier notifier;
};

TEST_F(MeasureUploadTest, WholeFileInBlocksThenConfirmedAndDeleted) {
    const TransferResult result = Measure();
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 147u);
    EXPECT_EQ(writes.front(), "write:4096");
    EXPECT_EQ(writes.back(), "write:1984");
    EXPECT_TRUE(notifier.events.empty());
    // 147 writes of 10 ms, then 10 ms until the server confirmed the file.
    EXPECT_EQ(result, (TransferResult{600000 * 8 / 1480, 600000 / 1480}));
    const std::vector<std::string> tail = {"close-file", "delete:quindle", "close-connection",
                                           "close-session"};
    EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), net.log.rbegin()));
    EXPECT_EQ(net.log[1], "connect:127.0.0.1:21:tester");
    EXPECT_EQ(net.log[2], "open-file:quindle");  // no directory change when FTPDir is empty
}

TEST_F(MeasureUploadTest, DirectoryAndPort) {
    TestSettings.FTPDir = "incoming";
    TestSettings.FTPPort = 65557;  // only the low 16 bits reach the connection
    Measure();
    EXPECT_EQ(net.log[1], "connect:127.0.0.1:21:tester");
    EXPECT_EQ(net.log[2], "cwd:incoming");
    EXPECT_EQ(net.log[3], "open-file:quindle");
}

TEST_F(MeasureUploadTest, FailedWriteWarnsAndStillDeletes) {
    net.writeFailsAt = 10000;
    net.bytesAcknowledged = 0;  // not asked: a failed write keeps its count
    const TransferResult result = Measure();
    EXPECT_EQ(Writes().size(), 3u);
    EXPECT_EQ(result, (TransferResult{8192 * 8 / 30, 8192 / 30}));
    EXPECT_EQ(notifier.events, (std::vector<std::string>{"beep:exclamation", kIncomplete}));
    EXPECT_THAT(net.log, ::testing::Contains("abandon-file"));
    EXPECT_THAT(net.log, ::testing::Contains("delete:quindle"));
}

TEST_F(MeasureUploadTest, TimeLimitClosesIncompleteAndDeletes) {
    TestSettings.MaxTestTime = 1;
    net.onTransfer = [this] { clock.Advance(100); };
    const TransferResult result = Measure();
    EXPECT_EQ(Writes().size(), 10u);  // a block is sent only while the limit is not reached
    EXPECT_EQ(result, (TransferResult{40960 * 8 / 1000, 40960 / 1000}));
    EXPECT_TRUE(notifier.events.empty());
    const std::vector<std::string> tail = {"abandon-file", "delete:quindle", "close-connection",
                                           "close-session"};
    EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), net.log.rbegin()));
}

TEST_F(MeasureUploadTest, StopClickEndsTheLoopWithoutWarning) {
    int pumps = 0;
    view.onPump = [&] { CancelTest = ++pumps == 5; };
    const TransferResult result = Measure();
    EXPECT_EQ(Writes().size(), 5u);
    EXPECT_EQ(result, (TransferResult{20480 * 8 / 50, 20480 / 50}));
    EXPECT_TRUE(notifier.events.empty());
    EXPECT_THAT(net.log, ::testing::Contains("delete:quindle"));
}

TEST_F(MeasureUploadTest, StalledWriteIsGivenUpAtTheTimeLimit) {
    TestSettings.MaxTestTime = 1;
    net.writeStallsAt = 8192;
    net.onWait = [this] { clock.Advance(50); };
    Measure();
    EXPECT_TRUE(notifier.events.empty());
    EXPECT_GT(view.pumps, 15);
    EXPECT_THAT(net.log, ::testing::Contains("delete:quindle"));
}

// The server takes 4 s to answer the store: a confirmation counts its wait; without
// one the rate is that of the 147 writes of 10 ms, and the user is warned.
TEST_F(MeasureUploadTest, ConfirmationCountsItsWaitAndItsAbsenceWarns) {
    net.onTransfer = [this] { clock.Advance(net.log.back() == "close-file" ? 4000 : 10); };
    for (const bool confirmed : {true, false}) {
        SCOPED_TRACE(confirmed);
        net.log.clear();
        notifier.events.clear();
        net.closeFileFails = !confirmed;
        const TransferResult result = Measure();
        if (confirmed) {
            EXPECT_EQ(result, (TransferResult{600000 * 8 / 5470, 600000 / 5470}));
            EXPECT_TRUE(notifier.events.empty());
        } else {
            EXPECT_EQ(result, (TransferResult{600000 * 8 / 1470, 600000 / 1470}));
            EXPECT_EQ(notifier.events, (std::vector<std::string>{"beep:exclamation", kIncomplete}));
        }
        EXPECT_THAT(net.log, ::testing::Contains("delete:quindle"));
    }
}

// A transfer cut short counts what the server's end acknowledged, never more than
// was written, and what was written where the system does not say.
TEST_F(MeasureUploadTest, CutShortCountsWhatThePeerAcknowledged) {
    struct Case {
        const char* name;
        bool stop;  // a Stop click after the tenth write, else the time limit
        std::optional<uint64_t> acknowledged;
        uint64_t counted;
    };
    const Case cases[] = {
        {"time limit", false, 30000, 30000},
        {"stop", true, 30000, 30000},
        {"more than written", false, 1000000, 40960},
        {"not known", false, std::nullopt, 40960},
    };
    TestSettings.MaxTestTime = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net = {};
        net.onTransfer = [this] { clock.Advance(100); };
        net.bytesAcknowledged = c.acknowledged;
        CancelTest = false;
        int pumps = 0;
        view.onPump = [&] { CancelTest = c.stop && ++pumps == 10; };
        const TransferResult result = Measure();
        EXPECT_EQ(Writes().size(), 10u);
        EXPECT_EQ(result, (TransferResult{static_cast<uint32_t>(c.counted * 8 / 1000),
                                          static_cast<int32_t>(c.counted / 1000)}));
        EXPECT_TRUE(notifier.events.empty());
        EXPECT_THAT(net.log, ::testing::Contains("delete:quindle"));
    }
}

TEST_F(MeasureUploadTest, FailuresBeforeTheTransfer) {
    const struct {
        const char* name;
        bool sessionFails, connectFails, openFails, removeLocal;
        std::string message;
        std::vector<std::string> log;
    } cases[] = {
        {"no local file", false, false, false, true, "Unable to upload <path>", {}},
        {"no session",
         true,
         false,
         false,
         false,
         "Unable to connect to the internet",
         {"session:TestApp"}},
        {"no connection",
         false,
         true,
         false,
         false,
         "Unable to connect to 127.0.0.1",
         {"session:TestApp", "connect:127.0.0.1:21:tester", "close-session"}},
        {"store refused",
         false,
         false,
         true,
         false,
         "Unable to upload <path>",
         {"session:TestApp", "connect:127.0.0.1:21:tester", "open-file:quindle", "close-connection",
          "close-session"}},
    };
    for (const auto& c : cases) {
        net = {};
        notifier.events.clear();
        net.sessionFails = c.sessionFails;
        net.connectFails = c.connectFails;
        net.openFileFails = c.openFails;
        if (c.removeLocal) {
            std::filesystem::remove(Path());
        }
        std::string message = c.message;
        if (const auto at = message.find("<path>"); at != std::string::npos) {
            message.replace(at, 6, Path());
        }
        EXPECT_EQ(Measure(), TransferResult{}) << c.name;
        EXPECT_EQ(notifier.events, std::vector<std::string>{"box:plain:" + message}) << c.name;
        EXPECT_EQ(net.log, c.log) << c.name;
        SetFileSize(600000);
    }
}

TEST_F(MeasureUploadTest, EmptyFileIsStoredAndDeleted) {
    SetFileSize(0);
    EXPECT_EQ(Measure(), TransferResult{});
    EXPECT_TRUE(Writes().empty());
    EXPECT_TRUE(notifier.events.empty());
    EXPECT_THAT(net.log, ::testing::Contains("delete:quindle"));
}

}  // namespace
}  // namespace quindle

// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Hostile servers seen through the real window: for each fault, the box the user
// gets, the four result labels, the status line, that the run ends within the time
// limit (2 s) or soon after a Stop, and that it leaves no thread, descriptor or
// remote file behind.

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <QAction>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "base/program_paths.h"
#include "core/results_log.h"
#include "core/transfer.h"
#include "help/help_system.h"
#include "tests/support/fault_server.h"
#include "tests/support/files.h"
#include "tests/support/real_window_fixture.h"
#include "tests/support/test_servers.h"
#include "ui/tfrm_main.h"

namespace quindle::test {
namespace {

using namespace std::chrono_literals;

enum class Box { None, NotFound, ConnectFailed, UploadFailed, Incomplete, Cancelled, NotDeleted };
enum class Rates { Zero, Some };
// Quick: well under the limit; TimeLimit: at the 2 s limit; AfterStop: soon after
// the user's Stop click, which comes after kStopAfter; Retried: within the closing
// allowance that a refused delete is tried again in.
enum class Bound { Quick, TimeLimit, AfterStop, Retried };

constexpr auto kStopAfter = 300ms;

// An entry already in the log before each case.
const std::string kEarlier =
    FormatLogEntry({"1/1/26", "1:00:00 AM", true, "1 Kbits/sec", "0 KBytes/sec", false, "", ""});

std::vector<std::string> EventsOf(Box box, bool upload, const std::string& programFile,
                                  const char* reason) {
    const std::string what = upload ? "upload" : "download";
    const std::string cause = reason ? std::string("\ndetail:") + reason : "";
    switch (box) {
        case Box::None:
            return {};
        case Box::NotFound:
            return {"box:plain:Unable to locate download file." + cause};
        case Box::ConnectFailed:
            return {"box:plain:Unable to connect to 127.0.0.1" + cause};
        case Box::UploadFailed:
            return {"box:plain:Unable to upload " + programFile + cause};
        case Box::Incomplete:
            return {"beep:exclamation", "box:warning:Unable to " + what +
                                            " entire file. Results may be inaccurate." + cause};
        case Box::Cancelled:
            return {"beep:asterisk", "box:information:The speed test was cancelled."};
        case Box::NotDeleted:
            return {"beep:exclamation", "box:warning:Unable to delete " +
                                            programFile.substr(programFile.find_last_of('/') + 1) +
                                            " on 127.0.0.1."};
    }
    return {};
}

void ExpectWithin(Bound bound, std::chrono::milliseconds took) {
    switch (bound) {
        case Bound::Quick:
            EXPECT_LT(took, 1000ms);
            break;
        case Bound::TimeLimit:
            EXPECT_GE(took, 2000ms);
            EXPECT_LT(took, 2700ms);
            break;
        case Bound::AfterStop:
            EXPECT_LT(took, kStopAfter + 700ms);
            break;
        case Bound::Retried:
            EXPECT_LT(took, std::chrono::milliseconds(TransferMeter::kClosingAllowanceMs) + 1s);
            break;
    }
}

class WindowFaultTest : public RealWindowTest {
  protected:
    void SetUp() override {
        WarmUp();
        before = CurrentResources();
        WriteText(File("quindle.log"), kEarlier);
    }

    // Stops the run from the window's loop after kStopAfter, as the user would.
    VisibleOutcome RunStoppingIf(Bound bound) {
        if (bound != Bound::AfterStop) {
            return Run();
        }
        return Run(kStopAfter, [this] { Click("StartBtn"); });
    }

    // A reason that ends in "port " is followed by a port the server chose; one that
    // ends in ": " by the system's words, which depend on the moment.
    void ExpectSeen(const VisibleOutcome& seen, Box box, Rates rates, bool upload,
                    const char* reason = nullptr) {
        const std::string_view given = reason ? reason : "";
        if (given.ends_with("port ") || given.ends_with(": ")) {
            const std::vector<std::string> expected = EventsOf(box, upload, programFile, reason);
            const std::string& head = expected.back();
            ASSERT_EQ(seen.events.size(), expected.size());
            EXPECT_TRUE(seen.events.back().starts_with(head)) << seen.events.back();
            const std::string rest = seen.events.back().substr(head.size());
            if (given.ends_with("port ")) {
                EXPECT_THAT(rest, ::testing::MatchesRegex("[0-9]+\\.")) << seen.events.back();
            }
        } else {
            EXPECT_EQ(seen.events, EventsOf(box, upload, programFile, reason));
        }
        EXPECT_EQ(seen.status, box == Box::Cancelled ? "Test cancelled." : "Testing Complete.");
        const std::string& bits = upload ? seen.kbpsUp : seen.kbpsDown;
        const std::string& bytes = upload ? seen.KBsUp : seen.KBsDown;
        if (rates == Rates::Zero) {
            EXPECT_EQ(bits, "0 Kbits/sec");
            EXPECT_EQ(bytes, "0 KBytes/sec");
        } else {
            EXPECT_NE(bits, "0 Kbits/sec");
            EXPECT_TRUE(bits.ends_with("bits/sec")) << bits;
            EXPECT_TRUE(bytes.ends_with(" KBytes/sec")) << bytes;
        }
        // The direction that was not tested shows nothing.
        EXPECT_EQ(upload ? seen.kbpsDown : seen.kbpsUp, upload ? "0 Kbits/sec" : "");
        EXPECT_TRUE(IsIdle());
        ExpectNothingLost(box == Box::Cancelled ? 0 : 1);
    }

    // The settings file is as written (with the position after a close, which also
    // protects the password typed in the clear); the log holds the earlier entry and
    // then one whole entry per run that was not stopped.
    void ExpectNothingLost(int newEntries, bool closed = false) {
        const std::string text = ReadText(settings.Path());
        if (closed) {
            std::string written = appliedSettings;
            const size_t password = written.find("\nFTPPass=");
            if (password != std::string::npos && written[password + 9] != '\n') {
                written.insert(password + 9, "protected:");
            }
            EXPECT_TRUE(text.starts_with(written + "[Program]\nXPos=")) << text;
        } else {
            EXPECT_EQ(text, appliedSettings);
        }
        const std::string log = ReadFile("quindle.log");
        ASSERT_TRUE(log.starts_with(kEarlier)) << log;
        const std::string added = log.substr(kEarlier.size());
        const std::string rule = std::string(71, '=') + "\r\n";
        EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 5 * newEntries) << added;
        if (newEntries > 0) {
            EXPECT_TRUE(added.starts_with("Test performed on ") && added.ends_with(rule)) << added;
        }
    }

    OpenResources before;
};

struct HttpFaultCase {
    const char* name;
    std::optional<Fault> fault;  // a fixture server, or else
    const char* nginxPath;       // a path of the loopback nginx
    uint32_t expectedBytes;
    Box box;
    Rates rates;
    Bound bound;
    const char* reason;  // the cause the box names under its text, or nullptr
};

void PrintTo(const HttpFaultCase& c, std::ostream* out) {
    *out << c.name;
}

class HttpFaultTest : public WindowFaultTest,
                      public ::testing::WithParamInterface<HttpFaultCase> {};

const HttpFaultCase kHttpFaults[] = {
    // Without a Stop the open gives up after the opening allowance (10 s).
    {"NoAnswer", Fault::Silent, nullptr, 1000000, Box::Cancelled, Rates::Zero, Bound::AfterStop,
     nullptr},
    {"HeadersNeverFinished", Fault::HeadersUnfinished, nullptr, 1000000, Box::Cancelled,
     Rates::Zero, Bound::AfterStop, nullptr},
    {"ClosesAtOnce", Fault::CloseAtOnce, nullptr, 1000000, Box::NotFound, Rates::Zero, Bound::Quick,
     "The server closed the connection without an answer."},
    {"EnormousHeaders", Fault::HugeHeaders, nullptr, 1000000, Box::NotFound, Rates::Zero,
     Bound::Quick, "Too large response headers: 307241 > 307200."},
    // Headers and then nothing: no rate of zero, a failure said.
    {"StallBeforeTheBody", Fault::HeadersThenStall, nullptr, 1000000, Box::Incomplete, Rates::Zero,
     Bound::TimeLimit, "The server did not answer in time."},
    {"StallInMidBody", Fault::PartThenStall, nullptr, 1000000, Box::None, Rates::Some,
     Bound::TimeLimit, nullptr},
    {"ResetInMidBody", Fault::PartThenReset, nullptr, 1000000, Box::Incomplete, Rates::Some,
     Bound::Quick, "The connection broke off before the end of the data."},
    {"BodyEndsEarly", Fault::ShortBody, nullptr, 1000000, Box::Incomplete, Rates::Some,
     Bound::Quick, "Transfer closed with 900000 bytes remaining to read."},
    {"OneByteAtATime", Fault::Drip, nullptr, 1000000, Box::None, Rates::Some, Bound::TimeLimit,
     nullptr},
    {"FarLargerThanExpected", std::nullopt, "/files/100m.bin", 1000, Box::None, Rates::Some,
     Bound::Quick, nullptr},
    {"EmptyBody", std::nullopt, "/empty", 1000000, Box::Incomplete, Rates::Zero, Bound::Quick,
     nullptr},
    {"NotFoundPage", std::nullopt, "/missing", 1000000, Box::Incomplete, Rates::Some, Bound::Quick,
     "The server answered 404 Not Found instead of the file."},
    {"ServerErrorPage", std::nullopt, "/error", 1000000, Box::Incomplete, Rates::Some, Bound::Quick,
     "The server answered 500 Internal Server Error instead of the file."},
    {"RedirectLoop", std::nullopt, "/redirect-loop", 1000000, Box::NotFound, Rates::Zero,
     Bound::Quick, "The address redirects too many times."},
    {"RedirectToFtp", std::nullopt, "/redirect-ftp", 1000000, Box::NotFound, Rates::Zero,
     Bound::Quick, "The scheme \"ftp\" is not supported here."},
};

TEST_P(HttpFaultTest, ShowsWhatHappenedWithinTheLimitAndLeavesNothingOpen) {
    const HttpFaultCase& c = GetParam();
    std::unique_ptr<FaultServer> server;
    std::string url;
    if (c.fault) {
        server = std::make_unique<FaultServer>(*c.fault);
        url = server->HttpUrl();
    } else {
        QUINDLE_NEED_TEST_SERVERS(servers);
        url = servers.Http(c.nginxPath);
    }
    DownloadOnly(url, c.expectedBytes);
    const VisibleOutcome seen = RunStoppingIf(c.bound);
    ExpectSeen(seen, c.box, c.rates, false, c.reason);
    ExpectWithin(c.bound, seen.took);
    server.reset();
    EXPECT_PRED2(NoMoreOpenThan, SettledResources(before), before);
}

INSTANTIATE_TEST_SUITE_P(Faults, HttpFaultTest, ::testing::ValuesIn(kHttpFaults),
                         [](const auto& info) { return std::string(info.param.name); });

struct FtpFaultCase {
    const char* name;
    Fault fault;
    const char* dir;
    Box box;
    Rates rates;
    Bound bound;
    const char* reason;  // the cause the box names under its text, or nullptr
};

void PrintTo(const FtpFaultCase& c, std::ostream* out) {
    *out << c.name;
}

class FtpFaultTest : public WindowFaultTest, public ::testing::WithParamInterface<FtpFaultCase> {
  protected:
    // Larger than the socket buffers hold, so a server that gives up in mid-store is
    // noticed while sending.
    FtpFaultTest() { WriteProgramFile(8000000); }
};

const FtpFaultCase kFtpFaults[] = {
    // Without a Stop the wait gives up after the opening allowance (10 s).
    {"NoGreeting", Fault::Silent, "", Box::Cancelled, Rates::Zero, Bound::AfterStop, nullptr},
    {"SilentAfterLogin", Fault::FtpSilentAfterLogin, "", Box::Cancelled, Rates::Zero,
     Bound::AfterStop, nullptr},
    {"LoginRefused", Fault::FtpLoginRefused, "", Box::ConnectFailed, Rates::Zero, Bound::Quick,
     "The server refused the login: 530 Login incorrect."},
    {"DirectoryMissing", Fault::FtpCwdMissing, "missing", Box::None, Rates::Some, Bound::Quick,
     nullptr},
    {"StoreRefused", Fault::FtpStoreRefused, "", Box::UploadFailed, Rates::Zero, Bound::Quick,
     "The server refused to store the file: 553 Not allowed."},
    {"PassivePortNeverOpened", Fault::FtpPassiveNeverOpen, "", Box::UploadFailed, Rates::Zero,
     Bound::Quick, "Nothing accepted the connection at 127.0.0.1 port "},
    {"DiskFullInMidStore", Fault::FtpDiskFull, "", Box::Incomplete, Rates::Some, Bound::Quick,
     "Send failure: "},
    {"DataConnectionClosedEarly", Fault::FtpDataClosedEarly, "", Box::Incomplete, Rates::Some,
     Bound::Quick, "Send failure: "},
    // Tried again within the closing allowance, then said: the file is left there.
    {"DeleteRefused", Fault::FtpDeleteRefused, "", Box::NotDeleted, Rates::Some, Bound::Retried,
     nullptr},
    {"NoAnswerToQuit", Fault::FtpNoQuitReply, "", Box::None, Rates::Some, Bound::Quick, nullptr},
};

TEST_P(FtpFaultTest, ShowsWhatHappenedWithinTheLimitAndLeavesNothingBehind) {
    const FtpFaultCase& c = GetParam();
    auto server = std::make_unique<FaultServer>(c.fault);
    UploadOnly(server->Port(), "tester", "secret", c.dir);
    const VisibleOutcome seen = RunStoppingIf(c.bound);
    ExpectSeen(seen, c.box, c.rates, true, c.reason);
    ExpectWithin(c.bound, seen.took);

    // A store the server began taking is deleted again afterwards.
    const auto commands = server->Commands();
    const auto stored = std::find(commands.begin(), commands.end(), "STOR " + remoteName);
    if (server->BytesStored() > 0) {
        ASSERT_NE(stored, commands.end());
        EXPECT_NE(std::find(stored, commands.end(), "DELE " + remoteName), commands.end());
    }
    server.reset();
    EXPECT_PRED2(NoMoreOpenThan, SettledResources(before), before);
}

INSTANTIATE_TEST_SUITE_P(Faults, FtpFaultTest, ::testing::ValuesIn(kFtpFaults),
                         [](const auto& info) { return std::string(info.param.name); });

struct CloseCase {
    const char* name;
    Fault fault;
    bool upload;
};

void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

class CloseAgainstFaultTest : public WindowFaultTest,
                              public ::testing::WithParamInterface<CloseCase> {};

// The window closed while a hostile server holds the test: it goes at once, with no
// box and no log entry, and lets go of everything.
TEST_P(CloseAgainstFaultTest, WindowGoesSoonWithoutABox) {
    const CloseCase& c = GetParam();
    auto server = std::make_unique<FaultServer>(c.fault);
    if (c.upload) {
        UploadOnly(server->Port(), "tester", "secret");
    } else {
        DownloadOnly(server->HttpUrl(), 1000000);
    }
    const VisibleOutcome seen = Run(kStopAfter, [this] { window->close(); });
    EXPECT_TRUE(seen.events.empty()) << seen.events.front();
    EXPECT_LT(seen.took, kStopAfter + 700ms);
    EXPECT_FALSE(window->isVisible());
    ExpectNothingLost(0, true);
    server.reset();
    EXPECT_PRED2(NoMoreOpenThan, SettledResources(before), before);
}

INSTANTIATE_TEST_SUITE_P(Faults, CloseAgainstFaultTest,
                         ::testing::Values(CloseCase{"HttpServerSilent", Fault::Silent, false},
                                           CloseCase{"BodyStalled", Fault::PartThenStall, false},
                                           CloseCase{"FtpServerSilent", Fault::Silent, true},
                                           CloseCase{"FtpServerSilentAfterLogin",
                                                     Fault::FtpSilentAfterLogin, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Characters that mean something in an address reach the server as typed, and the
// store goes to the plain file name.
TEST_F(WindowFaultTest, CredentialsWithAddressCharactersReachTheServerAsTyped) {
    FaultServer server(Fault::FtpWorking);
    const std::string user = "us@er:x/y?#%41";
    UploadOnly(server.Port(), user, "p@ss:w/rd#?%41");
    const VisibleOutcome seen = Run();
    ExpectSeen(seen, Box::None, Rates::Some, true);
    const auto commands = server.Commands();
    EXPECT_THAT(commands, ::testing::Contains("USER " + user));
    EXPECT_THAT(commands, ::testing::Contains("STOR " + remoteName));
}

// A program renamed by its user: the remote file keeps the name, spaces and all.
TEST_F(WindowFaultTest, ProgramNameWithSpacesAndSignsIsStoredAndDeletedUnderThatName) {
    FaultServer server(Fault::FtpWorking);
    for (const std::string name : {"quindle speed test", "quindle#1 100%", "quindle;v2?"}) {
        SCOPED_TRACE(name);
        programFile = File(name);
        WriteProgramFile(300000);
        window.reset();
        UploadOnly(server.Port(), "tester", "secret");
        const VisibleOutcome seen = Run();
        EXPECT_TRUE(seen.events.empty()) << seen.events.front();
        EXPECT_NE(seen.kbpsUp, "0 Kbits/sec");
        const auto commands = server.Commands();
        EXPECT_THAT(commands, ::testing::Contains("STOR " + name));
        EXPECT_THAT(commands, ::testing::Contains("DELE " + name));
    }
}

// A program folder named on a Latin-1 system (bytes that are no UTF-8): the settings,
// the upload, the log, View Log and the help file all keep the folder's bytes.
TEST_F(WindowFaultTest, ProgramFolderNamedInLatin1KeepsItsBytesEverywhere) {
    FaultServer server(Fault::FtpWorking);
    const std::string folderPath = File("m\xFCller \xE9t\xE9");
    ASSERT_EQ(mkdir(folderPath.c_str(), 0700), 0);
    programFile = folderPath + "/" + remoteName;
    WriteProgramFile(300000);
    SettingsFile settingsHere(SettingsPathOf(programFile), protector);
    WriteText(settingsHere.Path(),
              "[Upload]\nDoTest=1\nFTPHost=127.0.0.1\nFTPPort=" + std::to_string(server.Port()) +
                  "\nFTPUser=tester\nFTPPass=secret\n[Misc]\nMaxTestTime=2\n"
                  "SaveResults=1\nLatency=0\n");
    window =
        std::make_unique<TfrmMain>(MainWindowDeps{curl, steadyClock, notifier, shell, settingsHere,
                                                  programFile, FilePlacesBeside(programFile)});
    window->show();

    const VisibleOutcome seen = Run();
    EXPECT_TRUE(seen.events.empty()) << seen.events.front();
    EXPECT_NE(seen.kbpsUp, "0 Kbits/sec");
    EXPECT_THAT(server.Commands(), ::testing::Contains("STOR " + remoteName));
    EXPECT_TRUE(ReadText(folderPath + "/quindle.log").starts_with("Test performed on "));
    Click("ViewLogBtn");
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].file, folderPath + "/quindle.log");
    EXPECT_EQ(help::HelpSystem::Instance().HelpFile(), folderPath + "/quindle.chm");
    window->close();
    EXPECT_NE(ReadText(settingsHere.Path()).find("[Program]\nXPos="), std::string::npos);
    window.reset();
    std::filesystem::remove_all(folderPath);  // Qt's own clean-up cannot name it
}

// An https address on a server that speaks plain HTTP: the handshake fails at once.
TEST_F(WindowFaultTest, SecureAddressOnAPlainServerCannotBeLocated) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    DownloadOnly("https://127.0.0.1:" + std::to_string(servers.httpPort) + "/files/1m.bin",
                 1000000);
    const VisibleOutcome seen = Run();
    ExpectSeen(seen, Box::NotFound, Rates::Zero, false,
               "The secure connection could not be made: wrong version number.");
    ExpectWithin(Bound::Quick, seen.took);
    EXPECT_PRED2(NoMoreOpenThan, SettledResources(before), before);
}

// The real FTP server: whatever ends the store, no file of ours is left in its folder
// (the login directory, or the one asked for).
struct RealFtpCase {
    const char* name;
    bool slowPort;  // stores at 256 KB/s, so the 2 s limit ends a 4 MB store
    const char* dir;
    bool olderFileThere;
    Box box;
    Rates rates;
    Bound bound;
};

void PrintTo(const RealFtpCase& c, std::ostream* out) {
    *out << c.name;
}

class RealFtpServerTest : public WindowFaultTest,
                          public ::testing::WithParamInterface<RealFtpCase> {};

const RealFtpCase kRealFtp[] = {
    {"TimeLimitOnASlowServer", true, "", false, Box::None, Rates::Some, Bound::TimeLimit},
    {"DirectoryMissing", false, "missing", false, Box::None, Rates::Some, Bound::Quick},
    {"DirectoryThere", false, "present", false, Box::None, Rates::Some, Bound::Quick},
    {"OlderFileOfThatName", false, "", true, Box::None, Rates::Some, Bound::Quick},
    {"StopInMidStore", true, "", false, Box::Cancelled, Rates::Some, Bound::AfterStop},
};

TEST_P(RealFtpServerTest, LeavesNoFileOnTheServer) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const RealFtpCase& c = GetParam();
    namespace fs = std::filesystem;
    const std::string dir = *c.dir ? std::string(c.dir) + "-" + remoteName : "";
    const fs::path present = fs::path(servers.ftpRoot) / ("present-" + remoteName);
    fs::create_directories(present);
    if (c.olderFileThere) {
        std::ofstream(fs::path(servers.ftpRoot) / remoteName) << "older";
    }
    WriteProgramFile(4000000);
    UploadOnly(c.slowPort ? servers.ftpSlowPort : servers.ftpPort, servers.ftpUser,
               servers.ftpPassword, dir);
    const VisibleOutcome seen = RunStoppingIf(c.bound);
    ExpectSeen(seen, c.box, c.rates, true);
    ExpectWithin(c.bound, seen.took);
    EXPECT_FALSE(fs::exists(fs::path(servers.ftpRoot) / remoteName));
    EXPECT_FALSE(fs::exists(present / remoteName));
    fs::remove_all(present);
    EXPECT_PRED2(NoMoreOpenThan, SettledResources(before), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, RealFtpServerTest, ::testing::ValuesIn(kRealFtp),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quindle::test

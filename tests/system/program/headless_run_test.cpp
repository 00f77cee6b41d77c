// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// quindle --run as cron or a timer would start it: the real program (a copy of its
// own, with its settings beside it), no display at all, output not a terminal,
// against the loopback servers. What it prints is read with the standard readers:
// the JSON checked against the schema in docs/, the CSV read by Python's csv
// module, the Prometheus file by promtool.

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "adapters/qt_core/log_clock_text.h"
#include "adapters/sodium/sodium_secret_protector.h"
#include "core/settings_file.h"
#include "core/test_settings.h"
#include "tests/support/child_process.h"
#include "tests/support/fault_server.h"
#include "tests/support/files.h"
#include "tests/support/program_copy.h"
#include "tests/support/test_servers.h"

namespace quindle::test {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;
using Json = nlohmann::json;

struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

// How often the text holds the part.
int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class HeadlessRunTest : public ProgramCopyTest {
  protected:
    HeadlessRunTest() : ProgramCopyTest("qrun") {}

    // No display of any kind, the user's folders inside the test's own; Qt asked
    // to report every plugin it loads.
    std::vector<std::string> Environment() const {
        return EnvironmentWith({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME",
                                "XDG_CONFIG_HOME", "XDG_STATE_HOME"},
                               {"HOME=" + dir.Path(), "XDG_DATA_HOME=" + dir.File("data"),
                                "LC_ALL=C.UTF-8", "QT_DEBUG_PLUGINS=1"});
    }

    std::string Settings(const std::string& download, const std::string& upload,
                         const std::string& misc = "MaxTestTime=3\nSaveResults=1\n") const {
        return "[Download]\n" + download + "\n[Upload]\n" + upload + "\n[Misc]\nMaxKbps=9999\n" +
               misc;
    }
    std::string Download(const TestServers& servers, const std::string& path = "/files/1m.bin",
                         int size = 1000000) const {
        return "DoTest=1\nDownloadFileURL=" + servers.Http(path) +
               "\nDownloadFileSize=" + std::to_string(size);
    }
    std::string Upload(const TestServers& servers, uint16_t port) const {
        return "DoTest=1\nFTPHost=127.0.0.1\nFTPPort=" + std::to_string(port) +
               "\nFTPUser=" + servers.ftpUser + "\nFTPPass=" + servers.ftpPassword;
    }

    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return StartCommand(argv);
    }
    std::unique_ptr<ChildProcess> StartCommand(const std::vector<std::string>& argv) {
        return std::make_unique<ChildProcess>(argv, Environment(), dir.File("out"),
                                              dir.File("err"));
    }

    Finished Run(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return RunCommand(argv);
    }
    Finished RunCommand(const std::vector<std::string>& argv) {
        auto child = StartCommand(argv);
        const auto status = child->Wait(30s);
        EXPECT_TRUE(status.has_value()) << "still running after 30 s";
        return Collect(status);
    }

    Finished Collect(const std::optional<int>& status) const {
        return {status ? ExitCodeOf(*status) : -1, ReadText(dir.File("out")),
                ReadText(dir.File("err"))};
    }

    // What a tool prints; its exit status in status.
    std::string Tool(const std::vector<std::string>& argv, int& status,
                     const std::string& input = "") {
        std::vector<std::string> command = argv;
        if (!input.empty()) {
            command = {"/bin/sh", "-c", "exec \"$0\" \"$@\" < \"$QUINDLE_INPUT\""};
            command.insert(command.end(), argv.begin(), argv.end());
        }
        ChildProcess tool(command, EnvironmentWith({}, {"QUINDLE_INPUT=" + input}),
                          dir.File("tool.out"), dir.File("tool.err"));
        const auto finished = tool.Wait(30s);
        status = finished ? ExitCodeOf(*finished) : -1;
        return ReadText(dir.File("tool.out")) + ReadText(dir.File("tool.err"));
    }

    void ExpectValidJson(const std::string& out) {
        WriteText(dir.File("results.jsonl"), out);
        int status = 0;
        const std::string said = Tool(
            {QUINDLE_CHECK_RESULTS, "json", QUINDLE_SCHEMA, dir.File("results.jsonl")}, status);
        EXPECT_EQ(status, 0) << said;
    }

    Json ReadCsv(const std::string& out) {
        WriteText(dir.File("results.csv"), out);
        int status = 0;
        const std::string rows =
            Tool({QUINDLE_CHECK_RESULTS, "csv", dir.File("results.csv")}, status);
        EXPECT_EQ(status, 0) << rows;
        return status == 0 ? Json::parse(rows) : Json::array();
    }

    std::string Log() const { return ReadText(dir.File("quindle.log")); }

    // The address a far end started with its output in serve-out says it listens
    // at ("http://127.0.0.1:PORT/"); empty when it says none within 10 s.
    std::string FarEndAddress() const {
        for (int attempt = 0; attempt < 500; ++attempt) {
            const std::string out = ReadText(dir.File("serve-out"));
            const size_t at = out.find("http://");
            if (at != std::string::npos && out.find('\n', at) != std::string::npos) {
                return out.substr(at, out.find('\n', at) - at);
            }
            std::this_thread::sleep_for(20ms);
        }
        return "";
    }
};

TEST_F(HeadlessRunTest, PrintsTheWindowsTextsAndLogsTheWindowsEntry) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    WriteText(SettingsPath(), Settings(Download(servers), Upload(servers, servers.ftpPort)));
    const QDateTime started =
        QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());  // whole seconds
    const Finished run = Run({"--run"});

    EXPECT_EQ(run.status, 0);
    // Not a terminal, and no plugin loaded: nothing at all on stderr.
    EXPECT_EQ(run.err, "");
    const ::testing::Matcher<std::string> rate =
        ::testing::MatchesRegex("[0-9.]+ [KM]bits/sec   \\([0-9]+ KBytes/sec\\)");
    const size_t lineEnd = run.out.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << run.out;
    EXPECT_THAT(run.out.substr(0, 16), "Download Speed: ");
    EXPECT_THAT(run.out.substr(16, lineEnd - 16), rate);
    EXPECT_THAT(run.out.substr(lineEnd + 1, 16), "Upload Speed:   ");
    EXPECT_TRUE(run.out.ends_with("/sec)\n")) << run.out;

    // The window's entry: its clock texts, and the same rate lines in CR LF.
    std::string crlf;
    for (const char c : run.out) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const auto entry = [&](const LogClockText& clock) {
        return "Test performed on " + clock.date.toStdString() + " at " + clock.time.toStdString() +
               "\r\n\r\n" + crlf + std::string(71, '=') + "\r\n";
    };
    // The entry's clock is read during the run, which may take several seconds on a busy
    // machine: the clock of any second from before the run to after it, in the C locale
    // the program runs in here.
    const std::string log = Log();
    bool matched = false;
    for (QDateTime second = started; !matched && second <= QDateTime::currentDateTime();
         second = second.addSecs(1)) {
        matched = log == entry(LogClockTextOf(QLocale::c(), second));
    }
    EXPECT_TRUE(matched) << log;
    EXPECT_FALSE(RemoteFileLeft(servers));
}

// One copy as the far end (quindle --serve), another measuring both ways against it
// from one address, over two connections each: all bytes come and go, and the
// server's journal counts the same.
TEST_F(HeadlessRunTest, BothWaysAgainstItsOwnFarEnd) {
    ChildProcess far({program, "--serve", "--listen", "127.0.0.1:0"}, Environment(),
                     dir.File("serve-out"), dir.File("serve-err"));
    const std::string base = FarEndAddress();
    ASSERT_FALSE(base.empty()) << ReadText(dir.File("serve-err"));
    WriteText(SettingsPath(), Settings("DoTest=1\nDownloadFileURL=" + base + "download/3000000" +
                                           "\nDownloadFileSize=3000000",
                                       "DoTest=1\nUploadURL=" + base + "upload",
                                       "MaxTestTime=10\nConnections=2\n"));
    const Finished run = Run({"--run", "--json"});
    far.Signal(SIGTERM);
    ASSERT_TRUE(far.Wait(10s).has_value());
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectValidJson(run.out);
    const Json object = Json::parse(run.out);
    EXPECT_EQ(object["download"]["bytes"], 6000000);
    EXPECT_EQ(object["download"]["connections"], 2);
    const uint64_t programBytes = std::filesystem::file_size(program);
    EXPECT_EQ(object["upload"]["bytes"], 2 * programBytes);
    EXPECT_EQ(object["upload"]["connections"], 2);
    EXPECT_EQ(object["upload"]["url"], base + "upload");
    const std::string journal = ReadText(dir.File("serve-out"));
    EXPECT_EQ(CountOf(journal, "GET /download/3000000 200 3000000 "), 2) << journal;
    EXPECT_EQ(CountOf(journal, "PUT /upload 200 " + std::to_string(programBytes) + " "), 2)
        << journal;
}

// The way out chosen is the one every connection takes, said in the record by our
// end's address; one this machine does not have is refused before anything is tested.
TEST_F(HeadlessRunTest, TheChosenNetworkPathIsTakenAndSaid) {
    ChildProcess far({program, "--serve", "--listen", "127.0.0.1:0"}, Environment(),
                     dir.File("serve-out"), dir.File("serve-err"));
    const std::string base = FarEndAddress();
    ASSERT_FALSE(base.empty()) << ReadText(dir.File("serve-err"));
    const struct {
        const char* interfaceOrAddress;
        const char* family;
        int status;
        std::vector<std::string> options = {};  // over the settings
    } cases[] = {
        {"lo", "4", 0},
        {"127.0.0.1", "any", 0},
        {"", "6", 1},  // an IPv4 address cannot be reached over IPv6
        {"quindle-none0", "any", 2},
        {"quindle-none0", "6", 0, {"--interface", "lo", "--address-family", "4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interfaceOrAddress);
        WriteText(SettingsPath(),
                  Settings("DoTest=1\nDownloadFileURL=" + base +
                               "download/100000\nDownloadFileSize=100000",
                           "DoTest=0",
                           std::string("MaxTestTime=3\nInterface=") + c.interfaceOrAddress +
                               "\nAddressFamily=" + c.family + "\n"));
        std::vector<std::string> arguments = {"--run", "--json"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Finished run = Run(arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.status == 0) {
            const Json object = Json::parse(run.out, nullptr, false);
            EXPECT_EQ(object["download"]["local_ip"], "127.0.0.1");
            EXPECT_EQ(object["download"]["latency"]["idle"]["answered"], 20);
        } else if (c.status == 2) {
            EXPECT_THAT(run.err, HasSubstr("This machine has no network interface or local "
                                           "address quindle-none0."));
            EXPECT_EQ(run.out, "");
        }
    }
    far.Signal(SIGTERM);
    ASSERT_TRUE(far.Wait(10s).has_value());
}

// A far end whose one place is taken answers that it is busy: no rate, the reason.
TEST_F(HeadlessRunTest, ABusyFarEndIsAFailureWithItsReason) {
    ChildProcess far({program, "--serve", "--listen", "127.0.0.1:0", "--max-connections", "1"},
                     Environment(), dir.File("serve-out"), dir.File("serve-err"));
    const std::string base = FarEndAddress();
    ASSERT_FALSE(base.empty()) << ReadText(dir.File("serve-err"));
    const uint16_t port = static_cast<uint16_t>(std::stoi(base.substr(base.rfind(':') + 1)));
    // The one place, held by a request whose headers never end.
    const int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(holder, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_GT(::send(holder, "GET /download/1000 HTTP/1.1\r\n", 29, MSG_NOSIGNAL), 0);
    WriteText(SettingsPath(), Settings("DoTest=1\nDownloadFileURL=" + base +
                                           "download/1000000\nDownloadFileSize=1000000",
                                       "DoTest=0", "MaxTestTime=3\nLatency=0\n"));
    const Finished run = Run({"--run", "--json"});
    ::close(holder);
    far.Signal(SIGTERM);
    ASSERT_TRUE(far.Wait(10s).has_value());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err,
              "quindle: Unable to locate download file. (The server is busy: 503 "
              "Service Unavailable.)\n");
    const Json object = Json::parse(run.out, nullptr, false);
    EXPECT_EQ(object["download"]["ended_by"], "failure");
    EXPECT_EQ(object["download"]["kbps"], 0);
}

TEST_F(HeadlessRunTest, JsonCsvAndPrometheusCarryTheSameFigures) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    WriteText(SettingsPath(), Settings(Download(servers), Upload(servers, servers.ftpPort)));
    const Finished json =
        Run({"--run", "--json", "--prometheus", dir.File("quindle.prom"), "--probe-name", "p1"});
    ASSERT_EQ(json.status, 0) << json.err;
    ExpectValidJson(json.out);
    const Json object = Json::parse(json.out);
    for (const char* direction : {"download", "upload"}) {
        const Json& outcome = object[direction];
        EXPECT_TRUE(outcome["performed"]) << direction;
        EXPECT_TRUE(outcome["complete"]) << direction;
        EXPECT_EQ(outcome["ended_by"], "size") << direction;
        EXPECT_GT(outcome["bytes"].get<uint64_t>(), 0u) << direction;
        EXPECT_GT(outcome["kbps"].get<uint64_t>(), 0u) << direction;
        EXPECT_TRUE(outcome["message"].is_null()) << direction;
        EXPECT_TRUE(outcome["cause"].is_null()) << direction;
        EXPECT_EQ(outcome["peer_ip"], "127.0.0.1") << direction;
        EXPECT_GE(outcome["connect_seconds"].get<double>(), 0) << direction;
        // The transfer as it went: its rate over each 100 ms, and each probe under load
        // (a short download may have none settled).
        const Json& samples = outcome["samples"];
        EXPECT_EQ(samples["interval_ms"], 100) << direction;
        EXPECT_FALSE(samples["kbps"].empty()) << direction;
        if (const Json& sent = outcome["latency"]["loaded"]["probes"]; !sent.is_null()) {
            EXPECT_EQ(samples["probes"].size(), sent.get<size_t>()) << direction;
        }
    }
    EXPECT_FALSE(object["upload"]["samples"]["probes"].empty());
    EXPECT_EQ(object["download"]["bytes"], 1000000);
    EXPECT_EQ(object["download"]["connections"], 1);
    EXPECT_EQ(object["download"]["per_connection"][0]["bytes"], 1000000);
    EXPECT_EQ(object["upload"]["user"], servers.ftpUser);
    EXPECT_EQ(object["upload"]["bytes"], std::filesystem::file_size(program));

    int status = 0;
    const std::string lint =
        Tool({"/usr/bin/promtool", "check", "metrics"}, status, dir.File("quindle.prom"));
    EXPECT_EQ(lint, "");
    EXPECT_EQ(status, 0) << lint;
    // The probe, the target and the protocol on every figure of a direction; the
    // values those of the record.
    const std::string url = servers.Http("/");
    const std::string down =
        "{probe=\"p1\",target=\"" + url.substr(7, url.size() - 8) + "\",protocol=\"http\"}";
    const std::string up = "{probe=\"p1\",target=\"127.0.0.1:" + std::to_string(servers.ftpPort) +
                           "\",protocol=\"ftp\"}";
    const std::string prom = ReadText(dir.File("quindle.prom"));
    for (const std::string& sample :
         {"quindle_download_transferred_bytes" + down + " 1000000",
          "quindle_download_connections" + down + " 1", "quindle_download_success" + down + " 1",
          "quindle_upload_success" + up + " 1", "quindle_upload_complete" + up + " 1",
          "quindle_download_bytes_per_second" + down + " " +
              std::to_string(object["download"]["kbps"].get<uint64_t>() * 125),
          "quindle_upload_bytes_per_second" + up + " " +
              std::to_string(object["upload"]["kbps"].get<uint64_t>() * 125)}) {
        EXPECT_THAT(prom, HasSubstr("\n" + sample + "\n"));
    }
    EXPECT_THAT(prom, HasSubstr("\nquindle_download_connection_bytes{probe=\"p1\","));
    EXPECT_THAT(prom, HasSubstr(",connection=\"1\",connection_protocol=\"http/1.1\"} 1000000\n"));
    EXPECT_THAT(prom, HasSubstr("\nquindle_last_run_timestamp_seconds{probe=\"p1\"} "));
    EXPECT_THAT(prom, HasSubstr("\nquindle_upload_connect_seconds" + up + " "));
    EXPECT_THAT(prom, HasSubstr("\nquindle_download_idle_latency_seconds" + down + " "));
    EXPECT_THAT(prom, HasSubstr("\nquindle_upload_loaded_latency_seconds" + up + " "));

    const Finished csv = Run({"--run", "--csv-header"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const Json rows = ReadCsv(csv.out);
    ASSERT_EQ(rows.size(), 1u) << csv.out;
    EXPECT_EQ(rows[0]["download_performed"], "true");
    EXPECT_EQ(rows[0]["download_bytes"], "1000000");
    EXPECT_EQ(rows[0]["upload_user"], servers.ftpUser);
    EXPECT_EQ(rows[0]["upload_peer_ip"], "127.0.0.1");
    EXPECT_EQ(rows[0]["upload_url"], "");  // the FTP settings, not an Upload URL
    EXPECT_EQ(rows[0]["download_connections"], "1");
    EXPECT_EQ(rows[0]["download_per_connection_bytes"], "1000000");
    EXPECT_EQ(rows[0]["download_per_connection_protocol"], "http/1.1");
    EXPECT_EQ(rows[0]["upload_per_connection_protocol"], "ftp");
    EXPECT_NE(rows[0]["upload_per_connection_local_port"], "");
    // Latency is on unless the file says otherwise: twenty probes at rest, and some
    // during each test.
    EXPECT_EQ(rows[0]["download_latency_idle_probes"], "20");
    EXPECT_NE(rows[0]["upload_latency_loaded_grade"], "");
    EXPECT_EQ(rows[0]["upload_message"], "");
    EXPECT_EQ(rows[0]["upload_cause"], "");
    EXPECT_EQ(rows[0]["upload_later_message"], "");
    EXPECT_EQ(rows[0]["upload_local_ip"], "127.0.0.1");
    EXPECT_EQ(rows[0].size(), 77u);
    // Without the header, one record; runs append.
    const Finished bare = Run({"--run", "--csv"});
    EXPECT_EQ(std::count(bare.out.begin(), bare.out.end(), '\n'), 1) << bare.out;
    EXPECT_FALSE(RemoteFileLeft(servers));
}

// A failing and an incomplete test: the box's text and its cause on stderr, each in a
// field of its own in the record, status 1.
TEST_F(HeadlessRunTest, AFailedOrIncompleteTestEndsWithStatus1) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const std::string refused = "Nothing accepted the connection at 127.0.0.1 port 1.";
    FaultServer refusing(Fault::ContinueThenFail);
    struct Case {
        std::string download, upload, message, cause, endedBy, later = "";
    } cases[] = {
        {"DoTest=0", Upload(servers, 1), "Unable to connect to 127.0.0.1", refused, "failure"},
        {"DoTest=0",
         "DoTest=1\nFTPHost=127.0.0.1\nFTPPort=" + std::to_string(servers.ftpPort) +
             "\nFTPUser=" + servers.ftpUser + "\nFTPPass=wrong",
         "Unable to connect to 127.0.0.1",
         "The server refused the login: 530 Authentication failed.", "failure"},
        {Download(servers, "/files/1m.bin", 2000000), "DoTest=0",
         "Unable to download entire file. Results may be inaccurate.", "", "end_of_file"},
        {"DoTest=1\nDownloadFileURL=http://127.0.0.1:1/\nDownloadFileSize=1000", "DoTest=0",
         "Unable to locate download file.", refused, "failure"},
        // Taken whole after a 100 Continue, then refused: no rate, the refusal first and
        // the delete the server also refused beside it.
        {"DoTest=0", "DoTest=1\nUploadURL=" + refusing.HttpUrl(),
         "Unable to upload entire file. Results may be inaccurate.",
         "The server refused the upload: 500 Internal Server Error.", "failure",
         "Unable to delete " + std::filesystem::path(program).filename().string() +
             " on 127.0.0.1."},
    };
    for (const Case& c : cases) {
        WriteText(SettingsPath(), Settings(c.download, c.upload));
        const Finished run = Run({"--run", "--json"});
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err, "quindle: " + c.message + (c.cause.empty() ? "" : " (" + c.cause + ")") +
                               "\n" + (c.later.empty() ? "" : "quindle: " + c.later + "\n"));
        ExpectValidJson(run.out);
        const Json object = Json::parse(run.out, nullptr, false);
        const char* direction = c.download == "DoTest=0" ? "upload" : "download";
        EXPECT_EQ(object[direction]["message"], c.message);
        EXPECT_EQ(object[direction]["cause"], c.cause.empty() ? Json(nullptr) : Json(c.cause));
        EXPECT_FALSE(object[direction]["complete"]) << c.message;
        EXPECT_EQ(object[direction]["ended_by"], c.endedBy) << c.message;
        EXPECT_EQ(object[direction]["later_message"],
                  c.later.empty() ? Json(nullptr) : Json(c.later));
    }
}

TEST_F(HeadlessRunTest, UsageAndSettingsErrorsEndWithStatus2) {
    WriteText(SettingsPath(), Settings("DoTest=1", "DoTest=1\nFTPHost=127.0.0.1"));
    // A FIFO nobody writes would hold a blocking open for ever.
    ASSERT_EQ(::mkfifo(dir.File("fifo.ini").c_str(), 0600), 0);
    const std::string before = ReadText(SettingsPath());
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"--run"}, "quindle: nothing is configured to test in \"" + SettingsPath() + "\"\n"},
        {{"--run", "--settings", dir.File("none.ini")},
         "quindle: the settings file \"" + dir.File("none.ini") +
             "\" could not be read (No such file or directory)\n"},
        {{"--run", "--settings", dir.File("fifo.ini")},
         "quindle: the settings file \"" + dir.File("fifo.ini") + "\" is not a regular file\n"},
        {{"--run", "--settings", dir.Path()},
         "quindle: the settings file \"" + dir.Path() + "\" is not a regular file\n"},
        // The Prometheus file replaces only a regular file that is not one of ours.
        {{"--run", "--prometheus", "/dev/null"},
         "quindle: --prometheus \"/dev/null\" is not a regular file\n"},
        {{"--run", "--prometheus", SettingsPath()},
         "quindle: --prometheus \"" + SettingsPath() + "\" is the settings file\n"},
        {{"--run", "--jsn"}, "quindle: unknown option \"--jsn\"\nTry 'quindle --help'.\n"},
        {{"--run", "--json", "--csv"},
         "quindle: --json and --csv cannot be used together\nTry 'quindle --help'.\n"},
        {{"--json"},
         "quindle: --json, --csv, --prometheus, --output, --push, --probe-name, --interface "
         "and --address-family go with --run\nTry 'quindle --help'.\n"},
        {{"--run", "--address-family", "5"},
         "quindle: --address-family needs any, 4 or 6\nTry 'quindle --help'.\n"},
        {{"--run", "--settings"}, "quindle: --settings needs a file\nTry 'quindle --help'.\n"},
        // A Pushgateway's login: over HTTPS only, never in the address (ps shows it),
        // its password from a file that is read before any test.
        {{"--run", "--push", "https://u:pw@127.0.0.1:1/"},
         "quindle: --push takes no login in its address: give --push-user and "
         "--push-password-file\nTry 'quindle --help'.\n"},
        {{"--run", "--push", "http://127.0.0.1:1", "--push-user", "u", "--push-password-file",
          SettingsPath()},
         "quindle: a login goes to the Pushgateway only over https://\nTry 'quindle --help'.\n"},
        {{"--run", "--push", "https://127.0.0.1:1", "--push-user", "u"},
         "quindle: --push-user and --push-password-file go together\nTry 'quindle --help'.\n"},
        {{"--run", "--push", "ftp://127.0.0.1:1"},
         "quindle: --push needs an http:// or https:// address\nTry 'quindle --help'.\n"},
        {{"--run", "--push", "https://127.0.0.1:1", "--push-user", "u", "--push-password-file",
          dir.File("fifo.ini")},
         "quindle: --push-password-file \"" + dir.File("fifo.ini") +
             "\" is not a readable regular file\n"},
    };
    for (const Case& c : cases) {
        const Finished run = Run(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments.back();
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(ReadText(SettingsPath()), before);
    struct stat null {};
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));
}

// On a terminal (script(1) gives it one), one line redrawn in place: direction,
// bytes, rate and time left; erased before the results.
TEST_F(HeadlessRunTest, OnATerminalShowsOneLiveProgressLine) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    WriteText(SettingsPath(), Settings(Download(servers, "/limit/1m/10m.bin", 10000000), "DoTest=0",
                                       "MaxTestTime=1\n"));
    ChildProcess child({"/usr/bin/script", "-q", "-e", "-c", program + " --run", "/dev/null"},
                       Environment(), dir.File("out"), dir.File("err"));
    const Finished run = Collect(child.Wait(30s));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, ::testing::ContainsRegex("\r\x1b\\[KDownload [0-9]+%  [0-9]+ bytes  "
                                                  "[0-9.]+ [KM]bits/sec  [0-9]+ s left\r\x1b\\[K"));
    EXPECT_THAT(run.out, HasSubstr("\r\x1b[KDownload Speed: "));
    EXPECT_THAT(run.out, Not(HasSubstr("\n\r\x1b[KDownload ")));  // redrawn, never a new line
}

// For the window program too: print and end, no window.
TEST_F(HeadlessRunTest, HelpAndVersionPrintAndEndWithStatus0) {
    const Finished help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("quindle --run [--settings FILE]"));
    // As the first line of a file that runs append their records to.
    const Finished header = Run({"--csv-header"});
    EXPECT_EQ(header.status, 0);
    EXPECT_TRUE(header.out.starts_with("time,version,stopped,download_performed,")) << header.out;
    EXPECT_EQ(std::count(header.out.begin(), header.out.end(), '\n'), 1);
    const Finished version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.out, ::testing::MatchesRegex("quindle [0-9]+\\.[0-9]+\\.[0-9]+\n"));
    EXPECT_EQ(version.err, "");
}

// Under a German locale the command line's help and messages are German, from the
// translations beside the program; the figures the run prints keep their own words.
TEST_F(HeadlessRunTest, TheHelpAndTheMessagesSpeakTheUsersLanguage) {
    std::filesystem::copy(std::filesystem::path(QUINDLE_PROGRAM).parent_path() / "translations",
                          dir.File("translations"));
    WriteText(SettingsPath(), Settings("DoTest=0", "DoTest=0"));
    std::vector<std::string> german = Environment();
    std::replace(german.begin(), german.end(), std::string("LC_ALL=C.UTF-8"),
                 std::string("LC_ALL=de_DE.UTF-8"));
    german.push_back("LANGUAGE=");
    const auto run = [&](const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ChildProcess child(argv, german, dir.File("out"), dir.File("err"));
        return Collect(child.Wait(30s));
    };
    const Finished help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Aufruf: quindle [--settings DATEI]\n")) << help.out;
    const Finished unknown = run({"--run", "--jsn"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(
        unknown.err,
        "quindle: Unbekannte Option „--jsn“\n„quindle --help“ liefert weitere Informationen.\n");
    const Finished nothing = run({"--run"});
    EXPECT_EQ(nothing.status, 2);
    EXPECT_EQ(nothing.err,
              "quindle: In \"" + SettingsPath() + "\" ist nichts zum Testen eingestellt\n");
    EXPECT_EQ(nothing.out, "");
    // A download nothing answers: its box in German on stderr, its result lines in the
    // log's English words on stdout.
    WriteText(SettingsPath(),
              Settings("DoTest=1\nDownloadFileURL=http://127.0.0.1:1/x\nDownloadFileSize=1000",
                       "DoTest=0", "MaxTestTime=3\nLatency=0\n"));
    const Finished refused = run({"--run"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "quindle: Die Download-Datei wurde nicht gefunden. (Die Verbindung zu 127.0.0.1, "
              "Port 1 wurde abgewiesen.)\n");
    EXPECT_THAT(refused.out, HasSubstr("Download Speed: 0 Kbits/sec   (0 KBytes/sec)"));
}

// Configured without a size (by --set alone, say), the download has it asked of the
// server first, as Configure asks; a server that tells none has its file read to the end,
// and the run says so, rather than a silent "0 Kbits/sec".
TEST_F(HeadlessRunTest, ADownloadWithoutASizeHasItAskedOfTheServer) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    FaultServer noLength(Fault::NoLength);
    const struct {
        const char* name;
        std::string url;
        std::string err;
        const char* endedBy;
    } cases[] = {
        {"ServerTells", servers.Http("/files/1m.bin"), "", "size"},
        {"ServerTellsNone", noLength.HttpUrl(),
         "quindle: The server did not tell the size of the download file, so the test read it "
         "until its end or the time limit.\n",
         "end_of_file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(SettingsPath(), Settings("DoTest=1\nDownloadFileURL=" + c.url, "DoTest=0",
                                           "MaxTestTime=10\nLatency=0\n"));
        const Finished run = Run({"--run", "--json"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, c.err);
        const Json object = Json::parse(run.out, nullptr, false);
        EXPECT_EQ(object["download"]["bytes"], 1000000) << run.out;
        EXPECT_TRUE(object["download"]["complete"]) << run.out;
        EXPECT_EQ(object["download"]["ended_by"], c.endedBy) << run.out;
    }
}

// --settings picks another profile; the file beside the program is not read.
TEST_F(HeadlessRunTest, AnotherSettingsFileIsUsed) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    WriteText(SettingsPath(), Settings("DoTest=0", "DoTest=0"));
    WriteText(dir.File("profile.ini"), Settings(Download(servers), "DoTest=0"));
    const Finished run = Run({"--run", "--settings", dir.File("profile.ini")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("\nUpload Speed Test Not Performed\n"));
}

// A password with quotes, commas and a line break (protected in the file, so it can
// hold one), and one in the download's address: in no output of any format.
TEST_F(HeadlessRunTest, NoOutputEverHoldsAPassword) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    SodiumSecretProtector protector(dir.File("data") + "/quindle/secret.key");
    SettingsFile settings(SettingsPath(), protector);
    TestSettingsRecord record;
    record.DoDownloadTest = true;
    record.DownloadFileURL =
        "http://me:urlsecret@127.0.0.1:" + std::to_string(servers.httpPort) + "/files/1m.bin";
    record.DownloadFileSize = 1000000;
    record.DoUploadTest = true;
    record.FTPHost = "127.0.0.1";
    record.FTPPort = servers.ftpPort;
    record.FTPUser = "us,\"er";
    record.FTPPass = "pa\"ss,wo'rd\nline2";
    record.MaxTestTime = 3;
    record.MaxKbps = 9999;
    record.SaveResults = true;
    settings.WriteTestSettings(record);
    ASSERT_THAT(ReadText(SettingsPath()), Not(HasSubstr("wo'rd")));

    std::string everything;
    std::string csv;
    const std::vector<std::vector<std::string>> formats = {
        {"--run"},
        {"--run", "--json"},
        {"--run", "--csv-header", "--prometheus", dir.File("q.prom")}};
    for (const auto& arguments : formats) {
        const Finished run = Run(arguments);
        EXPECT_EQ(run.status, 1) << run.err;  // the login is refused
        EXPECT_EQ(run.err,
                  "quindle: Unable to connect to 127.0.0.1 (The server refused the login: 530 "
                  "Authentication failed.)\n");
        everything += run.out + run.err;
        csv = run.out;  // the last
    }
    const Json rows = ReadCsv(csv);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0]["upload_user"], "us,\"er");
    EXPECT_EQ(rows[0]["download_url"],
              "http://me@127.0.0.1:" + std::to_string(servers.httpPort) + "/files/1m.bin");
    everything += ReadText(dir.File("q.prom")) + Log();
    for (const char* secret : {"urlsecret", "pa\"ss", "wo'rd", "line2"}) {
        EXPECT_THAT(everything, Not(HasSubstr(secret)));
    }
}

// --output appends each record whole, run after run, and says when it cannot; a run
// started without a standard output says so rather than losing its record, and the
// record still reaches --output; a history that cannot take the record fails the run,
// as the log does. (AppendWhole on a really full disk: the results log's test in
// tests/system/faults.)
TEST_F(HeadlessRunTest, RecordsGoWholeWhereAskedOrTheRunSaysWhy) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    WriteText(SettingsPath(), Settings(Download(servers), "DoTest=0"));
    const std::string results = dir.File("results.jsonl");
    for (int run = 0; run < 2; ++run) {
        const Finished finished = Run({"--run", "--json", "--output", results});
        EXPECT_EQ(finished.status, 0) << finished.err;
        EXPECT_EQ(finished.out, "");
    }
    const std::string lines = ReadText(results);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
    ExpectValidJson(lines);

    const std::string missing = dir.File("no/folder/results.jsonl");
    // Said before the run, which would otherwise measure for nothing.
    const Finished refused = Run({"--run", "--json", "--output", missing});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "quindle: --output \"" + missing +
                               "\" cannot be written (its folder: No such file or directory)\n");

    // stdin and stdout closed: nothing may take their numbers (the signal pipe did).
    const auto closed = [&](const std::string& more) {
        return RunCommand(
            {"/bin/sh", "-c", "exec \"$0\" --run --json " + more + " <&- >&-", program});
    };
    const Finished noStdout = closed("");
    EXPECT_EQ(noStdout.status, 1);
    EXPECT_EQ(noStdout.err,
              "quindle: the results could not be written: standard output is closed\n");
    EXPECT_EQ(closed("--output " + results).status, 0);
    const std::string after = ReadText(results);
    EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 3);

    const std::string history = dir.File("history.jsonl");
    ASSERT_TRUE(std::filesystem::remove(history));
    ASSERT_TRUE(std::filesystem::create_directory(history));
    const Finished noHistory = Run({"--run", "--json"});
    EXPECT_EQ(noHistory.status, 1);
    EXPECT_EQ(noHistory.err,
              "quindle: the run could not be added to the history file \"" + history + "\"\n");
    ExpectValidJson(noHistory.out);
}

// A password that cannot be opened (its key file no longer private) fails the run
// with its reason, while the download still runs. A password typed in the clear is
// protected by --run, as by the window's next write, and no other byte changes.
TEST_F(HeadlessRunTest, PasswordsTheRunCannotOpenOrFindsInTheClear) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const std::string keyFile = dir.File("data") + "/quindle/secret.key";
    SodiumSecretProtector protector(keyFile);
    const std::string sealed = protector.Protect(servers.ftpPassword).value();
    const std::string upload =
        "DoTest=1\nFTPHost=127.0.0.1\nFTPPort=" + std::to_string(servers.ftpPort) +
        "\nFTPUser=" + servers.ftpUser;
    WriteText(SettingsPath(), Settings(Download(servers), upload + "\nFTPPass=" + sealed));
    ASSERT_EQ(::chmod(keyFile.c_str(), 0644), 0);
    const Finished lost = Run({"--run", "--json"});
    EXPECT_EQ(lost.status, 1);
    EXPECT_EQ(lost.err, "quindle: the upload test cannot run: the FTP password in \"" +
                            SettingsPath() +
                            "\" cannot be opened (its key file must be a private file of your "
                            "own)\n");
    const Json object = Json::parse(lost.out, nullptr, false);
    EXPECT_TRUE(object["download"]["complete"]) << lost.out;
    EXPECT_FALSE(object["upload"]["performed"]);
    // With the upload switched off, such a file has nothing to test.
    WriteText(SettingsPath(), Settings("DoTest=0", "DoTest=0\nFTPHost=h\nFTPPass=" + sealed));
    EXPECT_EQ(Run({"--run"}).status, 2);

    ASSERT_EQ(::chmod(keyFile.c_str(), 0600), 0);
    const std::string typed =
        Settings(Download(servers), upload + "\nFTPPass=" + servers.ftpPassword);
    WriteText(SettingsPath(), typed);
    const Finished clear = Run({"--run"});
    EXPECT_EQ(clear.status, 0) << clear.err;
    const std::string now = ReadText(SettingsPath());
    EXPECT_THAT(now, Not(HasSubstr(servers.ftpPassword)));
    EXPECT_EQ(now.substr(0, now.find("FTPPass=")), typed.substr(0, typed.find("FTPPass=")));
    EXPECT_EQ(now.substr(now.find('\n', now.find("FTPPass="))),
              typed.substr(typed.find('\n', typed.find("FTPPass="))));
}

// Ctrl+C or a kill during an upload: stopped as by Stop, the partial remote file
// deleted, nothing logged, status 128 + the signal.
class StoppedHeadlessRunTest : public HeadlessRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(StoppedHeadlessRunTest, LeavesNothingOnTheServer) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    WriteText(SettingsPath(), Settings("DoTest=0", Upload(servers, servers.ftpSlowPort),
                                       "MaxTestTime=30\nSaveResults=1\n"));
    auto child = Start({"--run", "--json"});
    ASSERT_TRUE(WaitForRemoteFile(servers));
    std::this_thread::sleep_for(300ms);
    const auto before = std::chrono::steady_clock::now();
    child->Signal(GetParam());
    const Finished run = Collect(child->Wait(10s));

    EXPECT_EQ(run.status, 128 + GetParam()) << run.err;
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    EXPECT_FALSE(RemoteFileLeft(servers));
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(std::filesystem::exists(dir.File("quindle.log")));
    const Json object = Json::parse(run.out, nullptr, false);
    EXPECT_TRUE(object["stopped"]) << run.out;
    EXPECT_EQ(object["upload"]["ended_by"], "stop");
    EXPECT_GT(object["upload"]["bytes"].get<uint64_t>(), 0u);
    // Not logged, but in the history: the same record, stopped.
    EXPECT_EQ(ReadText(dir.File("history.jsonl")), run.out);
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedHeadlessRunTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return "Signal" + std::to_string(info.param); });

}  // namespace
}  // namespace quindle::test

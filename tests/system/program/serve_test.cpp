// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// quindle --serve from outside: the real program on a loopback port the system
// picks (read from its first line), asked with libcurl as a client program asks it,
// and with raw sockets for the peers no client program would be: one that goes
// silent, one that reads slowly, one that never reads. Every request has a time
// limit of its own, every wait a bound.

#include <filesystem>

#include "tests/system/program/serve_fixture.h"

namespace quindle::test {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

bool Ipv6LoopbackWorks() {
    FileDescriptor socket(::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    return socket.Get() >= 0 &&
           ::bind(socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

// The endpoints, on each loopback address.
class ServeOnLoopback : public ServeProgramTest, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        if (std::string(GetParam()) == "[::1]" && !Ipv6LoopbackWorks()) {
            GTEST_SKIP() << "no IPv6 loopback here";
        }
        ASSERT_TRUE(Start({"--listen", std::string(GetParam()) + ":0"}));
        EXPECT_EQ(host, GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(Addresses, ServeOnLoopback, ::testing::Values("127.0.0.1", "[::1]"));

TEST_P(ServeOnLoopback, DownloadsAreExactlyTheirSizeAndUncached) {
    for (const uint64_t size : {uint64_t{0}, uint64_t{1}, uint64_t{1000000}, 3 * kMiB + 5}) {
        const Fetched got = Fetch({.path = "/download/" + std::to_string(size)});
        EXPECT_EQ(got.result, CURLE_OK) << size;
        EXPECT_EQ(got.status, 200) << size;
        EXPECT_EQ(got.bodyBytes, size);
        EXPECT_THAT(got.headers, HasSubstr("\r\ncontent-length: " + std::to_string(size) + "\r\n"));
        EXPECT_THAT(got.headers, HasSubstr("\r\ncache-control: no-store\r\n"));
    }
    // The size asked for with HEAD, as the Configure dialog asks for it.
    const Fetched head = Fetch({.method = "HEAD", .path = "/download/12345"});
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.bodyBytes, 0u);
    EXPECT_THAT(head.headers, HasSubstr("\r\ncontent-length: 12345\r\n"));
    // And what a client probes before a store.
    EXPECT_EQ(Fetch({.method = "HEAD", .path = "/upload"}).status, 200);
}

TEST_P(ServeOnLoopback, UploadsAreCountedAndLatencyIsOneByte) {
    const struct {
        Request request;
        const char* answer;
    } cases[] = {
        {{.method = "PUT", .path = "/upload", .body = 3000000, .expectContinue = true},
         "3000000\n"},
        {{.method = "POST", .path = "/upload", .body = 1000}, "1000\n"},
        {{.method = "PUT", .path = "/upload", .body = 2 * kMiB + 1, .chunked = true}, "2097153\n"},
        {{.method = "PUT", .path = "/upload", .body = 0}, "0\n"},
    };
    for (const auto& c : cases) {
        const Fetched got = Fetch(c.request);
        EXPECT_EQ(got.result, CURLE_OK) << c.answer;
        EXPECT_EQ(got.status, 200) << c.answer;
        EXPECT_EQ(got.body, c.answer);
        EXPECT_THAT(got.headers, HasSubstr("\r\ncache-control: no-store\r\n"));
    }
    // The client program sends Expect: 100-continue and waits for the go-ahead.
    EXPECT_THAT(Fetch(cases[0].request).headers, HasSubstr("http/1.1 100 continue\r\n"));

    const Fetched latency = Fetch({.path = "/latency"});
    EXPECT_EQ(latency.status, 200);
    EXPECT_EQ(latency.bodyBytes, 1u);
    EXPECT_THAT(latency.headers, HasSubstr("\r\ncache-control: no-store\r\n"));
}

TEST_P(ServeOnLoopback, AnythingElseIsNotFound) {
    const Request cases[] = {
        {.path = "/"},
        {.method = "DELETE", .path = "/upload"},  // the far end keeps nothing to delete
        {.path = "/upload"},
        {.method = "POST", .path = "/download/5", .body = 5},
        {.path = "/download/abc"},
        {.path = "/download/"},
        {.method = "PUT", .path = "/latency", .body = 1},
        {.path = "/latency/x"},
        {.path = "/metrics"},  // only with --metrics
    };
    for (const Request& request : cases) {
        const Fetched got = Fetch(request);
        EXPECT_EQ(got.status, 404) << request.method << " " << request.path;
        EXPECT_EQ(got.body, "not found\n") << request.method << " " << request.path;
    }
}

TEST_F(ServeProgramTest, TheEndlessDownloadRunsUntilTheClientGoes) {
    ASSERT_TRUE(Start({"--listen", "127.0.0.1:0"}));
    const Fetched got = Fetch({.path = "/download", .abortAfter = 30 * kMiB});
    EXPECT_EQ(got.result, CURLE_WRITE_ERROR);  // ended by the client
    EXPECT_GE(got.bodyBytes, 30 * kMiB);
    EXPECT_THAT(got.headers, HasSubstr("\r\ncontent-length: 10000000000\r\n"));
    // The line comes while the server runs: the journal is written line by line.
    const std::string line = WaitForLine("GET /download 200 [0-9]+ [0-9.]+ 127\\.0\\.0\\.1:" +
                                         std::to_string(got.localPort) + " client-gone");
    ASSERT_NE(line, "") << Out();
    EXPECT_GE(std::stoull(line.substr(std::string("GET /download 200 ").size())), 30 * kMiB);
}

TEST_F(ServeProgramTest, TheCapRefusesWhatIsLargerThanIt) {
    ASSERT_TRUE(Start({"--listen", "127.0.0.1:0", "--max-bytes", "1000000"}));
    for (const char* path : {"/download/1000001", "/download/99999999999999999999"}) {
        const Fetched got = Fetch({.path = path});
        EXPECT_EQ(got.status, 413) << path;
        EXPECT_EQ(got.bodyBytes, got.body.size()) << path;
        EXPECT_THAT(got.body, HasSubstr("1000000 bytes")) << path;
    }
    const Fetched endless = Fetch({.path = "/download"});
    EXPECT_EQ(endless.status, 200);
    EXPECT_EQ(endless.bodyBytes, 1000000u);
    EXPECT_EQ(Fetch({.method = "PUT", .path = "/upload", .body = 1000000}).body, "1000000\n");

    // Declared too large: refused before the body is sent.
    const Fetched declared =
        Fetch({.method = "PUT", .path = "/upload", .body = 1000001, .expectContinue = true});
    EXPECT_EQ(declared.status, 413);
    EXPECT_NE(WaitForLine("PUT /upload 413 0 .* complete"), "") << Out();
    // Sent without its length: the connection is cut once the count passes the cap.
    const Fetched chunked =
        Fetch({.method = "PUT", .path = "/upload", .body = 3 * kMiB, .chunked = true});
    EXPECT_NE(chunked.status, 200);
    const std::string cut = WaitForLine("PUT /upload - [0-9]+ .* cut");
    ASSERT_NE(cut, "") << Out();
    EXPECT_LT(std::stoull(cut.substr(std::string("PUT /upload - ").size())), 3 * kMiB);
}

// With --metrics, the server's own figures: each request by route, status and how it
// ended, the bytes it moved, its connections; promtool's reader finds nothing to say.
TEST_F(ServeProgramTest, TheFiguresCountWhatWasServedWhereAsked) {
    ASSERT_TRUE(Start({"--listen", "127.0.0.1:0", "--metrics", "--max-bytes", "50000000"}));
    EXPECT_EQ(Fetch({.path = "/download/1000000"}).bodyBytes, 1000000u);
    // Far more than the sockets' buffers hold, so that the server sees the client go.
    EXPECT_EQ(Fetch({.path = "/download/40000000", .abortAfter = 100000}).result,
              CURLE_WRITE_ERROR);
    EXPECT_EQ(Fetch({.method = "POST", .path = "/upload", .body = 700000}).status, 200);
    EXPECT_EQ(Fetch({.path = "/download/50000001"}).status, 413);
    EXPECT_EQ(Fetch({.path = "/nothing"}).status, 404);
    // Every request counted once its journal line is out.
    ASSERT_NE(WaitForLine("GET /download/40000000 200 .* client-gone"), "") << Out();
    ASSERT_NE(WaitForLine("GET /nothing 404 .*"), "") << Out();
    const Fetched got = Fetch({.path = "/metrics", .keptBytes = 1 << 20});
    ASSERT_EQ(got.status, 200);
    EXPECT_THAT(got.headers, HasSubstr("\r\ncontent-type: text/plain; version=0.0.4"));
    const std::string& text = got.body;
    for (
        const char* sample : {
            "\nquindle_serve_requests_total{route=\"download\",status=\"200\",ending=\"complete\"} "
            "1\n",
            "\nquindle_serve_requests_total{route=\"download\",status=\"200\",ending=\"client-"
            "gone\"} 1\n",
            "\nquindle_serve_requests_total{route=\"upload\",status=\"200\",ending=\"complete\"} "
            "1\n",
            "\nquindle_serve_requests_total{route=\"download\",status=\"413\",ending=\"complete\"} "
            "1\n",
            "\nquindle_serve_requests_total{route=\"other\",status=\"404\",ending=\"complete\"} "
            "1\n",
            "\nquindle_serve_request_duration_seconds_count{route=\"download\"} 3\n",
            "\nquindle_serve_received_bytes_total 700000\n",
            "\nquindle_serve_connections_refused_total 0\n",
        }) {
        EXPECT_THAT(text, HasSubstr(sample));
    }
    // Counted as they go: the download cut short counts what went, past what came.
    const size_t sentAt = text.find("\nquindle_serve_sent_bytes_total ");
    ASSERT_NE(sentAt, std::string::npos) << text;
    const uint64_t sent = std::stoull(text.substr(sentAt + 32));
    EXPECT_GE(sent, 1100000u);
    EXPECT_LT(sent, 41000000u);
    EXPECT_THAT(text, MatchesRegex("(.|\n)*\nprocess_cpu_seconds_total [0-9.e-]+\n(.|\n)*"));

    WriteText(dir.File("metrics.txt"), text);
    ChildProcess promtool(
        {"/bin/sh", "-c", "exec promtool check metrics < \"$0\"", dir.File("metrics.txt")},
        EnvironmentWith({}, {}), dir.File("lint"), dir.File("lint"));
    const auto status = promtool.Wait(30s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(ExitCodeOf(*status), 0);
    EXPECT_EQ(ReadText(dir.File("lint")), "");
}

TEST_F(ServeProgramTest, APeerReadingSlowlyIsCutAtTheTimeLimit) {
    ASSERT_TRUE(Start({"--listen", "127.0.0.1:0", "--max-seconds", "1"}));
    const FileDescriptor slow(Connect(64 * 1024));
    ASSERT_GT(WriteAll(slow.Get(), "GET /download HTTP/1.1\r\nHost: t\r\n\r\n"), 0u);
    // About 2 MB/s: going, never idle, and far from the cap when the time is up.
    EXPECT_TRUE(ClosedByServer(slow, 64 * 1024, 30ms, 20s));
    EXPECT_NE(WaitForLine("GET /download 200 [0-9]+ [0-9.]+ 127\\.0\\.0\\.1:[0-9]+ cut"), "")
        << Out();
}

TEST_F(ServeProgramTest, ServesHttpsWithTheCertificateItIsGiven) {
    const std::string openssl = "/usr/bin/openssl";
    if (!std::filesystem::exists(openssl)) {
        GTEST_SKIP() << "openssl missing";
    }
    ChildProcess make({openssl, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                       "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                       "-keyout", dir.File("key.pem"), "-out", dir.File("cert.pem")},
                      EnvironmentWith({}, {}), dir.File("openssl.out"), dir.File("openssl.err"));
    const auto made = make.Wait(30s);
    ASSERT_TRUE(made && ExitCodeOf(*made) == 0) << ReadText(dir.File("openssl.err"));
    caFile = dir.File("cert.pem");
    ASSERT_TRUE(
        Start({"--listen", "127.0.0.1:0", "--tls-cert", caFile, "--tls-key", dir.File("key.pem")}));
    EXPECT_THAT(Out(), ::testing::StartsWith("quindle --serve: listening on https://"));

    const Fetched download = Fetch({.path = "/download/1000000", .scheme = "https"});
    EXPECT_EQ(download.result, CURLE_OK) << curl_easy_strerror(download.result);
    EXPECT_EQ(download.bodyBytes, 1000000u);
    const Fetched upload = Fetch({.method = "PUT",
                                  .path = "/upload",
                                  .body = 500000,
                                  .expectContinue = true,
                                  .scheme = "https"});
    EXPECT_EQ(upload.body, "500000\n");
    EXPECT_NE(Fetch({.path = "/latency"}).status, 200);  // plain HTTP finds no server there
}

TEST_F(ServeProgramTest, JournalsEachRequestAndStopsCleanlyOnEachSignal) {
    for (const int signal : {SIGTERM, SIGINT}) {
        ASSERT_TRUE(Start({"--listen", "127.0.0.1:0"}));
        const std::string peer = "127\\.0\\.0\\.1:";
        const std::string seconds = " [0-9]+\\.[0-9]{3} ";
        std::vector<std::string> expected = {
            "quindle --serve: listening on http://127\\.0\\.0\\.1:" + std::to_string(port) + "/"};
        // Each line is there before the next request: written and flushed as it ends.
        const auto request = [&](const Request& r, const std::string& line) {
            const Fetched got = Fetch(r);
            expected.push_back(line + seconds + peer + std::to_string(got.localPort) + " complete");
            EXPECT_NE(WaitForLine(expected.back()), "") << Out();
        };
        request({.path = "/download/1000"}, "GET /download/1000 200 1000");
        request({.method = "POST", .path = "/upload", .body = 2000}, "POST /upload 200 2000");
        request({.method = "DELETE", .path = "/upload"}, "DELETE /upload 404 10");
        // A peer that never reads holds its download when the signal comes.
        const FileDescriptor stalled(Connect());
        ASSERT_GT(WriteAll(stalled.Get(), "GET /download HTTP/1.1\r\nHost: t\r\n\r\n"), 0u);
        ASSERT_GT(Receive(stalled, 100, 10s), 0);
        expected.push_back("GET /download 200 [0-9]+" + seconds + peer + "[0-9]+ shut-down");
        expected.push_back(signal == SIGTERM ? "quindle --serve: stopped by SIGTERM"
                                             : "quindle --serve: stopped by SIGINT");

        EXPECT_EQ(Stop(signal), 0) << signal;
        const std::vector<std::string> lines = Lines();
        ASSERT_EQ(lines.size(), expected.size()) << Out();
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_THAT(lines[i], MatchesRegex(expected[i]));
        }
        EXPECT_EQ(ReadText(dir.File("err")), "");
    }
}

TEST_F(ServeProgramTest, RefusesBadOptionsAndAnAddressInUse) {
    const auto run = [&](const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {QUINDLE_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ChildProcess child(argv, EnvironmentWith({}, {}), dir.File("run.out"), dir.File("run.err"));
        const auto status = child.Wait(10s);
        return status ? ExitCodeOf(*status) : -1;
    };
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* said;  // on stderr
    } cases[] = {
        {{"--serve", "--listen", "localhost:80"}, 2, "--listen needs ADDRESS:PORT"},
        {{"--serve", "--run"}, 2, "unknown option \"--run\""},
        {{"--serve", "--tls-cert", dir.File("none.pem"), "--tls-key", dir.File("none.pem")},
         1,
         "could not read"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.arguments), c.status) << c.said;
        EXPECT_THAT(ReadText(dir.File("run.err")), HasSubstr(c.said));
    }
    EXPECT_EQ(run({"--serve", "--help"}), 0);
    EXPECT_THAT(ReadText(dir.File("run.out")), HasSubstr("--listen ADDRESS:PORT"));
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_THAT(ReadText(dir.File("run.out")), HasSubstr("quindle --serve"));

    ASSERT_TRUE(Start({"--listen", "127.0.0.1:0"}));
    const std::string taken = "127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(run({"--serve", "--listen", taken}), 1);
    EXPECT_THAT(ReadText(dir.File("run.err")),
                HasSubstr("could not serve on http://" + taken + "/"));
}

}  // namespace
}  // namespace quindle::test

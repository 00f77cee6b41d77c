// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// quindle --serve as attackers meet it, on loopback: peers that trickle headers or
// bodies, read downloads slowly, open more connections than the cap or than the
// descriptors allow, stop reading the journal, send lengths that do not parse. In each
// a legitimate client from another address (127.0.0.2) is answered within 2 s, and once
// the attack ends the server's descriptors and CPU are back to idle. Every attack is
// bounded in connections and seconds.

#include <dirent.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <functional>

#include "tests/system/program/serve_fixture.h"

namespace quindle::test {
namespace {

using ::testing::HasSubstr;
using Clock = std::chrono::steady_clock;

constexpr const char* kAttacker = "127.0.0.5";
constexpr const char* kLegitimate = "127.0.0.2";

// The CPU seconds the process has used.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) {
            user = std::stoull(field);
        } else if (i == 15) {
            system = std::stoull(field);
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The CPU seconds it uses over the next second.
double CpuOverASecond(pid_t pid) {
    const double before = CpuSeconds(pid);
    std::this_thread::sleep_for(1s);
    return CpuSeconds(pid) - before;
}

int OpenDescriptors(pid_t pid) {
    int count = 0;
    DIR* folder = ::opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
    while (folder != nullptr && ::readdir(folder) != nullptr) {
        ++count;
    }
    if (folder != nullptr) {
        ::closedir(folder);
    }
    return count - 2;  // . and ..
}

// One attacker's connections, each doing its part every half second, reconnecting when
// the server closes one, until the attack is stopped.
struct Attack {
    int connections;
    std::vector<const char*> addresses;  // in turn
    std::string opening;                 // sent at once
    std::string trickle;                 // sent every half second
    int receiveBuffer = 0;
    size_t readEachTime = 0;  // a slow reader's bites
};

class Attacker {
  public:
    using Connector = std::function<int(int receiveBuffer, const char* from)>;
    Attacker(Connector connect, Attack attack)
        : connect_(std::move(connect)), attack_(std::move(attack)), thread_([this] { Run(); }) {}
    ~Attacker() {
        stop_ = true;
        thread_.join();
    }
    int Reconnections() const { return reconnections_; }

  private:
    std::unique_ptr<FileDescriptor> Open(int i) {
        auto socket = std::make_unique<FileDescriptor>(
            connect_(attack_.receiveBuffer, attack_.addresses[i % attack_.addresses.size()]));
        ::send(socket->Get(), attack_.opening.data(), attack_.opening.size(), MSG_NOSIGNAL);
        return socket;
    }
    void Run() {
        std::vector<std::unique_ptr<FileDescriptor>> sockets;
        for (int i = 0; i < attack_.connections; ++i) {
            sockets.push_back(Open(i));
        }
        // Bounded: the test stops it, and 60 s is far past any test's use of it.
        for (int round = 0; round < 120 && !stop_; ++round) {
            for (size_t i = 0; i < sockets.size(); ++i) {
                char bite[65536];
                const size_t room = std::max<size_t>(1, attack_.readEachTime);
                const ssize_t got = ::recv(sockets[i]->Get(), bite, room, MSG_DONTWAIT);
                const bool closed = got == 0 || (got < 0 && errno != EAGAIN) ||
                                    ::send(sockets[i]->Get(), attack_.trickle.data(),
                                           attack_.trickle.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0;
                if (closed) {
                    sockets[i] = Open(static_cast<int>(i));
                    ++reconnections_;
                }
            }
            for (int slice = 0; slice < 10 && !stop_; ++slice) {
                std::this_thread::sleep_for(50ms);
            }
        }
    }

    const Connector connect_;
    const Attack attack_;
    std::atomic<bool> stop_{false};
    std::atomic<int> reconnections_{0};
    std::thread thread_;
};

class ServeAttackTest : public ServeProgramTest {
  protected:
    Attacker::Connector Connector() const {
        return [this](int receiveBuffer, const char* from) { return Connect(receiveBuffer, from); };
    }

    // The legitimate client's download, given 2 s.
    Fetched Legitimate() const {
        return Fetch({.path = "/download/100000", .timeoutMs = 2000, .from = kLegitimate});
    }

    // Descriptors back to what they were, within 15 s, and then (nearly) no CPU.
    void ExpectIdleAgain(int descriptorsAtRest) const {
        int open = 0;
        for (int attempt = 0; attempt < 150; ++attempt) {
            open = OpenDescriptors(server->Pid());
            if (open <= descriptorsAtRest) {
                break;
            }
            std::this_thread::sleep_for(100ms);
        }
        EXPECT_LE(open, descriptorsAtRest);
        EXPECT_LT(CpuOverASecond(server->Pid()), 0.05);
    }
};

const std::string kHeaderStart = "GET /latency HTTP/1.1\r\nHost: t\r\nX-Slow: ";
const std::string kBodyStart =
    "PUT /upload HTTP/1.1\r\nHost: t\r\nContent-Length: 100000000\r\n\r\n";
const std::string kDownload = "GET /download HTTP/1.1\r\nHost: t\r\n\r\n";

TEST_F(ServeAttackTest, SlowPeersAreCutAndALegitimateClientIsServedMeanwhile) {
    const struct {
        const char* name;
        Attack attack;
        const char* cutAs;  // in the journal
    } cases[] = {
        {"headers, one address", {60, {kAttacker}, kHeaderStart, "a"}, "timed-out"},
        {"headers, three addresses at their share",
         {120, {"127.0.0.5", "127.0.0.6", "127.0.0.7"}, kHeaderStart, "a"},
         "timed-out"},
        {"bodies", {60, {kAttacker}, kBodyStart, "u"}, "too-slow"},
        {"slow readers", {60, {kAttacker}, kDownload, "", 4096, 256}, "too-slow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(
            Start({"--listen", "127.0.0.1:0", "--head-timeout", "2", "--min-rate-grace", "2"}));
        const int atRest = OpenDescriptors(server->Pid());
        {
            const Attacker attacker(Connector(), c.attack);
            // Through the first deadline and past it, while the attack renews itself.
            for (int i = 0; i < 4; ++i) {
                const Fetched got = Legitimate();
                EXPECT_EQ(got.result, CURLE_OK) << i << " " << curl_easy_strerror(got.result);
                EXPECT_EQ(got.bodyBytes, 100000u) << i;
                std::this_thread::sleep_for(1s);
            }
            EXPECT_LT(CpuOverASecond(server->Pid()), 0.5);
            EXPECT_GT(attacker.Reconnections(), 0);
        }
        EXPECT_NE(WaitForLine(std::string(".* 127\\.0\\.0\\.[567]:[0-9]+ ") + c.cutAs), "")
            << Out();
        ExpectIdleAgain(atRest);
        EXPECT_EQ(Stop(), 0);
        if (HasFailure()) {
            FAIL() << c.name << ": " << ReadText(dir.File("err"));
        }
    }
}

TEST_F(ServeAttackTest, PastTheCapAClientIsToldAtOnceToComeBack) {
    // The attacker's downloads hold every place: nothing cuts them here.
    ASSERT_TRUE(Start({"--listen", "127.0.0.1:0", "--max-connections", "8", "--min-rate", "1",
                       "--head-timeout", "60"}));
    const int atRest = OpenDescriptors(server->Pid());
    {
        const Attacker attacker(Connector(), {40, {kAttacker}, kDownload, ""});
        std::this_thread::sleep_for(500ms);
        for (int i = 0; i < 3; ++i) {
            const Fetched got = Legitimate();
            EXPECT_EQ(got.result, CURLE_OK) << curl_easy_strerror(got.result);
            EXPECT_EQ(got.status, 503);
            EXPECT_THAT(got.headers, HasSubstr("\r\nretry-after: 5\r\n"));
        }
        EXPECT_LT(CpuOverASecond(server->Pid()), 0.5);
    }
    EXPECT_NE(WaitForLine("GET /download/100000 503 [0-9]+ [0-9.]+ 127\\.0\\.0\\.2:.* complete"),
              "")
        << Out();
    ExpectIdleAgain(atRest);
    EXPECT_EQ(Legitimate().status, 200);
}

TEST_F(ServeAttackTest, MoreConnectionsThanDescriptorsAreRefusedWithoutSpinning) {
    ASSERT_TRUE(Start({"--listen", "127.0.0.1:0", "--max-connections", "256", "--max-per-address",
                       "2", "--head-timeout", "60"},
                      {"/usr/bin/prlimit", "--nofile=64:64", "--"}));
    // 64 less those of the daemon's eight threads and its own leave 8, and 8 busy places.
    EXPECT_NE(WaitForLine("quindle --serve: serving at most 8 connections at once: the limit of "
                          "open files \\(64, ulimit -n\\) allows no more"),
              "")
        << Out();
    const int atRest = OpenDescriptors(server->Pid());
    {
        // Silent connections, far more than 64 descriptors, from three addresses.
        const Attacker attacker(Connector(),
                                {150, {"127.0.0.5", "127.0.0.6", "127.0.0.7"}, "", ""});
        std::this_thread::sleep_for(1s);
        EXPECT_LT(CpuOverASecond(server->Pid()), 0.5);
        EXPECT_LE(OpenDescriptors(server->Pid()), 64);
        const Fetched got = Legitimate();
        EXPECT_EQ(got.result, CURLE_OK) << curl_easy_strerror(got.result);
        EXPECT_EQ(got.status, 200);
    }
    EXPECT_NE(WaitForLine("- - - 0 [0-9.]+ 127\\.0\\.0\\.[5-7]:[0-9]+ refused"), "") << Out();
    ExpectIdleAgain(atRest);
}

TEST_F(ServeAttackTest, AJournalNobodyReadsNeitherStallsNorHoldsTheServer) {
    const std::string fifo = dir.File("journal");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader: open before the server opens its end, read for its first line, then
    // never again, as a paused terminal or a pager does.
    const FileDescriptor reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    std::vector<std::string> argv = {QUINDLE_PROGRAM, "--serve", "--listen", "127.0.0.1:0"};
    server = std::make_unique<ChildProcess>(argv, EnvironmentWith({}, {}), fifo, dir.File("err"));
    std::string first;
    for (int attempt = 0; attempt < 500 && first.find('\n') == std::string::npos; ++attempt) {
        char c;
        if (::read(reader.Get(), &c, 1) == 1) {
            first += c;
        } else {
            std::this_thread::sleep_for(10ms);
        }
    }
    ASSERT_THAT(first, HasSubstr("listening on http://127.0.0.1:"));
    port = static_cast<uint16_t>(std::stoi(first.substr(first.rfind(':') + 1)));

    // Far more lines than the pipe holds (about 1 300 stalled it before).
    CURL* easy = curl_easy_init();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/latency";
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 2000L);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION, +[](char*, size_t, size_t n, void*) { return n; });
    int answered = 0;
    for (int i = 0; i < 6000; ++i) {
        long status = 0;
        if (curl_easy_perform(easy) == CURLE_OK &&
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200) {
            ++answered;
        }
    }
    curl_easy_cleanup(easy);
    EXPECT_EQ(answered, 6000);

    const auto signalled = Clock::now();
    server->Signal(SIGTERM);
    const auto status = server->Wait(2s);
    ASSERT_TRUE(status) << "still running 2 s after SIGTERM";
    EXPECT_EQ(ExitCodeOf(*status), 0);
    EXPECT_LT(Clock::now() - signalled, 1500ms);
}

TEST_F(ServeAttackTest, MalformedLengthsAreRefusedAndJournalled) {
    ASSERT_TRUE(Start({"--listen", "127.0.0.1:0"}));
    const struct {
        const char* request;
        const char* status;
    } cases[] = {
        {"PUT /upload HTTP/1.1\r\nHost: t\r\nContent-Length: abc\r\n\r\n", "400"},
        {"PUT /upload HTTP/1.1\r\nHost: t\r\nContent-Length: -1\r\n\r\n", "400"},
        {"PUT /upload HTTP/1.1\r\nHost: t\r\nContent-Length: 99999999999999999999999\r\n\r\n",
         "413"},
    };
    for (const auto& c : cases) {
        const FileDescriptor socket(Connect());
        ASSERT_GT(WriteAll(socket.Get(), c.request), 0u);
        std::string answer;
        for (int i = 0; i < 50; ++i) {
            char buffer[4096];
            pollfd wait{socket.Get(), POLLIN, 0};
            if (::poll(&wait, 1, 100) != 1) {
                continue;
            }
            const ssize_t n = ::recv(socket.Get(), buffer, sizeof buffer, 0);
            if (n <= 0) {
                break;
            }
            answer.append(buffer, static_cast<size_t>(n));
        }
        EXPECT_THAT(answer, ::testing::StartsWith(std::string("HTTP/1.1 ") + c.status))
            << c.request;
        EXPECT_NE(WaitForLine(std::string(".* ") + c.status +
                              " 0 [0-9.]+ 127\\.0\\.0\\.1:" + "[0-9]+ refused"),
                  "")
            << c.request << Out();
    }
    EXPECT_EQ(Legitimate().status, 200);
}

TEST_F(ServeAttackTest, EveryAddressOfAWildcardIsShownButTheWildcard) {
    ASSERT_TRUE(Start({"--listen", "0.0.0.0:0"}));
    ASSERT_TRUE(::testing::Value(Legitimate().status, 200));
    for (const std::string& line : Lines()) {
        if (line.starts_with("quindle --serve: reachable at ")) {
            EXPECT_THAT(line, ::testing::MatchesRegex("quindle --serve: reachable at "
                                                      "http://[0-9.]+:" +
                                                      std::to_string(port) + "/ \\(.+\\)"));
            EXPECT_THAT(line, ::testing::Not(HasSubstr("0.0.0.0")));
            EXPECT_THAT(line, ::testing::Not(HasSubstr("//127.")));
        }
    }
}

}  // namespace
}  // namespace quindle::test

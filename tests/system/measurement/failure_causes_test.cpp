// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a test that cannot start names as the cause, against real servers: the box
// keeps its own text, and the cause under it says what the server answered or what
// kept the client from it, the server's words and the addresses as values.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>

#include "adapters/curl/curl_internet_client.h"
#include "adapters/posix/steady_tick_counter.h"
#include "core/measure.h"
#include "tests/adapters/curl/scoped_env.h"
#include "tests/support/child_process.h"
#include "tests/support/fakes.h"
#include "tests/support/fault_server.h"
#include "tests/support/files.h"
#include "tests/support/settings_test_support.h"
#include "tests/support/test_servers.h"

namespace quindle::test {
namespace {

using namespace std::chrono_literals;

// A box as a line that shows pattern and values apart: a value that had gone into the
// pattern would show.
std::string Described(const UserText& text) {
    std::string line = text.pattern;
    for (const std::string& value : text.values) {
        line += " {" + value + "}";
    }
    return line;
}
std::vector<std::string> Described(const RecordingNotifier& notifier) {
    std::vector<std::string> lines;
    for (const RecordingNotifier::Box& box : notifier.boxes) {
        lines.push_back(Described(box.text) + " | " + Described(box.detail));
    }
    return lines;
}

bool Accepts(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// A listener whose queue is full and never accepted from: a further connection's
// handshake is never completed.
class FullListener {
  public:
    FullListener() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(listener_, 0);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        // A backlog of 0 still queues one; two fill it whatever the kernel rounds to.
        for (int i = 0; i < 2; ++i) {
            fillers_.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
            ::connect(fillers_.back(), reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
        std::this_thread::sleep_for(100ms);  // the fillers' handshakes complete
    }
    ~FullListener() {
        for (const int fd : fillers_) {
            ::close(fd);
        }
        ::close(listener_);
    }
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;
    std::string HttpUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/file"; }

  private:
    int listener_ = -1;
    uint16_t port_ = 0;
    std::vector<int> fillers_;
};

// OpenSSL's own TLS server on loopback with a certificate valid for a day from `from`
// (made under faketime), and a file that trusts it: only its dates are wrong.
class DatedCertificateServer {
  public:
    DatedCertificateServer(const TempDir& dir, const std::string& name, const std::string& from)
        : key_(dir.File(name + "-key.pem")),
          certificate_(dir.File(name + "-cert.pem")),
          log_(dir.File(name + "-server.log")) {
        ChildProcess make({"/usr/bin/faketime", from, "/usr/bin/openssl", "req", "-x509", "-newkey",
                           "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                           "subjectAltName=IP:127.0.0.1", "-keyout", key_, "-out", certificate_},
                          EnvironmentWith({}, {}), log_, log_);
        const auto made = make.Wait(30s);
        if (!made || ExitCodeOf(*made) != 0) {
            return;
        }
        port_ = ClosedPort();
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/bin/openssl", "s_server", "-quiet", "-www", "-accept",
                                     "127.0.0.1:" + std::to_string(port_), "-cert", certificate_,
                                     "-key", key_},
            EnvironmentWith({}, {}), log_, log_);
        for (int attempt = 0; attempt < 100 && !Accepts(port_); ++attempt) {
            std::this_thread::sleep_for(50ms);
        }
    }
    bool Running() const { return server_ && Accepts(port_); }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
    const std::string& Certificate() const { return certificate_; }
    std::string Log() const { return ReadText(log_); }

  private:
    std::string key_;
    std::string certificate_;
    std::string log_;
    uint16_t port_ = 0;
    std::unique_ptr<ChildProcess> server_;
};

// Runs measure in a child inside namespaces of its own: a network with nothing in it
// and a resolv.conf naming 127.0.0.1, where nothing answers, so that a name is looked
// up and not found without a query leaving the machine. What the child's boxes were
// comes back in a file; nothing when the namespaces cannot be made here.
std::optional<std::vector<std::string>> WithoutANameServer(
    const TempDir& dir, const std::function<std::vector<std::string>()>& measure) {
    const std::string resolver = dir.File("resolv.conf");
    const std::string seen = dir.File("seen");
    std::ofstream(resolver) << "nameserver 127.0.0.1\noptions attempts:1 timeout:1\n";
    const ChildOutcome outcome = RunInChild(
        [&resolver] {
            return ::unshare(CLONE_NEWNS | CLONE_NEWNET) == 0 &&
                   ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount(resolver.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) == 0;
        },
        [&] {
            std::ofstream out(seen);
            for (const std::string& line : measure()) {
                out << line << "\n";
            }
            return static_cast<bool>(out);
        });
    if (outcome == ChildOutcome::CannotPrepare) {
        return std::nullopt;
    }
    EXPECT_EQ(outcome, ChildOutcome::Passed);
    std::vector<std::string> lines;
    std::ifstream in(seen);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class FailureCausesTest : public ::testing::Test {
  protected:
    std::vector<std::string> Download(const std::string& url) {
        notifier = {};
        const TransferResult result =
            MeasureDownload({client, clock, notifier}, view, {url, 1000000, limits}, stop);
        EXPECT_EQ(result, TransferResult{}) << url;
        return Described(notifier);
    }
    std::vector<std::string> Upload(uint16_t port, const std::string& user,
                                    const std::string& password) {
        return UploadWith({"127.0.0.1", port, user, password});
    }
    std::vector<std::string> UploadOverHttp(const std::string& address) {
        return UploadWith({"127.0.0.1", 0, "", "", StoreProtocol::Http, address});
    }
    std::vector<std::string> UploadWith(const StoreLogin& login) {
        notifier = {};
        UploadTest test;
        test.login = login;
        test.localPath = dir.File("quindle");
        test.generatedBytes = 100000;
        test.limits = limits;
        const TransferResult result = MeasureUpload({client, clock, notifier}, view, test, stop);
        EXPECT_EQ(result, TransferResult{}) << login.host << ":" << login.port;
        return Described(notifier);
    }

    TempDir dir;
    TestLimits limits{1000000, 3};
    StopRequest stop;
    CurlInternetClient client;
    SteadyTickCounter clock;
    RecordingView view;
    RecordingNotifier notifier;
};

const std::string kNotFound = "Unable to locate download file.";
const std::string kNoConnection = "Unable to connect to %1 {127.0.0.1}";
const std::string kNoNamespaces = "(no namespaces)";

TEST_F(FailureCausesTest, TheBoxKeepsItsTextAndNamesTheCauseUnderIt) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const DatedCertificateServer expired(dir, "expired", "2020-01-01 00:00:00");
    const DatedCertificateServer early(dir, "early", "2040-01-01 00:00:00");
    ASSERT_TRUE(expired.Running()) << expired.Log();
    ASSERT_TRUE(early.Running()) << early.Log();
    FaultServer silent(Fault::Silent);
    FaultServer busy(Fault::Busy);
    const FullListener full;
    const std::string closedPort = std::to_string(ClosedPort());
    const struct {
        const char* name;
        std::function<std::vector<std::string>()> measure;
        std::string box;
    } cases[] = {
        {"login refused", [&] { return Upload(servers.ftpPort, servers.ftpUser, "wrong"); },
         kNoConnection + " | The server refused the login: %1 {530 Authentication failed.}"},
        {"certificate expired",
         [&] {
             const ScopedEnv trusted("SSL_CERT_FILE", expired.Certificate().c_str());
             return Download(expired.Url());
         },
         kNotFound + " | The server's certificate has expired."},
        {"certificate not valid yet",
         [&] {
             const ScopedEnv trusted("SSL_CERT_FILE", early.Certificate().c_str());
             return Download(early.Url());
         },
         kNotFound + " | The server's certificate is not valid yet."},
        {"certificate not trusted",
         [&] {
             const ScopedEnv systemOnly("SSL_CERT_FILE", nullptr);
             return Download(servers.Https("/files/1m.bin"));
         },
         kNotFound + " | The server's certificate is not trusted: %1. {self-signed certificate}"},
        {"connection refused",
         [&] {
             return Upload(static_cast<uint16_t>(std::stoi(closedPort)), servers.ftpUser,
                           servers.ftpPassword);
         },
         kNoConnection + " | Nothing accepted the connection at %1 port %2. {127.0.0.1} {" +
             closedPort + "}"},
        {"connection refused, download",
         [&] { return Download("http://127.0.0.1:" + closedPort + "/file"); },
         kNotFound + " | Nothing accepted the connection at %1 port %2. {127.0.0.1} {" +
             closedPort + "}"},
        {"name not found",
         [&]() -> std::vector<std::string> {
             const auto seen = WithoutANameServer(
                 dir, [&] { return Download("http://quindle-test.invalid/file"); });
             return seen ? *seen : std::vector<std::string>{kNoNamespaces};
         },
         kNotFound + " | The server name %1 could not be found. {quindle-test.invalid}"},
        // Accepted and never answered: given up after the allowance for opening, and
        // said apart from a server that is not there.
        {"no answer", [&] { return Download(silent.HttpUrl()); },
         kNotFound + " | The server accepted the connection but did not answer within %1 s. {10}"},
        {"not accepted", [&] { return Download(full.HttpUrl()); },
         kNotFound + " | The server did not accept the connection within %1 s. {10}"},
        // Too busy to serve: no file to time, nowhere to store.
        {"busy, download", [&] { return Download(busy.HttpUrl()); },
         kNotFound + " | The server is busy: %1. {503 Service Unavailable}"},
        {"busy, upload", [&] { return UploadOverHttp(busy.HttpUrl()); },
         "Unable to upload %1 {" + dir.File("quindle") +
             "} | The server is busy: %1. {503 Service Unavailable}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> seen = c.measure();
        if (seen == std::vector<std::string>{kNoNamespaces}) {
            std::cout << c.name << ": passed over, no namespaces of a test's own here\n";
            continue;
        }
        EXPECT_EQ(seen, std::vector<std::string>{c.box});
    }
}

}  // namespace
}  // namespace quindle::test

// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The download size filled in from the server once an address is typed: asked off the
// dialog's thread, only while the box is empty or 0, and dropped once stale.

#include <QPushButton>
#include <QTest>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "adapters/curl/content_length.h"
#include "tests/support/fault_server.h"
#include "tests/support/test_servers.h"
#include "tests/ui/options/options_fixture.h"
#include "ui/options/window_settings.h"

namespace quindle::test {
namespace {

using namespace std::chrono_literals;

// Long enough for the pause before the question and a loopback answer, many times over.
constexpr int kAnswerWaitMs = 5000;

// A lookup that holds each question until it is released (or abandoned, or 5 s have
// passed), then answers 1 000 000 bytes, even when abandoned: the dialog must drop
// what is stale. Questions are released in the order they came.
struct HeldLookup {
    std::atomic<int> released{0};
    std::atomic<int> inside{0};
    std::atomic<int> answered{0};
    std::atomic<int> abandoned{0};
    std::mutex mutex;
    std::vector<std::string> urls;

    ContentLengthLookup Lookup() {
        return [this](const std::string& url, std::chrono::milliseconds,
                      std::stop_token stop) -> std::optional<uint64_t> {
            int question = 0;
            {
                const std::lock_guard lock(mutex);
                question = static_cast<int>(urls.size());
                urls.push_back(url);
            }
            ++inside;
            const auto giveUpAt =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
            while (question >= released && !stop.stop_requested() &&
                   std::chrono::steady_clock::now() < giveUpAt) {
                std::this_thread::sleep_for(1ms);
            }
            abandoned += stop.stop_requested() ? 1 : 0;
            --inside;
            ++answered;
            return 1000000;
        };
    }
    std::vector<std::string> Urls() {
        const std::lock_guard lock(mutex);
        return urls;
    }
};

class DownloadSizeLookupTest : public OptionsDialogTest {
  protected:
    // The dialog goes first: its lookup thread may still be in one of ours.
    ~DownloadSizeLookupTest() override { dialog.reset(); }

    void UseLookup(ContentLengthLookup lookup) {
        dialog = std::make_unique<TfrmOptions>(settings, notifier, nullptr, std::move(lookup));
        dialog->show();
    }
    void TypeAddress(const std::string& url) {
        QTest::keyClicks(Box("DownloadURL"), QString::fromStdString(url));
    }
    bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, kAnswerWaitMs); }
    std::string SizeText() const { return Box("DownloadSize")->text().toStdString(); }

    HeldLookup held;
};

// The real request against nginx: the file's size comes into a box that showed 0, or
// into an empty one, and OK saves it.
TEST_F(DownloadSizeLookupTest, TheServersSizeFillsAnEmptyOrZeroBox) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    for (const char* before : {"0", ""}) {
        SCOPED_TRACE(before);
        UseLookup(&FetchContentLength);
        Box("DownloadSize")->setText(QString::fromLatin1(before));
        TypeAddress(servers.Http("/redirect"));
        EXPECT_TRUE(WaitFor([&] { return SizeText() == "1000000"; })) << SizeText();
        dialog->accept();
    }
    dialog->show();
    Box("DownloadSize")->clear();
    TypeAddress(servers.Http("/files/600k.bin"));
    ASSERT_TRUE(WaitFor([&] { return SizeText() == "600000"; }));
    dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    EXPECT_EQ(TestSettings.DownloadFileSize, 600000);
}

// An error page, and a file sent without a Content-Length: the box stays as it was.
TEST_F(DownloadSizeLookupTest, AnAnswerWithoutASizeLeavesTheBoxAlone) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    FaultServer chunked(Fault::GzipTransferCoded);
    std::atomic<int> answered{0};
    UseLookup([&](const std::string& url, std::chrono::milliseconds timeout, std::stop_token stop) {
        const auto size = FetchContentLength(url, timeout, stop);
        ++answered;
        return size;
    });
    for (const std::string& url : {servers.Http("/missing"), chunked.HttpUrl()}) {
        SCOPED_TRACE(url);
        const int before = answered;
        Box("DownloadURL")->clear();
        TypeAddress(url);
        ASSERT_TRUE(WaitFor([&] { return answered > before; }));
        QTest::qWait(100);  // time for an answer to be shown, were one given
        EXPECT_EQ(SizeText(), "0");
    }
}

// A size the user gave is theirs: no question, no change. Text that is no number
// counts as given.
TEST_F(DownloadSizeLookupTest, ABoxThatHasAValueIsNotAskedFor) {
    UseLookup(held.Lookup());
    for (const char* given : {"250000", "12abc"}) {
        Box("DownloadSize")->setText(QString::fromLatin1(given));
        Box("DownloadURL")->clear();
        TypeAddress("http://127.0.0.1:1/file.bin");
        QTest::qWait(static_cast<int>(TfrmOptions::kSizeLookupDelay.count()) * 2);
        EXPECT_EQ(SizeText(), given);
    }
    EXPECT_EQ(held.Urls(), std::vector<std::string>{});
}

// While the server keeps quiet the dialog takes typing; the question is the last
// address typed, asked once the typing pauses.
TEST_F(DownloadSizeLookupTest, TheDialogStaysLiveWhileTheServerIsAsked) {
    UseLookup(held.Lookup());
    TypeAddress("http://127.0.0.1:1/file.bin");
    ASSERT_TRUE(WaitFor([&] { return held.inside == 1; }));
    QTest::keyClicks(Box("FTPHost"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Box("FTPHost")->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(held.inside, 1);
    EXPECT_EQ(held.Urls(), std::vector<std::string>{"http://127.0.0.1:1/file.bin"});

    ++held.released;
    EXPECT_TRUE(WaitFor([&] { return SizeText() == "1000000"; }));
}

// Whatever makes the answer stale while it is on its way, it is dropped; a question
// no longer wanted is abandoned.
TEST_F(DownloadSizeLookupTest, AnAnswerThatComesTooLateIsDropped) {
    const struct {
        const char* what;
        std::function<void(TfrmOptions&, QLineEdit& url, QLineEdit& size)> act;
        bool abandons;
    } cases[] = {
        {"the size was typed",
         [](TfrmOptions&, QLineEdit&, QLineEdit& size) {
             QTest::keyClicks(&size, QStringLiteral("5"));
         },
         false},
        {"the address changed",
         [](TfrmOptions&, QLineEdit& url, QLineEdit&) { QTest::keyClick(&url, Qt::Key_Backspace); },
         true},
        {"the dialog was closed", [](TfrmOptions& d, QLineEdit&, QLineEdit&) { d.reject(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeldLookup first;  // a question about a changed address stays held
        UseLookup(first.Lookup());
        Box("DownloadSize")->clear();
        TypeAddress("http://127.0.0.1:1/file.bin");
        ASSERT_TRUE(WaitFor([&] { return first.inside == 1; }));
        c.act(*dialog, *Box("DownloadURL"), *Box("DownloadSize"));
        const std::string after = SizeText();
        first.released = 1;
        ASSERT_TRUE(WaitFor([&] { return first.answered > 0; }));
        QTest::qWait(100);  // time for the answer to be shown, were it taken
        EXPECT_EQ(SizeText(), after);
        EXPECT_EQ(first.abandoned, c.abandons ? 1 : 0);
        dialog.reset();  // before the lookup it may still be in
    }
}

TEST_F(DownloadSizeLookupTest, DestroyingTheDialogAbandonsTheQuestion) {
    UseLookup(held.Lookup());
    TypeAddress("http://127.0.0.1:1/file.bin");
    ASSERT_TRUE(WaitFor([&] { return held.inside == 1; }));
    dialog.reset();
    EXPECT_EQ(held.inside, 0);
    EXPECT_EQ(held.abandoned, 1);
}

}  // namespace
}  // namespace quindle::test

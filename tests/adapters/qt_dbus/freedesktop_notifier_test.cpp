// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// FreedesktopNotifier through a program of its own (quindle_notify_once), run with
// the session bus its environment names: a bus of the test's own with dunst on it
// (on the display the test runs under), the same with dunst stopped, a bus with no
// notification server, an address nobody listens on, and no address at all. What
// dunst received is read back with dunstctl.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace quindle::test {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// "At once" for a whole program run, with room for a loaded machine: a notice that
// waited for an answer would take the bus's 25 s.
constexpr auto kAtOnce = 5s;

constexpr char kSummary[] = "Speed test complete";
// A decimal separator beyond ASCII and two lines, as the window's texts may have, and
// a server's reply that a markup-reading server must not take as its markup.
constexpr char kBody[] =
    "Download: 94\xd9\xab"
    "32 Mbits/sec (11790 KBytes/sec)\nUpload: 550 <b>denied</b> & gone";

struct Ran {
    std::optional<int> exitCode;  // nothing when it had not ended within its bound
    std::string out;
    std::string err;
};

Ran RunTool(const TempDir& dir, const std::vector<std::string>& argv,
            const std::vector<std::string>& environment, std::chrono::milliseconds bound) {
    Ran ran;
    {
        ChildProcess tool(argv, environment, dir.File("tool.out"), dir.File("tool.err"));
        if (const auto status = tool.Wait(bound)) {
            ran.exitCode = ExitCodeOf(*status);
        }
    }
    ran.out = ReadText(dir.File("tool.out"));
    ran.err = ReadText(dir.File("tool.err"));
    return ran;
}

// Sends one notice with the test's environment but for its session bus: the
// variables given are added, the names given removed.
Ran NotifyOnce(const TempDir& dir, const std::vector<std::string>& busVariables,
               const std::vector<std::string>& removed = {}) {
    std::vector<std::string> remove = removed;
    remove.push_back("DBUS_SESSION_BUS_ADDRESS");
    return RunTool(dir, {QUINDLE_NOTIFY_ONCE, kSummary, kBody},
                   EnvironmentWith(remove, busVariables), kAtOnce);
}

// Everyone may send, receive and own any name, as on a user's session bus.
constexpr char kOpenPolicy[] =
    "<policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
    "<allow own=\"*\"/></policy>";

// A session bus of the test's own, listening in the test's folder. Its one
// activatable service is a notification server that fails to start, so that a
// notice for which the bus starts one shows in the bus's log.
class PrivateBus {
  public:
    explicit PrivateBus(const TempDir& dir) : dir_(dir) {
        std::filesystem::create_directory(dir.File("services"));
        WriteText(dir.File("services/notifications.service"),
                  "[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=/bin/false\n");
        const std::string listen = "<listen>unix:dir=" + dir.Path() + "</listen>";
        const std::string services = "<servicedir>" + dir.File("services") + "</servicedir>";
        WriteText(dir.File("bus.conf"), "<busconfig><type>session</type><auth>EXTERNAL</auth>" +
                                            listen + services + kOpenPolicy + "</busconfig>\n");
        daemon_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/bin/dbus-daemon",
                                     "--config-file=" + dir.File("bus.conf"), "--nofork",
                                     "--nosyslog", "--print-address=1"},
            EnvironmentWith({"DBUS_SESSION_BUS_ADDRESS"}, {}), dir.File("bus.out"),
            dir.File("bus.log"));
        for (int attempt = 0; attempt < 200 && address_.empty(); ++attempt) {
            const std::string text = ReadText(dir.File("bus.out"));
            if (text.ends_with('\n')) {
                address_ = text.substr(0, text.size() - 1);
            } else {
                std::this_thread::sleep_for(25ms);
            }
        }
    }
    ~PrivateBus() {
        daemon_->Signal(SIGTERM);
        daemon_->Wait(5s);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool Ready() const { return !address_.empty(); }
    std::string Variable() const { return "DBUS_SESSION_BUS_ADDRESS=" + address_; }
    std::string Log() const { return ReadText(dir_.File("bus.log")); }

    bool NotificationServerOnIt() const {
        const Ran ran =
            RunTool(dir_,
                    {"/usr/bin/dbus-send", "--bus=" + address_, "--print-reply",
                     "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                     "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.Notifications"},
                    EnvironmentWith({}, {}), 5s);
        return ran.out.find("boolean true") != std::string::npos;
    }

  private:
    const TempDir& dir_;
    std::unique_ptr<ChildProcess> daemon_;
    std::string address_;
};

// The program's desktop entry as dist/ installs it: its id and its icon's name.
struct DesktopEntry {
    std::string id;
    std::string icon;
};

DesktopEntry InstalledEntry() {
    for (const auto& file : std::filesystem::directory_iterator(QUINDLE_DIST)) {
        if (file.path().extension() == ".desktop") {
            const std::string text = ReadText(file.path());
            const size_t icon = text.find("\nIcon=") + 6;
            return {file.path().stem(), text.substr(icon, text.find('\n', icon) - icon)};
        }
    }
    return {};
}

// dunst on that bus with settings of the test's own: the program's icon where it
// looks for icons, a default timeout of 7 s, and a rule that marks the notices
// that name the desktop entry.
class Dunst {
  public:
    // markup: dunst's setting, "no" (the body is plain text) or "full".
    Dunst(const TempDir& dir, const PrivateBus& bus, const DesktopEntry& entry,
          const std::string& markup = "no")
        : dir_(dir), bus_(bus) {
        std::filesystem::create_directory(dir.File("icons"));
        std::filesystem::copy_file(QUINDLE_ICON, dir.File("icons/" + entry.icon + ".png"));
        const std::string icons = "icon_path = " + dir.File("icons") + "\n";
        const std::string markEntry =
            "[own_entry]\ndesktop_entry = " + entry.id + "\nset_category = entry-matched\n";
        WriteText(dir.File("dunstrc"), "[global]\nmarkup = " + markup +
                                           "\nenable_recursive_icon_lookup = false\n" + icons +
                                           "timeout = 7\nstack_duplicates = false\n" + markEntry);
        dunst_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/bin/dunst", "-config", dir.File("dunstrc")},
            EnvironmentWith({}, {bus.Variable()}), dir.File("dunst.out"), dir.File("dunst.err"));
        for (int attempt = 0; attempt < 100 && !ready_; ++attempt) {
            ready_ = bus.NotificationServerOnIt();
            if (!ready_ && dunst_->Wait(50ms)) {
                break;
            }
        }
    }
    ~Dunst() {
        Resume();
        dunst_->Signal(SIGTERM);
        dunst_->Wait(5s);
    }
    Dunst(const Dunst&) = delete;
    Dunst& operator=(const Dunst&) = delete;

    bool Ready() const { return ready_; }
    std::string Errors() const { return ReadText(dir_.File("dunst.err")); }
    void Pause() const { dunst_->Signal(SIGSTOP); }
    void Resume() const { dunst_->Signal(SIGCONT); }

    // The notice with the summary, once dunst has it (waited for up to 5 s): closed
    // first, so that it is in the history.
    std::optional<json> Received(const std::string& summary) const {
        for (int attempt = 0; attempt < 100; ++attempt) {
            Control({"close-all"});
            const json history = json::parse(Control({"history"}), nullptr, false);
            if (history.is_object()) {
                for (const json& entry : history["data"][0]) {
                    if (entry["summary"]["data"] == summary) {
                        return entry;
                    }
                }
            }
            std::this_thread::sleep_for(50ms);
        }
        return std::nullopt;
    }

  private:
    std::string Control(const std::vector<std::string>& arguments) const {
        std::vector<std::string> argv = {"/usr/bin/dunstctl"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return RunTool(dir_, argv, EnvironmentWith({}, {bus_.Variable()}), 5s).out;
    }

    const TempDir& dir_;
    const PrivateBus& bus_;
    std::unique_ptr<ChildProcess> dunst_;
    bool ready_ = false;
};

std::string Text(const json& entry, const char* field) {
    return entry[field]["data"].get<std::string>();
}

TEST(FreedesktopNotifier, DunstGetsTheNoticeWithTheProgramsNameIconAndDesktopEntry) {
    const DesktopEntry entry = InstalledEntry();
    ASSERT_FALSE(entry.icon.empty()) << "no desktop entry with an icon in " QUINDLE_DIST;
    TempDir dir;
    PrivateBus bus(dir);
    ASSERT_TRUE(bus.Ready()) << bus.Log();
    Dunst dunst(dir, bus, entry);
    ASSERT_TRUE(dunst.Ready()) << dunst.Errors();

    const Ran sent = NotifyOnce(dir, {bus.Variable()});
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(sent.err, "");
    const std::optional<json> notice = dunst.Received(kSummary);
    ASSERT_TRUE(notice) << dunst.Errors();
    EXPECT_EQ(Text(*notice, "body"), kBody);
    EXPECT_EQ(Text(*notice, "appname"), "Quindle");
    EXPECT_EQ(Text(*notice, "icon_path"), dir.File("icons/" + entry.icon + ".png"));
    EXPECT_EQ(Text(*notice, "category"), "entry-matched");
    // The server's own timeout: the notice set none of its own.
    EXPECT_EQ((*notice)["timeout"]["data"], 7'000'000);
}

TEST(FreedesktopNotifier, AServerThatReadsMarkupGetsTheBodyEscaped) {
    TempDir dir;
    PrivateBus bus(dir);
    ASSERT_TRUE(bus.Ready()) << bus.Log();
    Dunst dunst(dir, bus, InstalledEntry(), "full");
    ASSERT_TRUE(dunst.Ready()) << dunst.Errors();

    ASSERT_EQ(NotifyOnce(dir, {bus.Variable()}).exitCode, 0);
    const std::optional<json> notice = dunst.Received(kSummary);
    ASSERT_TRUE(notice) << dunst.Errors();
    EXPECT_EQ(Text(*notice, "body"),
              "Download: 94\xd9\xab"
              "32 Mbits/sec (11790 KBytes/sec)\nUpload: 550 &lt;b&gt;denied&lt;/b&gt; &amp; gone");
}

TEST(FreedesktopNotifier, ANoticeToAServerThatDoesNotAnswerLeavesAtOnceAndArrivesLater) {
    TempDir dir;
    PrivateBus bus(dir);
    ASSERT_TRUE(bus.Ready()) << bus.Log();
    Dunst dunst(dir, bus, InstalledEntry());
    ASSERT_TRUE(dunst.Ready()) << dunst.Errors();

    dunst.Pause();
    const Ran sent = NotifyOnce(dir, {bus.Variable()});
    dunst.Resume();
    EXPECT_EQ(sent.exitCode, 0) << "still waiting after " << kAtOnce.count() << " s: " << sent.err;
    EXPECT_EQ(sent.err, "");
    EXPECT_TRUE(dunst.Received(kSummary)) << dunst.Errors();
}

TEST(FreedesktopNotifier, WithoutAServerOrABusTheNoticeGoesNowhereAtOnceAndSilently) {
    // The bus's one notification server is started on demand, as some desktops run
    // theirs; this one fails to start.
    TempDir dir;
    PrivateBus bus(dir);
    ASSERT_TRUE(bus.Ready()) << bus.Log();
    std::filesystem::create_directory(dir.File("runtime"));
    const struct {
        const char* name;
        std::vector<std::string> variables;
        std::vector<std::string> removed;
    } cases[] = {
        {"a bus without a notification server", {bus.Variable()}, {}},
        {"an address nobody listens on",
         {"DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir.File("no-bus")},
         {}},
        // Neither a bus in the runtime folder nor a display to start one for.
        {"no address at all", {"XDG_RUNTIME_DIR=" + dir.File("runtime")}, {"DISPLAY"}},
    };
    for (const auto& c : cases) {
        const Ran sent = NotifyOnce(dir, c.variables, c.removed);
        EXPECT_EQ(sent.exitCode, 0) << c.name << ": " << sent.err;
        EXPECT_EQ(sent.err, "") << c.name;
    }
    // The bus was asked to start the server, as the desktop would have it.
    EXPECT_NE(bus.Log().find("Activating service"), std::string::npos) << bus.Log();
}

}  // namespace
}  // namespace quindle::test

// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// An administrator's machine without a display: the real program configured with
// quindle --set alone (the password from standard input), read back with --get, and
// run with --run against the loopback servers; bad options, bad values and output
// files that cannot be written refused before anything else happens.

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "base/file_io.h"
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

struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

class SettingsCommandTest : public ProgramCopyTest {
  protected:
    SettingsCommandTest() : ProgramCopyTest("qset") {}

    // No display of any kind; the user's key inside the test's folder.
    std::vector<std::string> Environment() const {
        return EnvironmentWith({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME",
                                "XDG_CONFIG_HOME", "XDG_STATE_HOME"},
                               {"HOME=" + dir.Path(), "XDG_DATA_HOME=" + dir.File("data"),
                                "LC_ALL=C.UTF-8", "QUINDLE_INPUT=" + dir.File("input")});
    }

    // The program with its arguments; input, when given, is its standard input.
    Finished Run(const std::vector<std::string>& arguments, const std::string& input = "") {
        std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" < \"$QUINDLE_INPUT\"",
                                         program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        WriteText(dir.File("input"), input);
        ChildProcess child(argv, Environment(), dir.File("out"), dir.File("err"));
        const auto status = child.Wait(60s);
        EXPECT_TRUE(status.has_value()) << "still running after 60 s";
        return {status ? ExitCodeOf(*status) : -1, ReadText(dir.File("out")),
                ReadText(dir.File("err"))};
    }
    std::string Get(const std::string& key) {
        const Finished get = Run({"--get", key});
        EXPECT_EQ(get.status, 0) << get.err;
        return get.out;
    }
};

TEST_F(SettingsCommandTest, ConfiguredBySetAloneTheRunGoesBothWays) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const Finished set =
        Run({"--set", "Download.DownloadFileURL=" + servers.Http("/files/1m.bin"),
             "download.downloadfilesize=1000000", "Download.DoTest=1", "Upload.FTPHost=127.0.0.1",
             "Upload.FTPPort=" + std::to_string(servers.ftpPort),
             "Upload.FTPUser=" + servers.ftpUser, "Upload.DoTest=1", "Misc.MaxTestTime=5"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out + set.err, "");
    EXPECT_EQ(Get("Upload.FTPPass"), "not set\n");
    // The password from standard input, one line, its ending not part of it.
    ASSERT_EQ(Run({"--set", "Upload.FTPPass=-"}, servers.ftpPassword + "\n").status, 0);
    EXPECT_EQ(Get("upload.ftppass"), "set (protected)\n");
    EXPECT_THAT(ReadText(SettingsPath()), Not(HasSubstr(servers.ftpPassword)));
    EXPECT_EQ(Get("Misc.MaxTestTime"), "5\n");
    EXPECT_EQ(Get("Misc.MaxKbps"), "1000\n");  // the default: not in the file
    EXPECT_EQ(Get("Program.XPos"), "\n");      // none: the window centres itself

    const Finished run = Run({"--run", "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("\"complete\":true"));
    EXPECT_THAT(run.out, Not(HasSubstr("\"complete\":false")));
}

// An address set while the download has no size has the size the server gives stored
// with it, as Configure fills it in; a server that gives none is said, and the size stays
// 0 (the runs then read the file to its end). A size given, or one already in the file,
// is the user's.
TEST_F(SettingsCommandTest, AnAddressSetWithoutASizeTakesTheServersSize) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    FaultServer noLength(Fault::NoLength);
    const std::string told = servers.Http("/files/1m.bin");
    const struct {
        const char* name;
        std::string before;  // the settings file; empty: none
        std::vector<std::string> set;
        std::string err;
        std::string size;
    } cases[] = {
        {"ServerTells", "", {"Download.DownloadFileURL=" + told}, "", "1000000\n"},
        {"ServerTellsNone",
         "",
         {"Download.DownloadFileURL=" + noLength.HttpUrl()},
         "quindle: the server did not tell the size of " + noLength.HttpUrl() +
             "; --run reads the file to its end or the time limit (Download.DownloadFileSize "
             "sets the bytes to read)\n",
         "0\n"},
        {"SizeGivenToo",
         "",
         {"Download.DownloadFileURL=" + told, "Download.DownloadFileSize=5"},
         "",
         "5\n"},
        {"SizeInTheFile",
         "[Download]\nDownloadFileSize=7\n",
         {"Download.DownloadFileURL=" + told},
         "",
         "7\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SettingsPath());
        if (!c.before.empty()) {
            WriteText(SettingsPath(), c.before);
        }
        std::vector<std::string> arguments = {"--set"};
        arguments.insert(arguments.end(), c.set.begin(), c.set.end());
        const Finished set = Run(arguments);
        EXPECT_EQ(set.status, 0);
        EXPECT_EQ(set.err, c.err);
        EXPECT_EQ(Get("Download.DownloadFileSize"), c.size);
    }
}

// A loopback port nobody listens on now, and a wait until one does.
uint16_t FreeLoopbackPort() {
    const FileDescriptor socket(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socket.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

bool Listening(uint16_t port) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        const FileDescriptor socket(::socket(AF_INET, SOCK_STREAM, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        if (::connect(socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            return true;
        }
        std::this_thread::sleep_for(25ms);
    }
    return false;
}

// Two machines, as the help tells it: quindle --serve on one, its address set as the far
// end on the other, and the run goes both ways with nothing else configured.
TEST_F(SettingsCommandTest, AFarEndSetAloneGivesARunBothWays) {
    const uint16_t port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    const std::string farEnd = "127.0.0.1:" + std::to_string(port);
    ChildProcess serve({program, "--serve", "--listen", farEnd}, Environment(),
                       dir.File("serve.out"), dir.File("serve.err"));
    ASSERT_TRUE(Listening(port)) << ReadText(dir.File("serve.err"));

    const Finished set = Run({"--set", "Misc.FarEnd=" + farEnd, "Misc.MaxTestTime=2"});
    ASSERT_EQ(set.status, 0) << set.err;
    const std::string base = "http://" + farEnd;
    EXPECT_EQ(set.err, "quindle: Misc.FarEnd also set Download.DownloadFileURL=" + base +
                           "/download/100000000 Download.DownloadFileSize=100000000 "
                           "Download.DoTest=1 Upload.UploadSize=100000000 Upload.UploadURL=" +
                           base + "/upload Upload.DoTest=1\n");
    EXPECT_EQ(Get("Misc.FarEnd"), farEnd + "\n");

    const Finished run = Run({"--run", "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, Not(HasSubstr("\"ended_by\":\"failure\"")));
    EXPECT_THAT(ReadText(dir.File("serve.out")), HasSubstr("PUT /upload 200"));
    serve.Signal(SIGTERM);
    EXPECT_TRUE(serve.Wait(10s));
}

// A password typed into the file in the clear reads as set, and any --set protects it
// without touching another byte of the line's neighbours.
TEST_F(SettingsCommandTest, AnySetProtectsAPasswordTypedInTheClear) {
    WriteText(SettingsPath(), "[Upload]\r\nFTPPass=typed by hand\r\n; note\r\n");
    EXPECT_EQ(Get("Upload.FTPPass"), "set, in the clear (the next write protects it)\n");
    ASSERT_EQ(Run({"--set", "Misc.MaxTestTime=7"}).status, 0);
    const std::string now = ReadText(SettingsPath());
    EXPECT_THAT(now, Not(HasSubstr("typed by hand")));
    EXPECT_THAT(now, HasSubstr("\r\n; note\r\n[Misc]\r\nMaxTestTime=7\r\n"));
    EXPECT_EQ(Get("Upload.FTPPass"), "set (protected)\n");

    // A --run with nothing switched on yet protects it too, though it has nothing to run.
    WriteText(SettingsPath(), "[Upload]\nFTPPass=typed again\nDoTest=0\n");
    EXPECT_EQ(Run({"--run"}).status, 2);
    EXPECT_THAT(ReadText(SettingsPath()), Not(HasSubstr("typed again")));
    EXPECT_EQ(Get("Upload.FTPPass"), "set (protected)\n");
}

// quindle --set Upload.FTPPass=- on a terminal of its own: a prompt, echo off while
// the password is typed, on again afterwards, also when Ctrl+C ends the program there.
class PasswordAtATerminal {
  public:
    PasswordAtATerminal(const std::string& program, const std::vector<std::string>& environment,
                        const std::string& settings) {
        std::vector<std::string> argv = {program, "--set", "Upload.FTPPass=-", "--settings",
                                         settings};
        std::vector<char*> args;
        for (std::string& a : argv) {
            args.push_back(a.data());
        }
        args.push_back(nullptr);
        std::vector<std::string> env = environment;
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        pid_ = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            ::execve(args[0], args.data(), envp.data());
            ::_exit(127);
        }
    }
    ~PasswordAtATerminal() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (terminal_ >= 0) {
            ::close(terminal_);
        }
    }
    PasswordAtATerminal(const PasswordAtATerminal&) = delete;
    PasswordAtATerminal& operator=(const PasswordAtATerminal&) = delete;

    // What the terminal showed, read until it holds text (at most 10 s).
    bool WaitFor(const std::string& text) {
        for (int slice = 0; slice < 100 && shown_.find(text) == std::string::npos; ++slice) {
            if (!Drain()) {
                break;
            }
        }
        return shown_.find(text) != std::string::npos;
    }
    bool Echoes() const {
        termios now{};
        return ::tcgetattr(terminal_, &now) == 0 && (now.c_lflag & ECHO) != 0;
    }
    void Type(const std::string& text) const {
        EXPECT_EQ(::write(terminal_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void Signal(int signal) const { ::kill(pid_, signal); }
    // The wait status, within 10 s; what the terminal shows meanwhile is kept. Once the
    // program has let go of its terminal, reading it fails at once, so each slice
    // sleeps rather than reads.
    int Wait() {
        for (int slice = 0; slice < 1000 && !status_; ++slice) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
            } else if (!Drain()) {
                std::this_thread::sleep_for(10ms);
            }
        }
        return status_.value_or(-1);
    }
    const std::string& Shown() const { return shown_; }

  private:
    // Up to 100 ms for the terminal to show something; false once it cannot be read.
    bool Drain() {
        pollfd ready{terminal_, POLLIN, 0};
        if (::poll(&ready, 1, 100) != 1) {
            return true;  // nothing yet
        }
        char buffer[256];
        const ssize_t count = ::read(terminal_, buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        shown_.append(buffer, static_cast<size_t>(count));
        return true;
    }

    int terminal_ = -1;
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string shown_;
};

TEST_F(SettingsCommandTest, APasswordTypedAtATerminalIsNeitherEchoedNorStoredInTheClear) {
    {
        PasswordAtATerminal typing(program, Environment(), SettingsPath());
        ASSERT_TRUE(typing.WaitFor("FTP password: ")) << typing.Shown();
        EXPECT_FALSE(typing.Echoes());
        typing.Type("typed secret\n");
        const int status = typing.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << typing.Shown();
        EXPECT_THAT(typing.Shown(), Not(HasSubstr("typed secret")));
        EXPECT_TRUE(typing.Echoes());
    }
    EXPECT_EQ(Get("Upload.FTPPass"), "set (protected)\n");
    EXPECT_THAT(ReadText(SettingsPath()), Not(HasSubstr("typed secret")));

    const std::string before = ReadText(SettingsPath());
    PasswordAtATerminal stopped(program, Environment(), SettingsPath());
    ASSERT_TRUE(stopped.WaitFor("FTP password: ")) << stopped.Shown();
    stopped.Signal(SIGINT);
    const int status = stopped.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    EXPECT_TRUE(stopped.Echoes());
    EXPECT_EQ(ReadText(SettingsPath()), before);
}

TEST_F(SettingsCommandTest, RefusedPairsWriteNothingAndNameTheKey) {
    const std::string before = "; mine\r\n[Misc]\r\nMaxTestTime=5\r\n";
    WriteText(SettingsPath(), before);
    struct Case {
        std::vector<std::string> arguments;
        std::string said;
    } cases[] = {
        {{"--set", "Misc.MaxTestTime=9", "Misc.MaxTestTyme=9"},
         "quindle: unknown setting \"Misc.MaxTestTyme\" (see quindle.ini(5))\n"},
        {{"--set", "Misc.MaxTestTime=9", "Upload.FTPPort=70000"},
         "quindle: Upload.FTPPort must be a whole number from 0 to 65535 (see quindle.ini(5))\n"},
        {{"--set", "Download.DoTest=yes"},
         "quindle: Download.DoTest must be 1 (on) or 0 (off) (see quindle.ini(5))\n"},
        {{"--set", "Upload.UploadURL=gopher://127.0.0.1/"},
         "quindle: Upload.UploadURL must be an ftp://, ftps://, sftp://, http:// or https:// "
         "address with a host (and a port from 1 to 65535), or empty (see quindle.ini(5))\n"},
        {{"--set", "Misc.MaxTestTime"},
         "quindle: --set needs KEY=VALUE, not \"Misc.MaxTestTime\"\n"},
        {{"--set"}, "quindle: --set needs KEY=VALUE\n"},
        {{"--set", "Upload.FTPPass=-"},
         "quindle: Upload.FTPPass=- found no line on standard input\n"},
        {{"--get", "Misc.Nothing"},
         "quindle: unknown setting \"Misc.Nothing\" (see quindle.ini(5))\n"},
        {{"--set", "Misc.MaxTestTime=9", "--run"},
         "quindle: --set and --get go without --run and its options\n"},
    };
    for (const Case& c : cases) {
        const Finished run = Run(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments.back();
        EXPECT_EQ(run.err, c.said + "Try 'quindle --help'.\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(ReadText(SettingsPath()), before);
    EXPECT_FALSE(std::filesystem::exists(dir.File("data")));  // no key made either
}

// --get prints a value only from a file it could read: what is in the settings file's
// place instead (a FIFO nobody writes, a folder), or a path that cannot be opened, is
// said with the usage status, at once. No file yet at the usual place gives the default.
// --set says the same of what is there but is no file; one not there yet it makes.
TEST_F(SettingsCommandTest, GetAndSetSayWhyTheSettingsFileCannotBeUsed) {
    const std::string notAFolder = dir.File("plain.ini");
    WriteText(notAFolder, "[Misc]\nMaxKbps=5\n");
    const struct {
        const char* name;
        std::function<void()> place;  // puts it where the settings file should be
        std::vector<std::string> more;
        std::string said;  // empty: the default printed, nothing said
    } cases[] = {
        {"NoFileYet", [] {}, {}, ""},
        {"Fifo",
         [&] { ASSERT_EQ(::mkfifo(SettingsPath().c_str(), 0600), 0); },
         {},
         "quindle: the settings file \"" + SettingsPath() + "\" is not a regular file\n"},
        {"Folder",
         [&] { ASSERT_TRUE(std::filesystem::create_directory(SettingsPath())); },
         {},
         "quindle: the settings file \"" + SettingsPath() + "\" is not a regular file\n"},
        {"UnderAFile",
         [] {},
         {"--settings", notAFolder + "/quindle.ini"},
         "quindle: the settings file \"" + notAFolder +
             "/quindle.ini\" could not be read (Not a directory)\n"},
        {"NamedButMissing",
         [] {},
         {"--settings", dir.File("none.ini")},
         "quindle: the settings file \"" + dir.File("none.ini") +
             "\" could not be read (No such file or directory)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(SettingsPath());
        c.place();
        std::vector<std::string> arguments = {"--get", "Misc.MaxKbps"};
        arguments.insert(arguments.end(), c.more.begin(), c.more.end());
        const Finished get = Run(arguments);
        EXPECT_EQ(get.status, c.said.empty() ? 0 : 2);
        EXPECT_EQ(get.err, c.said);
        EXPECT_EQ(get.out, c.said.empty() ? "1000\n" : "");

        const bool made = c.said.empty() || std::string(c.name) == "NamedButMissing";
        arguments[0] = "--set";
        arguments[1] = "Misc.MaxKbps=7";
        const Finished set = Run(arguments);
        EXPECT_EQ(set.status, made ? 0 : 2) << set.err;
        EXPECT_EQ(set.err, made ? "" : c.said);
    }
}

// Without a display at all: an option that is neither ours nor the toolkit's is said
// at once; the toolkit's own pass to it.
TEST_F(SettingsCommandTest, BadOptionsAreSaidBeforeADisplayIsLookedFor) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--bogus"}, {"-platform", "offscreen", "-x"}, {"-"}}) {
        const Finished run = Run(arguments);
        EXPECT_EQ(run.status, 2) << arguments.back();
        EXPECT_EQ(run.err,
                  "quindle: unknown option \"" + arguments.back() + "\"\nTry 'quindle --help'.\n");
    }
    const Finished qt = Run(
        {"-platform", "offscreen", "--style=fusion", "-reverse", "-display", ":9", "--version"});
    EXPECT_EQ(qt.status, 0) << qt.err;
    EXPECT_THAT(qt.out, HasSubstr("quindle "));
    const Finished help = Run({"--help"});
    EXPECT_THAT(help.out, HasSubstr("--set KEY=VALUE"));
    EXPECT_THAT(help.out, HasSubstr("quindle.ini(5)"));
}

// A file the run could not write is said before any test starts, with its path and
// the reason; nothing is created, and the run leaves no record anywhere.
TEST_F(SettingsCommandTest, OutputFilesThatCannotBeWrittenAreSaidBeforeTheRun) {
    WriteText(SettingsPath(),
              "[Download]\nDoTest=1\nDownloadFileURL=http://127.0.0.1:9/f\nDownloadFileSize=9\n");
    const std::string missing = dir.File("none/results.jsonl");
    struct Case {
        std::vector<std::string> arguments;
        std::string said;
    } cases[] = {
        {{"--output", missing},
         "--output \"" + missing + "\" cannot be written (its folder: No such file or directory)"},
        {{"--output", dir.Path()},
         "--output \"" + dir.Path() + "\" cannot be written (Is a directory)"},
        {{"--prometheus", dir.File("none/q.prom")},
         "--prometheus \"" + dir.File("none/q.prom") +
             "\" cannot be written (its folder: No such file or directory)"},
        {{"--output", SettingsPath() + "/x"},
         "--output \"" + SettingsPath() + "/x\" cannot be written (Not a directory)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"--run", "--json"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Finished run = Run(arguments);
        EXPECT_EQ(run.status, 2) << c.arguments.back();
        EXPECT_EQ(run.err, "quindle: " + c.said + "\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("none")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("history.jsonl")));  // no test ran
    // An existing file is appended to as before, and one still to be made is made.
    const Finished made = Run({"--run", "--json", "--output", dir.File("new.jsonl")});
    EXPECT_EQ(made.status, 1) << made.err;  // nothing listens on port 9
    EXPECT_THAT(ReadText(dir.File("new.jsonl")), HasSubstr("\"download\""));
}

}  // namespace
}  // namespace quindle::test

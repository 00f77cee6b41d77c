// Runs one measurement the way the program does (curl client, the window's progress
// view, the real message pump) and prints what it cost as one JSON line, for
// scripts/bench to set beside the curl tool's figures.
//
//   quindle_bench download URL EXPECTED MAXTIME
//   quindle_bench upload FILE HOST PORT USER MAXTIME     (password in QUINDLE_BENCH_FTP_PASS)
//   quindle_bench stop URL EXPECTED DELAY_MS             (Stop clicked in the real window)
//   quindle_bench memory URL EXPECTED MAXTIME HOST PORT USER   (a full run in the window)

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "adapters/curl/curl_internet_client.h"
#include "adapters/sodium/sodium_secret_protector.h"
#include "adapters/steady_tick_counter.h"
#include "core/globals.h"
#include "core/measure.h"
#include "core/program_paths.h"
#include "core/settings_file.h"
#include "platform/notifier.h"
#include "platform/shell.h"
#include "ui/qt_progress_view.h"
#include "ui/tfrm_main.h"

namespace quindle {
namespace {

// Boxes would wait for a click; the benchmark counts them instead.
class CountingNotifier final : public Notifier {
  public:
    void Beep(BeepKind) override {}
    void ShowMessage(BoxKind, const std::string& text) override {
        ++boxes;
        last = text;
    }
    int boxes = 0;
    std::string last;
};

class NoShell final : public Shell {
  public:
    int Open(const std::string&, const std::string&, const std::string&, const std::string&,
             int) override {
        return kNoAssociation;
    }
};

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Peak resident memory so far, in KiB.
long PeakRssKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long value = 0;
            status >> value;
            return value;
        }
    }
    return -1;
}

// Timers fire only inside a pump, so the longest interval between two firings of a
// 1 ms timer is the longest time the window went without one.
class PumpGapMeter {
  public:
    PumpGapMeter() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, &timer_,
                         [this] { maxGapMs_ = std::max(maxGapMs_, clock_.restart()); });
    }
    void Start() {
        maxGapMs_ = 0;
        clock_.start();
        timer_.start();
    }
    qint64 MaxGapMs() {
        maxGapMs_ = std::max(maxGapMs_, clock_.elapsed());
        timer_.stop();
        return maxGapMs_;
    }

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 maxGapMs_ = 0;
};

// The widgets a transfer drives, laid out as in the window, shown offscreen or not.
struct ProgressWidgets {
    QWidget window;
    QProgressBar progress;
    QProgressBar speed;
    QLabel scale;
    QLabel timeLeft;
    QtProgressView view{progress, speed, scale, timeLeft};

    ProgressWidgets() {
        auto* layout = new QVBoxLayout(&window);
        speed.setOrientation(Qt::Vertical);
        for (QWidget* w : {static_cast<QWidget*>(&progress), static_cast<QWidget*>(&speed),
                           static_cast<QWidget*>(&scale), static_cast<QWidget*>(&timeLeft)}) {
            layout->addWidget(w);
        }
        window.show();
        QApplication::processEvents();
    }
};

struct Figures {
    TransferResult result;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    qint64 maxPumpGapMs = 0;
    int boxes = 0;
};

template <typename Measure>
Figures Timed(CountingNotifier& notifier, Measure measure) {
    PumpGapMeter gaps;
    Figures figures;
    const double cpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    gaps.Start();
    figures.result = measure();
    figures.maxPumpGapMs = gaps.MaxGapMs();
    figures.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.cpuSeconds = CpuSeconds() - cpu;
    figures.boxes = notifier.boxes;
    return figures;
}

void Print(const Figures& f, const std::string& extra = "") {
    std::printf(
        "{\"kbps\": %u, \"KBps\": %d, \"wall\": %.6f, \"cpu\": %.6f, \"max_pump_gap_ms\": %lld, "
        "\"boxes\": %d%s}\n",
        f.result.kbps, f.result.KBps, f.wallSeconds, f.cpuSeconds,
        static_cast<long long>(f.maxPumpGapMs), f.boxes, extra.c_str());
}

void SetCommonSettings(int32_t maxTestTime) {
    TestSettings.MaxKbps = 9999;
    TestSettings.MaxTestTime = maxTestTime;
    CancelTest = false;
}

void SetFtpSettings(const char* host, const char* port, const char* user) {
    TestSettings.FTPHost = host;
    TestSettings.FTPPort = std::atoi(port);
    TestSettings.FTPUser = user;
    const char* password = std::getenv("QUINDLE_BENCH_FTP_PASS");
    TestSettings.FTPPass = password ? password : "";
    TestSettings.FTPDir.clear();
}

int Download(char** argv) {
    SetCommonSettings(std::atoi(argv[4]));
    CurlInternetClient client;
    SteadyTickCounter clock;
    CountingNotifier notifier;
    ProgressWidgets widgets;
    const std::string url = argv[2];
    const auto expected = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
    Print(Timed(notifier, [&] {
        return MeasureDownload({client, clock, notifier}, widgets.view, url, expected);
    }));
    return 0;
}

int Upload(char** argv) {
    SetCommonSettings(std::atoi(argv[6]));
    SetFtpSettings(argv[3], argv[4], argv[5]);
    CurlInternetClient client;
    SteadyTickCounter clock;
    CountingNotifier notifier;
    ProgressWidgets widgets;
    const std::string file = argv[2];
    Print(Timed(notifier, [&] {
        return MeasureUpload({client, clock, notifier}, widgets.view, file);
    }));
    return 0;
}

// A main window of its own: settings file and key in a scratch folder.
struct BenchWindow {
    std::filesystem::path folder;
    SodiumSecretProtector protector;
    SettingsFile settings;
    CurlInternetClient client;
    SteadyTickCounter clock;
    CountingNotifier notifier;
    NoShell shell;
    std::unique_ptr<TfrmMain> window;

    explicit BenchWindow(const std::filesystem::path& scratch)
        : folder(scratch),
          protector((scratch / "secret.key").string()),
          settings((scratch / "quindle.ini").string(), protector) {}

    void Open() {
        settings.WriteTestSettings();
        window = std::make_unique<TfrmMain>(
            MainWindowDeps{client, clock, notifier, shell, settings, ProgramFile(),
                           FilePlacesBeside((folder / "quindle").string())});
        window->show();
        QApplication::processEvents();
    }
};

// A fresh folder of our own, removed whole at the end; without one the run stops.
std::filesystem::path ScratchFolder() {
    char name[] = "/tmp/quindle-bench-XXXXXX";
    if (mkdtemp(name) == nullptr) {
        std::perror("quindle_bench: no scratch folder");
        std::exit(1);
    }
    return name;
}

int StopLatency(char** argv) {
    const auto scratch = ScratchFolder();
    SetCommonSettings(30);
    TestSettings.DownloadFileURL = argv[2];
    TestSettings.DownloadFileSize = std::atoi(argv[3]);
    TestSettings.DoDownloadTest = true;
    TestSettings.DoUploadTest = false;
    TestSettings.SaveResults = false;
    BenchWindow bench(scratch);
    bench.Open();

    QElapsedTimer sinceStop;
    QTimer::singleShot(std::atoi(argv[4]), bench.window.get(), [&] {
        sinceStop.start();
        bench.window->StartBtnClick();  // the Stop click, inside the running test's pump
    });
    Figures figures = Timed(bench.notifier, [&] {
        bench.window->StartBtnClick();
        return TransferResult{};
    });
    const qint64 stopToIdleMs = sinceStop.isValid() ? sinceStop.elapsed() : -1;
    const bool idle = !bench.window->Running();
    std::filesystem::remove_all(scratch);
    Print(figures, ", \"stop_to_idle_ms\": " + std::to_string(stopToIdleMs) +
                       ", \"idle\": " + (idle ? "true" : "false"));
    return 0;
}

int Memory(char** argv) {
    const auto scratch = ScratchFolder();
    SetCommonSettings(std::atoi(argv[4]));
    TestSettings.DownloadFileURL = argv[2];
    TestSettings.DownloadFileSize = std::atoi(argv[3]);
    SetFtpSettings(argv[5], argv[6], argv[7]);
    TestSettings.DoDownloadTest = true;
    TestSettings.DoUploadTest = true;
    TestSettings.SaveResults = false;
    BenchWindow bench(scratch);
    bench.Open();
    // Let the idle window settle (fonts, first paints) before taking its peak.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300) {
        QApplication::processEvents();
    }
    const long idlePeak = PeakRssKiB();
    Figures figures = Timed(bench.notifier, [&] {
        bench.window->StartBtnClick();
        return TransferResult{};
    });
    const long runPeak = PeakRssKiB();
    std::filesystem::remove_all(scratch);
    Print(figures, ", \"idle_peak_kib\": " + std::to_string(idlePeak) +
                       ", \"run_peak_kib\": " + std::to_string(runPeak));
    return 0;
}

}  // namespace
}  // namespace quindle

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "download" && argc == 5) {
        return quindle::Download(argv);
    }
    if (mode == "upload" && argc == 7) {
        return quindle::Upload(argv);
    }
    if (mode == "stop" && argc == 5) {
        return quindle::StopLatency(argv);
    }
    if (mode == "memory" && argc == 8) {
        return quindle::Memory(argv);
    }
    std::fprintf(stderr, "usage: see the comment at the top of bench/quindle_bench.cpp\n");
    return 2;
}
